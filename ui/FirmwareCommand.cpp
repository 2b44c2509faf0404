// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FirmwareCommand.h"

#include "bell/BellFirmware.h"
#include "programmer/AvrdudeCommand.h"
#include "programmer/RingerSession.h"
#include "ui/CommandGate.h"
#include "ui/Dialogs.h"
#include "ui/ProgrammerCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FirmwareCommand)
};

} // namespace

FirmwareCommand::FirmwareCommand(CommandGate &host, programmer::WindowRingerSession &ringer,
                                 ProgrammerCommand &programmer)
    : FirmwareCommand(host, ringer, programmer, bell::FirmwareHexPath()) {}

FirmwareCommand::FirmwareCommand(CommandGate &host, programmer::WindowRingerSession &ringer,
                                 ProgrammerCommand &programmer, const QString &hexFile)
    : QObject(host.Window()), FirmwarePath(hexFile), Host(host), Programmer(programmer) {
    // After "Programator...", with the other commands that reach the ringer.
    ChipFirmware1 =
        host.AddCommand(CommandMenu::RingerRun, Texts::tr("Zaprogramuj &firmware dzwonka..."),
                        QKeySequence(), [this] { ChipFirmware1Execute(); });
    ringer.AddRingerCommand(ChipFirmware1);
}

QString FirmwareRefusal(const ProgrammerCommand &programmer, const QString &hexFile) {
    if (programmer.Current().Cable != programmer::RingerCable::Avrdude)
        return Texts::tr("Firmware dzwonka zapisuje tylko avrdude: kabel równoległy "
                         "programuje wyłącznie pamięć EEPROM.\n"
                         "Wybierz avrdude i swój programator w oknie Układ → "
                         "„Programator...”.");
    if (hexFile.isEmpty() || !QFileInfo(hexFile).isFile())
        return Texts::tr("Nie ma pliku firmware dzwonka (zelvaro-bell.hex).\n"
                         "Zainstaluj zelvaro z pakietu albo zbuduj firmware "
                         "(potrzebny jest pakiet gcc-avr).");
    return QString();
}

void FirmwareCommand::ChipFirmware1Execute() {
    const QString refused = FirmwareRefusal(Programmer, FirmwarePath);
    if (!refused.isEmpty()) {
        ShowMessageBox(Host.Window(), QMessageBox::Information, Host.Caption(), refused,
                       QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    const QString question =
        Texts::tr("To polecenie zapisze program układu, nie tylko melodię.\n"
                  "avrdude sprawdzi w bezpieczniku lfuse tylko źródło zegara (wewnętrzny "
                  "zegar 8 MHz; jego podział firmware ustawia samo), wymaże cały układ "
                  "(program i pamięć EEPROM), zapisze firmware dzwonka z pliku %1, a potem "
                  "melodię z edytora, jak przy zwykłym programowaniu.\n"
                  "Program, który był w układzie, przepadnie. Zaprogramować firmware?")
            .arg(QDir::toNativeSeparators(FirmwarePath));
    if (ShowMessageBox(Host.Window(), QMessageBox::Warning, Host.Caption(), question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    Programmer.ProgramWithFirmware(FirmwarePath);
}

} // namespace ui
