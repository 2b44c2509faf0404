// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Układ → "Dostrój dzwonek...": the bell's oscillator tuned from its tuning tone (the button held
// while the bell is powered up). The tone is listened to for two seconds through the sound input,
// or its frequency typed from a tuner; avrdude then reads the chip's factory calibration and the
// calibration byte its flash holds; the tuning's rounds give the calibration to write, which is
// patched into the firmware's HEX and written as "Zaprogramuj firmware dzwonka..." writes it,
// the melody after it. Run again once the bell plays its tone anew, it says how far the bell now
// is from true pitch, the rounds going on from the value written. The read is a run of the
// window's like a read-back: the port held, the other ringer commands disabled, its progress
// shown, Esc stopping it and a close waiting for its end.
#include "tuning/TuningRounds.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;

namespace playback {
class AudioOutputs;
} // namespace playback

namespace programmer {
class WindowRingerSession;
struct RingerOutcome;
} // namespace programmer

namespace ui {

class CommandGate;
class ProgrammerCommand;
class StatusPanel;

class TuningCommand : public QObject {
    Q_OBJECT
public:
    // Adds its item to "&Układ" after the firmware's. sound: where the tone is listened to;
    // hexFile: the firmware patched, the one installed or built beside the programs unless
    // another is given.
    TuningCommand(CommandGate &host, StatusPanel &status, programmer::WindowRingerSession &ringer,
                  ProgrammerCommand &programmer, playback::AudioOutputs &sound,
                  const QString &hexFile);
    TuningCommand(CommandGate &host, StatusPanel &status, programmer::WindowRingerSession &ringer,
                  ProgrammerCommand &programmer, playback::AudioOutputs &sound);

    QAction *ChipTune1; // "Dostrój &dzwonek..."

    // How long the tone is listened to, and the time before it that is left out (the tone may
    // begin while the input starts).
    int ListenMs = 2000, LeadInMs = 500;

private:
    void ChipTune1Execute();
    // The tone's frequency: heard through the sound input, or typed; none when the user gave up.
    std::optional<double> ToneHz();
    std::optional<double> Listen(QString &why);
    std::optional<double> Typed();
    void ChipRead(const programmer::RingerOutcome &outcome);
    void Tell(const QString &text);

    const QString FirmwarePath;
    CommandGate &Host;
    StatusPanel &Status;
    programmer::WindowRingerSession &Ringer;
    ProgrammerCommand &Programmer;
    playback::AudioOutputs &Sound;
    std::unique_ptr<QTemporaryDir> Files; // the chip's memories as read, the patched HEX
    double Heard = 0;                     // the tone of this run of the command
    std::optional<tuning::TuningRounds> Rounds;
};

} // namespace ui
