// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programmer dialog offers: the programmers and parts the installed avrdude knows
// (from its "-c ?" and "-p ?"), a short note with suitable port, baud and ISP clock for the
// common programmers, and the serial ports present.
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

struct AvrdudeEntry {
    QString Id;          // what -c or -p takes
    QString Description; // avrdude's own
};

// The "  id = description" lines of avrdude's list, in its order.
QList<AvrdudeEntry> ParseAvrdudeList(const QString &output);
// Runs program with option ("-c" or "-p") and "?"; empty when it cannot be run.
QList<AvrdudeEntry> ReadAvrdudeList(const QString &program, const QString &option);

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

} // namespace ui
