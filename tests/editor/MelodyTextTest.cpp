// SPDX-License-Identifier: GPL-3.0-or-later
// What the melody editor says of its text, without a window: the notes its scan finds, the
// count line's text and the tips.
#include "editor/MelodyText.h"

#include "melody/Compile.h"
#include "melody/TBuffer.h"
#include "platform/CodePage1250.h"

#include "tests/support/Repeat.h"

#include <QTest>

namespace {} // namespace

class MelodyTextTest : public QObject {
    Q_OBJECT

private slots:
    // What the window compiles and what the editor scans are the same notes: the text made
    // code page 1250 with CR LF, and the editor's own text with its positions.
    void editorTextScansAsTheCompilerReadsIt() {
        const QString text = QStringLiteral("Zwrotka 1:\n4ąc2 4c2#\t16.-\n8") + QChar(0x00A0) +
                             QStringLiteral("e3 2#g1\n") + Repeat(QStringLiteral("4h2"), 30);
        const std::string bytes = platform::Utf8ToCp1250(
            QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8().toStdString());
        TBuffer image(128);
        image.Fill(0xFF);
        Compile(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()), image);
        const auto notes = editor::ScanText(text);
        QCOMPARE(int(notes.size()), 63);
        for (size_t k = 0; k < notes.size(); ++k) {
            QCOMPARE(int(notes[k].durationCode), int(image.Item(uint32_t(2 + 2 * k))));
            QCOMPARE(int(notes[k].pitchCode), int(image.Item(uint32_t(3 + 2 * k))));
        }
        // Positions are the editor's, past a letter outside ASCII and the line breaks.
        const auto noteText = [&](int k) {
            return text.mid(int(notes[k].start), int(notes[k].end - notes[k].start));
        };
        QCOMPARE(text.mid(int(notes[0].start), 1), QStringLiteral("1"));
        QCOMPARE(noteText(3), QStringLiteral("4c2#"));
        QCOMPARE(noteText(4), QStringLiteral("16.-"));
        QCOMPARE(noteText(6), QStringLiteral("2#g1"));
    }

    void countLineForTempos() {
        const struct {
            MelodySummary summary;
            int32_t tempo;
            QString line;
        } rows[] = {
            {{15, 0, 0, 15 * 8, 0}, 125, "Nuty: 15/63 · 7,2 s przy 125/min"},
            {{15, 0, 2, 15 * 8, 0}, 125, "Nuty: 15/63 · błędne: 2 · 7,2 s przy 125/min"},
            {{63, 7, 1, 63 * 8, 0},
             125,
             "Nuty: 63/63 · pominięte: 7 · błędne: 1 · 30,2 s przy 125/min"},
            // The header's beat, not 60 / tempo: 75,6 s and 181,4 s in the ideal.
            {{63, 0, 0, 63 * 48, 0}, 300, "Nuty: 63/63 · 75,9 s przy 300/min"},
            {{63, 0, 0, 63 * 48, 0}, 125, "Nuty: 63/63 · 181,1 s przy 125/min"},
            {{1, 0, 0, 8, 0}, 20, "Nuty: 1/63 · 3,0 s przy 20/min"},
            {{0, 0, 0, 0, 0}, 125, "Nuty: 0/63 · 0,0 s przy 125/min"},
            {{3, 0, 0, 24, 0}, 0, "Nuty: 3/63 · czas nieznany przy 0/min"},
        };
        for (const auto &row : rows)
            QCOMPARE(editor::DescribeMelody(row.summary, row.tempo), row.line);
    }

    void tipsSayWhatTheRingerGets() {
        const QString text = QStringLiteral("4c2 8.#f1 16- 4 c2");
        const struct {
            int position;
            QString tip;
            int start, end;
        } rows[] = {
            {0, "Nuta 1/63: ćwierćnuta, c2: 8, 118\nOd 0,00 s, trwa 0,48 s przy 125/min", 0, 3},
            {7, "Nuta 2/63: ósemka z kropką, #f1: 6, 168\nOd 0,48 s, trwa 0,36 s przy 125/min", 4,
             9},
            {12, "Nuta 3/63: szesnastka, pauza: 2, 0\nOd 0,84 s, trwa 0,12 s przy 125/min", 10, 13},
            {14,
             "Nuta 4/63 błędna: ćwierćnuta bez wysokości\nMiędzy wartością a wysokością stoi "
             "odstęp: wysokość musi stać zaraz za wartością.\nDzwonek dostanie 8, 255: bajt "
             "wysokości 0xFF.\nOd 0,96 s, trwa 0,48 s przy 125/min",
             14, 15},
            {16, "Tekst pomijany: nie zaczyna nuty.", 16, 17},
            {17,
             "Nuta 5/63 błędna: półnuta bez wysokości\nPo wartości kończy się tekst, a wysokości "
             "nie ma.\nDzwonek dostanie 16, 255: bajt wysokości 0xFF.\nOd 1,44 s, trwa 0,96 s "
             "przy 125/min",
             17, 18},
            {3, "", 0, 0},
            {18, "", 0, 0},
        };
        for (const auto &row : rows) {
            const auto tip = editor::DescribePosition(text, row.position, 125);
            QCOMPARE(tip.text, row.tip);
            if (!row.tip.isEmpty()) {
                QCOMPARE(tip.start, row.start);
                QCOMPARE(tip.end, row.end);
            }
        }

        // Why a pitch was not read: the second line of the tip on the duration.
        const QPair<QString, QString> why[] = {
            {"4h2", "„h” nie jest nazwą nuty: ten dźwięk zapisuje się jako b."},
            {"4#e2", "Nuta e nie ma krzyżyka."},
            {"4#B1", "Nuta b nie ma krzyżyka."},
            {"4c4", "Po literze c musi stać oktawa 1, 2 albo 3."},
            {"4#G", "Po literze g musi stać oktawa 1, 2 albo 3."},
            {"4#x", "Po # musi stać litera nuty: c, d, f, g albo a."},
            {"4..c2", "Druga kropka: wartość ma najwyżej jedną."},
            {QStringLiteral("4") + QChar::ParagraphSeparator + "c2",
             "Po wartości kończy się wiersz: wysokość musi stać zaraz za wartością, w tym samym "
             "wierszu."},
            {"4ąc2", "„ą” nie zaczyna wysokości: po wartości musi stać pauza (-) albo nuta c, d, "
                     "e, f, g, a, b z oktawą 1, 2 albo 3."},
        };
        for (const auto &[melody, reason] : why)
            QCOMPARE(editor::DescribePosition(melody, 0, 125).text.section(QLatin1Char('\n'), 1, 1),
                     reason);

        // The 63rd note, the text after it and the 64th; a tempo without a beat.
        const QString full = Repeat(QStringLiteral("4c2"), 64, QStringLiteral(" "));
        QVERIFY(
            editor::DescribePosition(full, 62 * 4, 125).text.startsWith("Nuta 63/63: ćwierćnuta"));
        const QString past = QStringLiteral("Za 63. nutą: dzwonek mieści 63 nuty i tego tekstu nie "
                                            "dostanie.");
        QCOMPARE(editor::DescribePosition(full, 62 * 4 + 3, 125).text, past);
        QCOMPARE(editor::DescribePosition(full, 63 * 4 + 1, 125).text, past);
        QCOMPARE(editor::DescribePosition(QStringLiteral("32.c3"), 0, 0).text,
                 QStringLiteral("Nuta 1/63: trzydziestodwójka (kropka nic nie zmienia), c3: 1, 59\n"
                                "Czas nieznany przy 0/min"));
    }
};

QTEST_GUILESS_MAIN(MelodyTextTest)
#include "MelodyTextTest.moc"
