// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programmer dialog offers: the programmers and parts the installed avrdude knows
// (from its "-c ?" and "-p ?"), a short note with suitable port, baud and ISP clock for the
// common programmers, and the serial ports present.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;

namespace programmer {

struct AvrdudeEntry {
    QString Id;          // what -c or -p takes
    QString Description; // avrdude's own
};

// The "  id = description" lines of avrdude's list, in its order.
QList<AvrdudeEntry> ParseAvrdudeList(const QString &output);

// Reads one of avrdude's lists without waiting for it: runs program with option ("-c" or "-p")
// and "?" in a process group of its own, which a timeout, a new start, Stop or the reader's end
// ends whole (a script's avrdude with it). Finished comes once per start that was not stopped:
// the list (empty when the program could not be run or gave none) and whether it ran out of
// time.
class AvrdudeListReader : public QObject {
    Q_OBJECT
public:
    explicit AvrdudeListReader(QObject *parent = nullptr);
    ~AvrdudeListReader() override;

    void Start(const QString &program, const QString &option);
    void Stop();
    bool Running() const;
    void SetTimeout(int milliseconds); // for the next start; 5 s unless set
    int Timeout() const;

signals:
    void Finished(const QList<AvrdudeEntry> &entries, bool timedOut);

private:
    void End(bool timedOut);

    QProcess *process_ = nullptr;
    QTimer *timer_;
    qint64 group_ = 0;
    int timeout_ = 5000;
};

struct ProgrammerNote {
    QString Id;
    QString Note;     // Polish, one or two sentences; empty for a programmer without one
    QString Port;     // the usual -P
    QString Baud;     // the usual -b, empty for avrdude's
    QString BitClock; // -B for a 1 MHz ringer, empty where the programmer must not get one
};

// The note for id; a programmer without one gets port "usb" and the safe ISP clock.
ProgrammerNote SuggestedProgrammer(const QString &id);
// The programmers with a note, most common first.
const QList<ProgrammerNote> &CommonProgrammers();

// Serial devices: the links under dev/serial/by-id (stable names), then dev/ttyUSB* and
// dev/ttyACM*, each once.
QStringList SerialPorts(const QString &dev = QStringLiteral("/dev"));

} // namespace programmer
