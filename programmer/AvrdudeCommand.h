// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// avrdude as the window runs it: the argument list for a set of settings and memory operations,
// and what a finished run means, as one Polish message for each way it can fail. The run itself
// (the process, its progress, the stall timeout, the stop) is AvrdudeRun.
#include "programmer/AvrdudeSettings.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace programmer {

// A setting avrdude would take for something else (an id with spaces or a leading dash, a
// baud rate with letters), as a Polish message; empty when every setting can be passed.
QString CheckAvrdudeSettings(const AvrdudeSettings &settings);
// The longest settings that are passed: a path, an id, a device.
constexpr qsizetype MaxProgramLength = 4095;
constexpr qsizetype MaxIdLength = 64;
constexpr qsizetype MaxPortLength = 255;

// -c, -p, then -P, -b and -B where set, then one -U for each operation. Never -e: a chip erase
// wipes the bell's firmware along with its program memory.
QStringList AvrdudeArguments(const AvrdudeSettings &settings,
                             const QStringList &operations = QStringList());
// The EEPROM written from, or read into, a raw 128-byte file.
QString EepromWrite(const QString &file);
QString EepromRead(const QString &file);
// The program memory written from an Intel HEX file.
QString FlashWrite(const QString &file);
// The low fuse, read into a file (avrdude's "0x64") before the bell's firmware is written. The
// firmware sets the clock's division itself, so CKDIV8 and the start-up time may be anything;
// what matters is the clock source (CKSEL3..0 = 0100, the internal 8 MHz oscillator) and CKOUT
// unprogrammed (it would drive the clock out on PD2, the button's pin).
constexpr int LowFuseClockMask = 0x4F;
constexpr int LowFuseClock = 0x44;
QString LowFuseRead(const QString &file);
// Empty when the fuse avrdude read (the file's text) suits the firmware; otherwise why not, with
// the avrdude command that sets the clock's bits and keeps the others.
QString LowFuseProblem(const QString &read, const AvrdudeSettings &settings);

enum class AvrdudeFailure {
    None,
    NotInstalled,         // the program could not be started
    PortMissing,          // no such serial device or port
    PermissionDenied,     // the port or the USB device is not the user's to open
    ProgrammerNotFound,   // no programmer on the port or bus, or it does not answer
    NoAnswer,             // the programmer answers, the chip behind it does not
    WrongSignature,       // another part answers than the one chosen
    VerificationMismatch, // written, but read back different
    WrongFuse,            // the low fuse's clock is not the firmware's; nothing written
    ProgrammerStopped,    // went silent in the middle of the run
    NotLikeAvrdude,       // ended well without saying that it did what it was asked
    Stopped,              // stopped by the user
    Failed,               // any other failure; the details say what
};

// How a run ended, as AvrdudeRun saw it.
struct AvrdudeRunEnd {
    enum Exit { Normal, FailedToStart, Crashed, Stalled, Stopped };
    Exit exit = Normal;
    int exitCode = 0;
    QString output;        // stdout and stderr as they came
    bool wrote = false;    // a write had begun: the memory may be partly written
    bool reading = false;  // the run was a read-back
    int stallSeconds = 10; // how long a stalled run went without progress
    // The -U operations the run was given.
    QStringList operations;
};

struct AvrdudeOutcome {
    AvrdudeFailure failure = AvrdudeFailure::None;
    QString message;   // the box's text; empty on success
    QString output;    // avrdude's own output, for "Szczegóły"
    QString signature; // as avrdude read it ("1E 91 0A"), empty when it read none
    QString foundPart; // what avrdude took the signature for ("t2313"), when it said
    bool Succeeded() const { return failure == AvrdudeFailure::None; }
};

// What a run's end means. avrdude 7.1 ends some failed runs with status 0 (a page not taken, a
// programmer that stops answering while it verifies), so a line of its own that reports an
// error makes the run a failure whatever its status. And a run succeeds only where the output
// says that each operation was carried out: a memory written and verified, read and saved,
// or verified; a program that ends with status 0 without saying so is not avrdude.
AvrdudeOutcome ClassifyAvrdudeRun(const AvrdudeRunEnd &end, const AvrdudeSettings &settings);

} // namespace programmer

Q_DECLARE_METATYPE(programmer::AvrdudeOutcome)
