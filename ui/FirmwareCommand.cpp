#include "ui/FirmwareCommand.h"

#include "ui/AvrdudeCommand.h"
#include "ui/AvrdudeSession.h"
#include "ui/BellFirmware.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/ProgrammerCommand.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace ui {

FirmwareCommand::FirmwareCommand(TForm1 &form, ProgrammerCommand &programmer)
    : QObject(&form), FirmwarePath(FirmwareHexPath()), Form(form), Programmer(programmer) {
    ChipFirmware1 =
        new QAction(QStringLiteral("Zaprogramuj &firmware dzwonka..."), Form.ActionList1);
    Form.addAction(ChipFirmware1);
    connect(ChipFirmware1, &QAction::triggered, this,
            [this] { WindowSteps::Guard(Form, [this] { ChipFirmware1Execute(); }); });
    Form.AddRingerCommand(ChipFirmware1);
    const QList<QAction *> items = Form.Ukad1->actions();
    Form.Ukad1->insertAction(items.value(items.indexOf(Programmer.ChipProgrammer1) + 1),
                             ChipFirmware1);
}

void FirmwareCommand::ChipFirmware1Execute() {
    const auto tell = [this](const QString &text) {
        ShowMessageBox(&Form, QMessageBox::Information, Form.AppTitle, text, QMessageBox::Ok,
                       QMessageBox::Ok);
    };
    if (Programmer.Current().Cable != RingerCable::Avrdude)
        return tell(QStringLiteral("Firmware dzwonka zapisuje tylko avrdude: kabel równoległy "
                                   "programuje wyłącznie pamięć EEPROM.\n"
                                   "Wybierz avrdude i swój programator w oknie Układ → "
                                   "„Programator...”."));
    if (FirmwarePath.isEmpty() || !QFileInfo(FirmwarePath).isFile())
        return tell(QStringLiteral("Nie ma pliku firmware dzwonka (zelvaro-bell.hex).\n"
                                   "Zainstaluj zelvaro z pakietu albo zbuduj firmware "
                                   "(potrzebny jest pakiet gcc-avr)."));
    const QString question =
        QStringLiteral("To polecenie zapisze program układu, nie tylko melodię.\n"
                       "avrdude sprawdzi bezpiecznik zegara (lfuse 0x%1), wymaże cały układ "
                       "(program i pamięć EEPROM), zapisze firmware dzwonka z pliku %2, a potem "
                       "melodię z edytora, jak przy zwykłym programowaniu.\n"
                       "Program, który był w układzie, przepadnie. Zaprogramować firmware?")
            .arg(LowFuseForFirmware, 2, 16, QLatin1Char('0'))
            .arg(QDir::toNativeSeparators(FirmwarePath));
    if (ShowMessageBox(&Form, QMessageBox::Warning, Form.AppTitle, question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The programming command's own steps, its write carrying the firmware before the EEPROM.
    Programmer.Avrdude->SetFirmware(FirmwarePath);
    struct Disarm {
        AvrdudeSession *session;
        ~Disarm() { session->SetFirmware(QString()); }
    } disarm{Programmer.Avrdude};
    WindowSteps::ExecuteAction(Form, Form.ChipProgramEEPROM1);
}

} // namespace ui
