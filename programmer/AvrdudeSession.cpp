// SPDX-License-Identifier: GPL-3.0-or-later
#include "programmer/AvrdudeSession.h"

#include "programmer/AvrdudeCommand.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <sys/file.h>
#include <utility>

namespace programmer {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(AvrdudeSession)
};

} // namespace

namespace {

// Two windows whose runs share a programmer would each fail with avrdude's confused words; the
// second is told instead. One lock file per port, named by a hash of the port (any text the
// user typed), in the user's own runtime folder, held for the run: the lock for the settings'
// port, or null, with the reason, when another holds it.
std::unique_ptr<QFile> TakePortLock(const AvrdudeSettings &settings, QString &reason) {
    const QString port = settings.Port.isEmpty() ? settings.Programmer : settings.Port;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(port.toUtf8(), QCryptographicHash::Sha1).toHex());
    auto lock = std::make_unique<QFile>(folder + QStringLiteral("/zelvaro-port-") + name +
                                        QStringLiteral(".lock"));
    // Without a folder to lock in, the run goes on as it always did.
    if (!lock->open(QIODevice::ReadWrite))
        return lock;
    if (::flock(lock->handle(), LOCK_EX | LOCK_NB) != 0) {
        reason = Texts::tr("Programator na porcie %1 jest zajęty: programuje albo odczytuje "
                           "dzwonek inne okno programu. Spróbuj ponownie, gdy tamto skończy.")
                     .arg(port);
        return nullptr;
    }
    return lock;
}

// The user's runtime folder where there is one: private, and emptied at the session's end,
// so that no image outlives a run the program could not end.
QString TemporaryFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
               ? runtime
               : QDir::tempPath();
}

// A write in progress leaves a mark, locked while its program holds it, which only the run's
// own end removes: one found unlocked at the next start is a run that could not end.
QString MarkPattern() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/zelvaro-run-XXXXXX");
}

} // namespace

bool AvrdudeSession::TakeInterruptedRun() {
    const QFileInfo pattern(MarkPattern());
    const QDir folder = pattern.dir();
    bool found = false;
    for (const QString &name : folder.entryList({QStringLiteral("zelvaro-run-*")}, QDir::Files)) {
        QFile mark(folder.filePath(name));
        if (mark.open(QIODevice::ReadWrite) && ::flock(mark.handle(), LOCK_EX | LOCK_NB) == 0) {
            mark.remove();
            found = true;
        }
    }
    return found;
}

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
    File = std::make_unique<QTemporaryFile>(TemporaryFolder() +
                                            QStringLiteral("/zelvaro-eeprom-XXXXXX.bin"));
    if (!File->open() ||
        File->write(reinterpret_cast<const char *>(image.data()), qint64(image.size())) !=
            qint64(image.size()) ||
        !File->flush()) {
        const QString message =
            Texts::tr("Nie można zapisać obrazu dzwonka w pliku tymczasowym %1: %2.")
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
        const QString message = Texts::tr("Nie można utworzyć pliku tymczasowego na "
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
    const QStringList memories = std::exchange(Memories, QStringList());
    if (Busy())
        return Refuse(run, RingerBusyMessage());
    ReadingMemories = !memories.isEmpty();
    if (ReadingMemories) {
        File.reset();
        return Begin(std::move(run), memories, true);
    }
    File = std::make_unique<QTemporaryFile>(TemporaryFolder() +
                                            QStringLiteral("/zelvaro-eeprom-XXXXXX.bin"));
    if (!File->open()) {
        const QString message =
            Texts::tr("Nie można utworzyć pliku tymczasowego na odczyt dzwonka: %1.")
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
        return Refuse(run, problem + Texts::tr("\nPopraw to w oknie Układ → „Programator...”."));
    }
    QString busy;
    Lock = TakePortLock(Settings_, busy);
    if (!Lock) {
        File.reset();
        Then.clear();
        return Refuse(run, busy);
    }
    if (!reading && !Mark) {
        Mark = std::make_unique<QTemporaryFile>(MarkPattern());
        // Asked for its name, the file gets one: a mark must be found by it.
        if (Mark->open() && !Mark->fileName().isEmpty())
            ::flock(Mark->handle(), LOCK_EX | LOCK_NB);
    }
    Caller = std::make_unique<RingerRun>(std::move(run));
    Run.SetTemporaryFile(File ? File->fileName() : QString());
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
    if (result.result == RingerOutcome::Result::Read && !ReadingMemories) {
        // avrdude wrote the file by its name; what it holds is the chip's whole EEPROM: the
        // ringer's 128 bytes, or a larger chip's, whose first 128 count. A file of another size
        // is no EEPROM, and a short one no melody with an erased tail.
        QFile read(File->fileName());
        const qint64 size = read.open(QIODevice::ReadOnly) ? read.size() : 0;
        const QByteArray bytes = read.read(qint64(result.image.size()));
        const bool whole = size >= qint64(result.image.size()) && size <= 4096 &&
                           (size & (size - 1)) == 0 &&
                           bytes.size() == qsizetype(result.image.size());
        if (!whole) {
            result.result = RingerOutcome::Result::Failed;
            result.message = Texts::tr("avrdude nie zapisał odczytu dzwonka (%1 bajtów "
                                       "zamiast %2).")
                                 .arg(size)
                                 .arg(result.image.size());
            result.details = outcome.output;
        } else {
            std::copy(bytes.begin(), bytes.end(), result.image.begin());
        }
    }
    File.reset();
    Lock.reset();
    Mark.reset();
    // The caller may start the next run from finished.
    const std::unique_ptr<RingerRun> caller = std::move(Caller);
    if (caller->finished)
        caller->finished(result);
}

} // namespace programmer
