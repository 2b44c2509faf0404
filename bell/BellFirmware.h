// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bell's firmware as the programs find it, and the virtual bell that rings with it.
//
// The files are looked up from the program's own folder, never from the working folder or the
// environment: installed, the hex is in <prefix>/share/zelvaro/firmware/, the simulator host
// (zelvaro-bell-sim, the programs' helper that runs libsimavr) in <prefix>/libexec/zelvaro/ and
// the program in <prefix>/bin; in the build folder, the hex is in firmware/, the host in
// libexec/zelvaro/ and the programs in app/. The host runs the same hex a programmer writes to
// the chip. It exists where libsimavr was found when it was built.
#include "melody/RingerImage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

namespace sound {
class PinSound;
}

namespace bell {

// zelvaro-bell.hex, what a programmer writes to the chip's flash; empty when it is nowhere.
QString FirmwareHexPath();

// The bell's firmware run in the simulator on an image: its button pressed once, its speaker
// pin's edges rendered to samples (sound::PinSound) from the press until it sleeps again.
class BellRun : public QObject {
    Q_OBJECT
public:
    explicit BellRun(QObject *parent = nullptr);
    ~BellRun() override;

    // Starts the simulation of the image in place of one that runs; false when it cannot
    // start (the host is missing). Rang or Failed follows, later.
    bool Start(const RingerImage &image);
    // Ends a simulation that runs, without a signal.
    void Cancel();
    bool Running() const { return Process != nullptr; }
    // The simulator host and the firmware it runs (its ELF or hex) from the next Start, in
    // place of the ones found beside the program; an empty path is a file that is not there.
    void SetFiles(const QString &host, const QString &firmware) {
        Host = host;
        Firmware = firmware;
    }

signals:
    void Rang(std::vector<int16_t> samples);
    // A Polish sentence saying why the bell did not ring.
    void Failed(const QString &reason);

private:
    void ReadEdges();
    void Finished();

    QString Host, Firmware; // empty: not there
    QProcess *Process = nullptr;
    QTimer *Deadline;
    std::unique_ptr<sound::PinSound> Pin; // the sound so far, while the simulation runs
    QByteArray Pending;                   // the host's output after its last whole line
    int64_t Sleep = -1;                   // the cycle the firmware went to sleep at
};

} // namespace bell
