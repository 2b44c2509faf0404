#pragma once
// Układ → "Zaprogramuj firmware dzwonka...": the bell's own program written into a chip, then
// the melody, in one avrdude run: the low fuse checked (the firmware counts on the factory
// 1 MHz clock), the program memory written from zelvaro-bell.hex (avrdude erases the whole chip
// for it), then the EEPROM as the programming command writes it, tempo dialog and all. It asks
// first, since the chip's program is replaced. On the parallel cable it says that only avrdude
// writes the firmware: the cable's protocol writes the EEPROM alone.
#include <QObject>
#include <QString>

class QAction;

namespace ui {

class DocumentGate;
class ProgrammerCommand;
class WindowRingerSession;

class FirmwareCommand : public QObject {
    Q_OBJECT
public:
    // Adds its item to "&Układ" after "Programator...".
    FirmwareCommand(DocumentGate &document, WindowRingerSession &ringer,
                    ProgrammerCommand &programmer);

    QAction *ChipFirmware1; // "Zaprogramuj &firmware dzwonka..."
    QString FirmwarePath;   // the HEX file written: FirmwareHexPath() at start

private:
    void ChipFirmware1Execute();

    DocumentGate &Document;
    ProgrammerCommand &Programmer;
};

} // namespace ui
