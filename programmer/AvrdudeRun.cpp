// SPDX-License-Identifier: GPL-3.0-or-later
#include "programmer/AvrdudeRun.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace programmer {

// What a run leaves should the program end in its middle: its process group and its temporary
// file. Read from a signal handler, so plain slots of fixed size.
struct RunTrace {
    std::atomic<pid_t> group{0};
    std::atomic<bool> hasFile{false};
    char file[4096] = {};
};

namespace {

RunTrace traces[8];

// Async-signal-safe: kill() and unlink() only.
void EndTraces() {
    for (RunTrace &trace : traces) {
        if (const pid_t group = trace.group.load(); group > 0)
            ::kill(-group, SIGKILL);
        if (trace.hasFile.load())
            ::unlink(trace.file);
    }
}

void EndTracesAndDie(int signal) {
    EndTraces();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// SIGTERM and SIGHUP (the session's end), and exit() (Qt's own when the X server goes away),
// end the runs as a stop would; the signals then do what they did. A signal the program was
// started to ignore stays ignored.
void WatchTheProgramsEnd() {
    static const bool watched = [] {
        for (const int signal : {SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = EndTracesAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        std::atexit(EndTraces);
        return true;
    }();
    (void)watched;
}

} // namespace

void AvrdudeOutput::Append(QStringView text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            lineLength_ = 0;
        else if (++lineLength_ > MaxLine) {
            // The rest of a long line is left out where it is cut.
            if (lineLength_ == MaxLine + 1)
                Keep(CutMark);
            continue;
        }
        Keep(QStringView(&c, 1));
    }
}

void AvrdudeOutput::Keep(QStringView text) {
    if (head_.size() < MaxHead) {
        head_.append(text);
        return;
    }
    tail_.append(text);
    // Trimmed now and then, not at every character.
    if (tail_.size() >= 2 * MaxTail) {
        leftOut_ += tail_.size() - MaxTail;
        tail_.remove(0, tail_.size() - MaxTail);
    }
}

void AvrdudeOutput::Clear() {
    head_.clear();
    tail_.clear();
    leftOut_ = 0;
    lineLength_ = 0;
}

QString AvrdudeOutput::Text() const {
    qint64 leftOut = leftOut_;
    QStringView tail(tail_);
    if (tail.size() > MaxTail) {
        leftOut += tail.size() - MaxTail;
        tail = tail.right(MaxTail);
    }
    if (leftOut == 0)
        return head_ + tail.toString();
    return head_ +
           QCoreApplication::translate("AvrdudeRun",
                                       "\n[… pominięta część wyjścia, znaków: %1 …]\n")
               .arg(leftOut) +
           tail.toString();
}

void AvrdudeProgress::Feed(const QString &text) {
    static const QString writing = QStringLiteral("Writing | ");
    static const QString reading = QStringLiteral("Reading | ");
    for (const QChar c : text) {
        if (inBar_) {
            if (c == QLatin1Char('#')) {
                // A bar longer than a whole one is no progress: the stall timeout ends it.
                if (percent_ < 100) {
                    percent_ = std::min(100, percent_ + 2);
                    if (PercentChanged)
                        PercentChanged(percent_);
                }
                continue;
            }
            if (c == QLatin1Char('-'))
                continue;
            inBar_ = false;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // Only a verification after a write is a phase: a memory compared without one (a
            // fuse checked before the write) has no bar.
            if (line_.contains(QLatin1String("verifying"), Qt::CaseInsensitive) && writing_) {
                writing_ = false;
                verifying_ = true;
                percent_ = 0;
                if (PhaseStarted)
                    PhaseStarted(Phase::Verifying);
            }
            line_.clear();
            continue;
        }
        line_.append(c);
        // Only a line's start and end are read; a line without end must not grow without one.
        if (line_.size() > 2 * AvrdudeOutput::MaxLine)
            line_.remove(AvrdudeOutput::MaxLine / 2, line_.size() - AvrdudeOutput::MaxLine);
        if (line_.endsWith(writing)) {
            inBar_ = true;
            verifying_ = false;
            writing_ = true;
            writeBegun_ = true;
            percent_ = 0;
            if (PhaseStarted)
                PhaseStarted(Phase::Writing);
        } else if (line_.endsWith(reading)) {
            inBar_ = true;
            percent_ = 0;
            // The verification's bar continues the phase its "verifying" line began.
            if (!verifying_ && PhaseStarted)
                PhaseStarted(Phase::Reading);
        }
    }
}

void AvrdudeProgress::Reset() {
    line_.clear();
    inBar_ = verifying_ = writing_ = writeBegun_ = false;
    percent_ = 0;
}

AvrdudeRun::AvrdudeRun(QObject *parent) : QObject(parent) {
    stall_.setSingleShot(true);
    connect(&stall_, &QTimer::timeout, this, [this] { Halt(AvrdudeRunEnd::Stalled); });
    kill_.setSingleShot(true);
    connect(&kill_, &QTimer::timeout, this, [this] { Signal(SIGKILL); });
    progress_.PhaseStarted = [this](AvrdudeProgress::Phase phase) {
        Progressed();
        emit PhaseStarted(phase);
    };
    progress_.PercentChanged = [this](int percent) {
        Progressed();
        emit PercentChanged(percent);
    };
}

AvrdudeRun::~AvrdudeRun() {
    if (process_) {
        process_->disconnect(this);
        Signal(SIGKILL);
        process_->waitForFinished(2000);
    }
    ReleaseTrace();
}

void AvrdudeRun::ReleaseTrace() {
    if (!trace_)
        return;
    trace_->hasFile = false;
    trace_->group = 0;
    trace_ = nullptr;
}

void AvrdudeRun::Signal(int signal) {
    // The whole group: a program named in the settings may be a script that runs avrdude, and
    // the avrdude under it must end with it, not go on writing alone.
    if (group_ > 0)
        ::kill(-group_, signal);
}

void AvrdudeRun::Start(const AvrdudeSettings &settings, const QStringList &operations,
                       bool reading) {
    if (running_)
        return;
    settings_ = settings;
    arguments_ = AvrdudeArguments(settings, operations);
    operations_ = operations;
    output_.Clear();
    progress_.Reset();
    decoder_.resetState();
    reading_ = reading;
    halted_ = AvrdudeRunEnd::Normal;
    running_ = true;

    delete process_;
    process_ = new QProcess(this);
    // One stream, in the order avrdude wrote it: its messages and its bar both go to stderr.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setProgram(settings.Program);
    process_->setArguments(arguments_);
    // A process group of its own, which a stop or a stall ends whole.
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    group_ = 0;
    connect(process_, &QProcess::started, this, [this] {
        group_ = pid_t(process_->processId());
        if (trace_)
            trace_->group = group_;
    });
    WatchTheProgramsEnd();
    for (RunTrace &trace : traces) {
        pid_t none = 0;
        // A slot of its own, taken with a mark that is no group.
        if (trace.group.compare_exchange_strong(none, -1)) {
            trace_ = &trace;
            const QByteArray file = QFile::encodeName(traceFile_);
            trace.hasFile = false;
            if (!file.isEmpty() && size_t(file.size()) < sizeof trace.file) {
                std::memcpy(trace.file, file.constData(), size_t(file.size()) + 1);
                trace.hasFile = true;
            }
            break;
        }
    }
    connect(process_, &QProcess::readyRead, this, &AvrdudeRun::ReadOutput);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            End(AvrdudeRunEnd::FailedToStart, -1);
    });
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        ReadOutput();
        if (halted_ != AvrdudeRunEnd::Normal)
            End(halted_, code);
        else
            End(status == QProcess::CrashExit ? AvrdudeRunEnd::Crashed : AvrdudeRunEnd::Normal,
                code);
    });
    stall_.start(stallMs_);
    process_->start(QIODevice::ReadOnly);
}

