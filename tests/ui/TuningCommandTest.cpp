// SPDX-License-Identifier: GPL-3.0-or-later
// Układ → "Dostrój dzwonek..." in the program's window against the real avrdude and the
// emulated programmer (factory calibration 0x5A): the tone heard through a test input, or typed;
// the calibration the tuning's rounds give patched into the firmware, written before the melody,
// and nothing written for a bell in tune.
#include "ui/TuningCommand.h"
#include "melody/RingerImage.h"
#include "playback/AudioOutput.h"
#include "programmer/AvrdudeSession.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/EmulatorFixture.h"
#include "tuning/Calibration.h"
#include "tuning/CalibrationHex.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/ProgrammerCommand.h"
#include "ui/TempoDialog1.h"

#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace {

const QString Melody = QStringLiteral("4c2 8d2 8e2 4f2 2g2");
constexpr uint8_t Factory = 0x5A; // the emulated chip's calibration memory

// A sound input that hears a square wave of hz (none: noise only), a tenth of a second at a
// time, from the event loop.
class ToneInput : public playback::AudioInput {
public:
    explicit ToneInput(double hz) : Hz(hz) {}
    bool Start(QString &) override {
        Timer.setInterval(1);
        QObject::connect(&Timer, &QTimer::timeout, this, [this] {
            std::vector<int16_t> piece(4410);
            for (int16_t &s : piece) {
                const double cycles = Hz * double(Sample++) / 44100;
                s = int16_t((Hz > 0 ? (cycles - std::floor(cycles) < 0.5 ? 4000 : -4000) : 0) +
                            Noise(Random));
            }
            Deliver(piece);
        });
        Timer.start();
        return true;
    }
    void Stop() override { Timer.stop(); }

private:
    double Hz;
    long Sample = 0;
    QTimer Timer;
    std::mt19937 Random{5};
    std::normal_distribution<double> Noise{0, 300};
};

class ToneSound : public playback::AudioOutputs {
public:
    double Hz = 0;
    std::unique_ptr<playback::AudioOutput> MakeOutput(playback::NoSound &why) override {
        why.reason = QStringLiteral("test");
        return nullptr;
    }
    std::unique_ptr<playback::AudioInput> MakeInput(playback::NoSound &) override {
        return std::make_unique<ToneInput>(Hz);
    }
};

} // namespace

class TuningCommandTest : public QObject, EmulatorFixture {
    Q_OBJECT

    ToneSound sound;

    // The tempo dialog, once the write (after avrdude's read) asks, confirmed as it stands.
    void ConfirmTempoWhenAsked() {
        auto *poll = new QTimer(form.get());
        connect(poll, &QTimer::timeout, form.get(), [poll] {
            if (!TempoDialog->isVisible())
                return;
            poll->deleteLater();
            TempoDialog->OK1->trigger();
        });
        poll->start(10);
    }
    // The frequency typed into the dialog that asks for it, once it shows.
    void TypeWhenAsked(double hz) {
        auto *poll = new QTimer(form.get());
        connect(poll, &QTimer::timeout, form.get(), [poll, hz] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            dialog->setDoubleValue(hz);
            dialog->accept();
        });
        poll->start(10);
    }

