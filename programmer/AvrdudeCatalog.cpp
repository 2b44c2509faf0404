// SPDX-License-Identifier: GPL-3.0-or-later
#include "programmer/AvrdudeCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <utility>

#include <csignal>
#include <unistd.h>

namespace programmer {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(AvrdudeCatalog)
};

} // namespace

QList<AvrdudeEntry> ParseAvrdudeList(const QString &output) {
    static const QRegularExpression line(QStringLiteral("^\\s+(\\S+)\\s+=\\s+(.*\\S)\\s*$"),
                                         QRegularExpression::MultilineOption);
    QList<AvrdudeEntry> entries;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        entries.append({match.captured(1), match.captured(2)});
    }
    return entries;
}

AvrdudeListReader::AvrdudeListReader(QObject *parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { End(true); });
}

AvrdudeListReader::~AvrdudeListReader() {
    Stop();
}

bool AvrdudeListReader::Running() const {
    return process_ != nullptr;
}

void AvrdudeListReader::SetTimeout(int milliseconds) {
    timeout_ = milliseconds;
}

int AvrdudeListReader::Timeout() const {
    return timeout_;
}

void AvrdudeListReader::Start(const QString &program, const QString &option) {
    Stop();
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process_, &QProcess::started, this, [this] { group_ = process_->processId(); });
    connect(process_, &QProcess::finished, this, [this] { End(false); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            End(false);
    });
    timer_->start(timeout_);
    process_->start(program, {option, QStringLiteral("?")});
}

void AvrdudeListReader::Stop() {
    timer_->stop();
    if (!process_)
        return;
    QProcess *process = std::exchange(process_, nullptr);
    process->disconnect(this);
    // The whole group, and at once: a list is only read, so nothing is left half done.
    if (group_ > 0)
        ::kill(-pid_t(group_), SIGKILL);
    group_ = 0;
    if (process->state() != QProcess::NotRunning)
        process->waitForFinished(1000);
    // Later: Stop may come from the process's own signal.
    process->deleteLater();
}

void AvrdudeListReader::End(bool timedOut) {
    if (!process_)
        return;
    const QString output = QString::fromLocal8Bit(process_->readAll());
    Stop();
    emit Finished(timedOut ? QList<AvrdudeEntry>() : ParseAvrdudeList(output), timedOut);
}

const QList<ProgrammerNote> &CommonProgrammers() {
    // The ISP clock: the ringer runs at 1 MHz, and serial programming needs SCK below a quarter
    // of that; 8 µs (125 kHz) leaves room. The STK500 version 1 family takes no -B from us: the
    // Arduino ISP sketch does not know the command and falls out of step.
    static const QList<ProgrammerNote> notes = {
        {QStringLiteral("usbasp"),
         Texts::tr("USBasp na USB. Starsze oprogramowanie USBasp pomija -B: wtedy załóż "
                   "zworkę wolnego zegara (slow SCK)."),
         QStringLiteral("usb"), QString(), QStringLiteral("8")},
        {QStringLiteral("arduino"),
         Texts::tr("Arduino ze szkicem ArduinoISP: port szeregowy płytki, 19200 bodów, bez "
                   "-B. Wysyła adresy EEPROM w słowach, jak oczekuje szkic."),
         QStringLiteral("/dev/ttyACM0"), QStringLiteral("19200"), QString()},
        {QStringLiteral("stk500v1"),
         Texts::tr("STK500 z oprogramowaniem 1.x i jego klony. Adresy EEPROM w bajtach: "
                   "dla szkicu ArduinoISP wybierz arduino."),
         QStringLiteral("/dev/ttyUSB0"), QStringLiteral("115200"), QString()},
        {QStringLiteral("avrisp"),
         Texts::tr("Atmel AVR ISP (protokół STK500 1.x). Adresy EEPROM w bajtach: dla "
                   "szkicu ArduinoISP wybierz arduino."),
         QStringLiteral("/dev/ttyUSB0"), QStringLiteral("115200"), QString()},
        {QStringLiteral("avrisp2"), Texts::tr("Atmel AVRISP mkII na USB."), QStringLiteral("usb"),
         QString(), QStringLiteral("8")},
        {QStringLiteral("ft232r"),
         Texts::tr("Płytka z FT232R w trybie bit-bang; linie według avrdude.conf."),
         QStringLiteral("usb"), QString(), QStringLiteral("8")},
        {QStringLiteral("linuxspi"),
         Texts::tr("SPI Raspberry Pi; port: urządzenie SPI, układ GPIO i linia RESET."),
         QStringLiteral("/dev/spidev0.0:/dev/gpiochip0:25"), QString(), QStringLiteral("8")},
        {QStringLiteral("linuxgpio"),
         Texts::tr("Linie GPIO Raspberry Pi (bit-bang), numery linii w avrdude.conf."), QString(),
         QString(), QString()},
    };
    return notes;
}

ProgrammerNote SuggestedProgrammer(const QString &id) {
    for (const ProgrammerNote &note : CommonProgrammers())
        if (note.Id == id)
            return note;
    return {id, QString(), QStringLiteral("usb"), QString(), QStringLiteral("8")};
}

QStringList SerialPorts(const QString &dev) {
    QStringList ports;
    const QDir byId(dev + QStringLiteral("/serial/by-id"));
    for (const QFileInfo &link : byId.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        ports.append(link.absoluteFilePath());
    const QDir devices(dev);
    for (const QFileInfo &device :
         devices.entryInfoList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                               QDir::System | QDir::Files, QDir::Name))
        ports.append(device.absoluteFilePath());
    ports.removeDuplicates();
    return ports;
}

} // namespace programmer
