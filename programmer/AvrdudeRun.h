// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One avrdude run, asynchronous: a QProcess started with an argument list (never a shell), its
// output read as it comes, the progress taken from avrdude's own bar, a stall timeout, a stop.
// The window's event loop keeps running meanwhile.
#include "programmer/AvrdudeCommand.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <sys/types.h>

namespace programmer {

// avrdude's progress as it writes it to a pipe: "Writing | " or "Reading | ", then a '#' for
// every 2 %; a line that says "verifying" begins the verification, whose bar reads "Reading".
// A '-' marks the part of a bar that failed.
class AvrdudeProgress {
public:
    enum class Phase { Writing, Verifying, Reading };

    std::function<void(Phase)> PhaseStarted;
    std::function<void(int)> PercentChanged; // 0 to 100 within the phase

    void Feed(const QString &text);
    // A new run: no phase, nothing written.
    void Reset();
    bool WriteBegun() const { return writeBegun_; }

private:
    QString line_;
    bool inBar_ = false;
    bool verifying_ = false;
    bool writing_ = false; // a write's bar came, and no verification since
    bool writeBegun_ = false;
    int percent_ = 0;
};

// What a run printed, kept within a bound whatever it prints: the head and the tail, with a
// line between them that says how much was left out, and each line cut after MaxLine
// characters.
// avrdude's messages for a run fit many times over; a program that prints megabytes (a line
// without end) neither fills the memory nor freezes the box that shows the details.
class AvrdudeOutput {
public:
    static constexpr qsizetype MaxHead = 64 * 1024;
    static constexpr qsizetype MaxTail = 64 * 1024;
    static constexpr qsizetype MaxLine = 4096;

    void Append(QStringView text);
    void Clear();
    // The head, the note of what was left out between it and the tail, the tail.
    QString Text() const;
    // Where a long line was cut.
    static constexpr QStringView CutMark = u" […]";

private:
    void Keep(QStringView text);

    QString head_;
    QString tail_;
    qint64 leftOut_ = 0; // characters between head and tail
    qsizetype lineLength_ = 0;
};

struct RunTrace;

class AvrdudeRun : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultStallMs = 10000;

    explicit AvrdudeRun(QObject *parent = nullptr);
    ~AvrdudeRun() override;

    // How long a run may go without progress before it is stopped as stalled.
    void SetStallTimeout(int ms) { stallMs_ = ms; }

    // reading: the run reads memory back, so a stop loses nothing written.
    void Start(const AvrdudeSettings &settings, const QStringList &operations, bool reading);
    // The temporary file the next run works on, removed should the program end in its middle
    // (SIGTERM, SIGHUP, exit()), as its process group is ended then.
    void SetTemporaryFile(const QString &path) { traceFile_ = path; }
    // The user's stop; Finished follows once the process is gone.
    void Stop();
    bool Running() const { return running_; }
    // The -U operations of the run going on or last ended.
    const QStringList &Operations() const { return operations_; }
    QString Output() const { return output_.Text(); }

signals:
    void PhaseStarted(programmer::AvrdudeProgress::Phase phase);
    void PercentChanged(int percent);
    void Finished(const programmer::AvrdudeOutcome &outcome);

private:
    void ReadOutput();
    void Progressed();
    void End(AvrdudeRunEnd::Exit exit, int exitCode);
    void Halt(AvrdudeRunEnd::Exit why);
    void Signal(int signal);
    void ReleaseTrace();

    QProcess *process_ = nullptr;
    QTimer stall_;
    QTimer kill_;
    AvrdudeProgress progress_;
    AvrdudeSettings settings_;
    QStringList arguments_;
    QStringList operations_;
    AvrdudeOutput output_;
    QStringDecoder decoder_{QStringDecoder::System};
    int stallMs_ = DefaultStallMs;
    pid_t group_ = 0; // the run's process group, once started
    QString traceFile_;
    RunTrace *trace_ = nullptr; // where the program's end finds this run
    bool reading_ = false;
    bool running_ = false;
    AvrdudeRunEnd::Exit halted_ = AvrdudeRunEnd::Normal;
};

} // namespace programmer

Q_DECLARE_METATYPE(programmer::AvrdudeProgress::Phase)
