// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Układ → "Programator...": the dialog, the settings file it reads and writes, and the window's
// programmer set from them: the parallel cable (the default) or avrdude. While an avrdude run
// works, Esc or the status bar's "Przerwij" stops it. The program that drives real hardware has
// it; the virtual ringer's program keeps its ringer on the cable.
#include "programmer/AvrdudeSettings.h"

#include <QObject>

class QAction;
class QPushButton;

namespace programmer {
class AvrdudeSession;
class WindowRingerSession;
} // namespace programmer

namespace ui {

class CommandGate;
class StatusPanel;

class ProgrammerCommand : public QObject {
    Q_OBJECT
public:
    // Reads the settings file and puts its programmer in the window's; adds the item to the
    // window's menu "&Układ".
    ProgrammerCommand(CommandGate &host, StatusPanel &status,
                      programmer::WindowRingerSession &ringer);

    QAction *ChipProgrammer1; // "&Programator..."
    QAction *ChipAbort1;      // Esc, while avrdude works
    QPushButton *StopButton;  // "Przerwij", beside the status panel while avrdude works
    programmer::AvrdudeSession *Avrdude;

    const programmer::RingerSettings &Current() const { return Settings; }
    // The window's programmer from now on, as these settings say.
    void Apply(const programmer::RingerSettings &settings);
    // The programming command's own steps through avrdude, its write carrying the firmware in
    // hexFile before the EEPROM; the runs after it write the EEPROM alone again.
    void ProgramWithFirmware(const QString &hexFile);

private:
    void ChipProgrammer1Execute();
    void BusyChanged(bool busy);

    // The status while avrdude reaches the programmer, before its first phase.
    static const char *const Connecting;
    // The status after a firmware run that went through.
    static const char *const FirmwareSent;

    CommandGate &Host;
    StatusPanel &Status;
    programmer::WindowRingerSession &Ringer;
    programmer::RingerSettings Settings;
};

} // namespace ui
