// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ringer through avrdude: a programming run writes the image to a private temporary file
// and runs "avrdude ... -U eeprom:w:FILE:r", which writes and verifies it; a read-back runs
// "-U eeprom:r:FILE:r" and reads the file. Both are asynchronous: the window keeps handling
// events while avrdude works, and its progress, its outcome and its output come back as the
// window's ringer session expects them.
#include "programmer/AvrdudeRun.h"
#include "programmer/AvrdudeSettings.h"
#include "programmer/RingerSession.h"

#include <QObject>
#include <QTemporaryFile>
#include <memory>

namespace programmer {

class AvrdudeSession : public QObject, public RingerSession {
    Q_OBJECT
public:
    explicit AvrdudeSession(QObject *parent = nullptr);
    ~AvrdudeSession() override;

    void SetSettings(const AvrdudeSettings &settings) { Settings_ = settings; }
    // The next Write puts the bell's firmware in first: the low fuse checked, the program memory
    // written from this Intel HEX file (avrdude erases the chip for it, the EEPROM with it), then
    // the EEPROM as usual. Empty: the EEPROM only, as always.
    void SetFirmware(const QString &hexFile) { Firmware = hexFile; }
    // The next Read runs these avrdude operations (each naming a file of its own to read into)
    // in place of the EEPROM's read, as a run of the window like any other; its outcome holds
    // no image. Empty: the EEPROM, as always.
    void SetMemoryRead(const QStringList &operations) { Memories = operations; }
    const AvrdudeSettings &Settings() const { return Settings_; }
    // The run itself, for its stall timeout.
    AvrdudeRun &Process() { return Run; }

    // Whether a write of an earlier program was cut off where nothing could end it (SIGKILL, a
    // power cut): the ringer may be partly written. Told once.
    static bool TakeInterruptedRun();

    void Write(const RingerImage &image, RingerRun run) override;
    void Read(RingerRun run) override;
    void Stop() override;
    bool Busy() const override { return Caller != nullptr; }

private:
    void Begin(RingerRun run, const QStringList &operations, bool reading);
    void Ended(const AvrdudeOutcome &outcome);
    // Ends a run that could not start, before Write or Read returns.
    static void Refuse(const RingerRun &run, const QString &message);

    AvrdudeSettings Settings_;
    QString Firmware;
    QStringList Then;     // the run that follows this one, when it succeeds
    QStringList Memories; // SetMemoryRead's, until the next Read
    AvrdudeRun Run;
    std::unique_ptr<QTemporaryFile> File;
    std::unique_ptr<QTemporaryFile> FuseFile; // the low fuse, read before the firmware
    std::unique_ptr<RingerRun> Caller;
    std::unique_ptr<QFile> Lock;          // the port's, from a run's start to its end
    std::unique_ptr<QTemporaryFile> Mark; // a write's, while it goes on
    RingerPhase Phase = RingerPhase::Writing;
    int Position = 0;
    bool Reading = false;
    bool ReadingMemories = false; // a Read of SetMemoryRead's operations, not of the EEPROM
};

} // namespace programmer