void AvrdudeRun::Stop() {
    Halt(AvrdudeRunEnd::Stopped);
}

void AvrdudeRun::Halt(AvrdudeRunEnd::Exit why) {
    if (!running_ || !process_ || halted_ != AvrdudeRunEnd::Normal)
        return;
    halted_ = why;
    stall_.stop();
    Signal(SIGTERM);
    // avrdude ends on SIGTERM at once; one stuck in a driver call gets SIGKILL after a second.
    kill_.start(1000);
}

void AvrdudeRun::ReadOutput() {
    if (!process_)
        return;
    const QString text = decoder_.decode(process_->readAll());
    if (text.isEmpty())
        return;
    output_.Append(text);
    progress_.Feed(text);
}

void AvrdudeRun::Progressed() {
    if (running_ && halted_ == AvrdudeRunEnd::Normal)
        stall_.start(stallMs_);
}

void AvrdudeRun::End(AvrdudeRunEnd::Exit exit, int exitCode) {
    if (!running_)
        return;
    running_ = false;
    stall_.stop();
    kill_.stop();
    // What the program started and left behind when it was stopped goes with it.
    if (exit == AvrdudeRunEnd::Stopped || exit == AvrdudeRunEnd::Stalled)
        Signal(SIGKILL);
    group_ = 0;
    ReleaseTrace();
    AvrdudeRunEnd end;
    end.exit = exit;
    end.exitCode = exitCode;
    end.output = output_.Text();
    end.wrote = progress_.WriteBegun();
    end.reading = reading_;
    end.stallSeconds = (stallMs_ + 999) / 1000;
    end.operations = operations_;
    emit Finished(ClassifyAvrdudeRun(end, settings_));
}

} // namespace programmer
