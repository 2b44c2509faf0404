// SPDX-License-Identifier: GPL-3.0-or-later
#include "bell/BellFirmware.h"

#include "sound/PinSound.h"
#include "sound/RingerSound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace bell {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(BellFirmware)
};

} // namespace

namespace {

// The host's own press: 1 ms after reset, held 50 ms.
constexpr int64_t PressCycle = 1000;
// A run of the longest melody played (half an hour) takes some seconds; one that takes longer
// than this has gone wrong.
constexpr int RunTimeoutMs = 120000;

// The first of the paths, relative to the program's folder, that names a file.
QString Beside(std::initializer_list<const char *> relatives) {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const char *relative : relatives) {
        const QFileInfo file(dir + QLatin1Char('/') + QLatin1String(relative));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

// Installed in libexec/zelvaro/, and built at the same place relative to the build's app/.
QString HostPath() {
    const QString host = Beside({ZELVARO_HELPER_FROM_BIN "/zelvaro-bell-sim"});
    return QFileInfo(host).isExecutable() ? host : QString();
}

} // namespace

QString FirmwareHexPath() {
    return Beside({"../share/zelvaro/firmware/zelvaro-bell.hex", "../firmware/zelvaro-bell.hex"});
}

BellRun::BellRun(QObject *parent)
    : QObject(parent), Host(HostPath()), Firmware(FirmwareHexPath()), Deadline(new QTimer(this)) {
    Deadline->setSingleShot(true);
    Deadline->setInterval(RunTimeoutMs);
    connect(Deadline, &QTimer::timeout, this, [this] {
        Cancel();
        emit Failed(Texts::tr("Symulacja dzwonka trwała zbyt długo i została przerwana."));
    });
}

BellRun::~BellRun() {
    Cancel();
}

bool BellRun::Start(const RingerImage &image) {
    Cancel();
    if (Host.isEmpty() || Firmware.isEmpty())
        return false;
    // The model's length bounds the run: as long as the melody plays, and a second more for
    // the press, the release and the sleep. Longer melodies are refused as the player refuses
    // them.
    const int64_t samples = sound::Schedule(image).length;
    if (samples > sound::MaxSamples)
        sound::Render(image); // throws the player's own error
    const int64_t limit = PressCycle + samples * 1000000 / sound::SampleRate + 1000000;

    Process = new QProcess(this);
    Process->setProgram(Host);
    // The image comes on standard input; nothing of it reaches the arguments.
    Process->setArguments(
        {QStringLiteral("--limit"), QString::number(limit), Firmware, QStringLiteral("-")});
    Process->setProcessChannelMode(QProcess::SeparateChannels);
    // The pin's edges are rendered as they come: a long melody at a high pitch has hundreds of
    // millions of them, far more text than its samples.
    Pin = std::make_unique<sound::PinSound>(PressCycle);
    Pending.clear();
    Sleep = -1;
    connect(Process, &QProcess::readyReadStandardOutput, this, &BellRun::ReadEdges);
    connect(Process, &QProcess::finished, this, &BellRun::Finished);
    connect(Process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        Cancel();
        emit Failed(Texts::tr("Nie można uruchomić symulatora dzwonka."));
    });
    Process->start();
    Process->write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
    Process->closeWriteChannel();
    Deadline->start();
    return true;
}

void BellRun::Cancel() {
    Deadline->stop();
    if (!Process)
        return;
    QProcess *process = Process;
    Process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
    Pin.reset();
    Pending.clear();
}

void BellRun::ReadEdges() {
    if (!Process)
        return;
    Pending += Process->readAllStandardOutput();
    // Whole lines only; the rest waits for the next read.
    const qsizetype end = Pending.lastIndexOf('\n') + 1;
    qsizetype at = 0;
    while (at < end) {
        const qsizetype next = Pending.indexOf('\n', at);
        const QByteArray line = Pending.mid(at, next - at);
        at = next + 1;
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3 && words[0] == "edge")
            Pin->Edge(words[1].toLongLong(), words[2].toInt());
        else if (words.size() == 2 && words[0] == "sleep")
            Sleep = words[1].toLongLong();
    }
    Pending.remove(0, end);
}

void BellRun::Finished() {
    Deadline->stop();
    ReadEdges();
    QProcess *process = Process;
    Process = nullptr;
    process->deleteLater();
    const std::unique_ptr<sound::PinSound> pin = std::move(Pin);
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        const QString said = QString::fromUtf8(process->readAllStandardError()).trimmed();
        emit Failed(Texts::tr("Symulacja dzwonka nie powiodła się") +
                    (said.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + said));
        return;
    }
    if (Sleep < 0) {
        emit Failed(Texts::tr("Symulacja dzwonka nie dobiegła końca."));
        return;
    }
    emit Rang(pin->Finish(Sleep));
}

} // namespace bell
