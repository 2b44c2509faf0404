// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MelodyText.h"

#include "melody/TempoHeader.h"
#include "platform/CodePage1250.h"
#include "platform/Language.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace editor {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    // Gives tr() the context "MelodyText" without a QObject. PastTheCut below is marked for
    // translation under the same context; if the two names part, that text is looked up in the
    // wrong place and stays untranslated.
    Q_DECLARE_TR_FUNCTIONS(MelodyText)
};

} // namespace

void ScanBytes(QStringView text, std::string &bytes) {
    bytes.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // One byte for each unit keeps byte positions equal to text positions, so a surrogate pair
        // becomes two 0x80 bytes and a note's start and end can index the text directly.
        bytes[size_t(i)] = u < 0x80 ? char(u) : char(0x80);
    }
}

// k must lie inside the text: it is read without a check. Either half of a surrogate pair answers
// true.
bool OutsideCodePage1250(QStringView text, qsizetype k) {
    const QChar c = text[k];
    if (c.unicode() < 0x80 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return false;
    // Code page 1250 holds no character outside the first plane.
    return c.isSurrogate() || !platform::InCodePage1250(c.unicode());
}

std::vector<ScannedNote> ScanText(QStringView text, uint32_t limit) {
    std::string bytes;
    ScanBytes(text, bytes);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    return ScanNotes(data, uint32_t(bytes.size()), limit);
}

namespace {

// In the program's language: "1,9 s", "1.9 s".
QString Seconds(double seconds, int decimals) {
    QLocale locale(platform::SpokenLanguage() == platform::Language::Polish ? QLocale::Polish
                                                                            : QLocale::English);
    // Without this a long length would get a separator between its thousands.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(seconds, 'f', decimals) + QStringLiteral(" s");
}

// A thirty-second note at this tempo, in seconds; none for a tempo without a beat.
std::optional<double> ThirtySecond(int32_t tempo) {
    try {
        return BeatMilliseconds(tempo) / 1000.0 / ThirtySecondsPerBeat;
    } catch (const platform::ArithmeticError &) {
        // The callers write that the time is unknown instead of showing a number.
        return std::nullopt;
    }
}

QString AtTempo(int32_t tempo) {
    return Texts::tr("przy %1/min").arg(tempo);
}

// The code counts thirty-seconds, and a dot adds half: a quarter is 8, a dotted quarter 8 + 4 =
// 12. Any code not listed, not just 1, is named a thirty-second.
QString DurationName(uint8_t code) {
    switch (code) {
    case 48:
        return Texts::tr("cała nuta z kropką");
    case 32:
        return Texts::tr("cała nuta");
    case 24:
        return Texts::tr("półnuta z kropką");
    case 16:
        return Texts::tr("półnuta");
    case 12:
        return Texts::tr("ćwierćnuta z kropką");
    case 8:
        return Texts::tr("ćwierćnuta");
    case 6:
        return Texts::tr("ósemka z kropką");
    case 4:
        return Texts::tr("ósemka");
    case 3:
        return Texts::tr("szesnastka z kropką");
    case 2:
        return Texts::tr("szesnastka");
    default:
        return Texts::tr("trzydziestodwójka");
    }
}

// Folds ASCII only, since the scan sees every other character as 0x80 and none of them may turn
// into a note letter here.
QChar Folded(QChar c) {
    return c.unicode() < 0x80 ? c.toLower() : c;
}

bool IsNoteLetter(QChar c) {
    return QStringView(u"cdefgab").contains(Folded(c));
}

// The character at k as the user sees it: a whole surrogate pair.
QString CharacterAt(QStringView text, qsizetype k) {
    // A high surrogate that ends the text has no partner to take, so it is returned alone.
    const qsizetype length = text[k].isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
    return text.mid(k, length).toString();
}

bool IsLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

QString OctaveWanted(QChar letter) {
    return Texts::tr("Po literze %1 musi stać oktawa 1, 2 albo 3.").arg(Folded(letter));
}

// Why no pitch could be read at position d, right after a duration.
QString WhyNoPitch(QStringView text, qsizetype d) {
    // Past the end this gives a null character, which matches no note letter: a # that ends the
    // text falls through to the message asking for a letter.
    const auto at = [&](qsizetype k) { return k < text.size() ? text[k] : QChar(); };
    if (d >= text.size())
        return Texts::tr("Po wartości kończy się tekst, a wysokości nie ma.");
    // Must be tested before isSpace(), which is true of line breaks too and would report them as a
    // mere gap.
    const QChar c = at(d);
    if (IsLineBreak(c))
        return Texts::tr("Po wartości kończy się wiersz: wysokość musi stać zaraz za "
                         "wartością, w tym samym wierszu.");
    if (c.isSpace())
        return Texts::tr("Między wartością a wysokością stoi odstęp: wysokość musi stać "
                         "zaraz za wartością.");
    if (c == QLatin1Char('.'))
        return Texts::tr("Druga kropka: wartość ma najwyżej jedną.");
    if (c == QLatin1Char('#')) {
        // The cases after a # go from narrow to wide: "#e2" names a note without a sharp, "#f" or
        // "#f4" has a good letter but no valid octave, and "#x" has no note letter at all.
        const QChar letter = Folded(at(d + 1));
        if (letter == QLatin1Char('e') || letter == QLatin1Char('b'))
            return Texts::tr("Nuta %1 nie ma krzyżyka.").arg(letter);
        if (IsNoteLetter(letter))
            return OctaveWanted(letter);
        return Texts::tr("Po # musi stać litera nuty: c, d, f, g albo a.");
    }
    if (Folded(c) == QLatin1Char('h'))
        return Texts::tr("„h” nie jest nazwą nuty: ten dźwięk zapisuje się jako b.");
    // The caller comes here only when no pitch was read, so a good letter without a # means that
    // the octave is missing or out of range, as in "c4".
    if (IsNoteLetter(c))
        return OctaveWanted(c);
    return Texts::tr("„%1” nie zaczyna wysokości: po wartości musi stać pauza (-) albo "
                     "nuta c, d, e, f, g, a, b z oktawą 1, 2 albo 3.")
        .arg(CharacterAt(text, d));
}

// The pitch as the notation writes it, sharp first: "c2", "#f1".
QString PitchName(QStringView text, const ScannedNote &note) {
    // The sharp is set aside and put in front at the end, so its place in the text does not
    // matter, and letters come out in lower case.
    QString name;
    bool sharp = false;
    for (uint32_t k = note.durationEnd; k < note.end; ++k) {
        if (text[k] == QLatin1Char('#'))
            sharp = true;
        else
            name += Folded(text[k]);
    }
    return (sharp ? QStringLiteral("#") : QString()) + name;
}

// before and code are both in thirty-seconds. With a unit of 0.06 s, before = 8 and code = 4 give
// a start of 0.48 s and a length of 0.24 s.
QString TimeLine(uint32_t before, uint8_t code, int32_t tempo) {
    const auto unit = ThirtySecond(tempo);
    if (!unit)
        return Texts::tr("Czas nieznany ") + AtTempo(tempo);
    return Texts::tr("Od %1, trwa %2 %3")
        .arg(Seconds(before * *unit, 2), Seconds(code * *unit, 2), AtTempo(tempo));
}

QString DescribeNote(QStringView text, const ScannedNote &note, uint32_t number, uint32_t before,
                     int32_t tempo) {
    const QString of = QStringLiteral("%1/%2").arg(number).arg(MaxNotePairs);
    QString duration = DurationName(note.durationCode);
    // Code 1 spread over three characters is "32.": half of one thirty-second cannot be held in a
    // whole code, so the dotted note keeps the code of the plain one.
    if (note.durationCode == 1 && note.durationEnd - note.start == 3)
        duration += Texts::tr(" (kropka nic nie zmienia)");
    QStringList lines;
    if (note.pitchRead) {
        const QString pitch = note.pitchCode == 0 ? Texts::tr("pauza") : PitchName(text, note);
        // The first arg() fills %1 to %3 together; each later one fills the lowest marker left, so
        // the duration code must come before the pitch code.
        lines << Texts::tr("Nuta %1: %2, %3: %4, %5")
                     .arg(of, duration, pitch)
                     .arg(note.durationCode)
                     .arg(note.pitchCode);
    } else {
        lines << Texts::tr("Nuta %1 błędna: %2 bez wysokości").arg(of, duration)
              << WhyNoPitch(text, note.durationEnd)
              << Texts::tr("Dzwonek dostanie %1, 255: bajt wysokości 0xFF.").arg(note.durationCode);
    }
    // Added for a broken note as well, because its duration still takes up time.
    lines << TimeLine(before, note.durationCode, tempo);
    return lines.join(QLatin1Char('\n'));
}

const char *const PastTheCut = QT_TRANSLATE_NOOP(
    "MelodyText", "Za 63. nutą: dzwonek mieści 63 nuty i tego tekstu nie dostanie.");

} // namespace

QString DescribeMelody(const MelodySummary &summary, int32_t tempo) {
    QStringList parts{Texts::tr("Nuty: %1/%2").arg(summary.notes).arg(MaxNotePairs)};
    if (summary.dropped > 0)
        parts << Texts::tr("pominięte: %1").arg(summary.dropped);
    if (summary.broken > 0)
        parts << Texts::tr("błędne: %1").arg(summary.broken);
    const auto unit = ThirtySecond(tempo);
    // With 120 thirty-seconds and a unit of 0.06 s this shows 7.2 s.
    parts << (unit ? Seconds(summary.thirtySeconds * *unit, 1) + QLatin1Char(' ') + AtTempo(tempo)
                   : Texts::tr("czas nieznany ") + AtTempo(tempo));
    return parts.join(QStringLiteral(" · "));
}

MelodyTip DescribePosition(QStringView text, int position, int32_t tempo) {
    if (position < 0 || position >= text.size())
        return {};
    // Tested before the scan, so such a character gets this tip wherever it stands, even after the
    // 63rd note.
    if (OutsideCodePage1250(text, position)) {
        // The words the commands refuse the text with: the whole character, on its line.
        const bool low =
            text[position].isLowSurrogate() && position > 0 && text[position - 1].isHighSurrogate();
        // From a low surrogate this steps back to its high one, so that both halves give the same
        // tip and span.
        const int start = low ? position - 1 : position;
        const QString character = CharacterAt(text, start);
        std::size_t line = 1;
        for (int k = 0; k < start; ++k)
            line += IsLineBreak(text[k]) ? 1 : 0;
        const std::string words =
            platform::NotInCodePage1250(character.toStdString(), character.toUcs4().value(0), line);
        return {QString::fromStdString(words), start, start + int(character.size())};
    }
    std::string bytes;
    ScanBytes(text, bytes);
    // The scanner reads from bytes at each Next(), so bytes must stay alive and unchanged until
    // the loop is done.
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()));
    const auto p = uint32_t(position);
    uint32_t number = 0;
    uint32_t before = 0; // thirty-second notes before the note
    // Stops at the first note that starts after the position. For notes at 0..3 and 4..7, position
    // 5 passes the first and is found in the second, as number 2; position 3 lies in neither and
    // goes on to the tests below.
    for (ScannedNote note; scan.Next(note) && note.start <= p;) {
        ++number;
        if (p < note.end)
            return {DescribeNote(text, note, number, before, tempo), int(note.start),
                    int(note.end)};
        // Broken notes count too, so the start times of later notes include them.
        before += note.durationCode;
        // Reached only when the position is at or past this note's end, so a position inside the
        // 63rd note still gets that note's own tip.
        if (number == MaxNotePairs)
            return {Texts::tr(PastTheCut), position, position + 1};
    }
    if (text[position].isSpace() || IsLineBreak(text[position]))
        return {};
    return {Texts::tr("Tekst pomijany: nie zaczyna nuty."), position, position + 1};
}

} // namespace editor
