#include "ui/MelodyHighlighter.h"

#include "melody/MelodyScan.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

#include <algorithm>

namespace ui {
namespace {

// A block's state is how many notes the text holds up to its end, counted no further than the
// ringer's 63: past the cut every block has the same state, so an edit there re-highlights
// one line, and an edit before it only the lines up to the cut.
constexpr int CutReached = int(MaxNotePairs);

// What a line holds, from its own text alone, kept with it: the count line adds the lines up
// rather than scanning the whole text again at every keystroke.
struct LineNotes : QTextBlockUserData {
    uint32_t notes = 0;
    uint32_t broken = 0;
    uint32_t thirtySeconds = 0;
};

QColor Mix(const QColor &a, const QColor &b, double share) {
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

// A colour that reads on the base: kept when it stands far enough from the base's lightness,
// else moved to the text's side of it. A theme that gives a dark base but a dark link still
// gets a link colour it can read.
QColor Readable(QColor c, const QColor &base) {
    const bool darkBase = base.lightness() < 128;
    if (std::abs(c.lightness() - base.lightness()) >= 90)
        return c;
    return QColor::fromHsl(c.hslHue(), std::max(c.hslSaturation(), 120), darkBase ? 190 : 70);
}

} // namespace

void ScanBytes(QStringView text, std::string &bytes) {
    bytes.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[size_t(i)] = u < 0x80 ? char(u) : char(0x80);
    }
}

std::vector<ScannedNote> ScanText(QStringView text, uint32_t limit) {
    std::string bytes;
    ScanBytes(text, bytes);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    return ScanNotes(data, uint32_t(bytes.size()), limit);
}

MelodyHighlighter::MelodyHighlighter(QPlainTextEdit *editor)
    : QSyntaxHighlighter(editor->document()), editor_(editor) {
    TakeColours();
    editor->installEventFilter(this);
}

void MelodyHighlighter::TakeColours() {
    const QPalette palette = editor_->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    for (auto &format : formats_)
        format = QTextCharFormat();

    formats_[Duration].setForeground(Readable(palette.color(QPalette::Link), base));
    formats_[Pitch].setForeground(text);
    // The visited-link colour is often a loud magenta: half of it in the text's colour is enough.
    const QColor visited = palette.color(QPalette::LinkVisited);
    formats_[Pause].setForeground(Readable(Mix(visited, text, 0.5), base));

    // The palette has no colour for an error; red, as light or dark as the base needs.
    const QColor red = Readable(QColor::fromHsl(0, 200, base.lightness() < 128 ? 190 : 100), base);
    formats_[Broken].setForeground(red);
    formats_[Broken].setUnderlineStyle(QTextCharFormat::WaveUnderline);
    formats_[Broken].setUnderlineColor(red);

    formats_[Ignored].setForeground(Mix(text, base, 0.5));
    formats_[Dropped].setForeground(Mix(text, base, 0.35));
    formats_[Dropped].setFontStrikeOut(true);
}

bool MelodyHighlighter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor_ && event->type() == QEvent::PaletteChange) {
        TakeColours();
        Rehighlight();
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void MelodyHighlighter::Rehighlight() {
    // Only formats change, which no listener of the document needs to hear of; the editor's
    // layout repaints from its own notice.
    const QSignalBlocker quiet(document());
    rehighlight();
}

void MelodyHighlighter::highlightBlock(const QString &text) {
    auto *line = static_cast<LineNotes *>(currentBlockUserData());
    if (!line) {
        line = new LineNotes;
        setCurrentBlockUserData(line);
    }
    *line = LineNotes();
    const auto format = [this](uint32_t from, uint32_t to, Kind kind) {
        if (to > from)
            setFormat(int(from), int(to - from), formats_[kind]);
    };
    ScanBytes(text, bytes_);
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes_.data()), uint32_t(bytes_.size()));
    int count = std::min(std::max(previousBlockState(), 0), CutReached);
    uint32_t at = 0;
    for (ScannedNote note; scan.Next(note);) {
        ++line->notes;
        line->broken += note.pitchRead ? 0 : 1;
        line->thirtySeconds += note.durationCode;
        // Notes past the cut are counted, and formatted with the rest of the line below.
        if (count == CutReached)
            continue;
        format(at, note.start, Ignored);
        if (note.pitchRead) {
            format(note.start, note.durationEnd, Duration);
            format(note.durationEnd, note.end, note.pitchCode == 0 ? Pause : Pitch);
        } else {
            format(note.start, note.durationEnd, Broken);
        }
        at = note.end;
        ++count;
    }
    format(at, uint32_t(bytes_.size()), count == CutReached ? Dropped : Ignored);
    setCurrentBlockState(count);
}

MelodySummary MelodyHighlighter::Summary() const {
    MelodySummary s{0, 0, 0, 0, 0};
    const QTextDocument *doc = document();
    std::string bytes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const auto *line = static_cast<const LineNotes *>(block.userData());
        if (!line) {
            // A line not highlighted yet: the whole text the slow way.
            ScanBytes(doc->toRawText(), bytes);
            return SummarizeMelody(reinterpret_cast<const uint8_t *>(bytes.data()),
                                   uint32_t(bytes.size()));
        }
        if (s.notes == MaxNotePairs) {
            s.dropped += line->notes;
        } else if (s.notes + line->notes < MaxNotePairs) {
            s.notes += line->notes;
            s.broken += line->broken;
            s.thirtySeconds += line->thirtySeconds;
        } else {
            // The cut falls on this line: its notes one by one.
            ScanBytes(block.text(), bytes);
            MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes.data()),
                               uint32_t(bytes.size()));
            for (ScannedNote note; scan.Next(note);)
                s.Add(note, uint32_t(block.position()));
        }
    }
    if (s.notes < MaxNotePairs)
        s.cut = uint32_t(std::max(doc->characterCount() - 1, 0));
    return s;
}

} // namespace ui
