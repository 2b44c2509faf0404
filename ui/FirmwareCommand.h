// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Układ → "Zaprogramuj firmware dzwonka...": the bell's own program written into a chip, then
// the melody, in one avrdude run: the low fuse's clock source checked (the internal 8 MHz
// oscillator; the firmware divides it to 1 MHz itself, so CKDIV8 does not matter), the program
// memory written from zelvaro-bell.hex (avrdude erases the whole chip
// for it), then the EEPROM as the programming command writes it, tempo dialog and all. It asks
// first, since the chip's program is replaced. On the parallel cable it says that only avrdude
// writes the firmware: the cable's protocol writes the EEPROM alone.
#include <QObject>
#include <QString>

class QAction;

namespace programmer {
class WindowRingerSession;
} // namespace programmer

namespace ui {

class CommandGate;
class ProgrammerCommand;

// Why the firmware in hexFile cannot be written with the programmer chosen (the parallel cable,
// or no such file), as a Polish sentence; empty when it can.
QString FirmwareRefusal(const ProgrammerCommand &programmer, const QString &hexFile);

class FirmwareCommand : public QObject {
    Q_OBJECT
public:
    // Adds its item to "&Układ" after "Programator..."; hexFile is the firmware it writes, the
    // one installed or built beside the programs unless another is given.
    FirmwareCommand(CommandGate &host, programmer::WindowRingerSession &ringer,
                    ProgrammerCommand &programmer, const QString &hexFile);
    FirmwareCommand(CommandGate &host, programmer::WindowRingerSession &ringer,
                    ProgrammerCommand &programmer);

    QAction *ChipFirmware1; // "Zaprogramuj &firmware dzwonka..."

private:
    void ChipFirmware1Execute();

    const QString FirmwarePath;
    CommandGate &Host;
    ProgrammerCommand &Programmer;
};

} // namespace ui
