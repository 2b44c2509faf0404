// SPDX-License-Identifier: GPL-3.0-or-later
// RTTTL in and out of the window: the import from a file and from the clipboard into a new
// untitled document past the same gate as New, the report of what changed, the export.
#include "ui/RtttlCommands.h"
#include "editor/CountLine.h"
#include "editor/MelodyView.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Application.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/Playback.h"
#include "ui/TempoDialog1.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

using testing_support::App;

namespace {

// An octave too high, with a dotted 32nd: both changes are reported.
const QByteArray HighTune = "Wysoko:d=8,o=7,b=140:c,d,e,32f.,4g";
const QString HighNotation = QStringLiteral("8c3 8d3 8e3 32f3 4g3");
const QString HighReport =
    QStringLiteral("Import RTTTL zmienił melodię:\n"
                   "• Melodia przesunięta o 1 oktawę w dół, aby zmieściła się w oktawach 1–3 "
                   "dzwonka.\n"
                   "• Trzydziestodwójki z kropką zagrane bez kropki (dzwonek nie gra "
                   "trzydziestodwójek z kropką): 1.");

} // namespace

class RtttlCommandsTest : public QObject, WindowFixture {
    Q_OBJECT

    ui::RtttlCommands *Commands() const { return Child<ui::RtttlCommands>(*form); }
    QList<ui::testing::ShownBox> Boxes() const { return ui::testing::ShownBoxes(); }
    void CheckBox(int index, QMessageBox::Icon icon, const QString &text) {
        QVERIFY(Boxes().size() > index);
        const auto box = Boxes()[index];
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.caption, App);
        QCOMPARE(box.owner, form.get());
        QCOMPARE(box.text, text);
    }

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

    // The gate as New has it; past it the tune becomes a new untitled document.
    void importFromAFile_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("imported");
        QTest::newRow("unmodified") << QString() << NoPrompt << NoDialog << "tune.rtttl" << true;
        QTest::newRow("cancel") << "4c2" << Cancel << NoDialog << NoDialog << false;
        QTest::newRow("no") << "4c2" << No << NoDialog << "tune.rtttl" << true;
        QTest::newRow("yes, saved") << "4c2" << Yes << "m.txt"
                                    << "tune.rtttl" << true;
        QTest::newRow("no, import dialog cancelled") << "4c2" << No << NoDialog << "" << false;
    }
    void importFromAFile() {
        QFETCH(QString, edit);
        QFETCH(int, prompt);
        QFETCH(QString, saveAs);
        QFETCH(QString, open);
        QFETCH(bool, imported);
        Write(QStringLiteral("tune.rtttl"), HighTune + "\n");
        if (!edit.isEmpty())
            QTest::keyClicks(Memo1(), edit);
        const QString caption = Caption();
        if (prompt != NoPrompt)
            ui::testing::SetNextAnswer(Button(prompt));
        for (const QString &name : {saveAs, open})
            if (name != NoDialog)
                ui::testing::SetNextFileName(name.isEmpty() ? name : Path(name));
        if (imported)
            ui::testing::SetNextAnswer(QMessageBox::Ok);

        Commands()->FileImportRtttl1->trigger();
        if (prompt != NoPrompt)
            QCOMPARE(Boxes().constFirst().text,
                     QStringLiteral("Plik Bez Nazwy.txt zmodyfikowany.\nZapisać?"));
        if (!saveAs.isEmpty() && saveAs != NoDialog)
            QCOMPARE(Read(saveAs), QByteArray("4c2"));
        if (!imported) {
            QCOMPARE(Text(), edit);
            QCOMPARE(Caption(), caption);
            QCOMPARE(form->Tempo(), 125);
            return;
        }
        CheckBox(prompt == NoPrompt ? 0 : 1, QMessageBox::Information, HighReport);
        QCOMPARE(Text(), HighNotation);
        // A new untitled document whose text is in no melody file yet, named after the tune;
        // Save As offers the name in the folder it last chose.
        QCOMPARE(Caption(), Title(QStringLiteral("Wysoko.txt"), QStringLiteral("*")));
        QCOMPARE(form->DocumentName(), QStringLiteral("Wysoko.txt"));
        const qsizetype offeredBefore = ui::testing::OfferedFileNames().size();
        ui::testing::SetNextFileName(QString()); // looked at, then cancelled
        Action("FileSaveAs1")->trigger();
        QCOMPARE(
            ui::testing::OfferedFileNames().mid(offeredBefore),
            QStringList{saveAs == NoDialog ? QStringLiteral("Wysoko.txt") : Path("Wysoko.txt")});
        QVERIFY(form->Modified());
        QVERIFY(!form->HasFile());
        QVERIFY(!Action("EditUndo1")->isEnabled());
        QCOMPARE(form->Tempo(), 140);
        QCOMPARE(TempoDialog->CSpinEdit1->text(), QStringLiteral("140"));
        QVERIFY2(Child<editor::MelodyView>(*form)->Line()->text().contains(
                     QStringLiteral("przy 140/min")),
                 qPrintable(Child<editor::MelodyView>(*form)->Line()->text()));
    }

    // The tune's name goes on with its document: Save As, both exports and the RTTTL written
    // offer it, until New.
    void importedNameIsOfferedBySaveAsAndTheExports() {
        QGuiApplication::clipboard()->setText(QStringLiteral("Oda do radości:d=4,o=5:c,d"));
        Commands()->EditPasteRtttl1->trigger();
        QCOMPARE(Caption(), Title(QStringLiteral("Oda do radości.txt"), QStringLiteral("*")));
        const QStringList offered = {"Oda do radości.txt", "Oda do radości.rtttl",
                                     "Oda do radości.wav"};
        const qsizetype offeredBefore = ui::testing::OfferedFileNames().size();
        for (QAction *command : {Action("FileSaveAs1"), Commands()->FileExportRtttl1,
                                 Child<ui::Playback>(*form)->FileExportWav1}) {
            ui::testing::SetNextFileName(QString()); // looked at, then cancelled
            command->trigger();
        }
        QCOMPARE(ui::testing::OfferedFileNames().mid(offeredBefore), offered);
        ui::testing::SetNextFileName(Path("oda.rtttl"));
        Commands()->FileExportRtttl1->trigger();
        QVERIFY(Read("oda.rtttl").startsWith("Oda do radości:d=4,o=5"));

        ui::testing::SetNextAnswer(QMessageBox::No);
        Action("FileNew1")->trigger();
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez nazwy.txt"));
        // A tune without a name leaves New's.
        QGuiApplication::clipboard()->setText(QStringLiteral("d=4,o=5:c,d"));
        Commands()->EditPasteRtttl1->trigger();
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez nazwy.txt"));
    }

    void nothingChangedGivesNoReport() {
        Write(QStringLiteral("oda.rtttl"), "d=4,o=5,b=125:c,c,d,e,e,d,c,h4");
        ui::testing::SetNextFileName(Path(QStringLiteral("oda.rtttl")));
        Commands()->FileImportRtttl1->trigger();
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(Text(), QStringLiteral("4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1"));
        QCOMPARE(form->Tempo(), 125);
    }

    // A tempo that the tempo dialog does not take is imported, with a word on what the ringer
    // does with it.
    void aTempoOutsideTheDialogsIsReported() {
        Write(QStringLiteral("szybko.rtttl"), "x:d=4,o=5,b=570:c");
        ui::testing::SetNextFileName(Path(QStringLiteral("szybko.rtttl")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileImportRtttl1->trigger();
        CheckBox(0, QMessageBox::Information,
                 QStringLiteral("Import RTTTL zmienił melodię:\n"
                                "• Tempo 570 leży poza zakresem okna tempa (od 30 do 300), które "
                                "go nie przyjmie; dzwonek zagra je z ćwierćnutą 104,4 ms (około "
                                "574 na minutę)."));
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QCOMPARE(form->Tempo(), 570);
    }

    void refusedTuneOrFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("a refused note")
            << QByteArray("x:d=4:c,d,8y")
            << QStringLiteral("Nuta nr 3 „8y” (pozycja 11) nie ma postaci nuty RTTTL: [długość] "
                              "litera [#] [.] [oktawa] [.].");
        // Positions count characters: the name is UTF-8, its two letters one each.
        QTest::newRow("a UTF-8 name")
            << QByteArray("Żółw:d=4:c,d,8y")
            << QStringLiteral("Nuta nr 3 „8y” (pozycja 14) nie ma postaci nuty RTTTL: [długość] "
                              "litera [#] [.] [oktawa] [.].");
        // A zero byte inside a note is shown in the message, which it would otherwise cut.
        QTest::newRow("a zero byte in a note")
            << QByteArray("x:d=4:c,4\0c", 11)
            << QStringLiteral("Nuta nr 2 „4␀c” (pozycja 9) nie ma postaci nuty RTTTL: [długość] "
                              "litera [#] [.] [oktawa] [.].");
        QTest::newRow("no file") << QByteArray()
                                 << QStringLiteral("Nie można otworzyć pliku „%1”: nie ma takiego "
                                                   "pliku ani folderu.");
    }
    void refusedTuneOrFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = Path(QStringLiteral("tune.rtttl"));
        if (!bytes.isEmpty())
            Write(QStringLiteral("tune.rtttl"), bytes);
        QTest::keyClicks(Memo1(), QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::No);
        ui::testing::SetNextFileName(path);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileImportRtttl1->trigger();
        CheckBox(1, QMessageBox::Critical, message.contains("%1") ? message.arg(path) : message);
        // As when Open fails: the text stays, unmarked after the No.
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QVERIFY(!form->Modified());
        QCOMPARE(form->Tempo(), 125);
    }

    void pasteTakesTheClipboard() {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(HighTune));
        QTest::keyClicks(Memo1(), QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::No);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->EditPasteRtttl1->trigger();
        CheckBox(1, QMessageBox::Information, HighReport);
        QCOMPARE(Text(), HighNotation);
        QCOMPARE(form->Tempo(), 140);
        QCOMPARE(ui::testing::FileDialogsShown(), 0);
    }

    // Ctrl+Shift+V in the editor is "Wklej RTTTL", not the editor's own paste.
    void pasteByItsShortcut() {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(HighTune));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        QTest::keyClick(Memo1(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        CheckBox(0, QMessageBox::Information, HighReport);
        QCOMPARE(Text(), HighNotation);
    }

    // A clipboard that holds no tune is refused before the question about unsaved changes; one
    // without text (empty, or holding a picture) is said to be so.
    void pasteOfNoTuneAsksNothing_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tune") << "4c2 8d1"
                                 << QStringLiteral("Tekst RTTTL musi mieć postać "
                                                   "nazwa:ustawienia:nuty albo ustawienia:nuty.");
        QTest::newRow("no text") << QString()
                                 << QStringLiteral("Schowek nie zawiera tekstu: skopiuj do niego "
                                                   "melodię RTTTL i wklej ją jeszcze raz.");
    }
    void pasteOfNoTuneAsksNothing() {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        if (clipboard.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClicks(Memo1(), QStringLiteral("4e2"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->EditPasteRtttl1->trigger();
        CheckBox(0, QMessageBox::Critical, message);
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Text(), QStringLiteral("4e2"));
        QVERIFY(form->Modified());
    }

    void exportWritesTheDocumentWithTheWindowsTempo() {
        Memo1()->setPlainText(QStringLiteral("4c2 4 8d1\n8.#f1 16-"));
        form->Tempo() = 140;
        Write(QStringLiteral("old.rtttl"), "stare");
        ui::testing::SetNextFileName(Path(QStringLiteral("old.rtttl")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileExportRtttl1->trigger();
        QCOMPARE(Read(QStringLiteral("old.rtttl")),
                 QByteArray("Bez Nazwy:d=8,o=4,b=140:4c5,d,f#.,16p\n"));
        CheckBox(0, QMessageBox::Information,
                 QStringLiteral("Eksport RTTTL zmienił melodię:\n• Nuty bez wysokości pominięte "
                                "(RTTTL nie ma takich nut): nr 2."));
        // The export says it saved, and changes neither the document nor its state.
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Plik RTTTL zapisany"));
        QVERIFY(form->Modified());
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez Nazwy.txt"));
    }

    void exportReportsTheNotesPastThe63rd() {
        Memo1()->setPlainText(QStringLiteral("4c2 ").repeated(65));
        ui::testing::SetNextFileName(Path(QStringLiteral("long.rtttl")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileExportRtttl1->trigger();
        const QByteArray rtttl = Read(QStringLiteral("long.rtttl")).trimmed();
        QCOMPARE(rtttl.mid(rtttl.lastIndexOf(':') + 1).split(',').size(), 63);
        CheckBox(0, QMessageBox::Information,
                 QStringLiteral("Eksport RTTTL zmienił melodię:\n• Nuty po 63. pominięte (dzwonek "
                                "mieści 63 nuty): 2."));
    }

    // Neither export writes over the open document's own file, under its name or another:
    // the dialog stays up for another name, and the melody file keeps its bytes.
    void exportOntoTheDocumentIsRefused_data() {
        QTest::addColumn<bool>("wav");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("next");
        QTest::newRow("RTTTL, its name, then cancelled") << false << "m.txt"
                                                         << "";
        QTest::newRow("RTTTL, a link to it, then another file") << false << "link.rtttl"
                                                                << "m.rtttl";
        QTest::newRow("WAV, its name, then another file") << true << "m.txt"
                                                          << "m.wav";
        QTest::newRow("WAV, a link to it, then cancelled") << true << "link.wav"
                                                           << "";
    }
    void exportOntoTheDocumentIsRefused() {
        QFETCH(bool, wav);
        QFETCH(QString, target);
        QFETCH(QString, next);
        Write(QStringLiteral("m.txt"), "4c2 8d2");
        QVERIFY(QFile::link(Path("m.txt"), Path("link.rtttl")));
        QVERIFY(QFile::link(Path("m.txt"), Path("link.wav")));
        ui::testing::SetNextFileName(Path("m.txt"));
        Action("FileOpen1")->trigger();
        ui::testing::SetNextFileName(Path(target));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        ui::testing::SetNextFileName(next.isEmpty() ? next : Path(next));
        (wav ? Child<ui::Playback>(*form)->FileExportWav1 : Commands()->FileExportRtttl1)
            ->trigger();
        CheckBox(0, QMessageBox::Warning,
                 QStringLiteral("Plik %1 to plik otwartego dokumentu: eksport zastąpiłby jego "
                                "melodię.\nWybierz inną nazwę pliku.")
                     .arg(Path(target)));
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Read(QStringLiteral("m.txt")), QByteArray("4c2 8d2"));
        if (!next.isEmpty())
            QVERIFY(Read(next).startsWith(wav ? "RIFF" : "m:d=4"));
        QVERIFY(!form->Modified());
        QVERIFY(form->HasFile());
    }

    void exportRefusesBeforeTheDialogOrWritesNothingWhenCancelled() {
        Memo1()->setPlainText(QStringLiteral("4c2 \u266A"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Commands()->FileExportRtttl1->trigger();
        QCOMPARE(ui::testing::FileDialogsShown(), 0);
        QVERIFY(Boxes().constFirst().text.contains(QStringLiteral("U+266A")));

        Memo1()->setPlainText(QStringLiteral("4c2"));
        ui::testing::SetNextFileName(QString());
        Commands()->FileExportRtttl1->trigger();
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
        QVERIFY(Child<QLabel>(*form, "Label1")->text() != QStringLiteral("Plik RTTTL zapisany"));
    }
};

QTEST_MAIN(RtttlCommandsTest)
#include "RtttlCommandsTest.moc"
