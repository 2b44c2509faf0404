// SPDX-License-Identifier: GPL-3.0-or-later
// The window with avrdude as its programmer, run for real against the programmer emulator:
// Ctrl+D writes the image byte-exact while the window keeps handling events, Ctrl+R reads it
// back into a new document, each failure shows its one box with avrdude's output behind it, a
// stalled programmer and Esc stop the run, and "Programator..." reads and writes the settings
// file, the parallel cable staying the default.
#include "melody/RingerImage.h"
#include "platform/PortBus.h"
#include "programmer/AvrdudeSession.h"
#include "sim/VirtualRinger.h"
#include "tests/support/Stk500Emulator.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/EmulatorFixture.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/FirmwareCommand.h"
#include "ui/MainForm.h"
#include "ui/ProgrammerCommand.h"
#include "ui/ProgrammerDialog.h"
#include "ui/RingerReadback.h"
#include "ui/TempoDialog1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

using testing_support::Stk500Emulator;

namespace {

const QString Melody = QStringLiteral("4c2 8d2 8e2 4f2 2g2");
const QString Sent = QStringLiteral("Dzwonek przesłany");

QByteArray Bytes(const std::array<uint8_t, 128> &image) {
    return QByteArray(reinterpret_cast<const char *>(image.data()), 128);
}

} // namespace

class AvrdudeWindowTest : public QObject, EmulatorFixture {
    Q_OBJECT

    // The tempo dialog, when the command about to start asks, confirmed as it stands.
    void ConfirmTempoWhenAsked() {
        QTimer::singleShot(0, form.get(), [] {
            if (TempoDialog->isVisible())
                TempoDialog->OK1->trigger();
        });
    }
    // Ctrl+D.
    void Program() {
        ConfirmTempoWhenAsked();
        Action("ChipProgramEEPROM1")->trigger();
    }

