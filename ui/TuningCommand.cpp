// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TuningCommand.h"

#include "bell/BellFirmware.h"
#include "playback/AudioOutput.h"
#include "programmer/AvrdudeSession.h"
#include "programmer/RingerSession.h"
#include "tuning/CalibrationHex.h"
#include "tuning/ToneFrequency.h"
#include "ui/Application.h"
#include "ui/CommandGate.h"
#include "ui/Dialogs.h"
#include "ui/FirmwareCommand.h"
#include "ui/ProgrammerCommand.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLocale>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TuningCommand)
};

} // namespace

namespace {

constexpr int Rate = 44100;
// The status once avrdude has read what the tuning needs; the boxes that follow say the rest.
const char *const CalibrationRead =
    QT_TRANSLATE_NOOP("TuningCommand", "Kalibracja dzwonka odczytana");
// The tone looked for: the bell's A within the factory calibration's ±10 %, and more.
const tuning::ToneSearch Search{tuning::ReferenceHz * 0.8, tuning::ReferenceHz * 1.2, Rate};

QString Number(double value, int decimals) {
    return ProgramLocale().toString(value, 'f', decimals);
}

QByteArray Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TuningCommand::TuningCommand(CommandGate &host, StatusPanel &status,
                             programmer::WindowRingerSession &ringer, ProgrammerCommand &programmer,
                             playback::AudioOutputs &sound)
    : TuningCommand(host, status, ringer, programmer, sound, bell::FirmwareHexPath()) {}

TuningCommand::TuningCommand(CommandGate &host, StatusPanel &status,
                             programmer::WindowRingerSession &ringer, ProgrammerCommand &programmer,
                             playback::AudioOutputs &sound, const QString &hexFile)
    : QObject(host.Window()), FirmwarePath(hexFile), Host(host), Status(status), Ringer(ringer),
      Programmer(programmer), Sound(sound) {
    ChipTune1 = host.AddCommand(CommandMenu::RingerRun, Texts::tr("Dostrój &dzwonek..."),
                                QKeySequence(), [this] { ChipTune1Execute(); });
    ringer.AddRingerCommand(ChipTune1);
    status.AddStatusTexts({Texts::tr(CalibrationRead)});
}

void TuningCommand::Tell(const QString &text) {
    ShowMessageBox(Host.Window(), QMessageBox::Information, Host.Caption(), text, QMessageBox::Ok,
                   QMessageBox::Ok);
}

void TuningCommand::ChipTune1Execute() {
    // What plays stops before the tone is listened to, and a close waits for the read.
    const auto preparation = Ringer.PrepareRun();
    const QString refused = FirmwareRefusal(Programmer, FirmwarePath);
    if (!refused.isEmpty())
        return Tell(refused);
    const std::optional<double> hz = ToneHz();
    if (!hz)
        return;
    Heard = *hz;
    // The chip's factory calibration and its flash, whose last byte is the calibration the bell
    // played with.
    Files = std::make_unique<QTemporaryDir>();
    Programmer.Avrdude->SetMemoryRead(
        {QStringLiteral("calibration:r:") + Files->filePath(QStringLiteral("factory")) +
             QStringLiteral(":r"),
         QStringLiteral("flash:r:") + Files->filePath(QStringLiteral("flash")) +
             QStringLiteral(":r")});
    programmer::RingerRun run;
    run.finished = [this](const programmer::RingerOutcome &outcome) { ChipRead(outcome); };
    Ringer.Read(std::move(run));
}

std::optional<double> TuningCommand::ToneHz() {
    const QMessageBox::StandardButton how = ShowMessageBox(
        Host.Window(), QMessageBox::Question, Host.Caption(),
        Texts::tr("Przytrzymaj przycisk dzwonka i włącz jego zasilanie (włóż baterie albo "
                  "przełóż zworkę JP1): dzwonek zagra ton strojenia, A 880,28 Hz, przez "
                  "20 sekund.\n"
                  "Posłuchać go przez wejście dźwięku (mikrofon przy dzwonku)? „Nie”: "
                  "wpiszesz częstotliwość zmierzoną stroikiem."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (how == QMessageBox::Cancel)
        return std::nullopt;
    if (how == QMessageBox::No)
        return Typed();
    QString why;
    if (const std::optional<double> hz = Listen(why))
        return hz;
    if (ShowMessageBox(Host.Window(), QMessageBox::Warning, Host.Caption(),
                       Texts::tr("Nie słychać tonu strojenia: %1\n"
                                 "Wpisać częstotliwość zmierzoną stroikiem?")
                           .arg(why),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return std::nullopt;
    return Typed();
}

std::optional<double> TuningCommand::Listen(QString &why) {
    playback::NoSound none;
    std::unique_ptr<playback::AudioInput> input = Sound.MakeInput(none);
    why = none.reason;
    if (!input || !input->Start(why))
        return std::nullopt;
    const size_t leadIn = size_t(LeadInMs) * Rate / 1000,
                 wanted = leadIn + size_t(ListenMs) * Rate / 1000;
    std::vector<int16_t> heard;
    QEventLoop loop;
    input->OnSamples([&](const std::vector<int16_t> &piece) {
        heard.insert(heard.end(), piece.begin(), piece.end());
        if (heard.size() >= wanted)
            loop.quit();
    });
    input->OnLost([&loop] { loop.quit(); });
    // An input that gives nothing ends the listening a while after it should have filled it.
    QTimer::singleShot(2 * (LeadInMs + ListenMs) + 1000, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec();
    QApplication::restoreOverrideCursor();
    input->Stop();
    if (heard.size() < wanted) {
        why = Texts::tr("wejście dźwięku dało za mało nagrania.");
        return std::nullopt;
    }
    const std::vector<int16_t> listened(heard.begin() + long(leadIn), heard.begin() + long(wanted));
    const std::optional<double> hz = tuning::ToneFrequency(listened, Search);
    if (!hz)
        why = Texts::tr("w nagraniu nie ma tonu między %1 a %2 Hz.")
                  .arg(Number(Search.lowHz, 0), Number(Search.highHz, 0));
    return hz;
}

std::optional<double> TuningCommand::Typed() {
    bool ok = false;
    const double hz = QInputDialog::getDouble(
        Host.Window(), Host.Caption(),
        Texts::tr("Częstotliwość tonu strojenia w hercach (nuta A, 880,28 Hz w czystym "
                  "stroju):"),
        tuning::ReferenceHz, Search.lowHz, Search.highHz, 2, &ok);
    return ok ? std::optional<double>(hz) : std::nullopt;
}

void TuningCommand::ChipRead(const programmer::RingerOutcome &outcome) {
    // A failed read has had its box from the window.
    if (outcome.result != programmer::RingerOutcome::Result::Read)
        return;
    Status.ShowStatus(Texts::tr(CalibrationRead));
    const QByteArray factory = Contents(Files->filePath(QStringLiteral("factory")));
    const QByteArray flash = Contents(Files->filePath(QStringLiteral("flash")));
    if (factory.isEmpty())
        return Tell(Texts::tr("avrdude nie odczytał kalibracji fabrycznej układu."));
    // avrdude leaves the erased end of the flash out of what it reads.
    const uint8_t written = qsizetype(tuning::CalibrationAddress) < flash.size()
                                ? uint8_t(flash[qsizetype(tuning::CalibrationAddress)])
                                : tuning::ErasedCalibration;
    const auto running = uint8_t(written == tuning::ErasedCalibration ? factory[0] : written);
    // The rounds go on where the last write left the chip; otherwise they begin anew.
    if (!Rounds || Rounds->Running() != running)
        Rounds.emplace(uint8_t(factory[0]), written);
    const tuning::Correction c = Rounds->Heard(Heard);
    const QString heard = Texts::tr("Dzwonek gra ton strojenia %1 Hz, %2 centów od "
                                    "czystego stroju (kalibracja OSCCAL %3).")
                              .arg(Number(Heard, 2), Number(Rounds->Cents(), 1))
                              .arg(running);
    if (Rounds->InTune())
        return Tell(heard + Texts::tr("\nJest nastrojony (do ±10 centów); nic nie "
                                      "zapisano."));
    const QString question =
        heard + Texts::tr("\navrdude zapisze firmware dzwonka z kalibracją %1, z którą powinien "
                          "grać %2 centów od czystego stroju, a potem melodię z edytora, jak "
                          "przy zwykłym programowaniu (cały układ zostanie wymazany).%3\n"
                          "Potem włącz dzwonek znów z przytrzymanym przyciskiem i wybierz "
                          "„Dostrój dzwonek...” jeszcze raz, by sprawdzić strój. Zapisać?")
                    .arg(c.calibration)
                    .arg(Number(c.expectedCents, 1))
                    .arg(c.clamped ? Texts::tr("\nBliżej ten układ się nie dostroi: "
                                               "kalibracja jest na końcu jego zakresu.")
                                   : QString());
    if (ShowMessageBox(Host.Window(), QMessageBox::Warning, Host.Caption(), question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString patched = Files->filePath(QStringLiteral("zelvaro-bell.hex"));
    QFile out(patched);
    const std::string hex =
        tuning::PatchCalibration(Contents(FirmwarePath).toStdString(), c.calibration);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(hex.data(), qint64(hex.size())) != qint64(hex.size()) || !out.flush())
        return Tell(Texts::tr("Nie można zapisać firmware z kalibracją w pliku %1: %2.")
                        .arg(patched, out.errorString()));
    out.close();
    Rounds->Written(c.calibration);
    Programmer.ProgramWithFirmware(patched);
}

} // namespace ui