private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        KeepConfigHome();
    }
    void init() {
        QVERIFY(StartWithEmulator());
        Memo1()->setPlainText(Melody);
        Write("bell.hex", ":0400000012345678E8\n:00000001FF\n");
    }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        EndWithEmulator();
    }

    void tuningWritesTheCalibrationTheRoundsGive_data() {
        QTest::addColumn<double>("hz");     // the tone the bell plays
        QTest::addColumn<bool>("listened"); // heard through the input, or typed
        QTest::addColumn<bool>("heard");    // the input hears the tone (else noise, then typed)
        QTest::newRow("heard, 2 % flat") << tuning::ReferenceHz * 0.98 << true << true;
        QTest::newRow("heard, 7 % sharp") << tuning::ReferenceHz * 1.07 << true << true;
        QTest::newRow("typed, 0.8 % sharp") << tuning::ReferenceHz * 1.008 << false << false;
        QTest::newRow("not heard, then typed, 3 % flat")
            << tuning::ReferenceHz * 0.97 << true << false;
    }
    void tuningWritesTheCalibrationTheRoundsGive() {
        QFETCH(double, hz);
        QFETCH(bool, listened);
        QFETCH(bool, heard);
        sound.Hz = heard ? hz : 0;
        ui::TuningCommand tuning(*form, form->Status(), form->Ringer(), *command, sound,
                                 Path("bell.hex"));
        tuning.LeadInMs = 100;
        ui::testing::SetNextAnswer(listened ? QMessageBox::Yes : QMessageBox::No);
        if (listened && !heard)
            ui::testing::SetNextAnswer(QMessageBox::Yes); // type it, then
        if (!heard)
            TypeWhenAsked(hz);
        ui::testing::SetNextAnswer(QMessageBox::Yes); // write it
        ConfirmTempoWhenAsked();
        tuning.ChipTune1->trigger();
        // The firmware goes in with its calibration, and the status says so.
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("Firmware i dzwonek przesłane"), 30000);
        const tuning::Correction expected = tuning::Correct(Factory, hz);
        const QString question = ui::testing::ShownBoxes().constLast().text;
        QVERIFY2(question.contains(QStringLiteral("kalibracją %1,").arg(expected.calibration)) &&
                     question.contains(QStringLiteral("(kalibracja OSCCAL %1)").arg(Factory)),
                 qPrintable(question));
        // Heard within the measurement's 0.1 %: the same correction as the tone's own.
        QCOMPARE(emulator->FlashContents()[tuning::CalibrationAddress], expected.calibration);
        QCOMPARE(emulator->FlashContents()[0], 0x12);
        QCOMPARE(emulator->ChipErases(), 1);
        const RingerImage melody = BuildRingerImage(Melody.toStdString(), form->Tempo());
        QVERIFY(std::equal(melody.begin(), melody.end(), emulator->EepromContents().begin()));
    }

    void aBellInTuneIsLeftAlone() {
        sound.Hz = tuning::ReferenceHz * std::pow(2, 6.0 / 1200); // 6 cents sharp
        ui::TuningCommand tuning(*form, form->Status(), form->Ringer(), *command, sound,
                                 Path("bell.hex"));
        tuning.LeadInMs = 100;
        ui::testing::SetNextAnswer(QMessageBox::Yes);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        tuning.ChipTune1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::testing::ShownBoxes().size(), 2, 30000);
        const QString text = ui::testing::ShownBoxes().at(1).text;
        QVERIFY2(text.contains("Jest nastrojony") && text.contains("nic nie zapisano"),
                 qPrintable(text));
        QCOMPARE(emulator->ChipErases(), 0);
    }

    // The read holds the programmer's port as any run of the window does: the other ringer
    // commands wait, and another window's run on the port is told it is busy.
    void theReadIsARunOfTheWindow() {
        sound.Hz = tuning::ReferenceHz * std::pow(2, 6.0 / 1200); // in tune: nothing written
        ui::TuningCommand tuning(*form, form->Status(), form->Ringer(), *command, sound,
                                 Path("bell.hex"));
        tuning.LeadInMs = 100;
        ui::testing::SetNextAnswer(QMessageBox::Yes); // listen
        tuning.ChipTune1->trigger();
        QVERIFY(form->Busy());
        QVERIFY(!Action("ChipProgramEEPROM1")->isEnabled() && !tuning.ChipTune1->isEnabled());
        QCOMPARE(Status(), QStringLiteral("Łączenie z programatorem..."));
        programmer::AvrdudeSession other;
        other.SetSettings(command->Avrdude->Settings());
        std::optional<programmer::RingerOutcome> refused;
        programmer::RingerRun run;
        run.finished = [&refused](const programmer::RingerOutcome &outcome) { refused = outcome; };
        other.Read(std::move(run));
        QVERIFY(refused && refused->result == programmer::RingerOutcome::Result::Failed);
        QVERIFY2(refused->message.contains(QStringLiteral("jest zajęty")),
                 qPrintable(refused->message));
        ui::testing::SetNextAnswer(QMessageBox::Ok); // in tune
        QTRY_VERIFY_WITH_TIMEOUT(!form->Busy(), 30000);
        QCOMPARE(Status(), QStringLiteral("Kalibracja dzwonka odczytana"));
        QVERIFY(Action("ChipProgramEEPROM1")->isEnabled() && tuning.ChipTune1->isEnabled());
        QCOMPARE(ui::testing::ShownBoxes().size(), 2);
        QVERIFY(ui::testing::ShownBoxes().at(1).text.contains("Jest nastrojony"));
    }

    void onlyWithAvrdudeAndTheFirmware() {
        ui::TuningCommand tuning(*form, form->Status(), form->Ringer(), *command, sound,
                                 Path("nowhere.hex"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        tuning.ChipTune1->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QVERIFY(ui::testing::ShownBoxes().first().text.contains("zelvaro-bell.hex"));
        QCOMPARE(emulator->Sessions(), 0);
    }
};

QTEST_MAIN(TuningCommandTest)
#include "TuningCommandTest.moc"