    RingerImage Expected() const { return BuildRingerImage(Melody.toStdString(), form->Tempo()); }

private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        KeepConfigHome();
    }
    void init() {
        QVERIFY(StartWithEmulator());
        Memo1()->setPlainText(Melody);
    }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        EndWithEmulator();
    }

    void programmingWritesTheImageWhileTheWindowRuns() {
        emulator->SetEepromContents([] {
            Stk500Emulator::Eeprom old;
            old.fill(0x5A);
            return old;
        }());
        QStringList statuses;
        int bar = 0;
        bool disabledMeanwhile = true, stopShown = true;
        // Looked at as avrdude's reports arrive, after the window has shown each.
        const auto look = [&] {
            if (statuses.isEmpty() || statuses.last() != Status())
                statuses << Status();
            bar = std::max(bar, Child<QProgressBar>(*form, "ProgressBar1")->value());
            disabledMeanwhile = disabledMeanwhile && !Action("ChipProgramEEPROM1")->isEnabled() &&
                                !Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->isEnabled() &&
                                !command->ChipProgrammer1->isEnabled();
            stopShown =
                stopShown && command->StopButton->isVisible() && command->ChipAbort1->isEnabled();
        };
        programmer::AvrdudeRun &run = command->Avrdude->Process();
        connect(&run, &programmer::AvrdudeRun::PhaseStarted, this, look);
        connect(&run, &programmer::AvrdudeRun::PercentChanged, this, look);
        // The event loop runs meanwhile, which a run of the cable would hold up.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(1);
        Program();
        QVERIFY(form->Busy());
        QTRY_COMPARE_WITH_TIMEOUT(Status(), Sent, 30000);
        QVERIFY(ticks > 0);
        QCOMPARE(Bytes(emulator->EepromContents()), Bytes(Expected()));
        QCOMPARE(emulator->ChipErases(), 0);
        QVERIFY2(statuses.contains("Wysyłanie dzwonka...") &&
                     statuses.contains("Weryfikacja dzwonka..."),
                 qPrintable(statuses.join(" | ")));
        QCOMPARE(bar, 128);
        QVERIFY(disabledMeanwhile);
        QVERIFY(stopShown);
        QVERIFY(Action("ChipProgramEEPROM1")->isEnabled());
        QVERIFY(!command->StopButton->isVisible());
        QVERIFY(ui::testing::ShownBoxes().isEmpty());
    }

    void readBackOpensTheRingersMelody() {
        const RingerImage image = BuildRingerImage(Melody.toStdString(), 140);
        Stk500Emulator::Eeprom held;
        std::copy(image.begin(), image.end(), held.begin());
        emulator->SetEepromContents(held);
        QVERIFY(OpenText(QString()));
        Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("Dzwonek odczytany"), 30000);
        QCOMPARE(Memo1()->toPlainText().simplified(), Melody);
        QCOMPARE(form->Tempo(), 140); // from the image's header
        QVERIFY(!form->HasFile());
        QCOMPARE(emulator->PagesProgrammed(), 0);
    }

    void eachFailureHasOneBoxWithAvrdudesOutput_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("no chip") << int(Stk500Emulator::Fault::NoTarget) << "Błąd!"
                                 << "Dzwonek nie odpowiada programatorowi.";
        QTest::newRow("another part") << int(Stk500Emulator::Fault::WrongSignature) << "Błąd!"
                                      << "Programator znalazł inny układ: układ m8";
        QTest::newRow("verification")
            << int(Stk500Emulator::Fault::CorruptReads) << "Bład weryfikacji!"
            << "Bład weryfikacji!";
    }

    void eachFailureHasOneBoxWithAvrdudesOutput() {
        QFETCH(int, fault);
        QFETCH(QString, status);
        QFETCH(QString, says);
        emulator->SetFault(Stk500Emulator::Fault(fault));
        emulator->SetSignature(0x1E, 0x93, 0x07);
        if (Stk500Emulator::Fault(fault) != Stk500Emulator::Fault::WrongSignature)
            emulator->SetSignature(0x1E, 0x91, 0x0A);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 30000);
        const ui::testing::ShownBox box = ui::testing::ShownBoxes().first();
        QVERIFY2(box.text.startsWith(says), qPrintable(box.text));
        QCOMPARE(box.caption, form->Caption());
        QVERIFY2(box.details.contains("avrdude error: "), qPrintable(box.details));
        QTRY_COMPARE(Status(), status);
        QVERIFY(!form->Busy());
    }

    void missingAvrdudeIsTold() {
        WriteSettings("avrdude", QString::fromStdString(emulator->Port()));
        programmer::RingerSettings settings = command->Current();
        settings.Avrdude.Program = Path("nowhere/avrdude");
        command->Apply(settings);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 10000);
        QVERIFY(ui::testing::ShownBoxes().first().text.startsWith("Nie można uruchomić programu " +
                                                                  Path("nowhere/avrdude")));
        QCOMPARE(Status(), QStringLiteral("Błąd!"));
    }

    // A program that ends with status 0 has not programmed the bell unless it said so, as
    // avrdude does; nor read it unless it wrote the EEPROM's bytes, no fewer and no more.
    void programThatIsNotAvrdudeIsNoSuccess_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("says");
        const QString write = QStringLiteral("ale nie napisał, że zapisał i zweryfikował pamięć "
                                             "eeprom, jak pisze to avrdude");
        QTest::newRow("true") << QByteArray("exit 0") << false << write;
        QTest::newRow("echo") << QByteArray("echo \"$@\"") << false << write;
        QTest::newRow("written, never verified")
            << QByteArray("echo 'avrdude: 128 bytes of eeprom written' >&2") << false << write;
        QTest::newRow("read, nothing said")
            << QByteArray("exit 0") << true
            << QStringLiteral("ale nie napisał, że odczytał pamięć eeprom");
        // The file named by the read, of n bytes, with what avrdude says of it.
        const QByteArray reads = "for a; do case $a in eeprom:r:*) f=${a#eeprom:r:};; esac; done\n"
                                 "echo \"avrdude: writing output file ${f%:r}\" >&2\n"
                                 "head -c %1 /dev/zero >\"${f%:r}\"";
        QTest::newRow("read short") << QByteArray(reads).replace("%1", "100") << true
                                    << QStringLiteral("avrdude nie zapisał odczytu dzwonka (100 "
                                                      "bajtów zamiast 128).");
        QTest::newRow("read long") << QByteArray(reads).replace("%1", "200") << true
                                   << QStringLiteral("avrdude nie zapisał odczytu dzwonka (200 "
                                                     "bajtów zamiast 128).");
    }

    void programThatIsNotAvrdudeIsNoSuccess() {
        QFETCH(QByteArray, script);
        QFETCH(bool, reading);
        QFETCH(QString, says);
        Write("fake-avrdude", "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(Path("fake-avrdude"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        programmer::RingerSettings settings = command->Current();
        settings.Avrdude.Program = Path("fake-avrdude");
        command->Apply(settings);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        QVERIFY(OpenText(Melody));
        if (reading)
            Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        else
            Program();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 10000);
        const QString text = ui::testing::ShownBoxes().first().text;
        QVERIFY2(text.contains(says), qPrintable(text));
        QTRY_COMPARE(Status(), QStringLiteral("Błąd!"));
        QCOMPARE(Memo1()->toPlainText(), Melody);
        QVERIFY(!form->Busy());
    }

    void stalledProgrammerIsStopped() {
        emulator->SetFault(Stk500Emulator::Fault::StopAfterPages, 12);
        // Short, but longer than avrdude takes to reach the programmer before its first page.
        command->Avrdude->Process().SetStallTimeout(1000);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 20000);
        const QString text = ui::testing::ShownBoxes().first().text;
        QVERIFY2(text.startsWith("Programator przestał odpowiadać") && text.contains("częściowo"),
                 qPrintable(text));
        QVERIFY(!form->Busy());
    }

    void escapeOrTheButtonStopsTheRun_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("Esc") << false;
        QTest::newRow("Przerwij") << true;
    }

    void escapeOrTheButtonStopsTheRun() {
        QFETCH(bool, button);
        emulator->SetFault(Stk500Emulator::Fault::StopAfterPages, 12);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("Wysyłanie dzwonka..."), 20000);
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        if (button)
            QTest::mouseClick(command->StopButton, Qt::LeftButton);
        else
            QTest::keyClick(Memo1(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 5000);
        const QString text = ui::testing::ShownBoxes().first().text;
        QVERIFY2(text.startsWith("Przerwano programowanie dzwonka.") && text.contains("częściowo"),
                 qPrintable(text));
        QCOMPARE(Status(), QStringLiteral("Błąd!"));
        QVERIFY(!form->Busy());
    }

    // A write that an earlier program could not end (killed): its mark is found at the start,
    // and the window says so, once.
    void interruptedRunIsToldAtTheStart() {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkpath(Path("runtime")));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", Path("runtime").toLocal8Bit());
        Write("runtime/zelvaro-run-Ab12Cd", "");
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        ui::ProgrammerCommand again(*form, form->Status(), form->Ringer());
        QTRY_COMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().first().text,
                 QStringLiteral("Ostatnie programowanie dzwonka zostało przerwane, zanim się "
                                "skończyło: dzwonek może być zapisany tylko częściowo. "
                                "Zaprogramuj go jeszcze raz."));
        QVERIFY(!QFile::exists(Path("runtime/zelvaro-run-Ab12Cd")));
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    // Before avrdude's first bar, up to its timeout, the status says what goes on.
    void statusSaysWhileAvrdudeConnects() {
        Write("connecting", "#!/bin/sh\nexec sleep 30\n");
        QFile::setPermissions(Path("connecting"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        programmer::RingerSettings settings = command->Current();
        settings.Avrdude.Program = Path("connecting");
        command->Apply(settings);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QTRY_COMPARE(Status(), QStringLiteral("Łączenie z programatorem..."));
        command->ChipAbort1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 1, 5000);
        QCOMPARE(Status(), QStringLiteral("Błąd!"));
    }

    // The dialog's OK writes the file and switches the window's programmer: back to the
    // cable here, whose run reaches the port as it always has.
    void dialogWritesTheSettingsAndSwitchesTheProgrammer() {
        sim::VirtualRinger ringer;
        platform::InstallPortBackend(&ringer);
        QTimer::singleShot(0, form.get(), [] {
            auto *dialog = qobject_cast<ui::ProgrammerDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->CableButton->setChecked(true);
            dialog->accept();
        });
        command->ChipProgrammer1->trigger();
        const QString text = QString::fromUtf8(Read("config/zelvaro/zelvaro.conf"));
        QVERIFY2(text.contains("[Ringer]\nCable=parallel\n"), qPrintable(text));
        QVERIFY(text.contains("Port=" + QString::fromStdString(emulator->Port()) + "\n"));
        QCOMPARE(command->Current().Cable, programmer::RingerCable::Parallel);

        Program();
        QCOMPARE(Status(), Sent); // the cable's run is over when the command returns
        QCOMPARE(emulator->Sessions(), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(ringer.EepromBytes().data()), 128),
                 Bytes(Expected()));
    }
    // --- Układ → "Zaprogramuj firmware dzwonka..." ---

    void firmwareGoesInBeforeTheMelody() {
        // Four bytes of program at address 0, as an Intel HEX file.
        Write("bell.hex", ":0400000012345678E8\n:00000001FF\n");
        ui::FirmwareCommand firmware(*form, form->Ringer(), *command, Path("bell.hex"));
        ui::testing::SetNextAnswer(QMessageBox::Yes);
        ConfirmTempoWhenAsked();
        firmware.ChipFirmware1->trigger();
        // The status says that the program went in with the melody.
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("Firmware i dzwonek przesłane"), 30000);
        const QString warning = ui::testing::ShownBoxes().first().text;
        QVERIFY2(warning.contains("zapisze program układu") && warning.contains(Path("bell.hex")),
                 qPrintable(warning));
        const Stk500Emulator::Flash flash = emulator->FlashContents();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(flash.data()), 6),
                 QByteArray("\x12\x34\x56\x78\xFF\xFF"));
        QCOMPARE(Bytes(emulator->EepromContents()), Bytes(Expected()));
        QCOMPARE(emulator->ChipErases(), 1);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
    }

    // The programmer hanging after some pages of the program memory, once it was erased.
    void firmwareRunThatFailsSaysTheProgramIsLost_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1;
        QTest::newRow("five pages") << 5;
    }

    void firmwareRunThatFailsSaysTheProgramIsLost() {
        QFETCH(int, pages);
        Write("bell.hex", ":0400000012345678E8\n:00000001FF\n");
        ui::FirmwareCommand firmware(*form, form->Ringer(), *command, Path("bell.hex"));
        emulator->SetFault(Stk500Emulator::Fault::StopAfterPages, pages);
        command->Avrdude->Process().SetStallTimeout(1500);
        ui::testing::SetNextAnswer(QMessageBox::Yes);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        ConfirmTempoWhenAsked();
        firmware.ChipFirmware1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 2, 30000);
        const QString text = ui::testing::ShownBoxes().last().text;
        QVERIFY2(text.contains("Program dzwonka został wymazany albo zapisany tylko częściowo") &&
                     text.contains("„Zaprogramuj firmware dzwonka...”"),
                 qPrintable(text));
        QVERIFY(emulator->ChipErases() > 0);
        QTRY_VERIFY(!form->Busy());
    }

    // Only the clock source matters (the internal 8 MHz oscillator, CKOUT off the button's
    // pin): the firmware divides the clock itself, so CKDIV8 and the start-up time may be
    // anything. A wrong fuse writes nothing and names the command that sets only its clock bits.
    void firmwareNeedsTheInternalClock_data() {
        QTest::addColumn<int>("fuse");
        QTest::addColumn<QString>("fix"); // empty: the firmware is written
        QTest::newRow("factory") << 0x64 << QString();
        QTest::newRow("CKDIV8 unprogrammed") << 0xE4 << QString();
        QTest::newRow("the shortest start-up, CKDIV8 unprogrammed") << 0xC4 << QString();
        QTest::newRow("the 4 MHz oscillator") << 0x62 << QStringLiteral("0x64");
        QTest::newRow("CKOUT programmed") << 0x24 << QStringLiteral("0x64");
        QTest::newRow("the watchdog oscillator, CKDIV8 unprogrammed")
            << 0xE6 << QStringLiteral("0xe4");
    }
    void firmwareNeedsTheInternalClock() {
        QFETCH(int, fuse);
        QFETCH(QString, fix);
        Write("bell.hex", ":0400000012345678E8\n:00000001FF\n");
        emulator->SetLowFuse(uint8_t(fuse));
        ui::FirmwareCommand firmware(*form, form->Ringer(), *command, Path("bell.hex"));
        ui::testing::SetNextAnswer(QMessageBox::Yes);
        ConfirmTempoWhenAsked();
        if (fix.isEmpty()) {
            firmware.ChipFirmware1->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("Firmware i dzwonek przesłane"),
                                      30000);
            QCOMPARE(emulator->ChipErases(), 1);
            QCOMPARE(Bytes(emulator->EepromContents()), Bytes(Expected()));
            return;
        }
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        firmware.ChipFirmware1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 2, 30000);
        const QString text = ui::testing::ShownBoxes().at(1).text;
        QVERIFY2(text.contains(QStringLiteral("0x%1").arg(fuse, 2, 16, QLatin1Char('0'))) &&
                     text.contains("-U lfuse:w:" + fix + ":m") && text.contains("Nic nie zapisano"),
                 qPrintable(text));
        QCOMPARE(emulator->ChipErases(), 0);
        QCOMPARE(emulator->PagesProgrammed(), 0);
    }

    void firmwareIsOnlyForAvrdude_data() {
        QTest::addColumn<bool>("cable");
        QTest::newRow("cable") << true;
        QTest::newRow("declined") << false;
    }

    void firmwareIsOnlyForAvrdude() {
        QFETCH(bool, cable);
        Write("bell.hex", ":0400000012345678E8\n:00000001FF\n");
        if (cable) {
            programmer::RingerSettings settings = command->Current();
            settings.Cable = programmer::RingerCable::Parallel;
            command->Apply(settings);
        }
        ui::FirmwareCommand firmware(*form, form->Ringer(), *command, Path("bell.hex"));
        ui::testing::SetNextAnswer(cable ? QMessageBox::Ok : QMessageBox::No);
        firmware.ChipFirmware1->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().first().text.contains("tylko avrdude"), cable);
        QVERIFY(!TempoDialog->isVisible());
        QVERIFY(!form->Busy());
        QCOMPARE(emulator->Sessions(), 0);
        // Declined, the next programming run is the EEPROM alone again.
        if (!cable) {
            Program();
            QTRY_COMPARE_WITH_TIMEOUT(Status(), Sent, 30000);
            QCOMPARE(emulator->ChipErases(), 0);
        }
    }
};

QTEST_MAIN(AvrdudeWindowTest)
#include "AvrdudeWindowTest.moc"
