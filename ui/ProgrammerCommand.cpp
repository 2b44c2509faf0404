#include "ui/ProgrammerCommand.h"

#include "programmer/AvrdudeSession.h"
#include "programmer/RingerSession.h"
#include "ui/CommandGate.h"
#include "ui/Dialogs.h"
#include "ui/ProgrammerDialog.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

namespace ui {

ProgrammerCommand::ProgrammerCommand(CommandGate &host, StatusPanel &status,
                                     WindowRingerSession &ringer)
    : QObject(host.Window()), Avrdude(new AvrdudeSession(this)), Host(host), Ringer(ringer) {
    // With the ringer's own commands, after the read-back.
    ChipProgrammer1 = host.AddCommand(CommandMenu::RingerRun, QStringLiteral("&Programator..."),
                                      QKeySequence(), [this] { ChipProgrammer1Execute(); });
    // Not while a run is in progress: its programmer stays until its end.
    ringer.AddRingerCommand(ChipProgrammer1);

    ChipAbort1 = host.AddCommand(CommandMenu::None, QStringLiteral("Przerwij"),
                                 QKeySequence(Qt::Key_Escape), [this] { Ringer.Stop(); });
    ChipAbort1->setEnabled(false);
    StopButton = new QPushButton(QStringLiteral("Przerwij"), host.Window());
    StopButton->setFocusPolicy(Qt::NoFocus);
    StopButton->hide();
    status.AddPanelWidget(StopButton);
    connect(StopButton, &QPushButton::clicked, this, [this] { Ringer.Stop(); });
    ringer.FollowBusy([this](bool busy) { BusyChanged(busy); });

    Apply(LoadRingerSettings());
}

void ProgrammerCommand::Apply(const RingerSettings &settings) {
    Settings = settings;
    Avrdude->SetSettings(settings.Avrdude);
    Ringer.SetProgrammer(settings.Cable == RingerCable::Avrdude ? Avrdude : nullptr);
}

void ProgrammerCommand::BusyChanged(bool busy) {
    // The cable's run holds the thread: nothing could press a stop while it works.
    const bool stoppable = busy && Settings.Cable == RingerCable::Avrdude;
    ChipAbort1->setEnabled(stoppable);
    StopButton->setVisible(stoppable);
}

void ProgrammerCommand::ChipProgrammer1Execute() {
    ProgrammerDialog dialog(Settings, Host.Caption(), Host.Window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RingerSettings chosen = dialog.Settings();
    Apply(chosen);
    const QString path = RingerSettingsPath();
    if (!SaveRingerSettings(chosen, path))
        ShowMessageBox(Host.Window(), QMessageBox::Warning, Host.Caption(),
                       QStringLiteral("Nie można zapisać ustawień w pliku %1.\n"
                                      "Wybrany programator działa do zamknięcia programu.")
                           .arg(path),
                       QMessageBox::Ok, QMessageBox::Ok);
}

void ProgrammerCommand::ProgramWithFirmware(const QString &hexFile) {
    Avrdude->SetFirmware(hexFile);
    struct Disarm {
        AvrdudeSession *session;
        ~Disarm() { session->SetFirmware(QString()); }
    } disarm{Avrdude};
    Host.RunProgramming();
}

} // namespace ui
