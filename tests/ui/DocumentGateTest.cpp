// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved-changes gate, one table of the document a command starts from and the answers
// given, crossed with every command that passes it: New, Open, the close query, the RTTTL import
// and the read-back. What each command does past the gate, and that a closed gate leaves the
// document as it was.
#include "melody/RingerImage.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/RingerFixture.h"
#include "tests/ui/WindowChild.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/RingerReadback.h"
#include "ui/RtttlCommands.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

using testing_support::App;

namespace {

enum Command { New, Open, Close, ImportRtttl, ReadBack };
const char *const CommandNames[] = {"New", "Open", "close", "RTTTL import", "read-back"};

} // namespace

class DocumentGateTest : public QObject, RingerFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() { QVERIFY(StartWithRinger()); }
    void cleanup() { StopWithRinger(); }

    // The document (untitled, or opened from old.txt; then edited), the prompt's answer, the
    // Save As dialog's, whether the command gets past the gate, and the bytes of old.txt (or
    // m.txt, untitled) afterwards.
    void gate_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QByteArray>("saved");
        struct Row {
            const char *name;
            bool withFile;
            QString edit;
            int prompt;
            QString saveAs;
            bool passes;
            QByteArray saved;
        };
        const Row rows[] = {
            {"unmodified", false, "", NoPrompt, NoDialog, true, Missing},
            {"cancel", false, "8d2", Cancel, NoDialog, false, Missing},
            {"no", false, "8d2", No, NoDialog, true, Missing},
            {"yes, save as cancelled", false, "8d2", Yes, "", false, Missing},
            {"yes, save as named", false, "8d2", Yes, "m.txt", true, "8d2"},
            {"file, no", true, " 8d2", No, NoDialog, true, "4c2"},
            {"file, cancel", true, " 8d2", Cancel, NoDialog, false, "4c2"},
            {"file, yes", true, " 8d2", Yes, NoDialog, true, "4c2 8d2"},
            {"file, yes, save fails", true, Unsavable, Yes, NoDialog, false, "4c2"},
        };
        for (int command = New; command <= ReadBack; ++command)
            for (const Row &row : rows)
                QTest::addRow("%s: %s", CommandNames[command], row.name)
                    << command << row.withFile << row.edit << row.prompt << row.saveAs << row.passes
                    << row.saved;
    }
    void gate() {
        QFETCH(int, command);
        QFETCH(bool, withFile);
        QFETCH(QString, edit);
        QFETCH(int, prompt);
        QFETCH(QString, saveAs);
        QFETCH(bool, passes);
        QFETCH(QByteArray, saved);
        Write(QStringLiteral("new.txt"), "16c1\n16d1");
        Write(QStringLiteral("tune.rtttl"), "Wysoko:d=8,o=6,b=140:c,d\n");
        const RingerImage held = BuildRingerImage("4c2 8.#f1", 180);
        for (uint32_t a = 0; a < held.size(); ++a)
            ringer->SetEeprom(a, held[a]);
        if (withFile) {
            Write(QStringLiteral("old.txt"), "4c2");
            ui::testing::SetNextFileName(Path(QStringLiteral("old.txt")));
            Action("FileOpen1")->trigger();
        }
        if (!edit.isEmpty())
            Type(edit);
        const QString caption = Caption(), text = Text();
        const bool saveFails = edit == Unsavable;

        // The answers in the order their questions come: the prompt, Save As, the error box,
        // then what the command asks past the gate.
        if (prompt != NoPrompt)
            ui::testing::SetNextAnswer(Button(prompt));
        if (saveAs != NoDialog)
            ui::testing::SetNextFileName(saveAs.isEmpty() ? saveAs : Path(saveAs));
        if (saveFails)
            ui::testing::SetNextAnswer(QMessageBox::Ok);
        if (passes && command == Open)
            ui::testing::SetNextFileName(Path(QStringLiteral("new.txt")));
        if (passes && command == ImportRtttl)
            ui::testing::SetNextFileName(Path(QStringLiteral("tune.rtttl")));

        bool closed = false;
        switch (command) {
        case New:
            Action("FileNew1")->trigger();
            break;
        case Open:
            Action("FileOpen1")->trigger();
            break;
        case Close:
            closed = form->close();
            break;
        case ImportRtttl:
            Child<ui::RtttlCommands>(*form)->FileImportRtttl1->trigger();
            break;
        case ReadBack:
            Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
            break;
        }

        if (prompt != NoPrompt)
            CheckPrompt(withFile ? Path("old.txt") : QStringLiteral("Bez Nazwy.txt"));
        if (saveFails)
            CheckErrorBox(QStringLiteral("U+1F514"));
        QCOMPARE(Read(withFile ? QStringLiteral("old.txt") : QStringLiteral("m.txt")), saved);
        QCOMPARE(closed, command == Close && passes);
        QCOMPARE(form->isVisible(), !closed);
        // The ringer is touched only past the gate, and only by the read-back.
        QCOMPARE(Record().dataWrites > 0, command == ReadBack && passes);
        if (!passes) {
            QCOMPARE(Text(), text);
            QCOMPARE(Caption(), caption);
            QVERIFY(form->Modified());
            QCOMPARE(form->HasFile(), withFile);
            QCOMPARE(form->Tempo(), 125);
            QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Otwórz plik"));
            return;
        }
        switch (command) {
        case New:
            QCOMPARE(Text(), QString());
            QCOMPARE(Caption(), Title(QStringLiteral("Bez nazwy.txt")));
            QVERIFY(!form->Modified());
            QVERIFY(!form->HasFile());
            QVERIFY(!Memo1()->document()->isUndoAvailable());
            QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Otwórz plik"));
            break;
        case Open:
            QCOMPARE(Text(), QStringLiteral("16c1\n16d1"));
            QCOMPARE(Caption(), Title(Path(QStringLiteral("new.txt"))));
            QCOMPARE(form->DocumentName(), Path(QStringLiteral("new.txt")));
            QVERIFY(!form->Modified());
            QVERIFY(form->HasFile());
            QCOMPARE(Child<QLabel>(*form, "Label1")->text(),
                     prompt != NoPrompt ? QStringLiteral("Gotów") : QStringLiteral("Otwórz plik"));
            break;
        case Close:
            break;
        case ImportRtttl:
            QCOMPARE(Text(), QStringLiteral("8c3 8d3"));
            QCOMPARE(Caption(), Title(QStringLiteral("Wysoko.txt"), QStringLiteral("*")));
            QVERIFY(form->Modified());
            QVERIFY(!form->HasFile());
            QCOMPARE(form->Tempo(), 140);
            break;
        case ReadBack:
            QCOMPARE(Text(), QStringLiteral("4c2 8.#f1"));
            QCOMPARE(Caption(), Title(QStringLiteral("Bez nazwy.txt"), QStringLiteral("*")));
            QVERIFY(form->Modified());
            QVERIFY(!form->HasFile());
            QCOMPARE(form->Tempo(), 180);
            QCOMPARE(Child<QLabel>(*form, "Label1")->text(), QStringLiteral("Dzwonek odczytany"));
            break;
        }
    }
};

QTEST_MAIN(DocumentGateTest)
#include "DocumentGateTest.moc"
