// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI files in and out of the window: the part chosen in the import's dialog, its preview of
// what the ringer will play, the new untitled document with its report; the export, and its
// refusal to write over the document's own file.
#include "ui/MidiCommands.h"
#include "convert/Midi.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/MidiPartDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

const QString App = QStringLiteral("Syntezator dzwonków Zelvaro");

QByteArray Big(uint32_t value, int size) {
    QByteArray s;
    for (int k = size - 1; k >= 0; --k)
        s += char(value >> (8 * k) & 0xFF);
    return s;
}

QByteArray Chunk(const QByteArray &body) {
    return "MTrk" + Big(uint32_t(body.size()), 4) + body;
}

// A track's notes one after another, each a quarter at 480 ticks, on channel (1 to 16), after
// the track's name.
QByteArray Track(const QByteArray &name, int channel, const std::vector<int> &keys) {
    QByteArray events = QByteArray("\x00\xFF\x03", 3) + char(name.size()) + name;
    for (const int key : keys)
        events += QByteArray(1, '\0') + char(0x90 + channel - 1) + char(key) + "\x64" +
                  QByteArray("\x83\x60", 2) + char(0x80 + channel - 1) + char(key) + "\x40";
    return Chunk(events + QByteArray("\x00\xFF\x2F\x00", 4));
}

// A song at 140 a minute: a bass of two notes, a melody of three, a title in its first track.
QByteArray Song() {
    const QByteArray conductor =
        Chunk(QByteArray("\x00\xFF\x03\x08", 4) + "Piosenka" +
              QByteArray("\x00\xFF\x51\x03\x06\x8A\x1B", 7) + QByteArray("\x00\xFF\x2F\x00", 4));
    return "MThd" + Big(6, 4) + Big(1, 2) + Big(3, 2) + Big(480, 2) + conductor +
           Track("Bas", 1, {36, 43}) + Track("Melodia", 2, {72, 74, 76});
}

// Calls act from the event loop until the part dialog is up, then hands it over.
void WithDialog(QObject *context, const std::function<void(ui::MidiPartDialog &)> &act,
                int tries = 2000) {
    QTimer::singleShot(0, context, [context, act, tries] {
        if (auto *d = qobject_cast<ui::MidiPartDialog *>(QApplication::activeModalWidget()))
            act(*d);
        else if (tries > 0)
            WithDialog(context, act, tries - 1);
    });
}

} // namespace

class MidiCommandsTest : public QObject, WindowFixture {
    Q_OBJECT

