// SPDX-License-Identifier: GPL-3.0-or-later
// Układ → "Programator...": the two ways to the ringer, the lists read from the installed
// avrdude, a programmer's usual settings filled in when it is chosen, the search, "Sprawdź"
// against the programmer emulator, and settings avrdude would misread refused at OK.
#include "ui/ProgrammerDialog.h"
#include "programmer/AvrdudeSettings.h"
#include "tests/support/AppTitle.h"
#include "tests/support/Stk500Emulator.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/Dialogs.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using testing_support::Stk500Emulator;

using testing_support::App;

namespace {

void Choose(QComboBox *box, const QString &id) {
    const int at = box->findData(id);
    QVERIFY2(at >= 0, qPrintable(id));
    box->setCurrentIndex(at);
}

// avrdude's lists come while the dialog is already there.
void ListsRead(const ui::ProgrammerDialog &dialog) {
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ProgrammerBox->count() > 0 && dialog.PartBox->count() > 0,
                             15000);
}

} // namespace

class ProgrammerDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ui::testing::Reset();
        ui::testing::SetStrict(true);
    }
    void cleanup() { QCOMPARE(ui::testing::Unexpected(), 0); }

    void showsTheSettingsItWasGiven() {
        ui::ProgrammerDialog cable(programmer::RingerSettings(), App, nullptr);
        QVERIFY(cable.CableButton->isChecked());
        QVERIFY(!cable.AvrdudeBox->isEnabled());
        QCOMPARE(cable.Settings().Cable, programmer::RingerCable::Parallel);
        QCOMPARE(cable.Settings().Avrdude, programmer::RingerSettings::DefaultAvrdude());

        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        settings.Avrdude = {"avrdude", "avrisp2", "usb", "t2313", "", "16"};
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        QVERIFY(dialog.AvrdudeButton->isChecked());
        QVERIFY(dialog.AvrdudeBox->isEnabled());
        QCOMPARE(dialog.Settings().Avrdude, settings.Avrdude);
        ListsRead(dialog);
        QCOMPARE(dialog.Settings().Avrdude, settings.Avrdude);
        QVERIFY(dialog.ListsLabel->isHidden());
        // avrdude's own lists, "id — description".
        QVERIFY(dialog.ProgrammerBox->findData("usbasp") >= 0);
        QVERIFY(dialog.ProgrammerBox->currentText().startsWith("avrisp2 — "));
        QVERIFY(dialog.PartBox->findData("t2313") >= 0);
        QCOMPARE(dialog.PortBox->itemText(0), QStringLiteral("usb"));
        dialog.CableButton->setChecked(true);
        QVERIFY(!dialog.AvrdudeBox->isEnabled());
    }

    void choosingAProgrammerFillsWhatSuitsIt() {
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        ListsRead(dialog);
        Choose(dialog.ProgrammerBox, "arduino");
        const programmer::AvrdudeSettings arduino = dialog.Settings().Avrdude;
        QCOMPARE(arduino.Programmer, QStringLiteral("arduino"));
        QCOMPARE(arduino.Port, QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(arduino.Baud, QStringLiteral("19200"));
        QCOMPARE(arduino.BitClock, QString());
        QVERIFY(dialog.NoteLabel->text().contains("ArduinoISP"));
        Choose(dialog.ProgrammerBox, "usbasp");
        QCOMPARE(dialog.Settings().Avrdude.BitClock, QStringLiteral("8"));
        QCOMPARE(dialog.Settings().Avrdude.Port, QStringLiteral("usb"));
        // Typed by hand, the id is the first word.
        dialog.ProgrammerBox->setEditText("ft232r");
        QCOMPARE(dialog.Settings().Avrdude.Programmer, QStringLiteral("ft232r"));
        // A port the user typed stays whatever programmer is chosen next; the answer of a check
        // made for the one before goes.
        dialog.PortBox->setEditText("/dev/ttyUSB3");
        dialog.CheckLabel->setText("Odpowiada t2313 (sygnatura 1E 91 0A).");
        Choose(dialog.ProgrammerBox, "stk500v1");
        QCOMPARE(dialog.Settings().Avrdude.Port, QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(dialog.Settings().Avrdude.Baud, QStringLiteral("115200"));
        QCOMPARE(dialog.CheckLabel->text(), QString());
    }

    void programmersAreFoundByAnyPartOfTheirLine() {
        ui::ProgrammerDialog dialog(programmer::RingerSettings(), App, nullptr);
        ListsRead(dialog);
        QCompleter *completer = dialog.ProgrammerBox->completer();
        completer->setCompletionPrefix("ISP mkII");
        QVERIFY(completer->completionCount() > 0);
        QStringList found;
        for (int i = 0; completer->setCurrentRow(i); ++i)
            found << completer->currentCompletion();
        QVERIFY2(found.contains(QStringLiteral("avrisp2 — Atmel AVR ISP mkII")),
                 qPrintable(found.join('\n')));
        QVERIFY(!found.contains(QStringLiteral("usbasp — USBasp, http://www.fischl.de/usbasp/")));
    }

    void checkSaysWhatPartAnswers_data() {
        QTest::addColumn<bool>("otherPart");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("the ringer") << false << QStringList{"t2313", "1E 91 0A"};
        QTest::newRow("another part") << true << QStringList{"m8", "1E 93 07", "t2313"};
    }

    void checkSaysWhatPartAnswers() {
        QFETCH(bool, otherPart);
        QFETCH(QStringList, says);
        Stk500Emulator emulator;
        if (otherPart)
            emulator.SetSignature(0x1E, 0x93, 0x07);
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        settings.Avrdude = {"avrdude", "stk500v1", QString::fromStdString(emulator.Port()),
                            "t2313",   "19200",    ""};
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        QTest::mouseClick(dialog.CheckButton, Qt::LeftButton);
        QVERIFY(!dialog.CheckButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.CheckButton->isEnabled(), 30000);
        for (const QString &text : says)
            QVERIFY2(dialog.CheckLabel->text().contains(text),
                     qPrintable(dialog.CheckLabel->text()));
        // A signature read writes nothing.
        QCOMPARE(emulator.PagesProgrammed(), 0);
        QCOMPARE(emulator.ChipErases(), 0);
    }

    void aLongAnswerIsShownWhole() {
        // A USBasp that is not plugged in: the answer says what to check in several lines,
        // which the dialog, already on the screen, must grow to show, as must a note that
        // a newly chosen programmer brings.
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto whole = [](const QLabel *label) {
            return label->height() >= label->heightForWidth(label->width());
        };
        QTest::mouseClick(dialog.CheckButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.CheckButton->isEnabled(), 30000);
        QVERIFY2(dialog.CheckLabel->text().count('\n') >= 2, qPrintable(dialog.CheckLabel->text()));
        // It does not send the user to the dialog the answer is shown in.
        QVERIFY2(!dialog.CheckLabel->text().contains("Programator..."),
                 qPrintable(dialog.CheckLabel->text()));
        QTRY_VERIFY2(whole(dialog.CheckLabel), qPrintable(dialog.CheckLabel->text()));
        ListsRead(dialog);
        Choose(dialog.ProgrammerBox, "arduino");
        QTRY_VERIFY2(whole(dialog.NoteLabel), qPrintable(dialog.NoteLabel->text()));
        QTRY_VERIFY(whole(dialog.CheckLabel));
    }

    // A program named in the settings that never gives its lists holds up nothing: the dialog
    // is there at once, says it is reading them, and closed meanwhile leaves no process behind
    // (a script's own child that takes no SIGTERM included); left open, it says when their
    // time is up, and what was typed stays.
    void aProgramThatHangsHoldsUpNothing() {
        QTemporaryDir dir;
        const QString program = dir.filePath("hangs"), pids = dir.filePath("pids");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nsh -c 'trap \"\" TERM; echo $$ >>%1; "
                                    "while :; do sleep 0.05; done' &\nwait\n")
                         .arg(pids)
                         .toUtf8());
        script.close();
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto children = [&] {
            QFile file(pids);
            QList<int> found;
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray &line : file.readAll().split('\n'))
                    if (line.toInt() > 0)
                        found << line.toInt();
            return found;
        };
        const auto alive = [](int pid) { return ::kill(pid, 0) == 0; };

        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        settings.Avrdude.Program = program;
        {
            ui::ProgrammerDialog dialog(settings, App, nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTRY_COMPARE(children().size(), 2);
            for (const int pid : children())
                QVERIFY2(alive(pid), "the lists were waited for before the dialog came");
            QVERIFY(dialog.ListsLabel->isVisible());
            QVERIFY2(dialog.ListsLabel->text().contains("Odczytywanie"),
                     qPrintable(dialog.ListsLabel->text()));
            dialog.reject();
            for (const int pid : children())
                QTRY_VERIFY(!alive(pid));
        }

        QVERIFY(QFile::remove(pids));
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        dialog.show();
        QTRY_COMPARE(children().size(), 2);
        dialog.PortBox->setEditText("/dev/ttyUSB7");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.ListsLabel->text().contains("w ciągu 5 s"), 20000);
        for (const int pid : children())
            QTRY_VERIFY(!alive(pid));
        QCOMPARE(dialog.Settings().Avrdude.Port, QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(dialog.Settings().Avrdude.Programmer, settings.Avrdude.Programmer);
    }

    // Every choice and field can be reached from the keyboard by its own letter, the two ways
    // to the ringer included.
    void everyControlHasItsOwnAccessLetter() {
        ui::ProgrammerDialog dialog(programmer::RingerSettings(), App, nullptr);
        ListsRead(dialog);
        QStringList texts{dialog.CableButton->text(), dialog.AvrdudeButton->text(),
                          dialog.CheckButton->text()};
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->buddy())
                texts << label->text();
        QCOMPARE(texts.size(), 9);
        QSet<QString> letters;
        for (const QString &text : texts) {
            const QString letter = QKeySequence::mnemonic(text).toString();
            QVERIFY2(!letter.isEmpty(), qPrintable(text));
            QVERIFY2(!letters.contains(letter), qPrintable(text));
            letters << letter;
        }
    }

    void okRefusesWhatAvrdudeWouldMisread() {
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        ui::ProgrammerDialog dialog(settings, App, nullptr);
        dialog.BaudEdit->setText("19200 -e");
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QVERIFY(ui::testing::ShownBoxes().first().text.contains("19200 -e"));
        dialog.BaudEdit->setText("19200");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(ProgrammerDialogTest)
#include "ProgrammerDialogTest.moc"
