// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgrammerCommand.h"

#include "programmer/AvrdudeSession.h"
#include "programmer/RingerSession.h"
#include "ui/CommandGate.h"
#include "ui/Dialogs.h"
#include "ui/ProgrammerDialog.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ui {

using programmer::AvrdudeOutcome;
using programmer::AvrdudeRun;
using programmer::AvrdudeSession;
using programmer::LoadRingerSettings;
using programmer::RingerCable;
using programmer::RingerSettings;
using programmer::RingerSettingsPath;
using programmer::SaveRingerSettings;
using programmer::WindowRingerSession;

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ProgrammerCommand)
};

} // namespace

const char *const ProgrammerCommand::Connecting =
    QT_TRANSLATE_NOOP("ProgrammerCommand", "Łączenie z programatorem...");
const char *const ProgrammerCommand::FirmwareSent =
    QT_TRANSLATE_NOOP("ProgrammerCommand", "Firmware i dzwonek przesłane");

ProgrammerCommand::ProgrammerCommand(CommandGate &host, StatusPanel &status,
                                     WindowRingerSession &ringer)
    : QObject(host.Window()), Avrdude(new AvrdudeSession(this)), Host(host), Status(status),
      Ringer(ringer) {
    status.AddStatusTexts({Texts::tr(Connecting), Texts::tr(FirmwareSent)});
    // After the window's own status for the run: a firmware run that went through says that
    // the bell's program went in too, not only its melody.
    connect(&Avrdude->Process(), &AvrdudeRun::Finished, this, [this](const AvrdudeOutcome &end) {
        const QStringList &operations = Avrdude->Process().Operations();
        if (end.Succeeded() && !Avrdude->Busy() &&
            std::any_of(operations.begin(), operations.end(), [](const QString &operation) {
                return operation.startsWith(QLatin1String("flash:w:"));
            }))
            Status.ShowStatus(Texts::tr(FirmwareSent));
    });
    // With the ringer's own commands, after the read-back.
    ChipProgrammer1 = host.AddCommand(CommandMenu::RingerRun, Texts::tr("&Programator..."),
                                      QKeySequence(), [this] { ChipProgrammer1Execute(); });
    // Not while a run is in progress: its programmer stays until its end.
    ringer.AddRingerCommand(ChipProgrammer1);

    ChipAbort1 = host.AddCommand(CommandMenu::None, Texts::tr("Przerwij"),
                                 QKeySequence(Qt::Key_Escape), [this] { Ringer.Stop(); });
    ChipAbort1->setEnabled(false);
    StopButton = new QPushButton(Texts::tr("Przerwij"), host.Window());
    StopButton->setFocusPolicy(Qt::NoFocus);
    StopButton->hide();
    status.AddPanelWidget(StopButton);
    connect(StopButton, &QPushButton::clicked, this, [this] { Ringer.Stop(); });
    ringer.FollowBusy([this](bool busy) { BusyChanged(busy); });

    Apply(LoadRingerSettings());
    if (AvrdudeSession::TakeInterruptedRun())
        QTimer::singleShot(0, host.Window(), [this] {
            ShowMessageBox(Host.Window(), QMessageBox::Warning, Host.Caption(),
                           Texts::tr("Ostatnie programowanie dzwonka zostało przerwane, "
                                     "zanim się skończyło: dzwonek może być zapisany tylko "
                                     "częściowo. Zaprogramuj go jeszcze raz."),
                           QMessageBox::Ok, QMessageBox::Ok);
        });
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
    // avrdude takes up to its timeout to reach the programmer before its first bar.
    if (stoppable)
        Status.ShowStatus(Texts::tr(Connecting));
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
                       Texts::tr("Nie można zapisać ustawień w pliku %1.\n"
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
