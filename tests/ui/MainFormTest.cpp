// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with its boxes and file dialogs answered in advance.
#include "ui/MainForm.h"
#include "melody/TBuffer.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/FirmwareCommand.h"
#include "ui/Playback.h"
#include "ui/ProgrammerCommand.h"
#include "ui/VirtualRingerInfo.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

using testing_support::App;

namespace {} // namespace

class MainFormTest : public QObject, WindowFixture {
    Q_OBJECT

    void OpenFile(const QString &name) {
        ui::testing::SetNextFileName(Path(name));
        Action("FileOpen1")->trigger();
    }
    // The document the command starts from: untitled, or opened from old.txt; then edited.
    void Prepare(bool withFile, const QString &edit) {
        if (withFile) {
            Write(QStringLiteral("old.txt"), "4c2");
            OpenFile(QStringLiteral("old.txt"));
        }
        if (!edit.isEmpty())
            Type(edit);
    }
    // Answers for the prompt, the Save As dialog, the error box and the open dialog, in the
    // order they come up.
    void Answer(int prompt, const QString &saveAs, bool saveFails, const QString &open = NoDialog) {
        if (prompt != NoPrompt)
            ui::testing::SetNextAnswer(Button(prompt));
        for (const QString &name : {saveAs, open})
            if (name != NoDialog)
                ui::testing::SetNextFileName(name.isEmpty() ? name : Path(name));
        if (saveFails)
            ui::testing::SetNextAnswer(QMessageBox::Ok);
    }
private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        ui::testing::SetStrict(true);
    }
    void init() { QVERIFY(StartWindow()); }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        form.reset();
    }

    void rightAfterStart() {
        QCOMPARE(Caption(), Title(QStringLiteral("Bez Nazwy.txt")));
        QCOMPARE(form->Caption(), App);
        QCOMPARE(form->windowIconText(), App);
        QCOMPARE(Text(), QString());
        QVERIFY(Memo1()->hasFocus());
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Otwórz plik"));
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->value(), 0);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->minimum(), 0);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->maximum(), 128);
        QVERIFY(!Child<QProgressBar>(*form, "ProgressBar1")->isTextVisible());
        QCOMPARE(form->Tempo(), 125);
        QVERIFY(!form->Modified());
        QVERIFY(!form->HasFile());
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez Nazwy.txt"));
        QVERIFY(form->LastLink() == nullptr);
        QVERIFY(form->LastImage() != nullptr);
        QCOMPARE(form->LastImage()->Length, 128u);
        QVERIFY(!form->windowIcon().isNull());
        QCOMPARE(form->frameGeometry(), QRect(304, 120, 602, 567));
        QCOMPARE(Memo1()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(Memo1()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Memo1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void layoutFollowsTheWindowSize() {
        form->resize(900, 400);
        QTRY_COMPARE(Child<QWidget>(*form, "Panel1")->width(), form->centralWidget()->width());
        QCOMPARE(Child<QWidget>(*form, "Panel1")->height(), 17);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->width(), 481);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->height(), 17);
        QCOMPARE(Child<QLabel>(*form, "Label1")->width(),
                 Child<QWidget>(*form, "Panel1")->width() - 481);
        QCOMPARE(Memo1()->height() + 17, form->centralWidget()->height());
    }

    // Every text the status label shows fits beside the bar at the window's designed size,
    // and in the panel's height.
    void everyStatusTextFits_data() {
        QTest::addColumn<QString>("text");
        for (const char *text :
             {"Otwórz plik", "Gotów", "Wysyłanie dzwonka...", "Weryfikacja dzwonka...",
              "Dzwonek przesłany", "Bład weryfikacji!", "Błąd!", "Odczytywanie dzwonka...",
              "Dzwonek odczytany", "Dzwonek bez melodii",
              // A melody playing: the slowest take minutes of two digits.
              "12:36,0 / 12:36,0"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void everyStatusTextFits() {
        QFETCH(QString, text);
        Child<QLabel>(*form, "Label1")->setText(text);
        QTRY_COMPARE(Child<QLabel>(*form, "Label1")->width(),
                     Child<QWidget>(*form, "Panel1")->width() - 481);
        const QSize needed = Child<QLabel>(*form, "Label1")->sizeHint();
        const QString room = QStringLiteral("%1 px in %2")
                                 .arg(needed.width())
                                 .arg(Child<QLabel>(*form, "Label1")->width());
        QVERIFY2(needed.width() <= Child<QLabel>(*form, "Label1")->width(), qPrintable(room));
        QVERIFY(needed.height() <= Child<QLabel>(*form, "Label1")->height());
    }

    void menusAndShortcuts() {
        // "-" is a separator.
        const QList<QPair<QString, QStringList>> menus = {
            {"&Plik",
             {"&Nowy|Ctrl+N", "&Otwórz|Ctrl+O", "O&statnio otwierane|", "&Zapisz|Ctrl+S",
              "Zapisz &Jako...|", "&Importuj RTTTL...|", "&Eksportuj RTTTL...|",
              "Importuj &MIDI...|", "E&ksportuj MIDI...|", "Eksportuj WA&V...|", "-",
              "&Wyjście|Alt+F4"}},
            {"&Edycja",
             {"Cofnij|Ctrl+Z", "Ponów|" + QKeySequence(QKeySequence::Redo).toString(), "-",
              "Zaznacz Wszystko|Ctrl+A", "-", "Wytnij|Ctrl+X", "Kopiuj|Ctrl+C", "Wklej|Ctrl+V",
              "Wklej RTTTL|Ctrl+Shift+V"}},
            {"&Układ",
             {"Programowanie &Dzwonka|Ctrl+D", "Od&czytaj dzwonek|Ctrl+R", "-", "&Odtwórz|F5",
              "&Zatrzymaj|Shift+F5", "Te&mpo...|Ctrl+T"}},
            {"Pomo&c", {"&O programie...|", "O &Qt|"}},
        };
        const auto bar = Child<QMenuBar>(*form, "MainMenu1")->actions();
        QCOMPARE(bar.size(), menus.size());
        for (int m = 0; m < menus.size(); ++m) {
            QCOMPARE(bar[m]->text(), menus[m].first);
            QStringList shown;
            for (const QAction *a : bar[m]->menu()->actions())
                shown << (a->isSeparator()
                              ? QStringLiteral("-")
                              : a->text() + "|" +
                                    a->shortcut().toString(QKeySequence::PortableText));
            QCOMPARE(shown, menus[m].second);
        }
        QCOMPARE(Child<QActionGroup>(*form, "ActionList1")->actions().size(), 24);
        QVERIFY(Action("ChipProgramEEPROM1")->isEnabled());
    }

    // Within a menu each item's access letter is its own, so that pressing it runs the item
    // rather than only moving the highlight between the items that share it; the virtual
    // program's items included.
    void accessLettersAreUniqueInEachMenu() {
        // The items of both programs together: the virtual ringer's, and the programmer's and
        // the firmware's, their settings read from a folder of the test's own.
        ui::AddVirtualRingerInfo(*form, Path("ringer.eeprom"));
        Child<ui::Playback>(*form)->AddRingCommand([] { return RingerImage{}; });
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        auto *programmer = new ui::ProgrammerCommand(*form, form->Status(), form->Ringer());
        new ui::FirmwareCommand(*form, form->Ringer(), *programmer);
        qputenv("XDG_CONFIG_HOME", configHome);
        QStringList bar;
        for (const QAction *menu : Child<QMenuBar>(*form, "MainMenu1")->actions()) {
            bar << QKeySequence::mnemonic(menu->text()).toString();
            QStringList letters;
            for (const QAction *a : menu->menu()->actions()) {
                const QString letter = QKeySequence::mnemonic(a->text()).toString();
                if (a->isSeparator() || letter.isEmpty())
                    continue;
                QVERIFY2(!letters.contains(letter),
                         qPrintable(menu->text() + ": " + a->text() + " (" + letter + ")"));
                letters << letter;
            }
        }
        QCOMPARE(bar.removeDuplicates(), 0);
    }

    // Alt+P, V runs "Eksportuj WAV..." at once: its letter is no other item's.
    void accessLetterRunsItsItem() {
        ui::testing::SetNextFileName(QString()); // the export's dialog, cancelled
        QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(Child<QMenu>(*form, "File1")->isVisible());
        QTest::keyClick(Child<QMenu>(*form, "File1"), Qt::Key_V);
        QTRY_COMPARE(ui::testing::FileDialogsShown(), 1);
        QTRY_VERIFY(!Child<QMenu>(*form, "File1")->isVisible());
    }

    // "Ponów" redoes what Cofnij undid, by its menu item and by the platform's keys.
    void redoAfterUndo() {
        QTest::keyClicks(Memo1(), "4c2");
        QVERIFY(!Action("EditRedo1")->isEnabled());
        QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), QString());
        QVERIFY(Action("EditRedo1")->isEnabled());
        QSignalSpy redos(Action("EditRedo1"), &QAction::triggered);
        const QKeyCombination keys = QKeySequence(QKeySequence::Redo)[0];
        QTest::keyClick(Memo1(), keys.key(), keys.keyboardModifiers());
        QCOMPARE(redos.size(), 1); // the window's command, not the editor's own
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QVERIFY(!Action("EditRedo1")->isEnabled());
        QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
        Action("EditRedo1")->trigger();
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QVERIFY(form->Modified());
        // New leaves nothing to redo.
        QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
        Answer(QMessageBox::No, NoDialog, false);
        Action("FileNew1")->trigger();
        QVERIFY(!Action("EditRedo1")->isEnabled());
    }

    // Without a window manager nobody gives the window the keyboard back when a box closes;
    // the window takes it itself, so its shortcuts go on working.
    void windowTakesTheKeyboardBackAfterABox() {
        QTRY_VERIFY(form->isActiveWindow());
        ui::testing::SetStrict(false);
        auto strict = qScopeGuard([] { ui::testing::SetStrict(true); });
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; });
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        ui::ShowMessageBox(form.get(), QMessageBox::Warning, App, QStringLiteral("Uwaga"),
                           QMessageBox::Ok, QMessageBox::Ok);
        QVERIFY(shown);
        QTRY_VERIFY(form->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), Memo1());
    }

    void editActionsFollowTheEditor() {
        QGuiApplication::clipboard()->clear();
        const auto enabled = [&] {
            QString s;
            for (QAction *a : {Action("EditUndo1"), Action("EditCut1"), Action("EditCopy1"),
                               Action("EditPaste1"), Action("EditSelectAll1")})
                s += a->isEnabled() ? '1' : '0';
            return s;
        };
        QCOMPARE(enabled(), QStringLiteral("00000"));
        QTest::keyClicks(Memo1(), "4c2");
        QCOMPARE(enabled(), QStringLiteral("10001"));
        Action("EditSelectAll1")->trigger();
        QCOMPARE(enabled(), QStringLiteral("11101"));
        Action("EditCopy1")->trigger();
        QCOMPARE(enabled(), QStringLiteral("11111"));
        Action("EditCut1")->trigger();
        QCOMPARE(Text(), QString());
        QCOMPARE(enabled(), QStringLiteral("10010"));
        Action("EditPaste1")->trigger();
        QCOMPARE(Text(), QStringLiteral("4c2"));
    }

    // Text already on the clipboard when the window is built: the menu finds it before it
    // shows; later changes of the clipboard are followed at once.
    void pasteFollowsTheClipboardFromTheMenu() {
        QGuiApplication::clipboard()->setText(QStringLiteral("4c2"));
        TForm1 other;
        Child<QMenu>(other, "Edit1")->popup(QPoint(0, 0));
        QVERIFY(Child<QAction>(other, "EditPaste1")->isEnabled());
        Child<QMenu>(other, "Edit1")->hide();
        QGuiApplication::clipboard()->clear();
        QVERIFY(!Child<QAction>(other, "EditPaste1")->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("8d2"));
        QVERIFY(Child<QAction>(other, "EditPaste1")->isEnabled());
    }

    void captionMarkIsAppendedOnce() {
        QTest::keyClicks(Memo1(), "4");
        QCOMPARE(Caption(), Title(QStringLiteral("Bez Nazwy.txt"), "*"));
        QVERIFY(form->Modified());
        QTest::keyClicks(Memo1(), "c2 8d2");
        QCOMPARE(Caption(), Title(QStringLiteral("Bez Nazwy.txt"), "*"));
        // A name with Qt's own title marker in it shows as it is.
        Answer(QMessageBox::No, NoDialog, false, QStringLiteral("a[*]b.txt"));
        Write(QStringLiteral("a[*]b.txt"), "4c2");
        Action("FileOpen1")->trigger();
        QCOMPARE(Caption(), Title(Path("a[*]b.txt")));
        Type("8d2");
        QCOMPARE(Caption(), Title(Path("a[*]b.txt"), "*"));
    }

    void secondNewNamesTheNewDefault() {
        Type("4c2");
        Answer(QMessageBox::No, NoDialog, false);
        Action("FileNew1")->trigger();
        Type("8d2");
        QCOMPARE(Caption(), Title(QStringLiteral("Bez nazwy.txt"), "*"));
        ui::testing::Reset();
        Answer(QMessageBox::Cancel, NoDialog, false);
        Action("FileNew1")->trigger();
        CheckPrompt(QStringLiteral("Bez nazwy.txt"));
    }

    void longPathGivesACompletePrompt() {
        const QString prefix = dir->path() + QLatin1Char('/');
        const QString name = QString(259 - prefix.size() - 4, QLatin1Char('x')) + ".txt";
        QCOMPARE((prefix + name).size(), 259);
        Write(name, "4c2");
        OpenFile(name);
        Type("8d2");
        Answer(QMessageBox::Cancel, NoDialog, false);
        Action("FileNew1")->trigger();
        CheckPrompt(prefix + name);
    }

    void openCommand_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QByteArray>("saved"); // old.txt or m.txt afterwards
        QTest::newRow("unmodified")
            << false << "" << NoPrompt << NoDialog << "new.txt" << true << Missing;
        QTest::newRow("unmodified, cancelled")
            << false << "" << NoPrompt << NoDialog << "" << false << Missing;
        QTest::newRow("cancel") << false << "8d2" << Cancel << NoDialog << NoDialog << false
                                << Missing;
        QTest::newRow("no") << false << "8d2" << No << NoDialog << "new.txt" << true << Missing;
        QTest::newRow("yes, save as cancelled")
            << false << "8d2" << Yes << "" << NoDialog << false << Missing;
        QTest::newRow("yes, save as named") << false << "8d2" << Yes << "m.txt"
                                            << "new.txt" << true << QByteArray("8d2");
        QTest::newRow("file, yes")
            << true << " 8d2" << Yes << NoDialog << "new.txt" << true << QByteArray("4c2 8d2");
        QTest::newRow("file, yes, save fails")
            << true << Unsavable << Yes << NoDialog << NoDialog << false << QByteArray("4c2");
        QTest::newRow("the same text")
            << true << "" << NoPrompt << NoDialog << "same.txt" << true << QByteArray("4c2");
        QTest::newRow("missing file")
            << true << " 8d2" << No << NoDialog << "none.txt" << false << QByteArray("4c2");
        QTest::newRow("a folder") << false << "" << NoPrompt << NoDialog << "folder" << false
                                  << Missing;
    }
    void openCommand() {
        QFETCH(bool, withFile);
        QFETCH(QString, edit);
        QFETCH(int, prompt);
        QFETCH(QString, saveAs);
        QFETCH(QString, open);
        QFETCH(bool, loaded);
        QFETCH(QByteArray, saved);
        Write(QStringLiteral("new.txt"), "16c1\n16d1");
        Write(QStringLiteral("same.txt"), "4c2");
        QDir(dir->path()).mkdir(QStringLiteral("folder"));
        Prepare(withFile, edit);
        const QString caption = Caption(), text = Text(), fileName = form->DocumentName();
        const bool modified = form->Modified(), hasFileName = form->HasFile();
        const bool saveFails = edit == Unsavable;
        const bool unreadable = open == "none.txt" || open == "folder";
        Answer(prompt, saveAs, saveFails || unreadable, open);
        Action("FileOpen1")->trigger();
        if (prompt != NoPrompt)
            CheckPrompt(withFile ? Path("old.txt") : QStringLiteral("Bez Nazwy.txt"));
        if (saveFails)
            CheckErrorBox(QStringLiteral("U+1F514"));
        if (unreadable)
            CheckErrorBox(QStringLiteral("Nie można otworzyć pliku „") + Path(open) + "”");
        QCOMPARE(Read(withFile ? QStringLiteral("old.txt") : QStringLiteral("m.txt")), saved);
        // Past the prompt the document is unmarked, loaded or not; a save that failed or was
        // cancelled stops the command before it.
        const bool pastPrompt = (prompt == QMessageBox::Yes || prompt == QMessageBox::No) &&
                                !saveFails && !saveAs.isEmpty();
        QCOMPARE(form->Modified(), loaded || pastPrompt ? false : modified);
        QCOMPARE(Text(), loaded ? QString::fromLatin1(Read(open)) : text);
        QCOMPARE(Caption(), loaded ? Title(Path(open)) : caption);
        QCOMPARE(form->DocumentName(), loaded ? Path(open) : fileName);
        QCOMPARE(form->HasFile(), loaded || hasFileName);
        const bool ready = loaded && prompt != NoPrompt;
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(),
                 ready ? QStringLiteral("Gotów") : QStringLiteral("Otwórz plik"));
    }

    void openAnsweredNoThenCancelled() {
        Type("4c2");
        Answer(QMessageBox::No, NoDialog, false, "");
        Action("FileOpen1")->trigger();
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QCOMPARE(Caption(), Title(QStringLiteral("Bez Nazwy.txt"), "*"));
        QVERIFY(!form->Modified());
        QTest::keyClicks(Memo1(), "8");
        QCOMPARE(Caption(), Title(QStringLiteral("Bez Nazwy.txt"), "**"));
        // Before that keystroke the window closes without a prompt; after it, with one.
        Answer(QMessageBox::No, NoDialog, false);
        QVERIFY(form->close());
    }

    void closeWithoutPromptWhileUnmarked() {
        Type("4c2");
        Answer(QMessageBox::No, NoDialog, false, "");
        Action("FileOpen1")->trigger();
        QVERIFY(form->close());
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
    }

    void openTooLargeFileChangesNothing() {
        Write(QStringLiteral("big.txt"), QByteArray());
        QVERIFY(QFile::resize(Path("big.txt"), 1024 * 1024 + 1));
        Type("4c2");
        Answer(QMessageBox::No, NoDialog, true, QStringLiteral("big.txt"));
        Action("FileOpen1")->trigger();
        CheckErrorBox(QStringLiteral("za duży"));
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez Nazwy.txt"));
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Otwórz plik"));
    }

    void everyWayToCloseAsksTheQuery_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("close box") << 0;
        QTest::newRow("Wyjście") << 1;
        QTest::newRow("Alt+F4") << 2;
        QTest::newRow("log-off") << 3;
    }
    void everyWayToCloseAsksTheQuery() {
        QFETCH(int, way);
        Type("4c2");
        for (const Button answer : {QMessageBox::Cancel, QMessageBox::No}) {
            Answer(answer, NoDialog, false);
            bool allowed = false;
            switch (way) {
            case 0:
                allowed = form->close();
                break;
            case 1:
                Action("FileExit1")->trigger();
                break;
            case 2:
                QTest::keyClick(Memo1(), Qt::Key_F4, Qt::AltModifier);
                break;
            case 3:
                allowed = form->QueryClose();
                break;
            }
            if (way == 1 || way == 2)
                allowed = !form->isVisible();
            QCOMPARE(allowed, answer == QMessageBox::No);
        }
        QCOMPARE(ui::testing::ShownBoxes().size(), 2);
    }

    void saveWritesTheOpenedFile() {
        Write(QStringLiteral("old.txt"), "4c2\n8d2");
        OpenFile(QStringLiteral("old.txt"));
        QCOMPARE(Text(), QStringLiteral("4c2\n8d2"));
        Type("\n");
        QCOMPARE(Caption(), Title(Path("old.txt"), "*"));
        Action("FileSave1")->trigger();
        QCOMPARE(Read(QStringLiteral("old.txt")), QByteArray("4c2\r\n8d2\r\n"));
        QCOMPARE(Caption(), Title(Path("old.txt")));
        QVERIFY(!form->Modified());
        QCOMPARE(ui::testing::FileDialogsShown(), 1); // the Open only
    }

    void saveUntitledRunsSaveAs() {
        ui::testing::SetNextFileName(Path("m.txt"));
        Action("FileSave1")->trigger();
        QCOMPARE(Read(QStringLiteral("m.txt")), QByteArray()); // the empty editor: 0 bytes
        QCOMPARE(form->DocumentName(), Path("m.txt"));
        QVERIFY(form->HasFile());
        QCOMPARE(Caption(), Title(Path("m.txt")));
        ui::testing::SetNextFileName(QString());
        Action("FileSaveAs1")->trigger();
        QCOMPARE(form->DocumentName(), Path("m.txt"));
    }

    void saveAsAcceptedThenFailing() {
        Type(Unsavable);
        const QString caption = Caption();
        ui::testing::SetNextFileName(Path("m.txt"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Action("FileSaveAs1")->trigger();
        CheckErrorBox(QStringLiteral("Nie zapisano pliku „") + Path("m.txt") +
                      "”. Znak „\U0001F514” (U+1F514)");
        QVERIFY(!QFile::exists(Path("m.txt")));
        QVERIFY(form->HasFile());
        QCOMPARE(form->DocumentName(), Path("m.txt"));
        QVERIFY(form->Modified());
        QCOMPARE(Caption(), caption);
        // Mended, the next Save writes to the chosen name without asking.
        Memo1()->setPlainText(QStringLiteral("4c2"));
        Action("FileSave1")->trigger();
        QCOMPARE(Read(QStringLiteral("m.txt")), QByteArray("4c2"));
    }

    void openAndSaveGiveBackTheBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("CR LF") << QByteArray("4c2\r\n8d2\r\n") << QByteArray("4c2\r\n8d2\r\n");
        QTest::newRow("LF only") << QByteArray("4c2\n8d2") << QByteArray("4c2\r\n8d2");
        QTest::newRow("lone CR") << QByteArray("4c2\r8d2\r") << QByteArray("4c2\r\n8d2\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("undefined bytes")
            << QByteArray("\x81\x83\x88\x90\x98") << QByteArray("\x81\x83\x88\x90\x98");
        QTest::newRow("Polish, no-break space") << QByteArray("Oda do rado\x9C\x63i\xA0\x80")
                                                << QByteArray("Oda do rado\x9C\x63i\xA0\x80");
    }
    void openAndSaveGiveBackTheBytes() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        Write(QStringLiteral("m.txt"), file);
        OpenFile(QStringLiteral("m.txt"));
        Action("FileSave1")->trigger();
        QCOMPARE(Read(QStringLiteral("m.txt")), saved);
    }

    // The editor keeps the text up to the zero byte; the file keeps the rest, because the
    // document opens without a name and a plain Save asks for one.
    void openFileWithZeroByteKeepsNoName() {
        const QByteArray file("4c2\n8d2\0rest 16e1", 18);
        Write(QStringLiteral("m.txt"), file);
        Type("4c2");
        Answer(QMessageBox::No, NoDialog, false, QStringLiteral("m.txt"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Action("FileOpen1")->trigger();
        const auto box = ui::testing::ShownBoxes().constLast();
        QCOMPARE(box.text, QStringLiteral("Plik ") + Path("m.txt") +
                               QStringLiteral(" zawiera bajt zerowy: tekst za nim pominięto.\n"
                                              "Dokument otwarto bez nazwy, aby zapis nie skrócił "
                                              "pliku; zapisz go poleceniem „Zapisz Jako...”."));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.caption, App);
        QCOMPARE(box.owner, form.get());
        QCOMPARE(Text(), QStringLiteral("4c2\n8d2"));
        QVERIFY(!form->HasFile());
        QVERIFY(!form->Modified());
        QCOMPARE(form->DocumentName(), QStringLiteral("Bez nazwy.txt"));
        QCOMPARE(Caption(), Title(QStringLiteral("Bez nazwy.txt")));
        QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Gotów"));

        const int dialogs = ui::testing::FileDialogsShown();
        ui::testing::SetNextFileName(QString());
        Action("FileSave1")->trigger();
        QCOMPARE(ui::testing::FileDialogsShown(), dialogs + 1); // Save As, cancelled
        QCOMPARE(Read(QStringLiteral("m.txt")), file);
    }

    void undoRightAfterNewDoesNothing() {
        QTest::keyClicks(Memo1(), "4c2");
        Answer(QMessageBox::No, NoDialog, false);
        Action("FileNew1")->trigger();
        QVERIFY(!Action("EditUndo1")->isEnabled());
        QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), QString());
        QVERIFY(!form->Modified());
        QCOMPARE(Caption(), Title(QStringLiteral("Bez nazwy.txt")));
    }

    void undoAfterTypingMarksTheDocument() {
        Write(QStringLiteral("old.txt"), "4c2");
        OpenFile(QStringLiteral("old.txt"));
        Memo1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Memo1(), " 8d2");
        QSignalSpy undos(Action("EditUndo1"), &QAction::triggered);
        QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undos.size(), 1); // Ctrl+Z is the window's Undo command, not the editor's own
        // Back to the file's text, and still marked.
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QVERIFY(form->Modified());
        QCOMPARE(Caption(), Title(Path("old.txt"), "*"));
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
