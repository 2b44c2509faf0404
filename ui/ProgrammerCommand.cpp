#include "ui/ProgrammerCommand.h"

#include "ui/AvrdudeSession.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/ProgrammerDialog.h"
#include "ui/RingerReadback.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace ui {

ProgrammerCommand::ProgrammerCommand(TForm1 &form)
    : QObject(&form), Avrdude(new AvrdudeSession(this)), Form(form) {
    ChipProgrammer1 = new QAction(QStringLiteral("&Programator..."), Form.ActionList1);
    Form.addAction(ChipProgrammer1);
    connect(ChipProgrammer1, &QAction::triggered, this,
            [this] { WindowSteps::Guard(Form, [this] { ChipProgrammer1Execute(); }); });
    // Not while a run is in progress: its programmer stays until its end.
    Form.AddRingerCommand(ChipProgrammer1);
    // With the ringer's own commands, after the read-back.
    const QList<QAction *> items = Form.Ukad1->actions();
    Form.Ukad1->insertAction(items.value(items.indexOf(Form.RingerReadback->ChipReadEEPROM1) + 1),
                             ChipProgrammer1);

    ChipAbort1 = new QAction(QStringLiteral("Przerwij"), &Form);
    ChipAbort1->setShortcut(QKeySequence(Qt::Key_Escape));
    ChipAbort1->setEnabled(false);
    Form.addAction(ChipAbort1);
    StopButton = new QPushButton(QStringLiteral("Przerwij"), &Form);
    StopButton->setFocusPolicy(Qt::NoFocus);
    StopButton->hide();
    Form.statusBar()->addPermanentWidget(StopButton);
    connect(ChipAbort1, &QAction::triggered, &Form, [this] { Form.Stop(); });
    connect(StopButton, &QPushButton::clicked, &Form, [this] { Form.Stop(); });
    connect(&Form, &TForm1::RingerBusyChanged, this, &ProgrammerCommand::BusyChanged);

    Apply(LoadRingerSettings());
}

void ProgrammerCommand::Apply(const RingerSettings &settings) {
    Settings = settings;
    Avrdude->SetSettings(settings.Avrdude);
    Form.SetProgrammer(settings.Cable == RingerCable::Avrdude ? Avrdude : nullptr);
}

void ProgrammerCommand::BusyChanged(bool busy) {
    // The cable's run holds the thread: nothing could press a stop while it works.
    const bool stoppable = busy && Settings.Cable == RingerCable::Avrdude;
    ChipAbort1->setEnabled(stoppable);
    StopButton->setVisible(stoppable);
}

void ProgrammerCommand::ChipProgrammer1Execute() {
    ProgrammerDialog dialog(Settings, Form.AppTitle, &Form);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RingerSettings chosen = dialog.Settings();
    Apply(chosen);
    const QString path = RingerSettingsPath();
    if (!SaveRingerSettings(chosen, path))
        ShowMessageBox(&Form, QMessageBox::Warning, Form.AppTitle,
                       QStringLiteral("Nie można zapisać ustawień w pliku %1.\n"
                                      "Wybrany programator działa do zamknięcia programu.")
                           .arg(path),
                       QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace ui