    ui::MidiCommands *Commands() const { return Child<ui::MidiCommands>(*form); }
    QList<ui::testing::ShownBox> Boxes() const { return ui::testing::ShownBoxes(); }

private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        ui::testing::SetStrict(true);
    }
    void init() { QVERIFY(StartProgramWindows()); }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        CloseProgramWindows();
    }

    // The dialog lists the parts with notes and offers the melody; the part chosen becomes the
    // document, named after the song, at its tempo, with the report of what was taken.
    void importTakesThePartChosen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("report");
        QTest::newRow("the melody, offered")
            << -1 << "4c2 4d2 4e2"
            << "Import MIDI zmienił melodię:\n"
               "• Zaimportowano partię: ścieżka 3 „Melodia”, kanał 2: 3 nuty, od c5 do e5.\n"
               "• Tempo: 140 ćwierćnut na minutę, pierwsze tempo pliku.";
        QTest::newRow("the bass, chosen")
            << 0 << "4c1 4g1"
            << "Import MIDI zmienił melodię:\n"
               "• Zaimportowano partię: ścieżka 2 „Bas”, kanał 1: 2 nuty, od c2 do g2.\n"
               "• Tempo: 140 ćwierćnut na minutę, pierwsze tempo pliku.\n"
               "• Melodia przesunięta o 2 oktawy w górę, aby zmieściła się w oktawach 1–3 "
               "dzwonka.";
    }
    void importTakesThePartChosen() {
        QFETCH(int, row);
        QFETCH(QString, notation);
        QFETCH(QString, report);
        Write(QStringLiteral("song.mid"), Song());
        ui::testing::SetNextFileName(Path(QStringLiteral("song.mid")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        QStringList listed;
        int offered = -1;
        size_t previewed = 0;
        WithDialog(form.get(), [&](ui::MidiPartDialog &d) {
            for (int k = 0; k < d.Parts->count(); ++k)
                listed << d.Parts->item(k)->text();
            offered = d.Parts->currentRow();
            if (row < 0) {
                previewed = d.Preview->Line().size();
                d.accept();
                return;
            }
            // Another part, opened from the list (a double click, Enter).
            d.Parts->setCurrentRow(row);
            previewed = d.Preview->Line().size();
            emit d.Parts->itemActivated(d.Parts->item(row));
            // Still up, it would hold the test: gone, it lets the checks below fail.
            if (d.isVisible())
                d.reject();
        });
        Commands()->FileImportMidi1->trigger();
        QCOMPARE(listed,
                 QStringList({QStringLiteral("Ścieżka 2 „Bas”, kanał 1: 2 nuty, od c2 do g2"),
                              QStringLiteral("Ścieżka 3 „Melodia”, kanał 2: 3 nuty, od c5 "
                                             "do e5")}));
        QCOMPARE(offered, 1);
        QCOMPARE(previewed, size_t(row == 0 ? 2 : 3));
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes()[0].icon, QMessageBox::Information);
        QCOMPARE(Boxes()[0].caption, App);
        QCOMPARE(Boxes()[0].text, report);
        QCOMPARE(Text(), notation);
        QCOMPARE(Caption(), Title(QStringLiteral("Piosenka.txt"), QStringLiteral("*")));
        QVERIFY(!form->HasFile());
        QCOMPARE(form->Tempo(), 140);
    }

    // The preview draws each note where the ringer plays it: those moved to another octave on
    // their own, and those past the 63rd, which it does not play, in colours of their own.
    void previewMarksFoldedAndDroppedNotes() {
        std::vector<int> keys(61, 64);
        keys.insert(keys.begin() + 1, 108); // c8: far above, even after the shift
        keys.insert(keys.end(), {67, 69, 71});
        Write(QStringLiteral("long.mid"),
              "MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(480, 2) + Track("Długa", 1, keys));
        ui::testing::SetNextFileName(Path(QStringLiteral("long.mid")));
        QList<QColor> drawn, expected;
        QString summary;
        WithDialog(form.get(), [&](ui::MidiPartDialog &d) {
            const QImage image = d.Preview->grab().toImage();
            const auto &line = d.Preview->Line();
            for (const size_t k : {size_t(0), size_t(1), size_t(62), size_t(63), size_t(64)}) {
                drawn << image.pixelColor(d.Preview->NoteRect(line[k]).center().toPoint());
                expected << ui::MidiPreview::NoteColor(line[k]);
            }
            summary = d.Summary->text();
            d.reject();
        });
        Commands()->FileImportMidi1->trigger();
        QCOMPARE(drawn, expected);
        // Played, folded, the 63rd played, the 64th and 65th not.
        QCOMPARE(expected[0], expected[2]);
        QVERIFY(expected[1] != expected[0]);
        QCOMPARE(expected[3], expected[4]);
        QVERIFY(expected[3] != expected[0] && expected[3] != expected[1]);
        QCOMPARE(summary, QStringLiteral("Dzwonek zagra 63 z 65 nut linii melodii, w tempie 120 "
                                         "(metrum pliku 4/4); przeniesione do innej oktawy: 1."));
        // Cancelled: nothing imported, no report.
        QCOMPARE(Text(), QString());
        QVERIFY(Boxes().isEmpty());
    }

    void refusedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << Song().left(40)
                                 << "Plik MIDI, bajt 18: długość fragmentu (23 bajty) sięga poza "
                                    "koniec pliku; nic nie zaimportowano.";
        QTest::newRow("no notes")
            << QByteArray("MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(480, 2) +
                          Chunk(QByteArray("\x00\xFF\x2F\x00", 4)))
            << "Plik MIDI nie zawiera żadnej nuty: nie ma czego zaimportować.";
    }
    void refusedFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Write(QStringLiteral("bad.mid"), bytes);
        QTest::keyClicks(Memo1(), QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::No);
        ui::testing::SetNextFileName(Path(QStringLiteral("bad.mid")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileImportMidi1->trigger();
        CheckErrorBox(message);
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QCOMPARE(form->Tempo(), 125);
    }

    // What the ringer plays of the document at the window's tempo, named after the document.
    void exportWritesWhatTheRingerPlays() {
        Write(QStringLiteral("m.txt"), "4c2 8- 8.e3");
        ui::testing::SetNextFileName(Path(QStringLiteral("m.txt")));
        Action("FileOpen1")->trigger();
        form->Tempo() = 140;
        ui::testing::SetNextFileName(Path(QStringLiteral("out.mid")));
        Commands()->FileExportMidi1->trigger();
        QCOMPARE(Commands()->ExportDialog->FileName, Path(QStringLiteral("out.mid")));
        const std::string expected =
            convert::WriteMidi(BuildRingerImage("4c2 8- 8.e3", 140), 140, "m");
        QCOMPARE(Read(QStringLiteral("out.mid")), QByteArray::fromStdString(expected));
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Plik MIDI zapisany"));
    }

    // Not over the document's own file: the dialog stays up for another name.
    void exportOntoTheDocumentIsRefused() {
        Write(QStringLiteral("m.txt"), "4c2 8d2");
        ui::testing::SetNextFileName(Path(QStringLiteral("m.txt")));
        Action("FileOpen1")->trigger();
        ui::testing::SetNextFileName(Path(QStringLiteral("m.txt")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        ui::testing::SetNextFileName(Path(QStringLiteral("m.mid")));
        Commands()->FileExportMidi1->trigger();
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes()[0].text,
                 QStringLiteral("Plik %1 to plik otwartego dokumentu: eksport zastąpiłby jego "
                                "melodię.\nWybierz inną nazwę pliku.")
                     .arg(Path(QStringLiteral("m.txt"))));
        QCOMPARE(Read(QStringLiteral("m.txt")), QByteArray("4c2 8d2"));
        QVERIFY(Read(QStringLiteral("m.mid")).startsWith("MThd"));
    }
};

QTEST_MAIN(MidiCommandsTest)
#include "MidiCommandsTest.moc"
