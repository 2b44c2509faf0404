#include "programmer/AvrdudeSession.h"

#include "programmer/AvrdudeCommand.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace ui {

AvrdudeSession::AvrdudeSession(QObject *parent) : QObject(parent) {
    connect(&Run, &AvrdudeRun::PhaseStarted, this, [this](AvrdudeProgress::Phase phase) {
        if (!Caller)
            return;
        Phase = phase == AvrdudeProgress::Phase::Writing     ? RingerPhase::Writing
                : phase == AvrdudeProgress::Phase::Verifying ? RingerPhase::Verifying
                                                             : RingerPhase::Reading;
        Position = 0;
        if (Caller->phaseStarted)
            Caller->phaseStarted(Phase);
    });
    connect(&Run, &AvrdudeRun::PercentChanged, this, [this](int percent) {
        if (!Caller)
            return;
        // avrdude counts in steps of 2 %; the window counts the image's bytes.
        const int position = std::min(ProgressEnd, percent * ProgressEnd / 100);
        if (position <= Position)
            return;
        Position = position;
        if (Caller->progressed)
            Caller->progressed(position);
    });
    connect(&Run, &AvrdudeRun::Finished, this, &AvrdudeSession::Ended);
}

AvrdudeSession::~AvrdudeSession() = default;

void AvrdudeSession::Refuse(const RingerRun &run, const QString &message) {
    RingerOutcome outcome;
    outcome.result = RingerOutcome::Result::Failed;
    outcome.message = message;
    if (run.finished)
        run.finished(outcome);
}

void AvrdudeSession::Write(const RingerImage &image, RingerRun run) {
    if (Busy())
        return Refuse(run, RingerBusyMessage());
    // Private to the user (QTemporaryFile makes it 0600), and gone when the run ends.
    File = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                            QStringLiteral("/zelvaro-eeprom-XXXXXX.bin"));
    if (!File->open() ||
        File->write(reinterpret_cast<const char *>(image.data()), qint64(image.size())) !=
            qint64(image.size()) ||
        !File->flush()) {
        const QString message =
            QStringLiteral("Nie można zapisać obrazu dzwonka w pliku tymczasowym %1: %2.")
                .arg(File->fileName(), File->errorString());
        File.reset();
        return Refuse(run, message);
    }
    const QString eeprom = EepromWrite(File->fileName());
    if (Firmware.isEmpty())
        return Begin(std::move(run), {eeprom}, false);
    // The fuse is read and checked in a run of its own: avrdude erases the chip for a program
    // memory write before it carries out any operation, a read before it in the same run
    // included.
    FuseFile = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                QStringLiteral("/zelvaro-lfuse-XXXXXX.txt"));
    if (!FuseFile->open()) {
        const QString message = QStringLiteral("Nie można utworzyć pliku tymczasowego na "
                                               "bezpiecznik układu: %1.")
                                    .arg(FuseFile->errorString());
        FuseFile.reset();
        File.reset();
        Firmware.clear();
        return Refuse(run, message);
    }
    Then = {FlashWrite(Firmware), eeprom};
    Firmware.clear();
    Begin(std::move(run), {LowFuseRead(FuseFile->fileName())}, false);
}

void AvrdudeSession::Read(RingerRun run) {
    if (Busy())
        return Refuse(run, RingerBusyMessage());
    File = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                            QStringLiteral("/zelvaro-eeprom-XXXXXX.bin"));
    if (!File->open()) {
        const QString message =
            QStringLiteral("Nie można utworzyć pliku tymczasowego na odczyt dzwonka: %1.")
                .arg(File->errorString());
        File.reset();
        return Refuse(run, message);
    }
    Begin(std::move(run), {EepromRead(File->fileName())}, true);
}

void AvrdudeSession::Begin(RingerRun run, const QStringList &operations, bool reading) {
    const QString problem = CheckAvrdudeSettings(Settings_);
    if (!problem.isEmpty()) {
        File.reset();
        Then.clear();
        return Refuse(run,
                      problem + QStringLiteral("\nPopraw to w oknie Układ → „Programator...”."));
    }
    Caller = std::make_unique<RingerRun>(std::move(run));
    Reading = reading;
    Position = 0;
    Run.Start(Settings_, operations, reading);
}

void AvrdudeSession::Stop() {
    Run.Stop();
}

void AvrdudeSession::Ended(const AvrdudeOutcome &ran) {
    if (!Caller)
        return;
    const QStringList then = std::exchange(Then, QStringList());
    AvrdudeOutcome outcome = ran;
    if (outcome.Succeeded() && !then.isEmpty()) {
        // avrdude wrote the fuse by the file's name.
        QFile fuse(FuseFile ? FuseFile->fileName() : QString());
        const QString problem = LowFuseProblem(
            fuse.open(QIODevice::ReadOnly) ? QString::fromLatin1(fuse.read(16)) : QString(),
            Settings_);
        FuseFile.reset();
        if (problem.isEmpty())
            return Run.Start(Settings_, then, false);
        outcome.failure = AvrdudeFailure::WrongFuse;
        outcome.message = problem;
    }
    FuseFile.reset();
    RingerOutcome result;
    result.message = outcome.message;
    result.details = outcome.output;
    switch (outcome.failure) {
    case AvrdudeFailure::None:
        result.result = Reading ? RingerOutcome::Result::Read : RingerOutcome::Result::Written;
        result.details.clear();
        break;
    case AvrdudeFailure::VerificationMismatch:
        result.result = RingerOutcome::Result::VerifyFailed;
        break;
    case AvrdudeFailure::NoAnswer:
        result.result = RingerOutcome::Result::NoDevice;
        break;
    case AvrdudeFailure::Stopped:
        result.result = RingerOutcome::Result::Stopped;
        break;
    default:
        result.result = RingerOutcome::Result::Failed;
        break;
    }
    if (result.result == RingerOutcome::Result::Read) {
        // avrdude wrote the file by its name; what it holds is the ringer's EEPROM. A shorter
        // file would leave the rest erased.
        QFile read(File->fileName());
        const QByteArray bytes = read.open(QIODevice::ReadOnly)
                                     ? read.read(qint64(result.image.size()) + 1)
                                     : QByteArray();
        if (bytes.isEmpty() || bytes.size() > qsizetype(result.image.size())) {
            result.result = RingerOutcome::Result::Failed;
            result.message = QStringLiteral("avrdude nie zapisał odczytu dzwonka (%1 bajtów "
                                            "zamiast %2).")
                                 .arg(bytes.size())
                                 .arg(result.image.size());
            result.details = outcome.output;
        } else {
            result.image.fill(0xFF);
            std::copy(bytes.begin(), bytes.end(), result.image.begin());
        }
    }
    File.reset();
    // The caller may start the next run from finished.
    const std::unique_ptr<RingerRun> caller = std::move(Caller);
    if (caller->finished)
        caller->finished(result);
}

} // namespace ui
