// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RingerRuns.h"

#include "ringer/ProgressPace.h"
#include "ui/CommandGate.h"
#include "ui/Dialogs.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <memory>

namespace ui {

using programmer::RingerBusyMessage;
using programmer::RingerOutcome;
using programmer::RingerPhase;
using programmer::RingerRun;
using programmer::RingerSession;

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RingerRuns)
};

// The status texts of a run's phases and outcomes.
const char *const Writing = QT_TRANSLATE_NOOP("RingerRuns", "Wysyłanie dzwonka...");
const char *const Verifying = QT_TRANSLATE_NOOP("RingerRuns", "Weryfikacja dzwonka...");
const char *const Reading = QT_TRANSLATE_NOOP("RingerRuns", "Odczytywanie dzwonka...");
const char *const Written = QT_TRANSLATE_NOOP("RingerRuns", "Dzwonek przesłany");
const char *const VerifyFailed = QT_TRANSLATE_NOOP("RingerRuns", "Bład weryfikacji!");
const char *const Failed = QT_TRANSLATE_NOOP("RingerRuns", "Błąd!");

} // namespace

RingerRuns::RingerRuns(CommandGate &gate, StatusPanel &panel, ringer::ProgressPace &pace,
                       RingerSession &cable, Window window, QObject *parent)
    : QObject(parent), Gate(gate), Panel(panel), Pace(pace), Cable(cable),
      Hooks(std::move(window)) {
    panel.AddStatusTexts({Texts::tr(Writing), Texts::tr(Verifying), Texts::tr(Written),
                          Texts::tr(VerifyFailed), Texts::tr(Failed), Texts::tr(Reading)});
}

void RingerRuns::BeginPreparation() {
    // The run may hold the thread until it ends: what plays stops first.
    if (Hooks.stopPlaying)
        Hooks.stopPlaying();
    // Cleared first: a run refused below must not leave the last run's outcome standing.
    Pace.Start();
    Panel.ShowStatus(QString());
    Preparing = true;
}

void RingerRuns::FollowBusy(std::function<void(bool busy)> follow) {
    connect(this, &RingerRuns::BusyChanged, this, std::move(follow));
}

void RingerRuns::Write(const RingerImage &image, RingerRun run) {
    Preparing = false;
    StartRun(std::move(run), [&image](RingerSession &programmer, RingerRun shown) {
        programmer.Write(image, std::move(shown));
    });
}

void RingerRuns::Read(RingerRun run) {
    Preparing = false;
    StartRun(std::move(run),
             [](RingerSession &programmer, RingerRun shown) { programmer.Read(std::move(shown)); });
}

void RingerRuns::Stop() {
    if (Running)
        Chosen().Stop();
}

void RingerRuns::AddRingerCommand(QAction *command) {
    Commands.append(command);
    command->setEnabled(!Running);
}

void RingerRuns::SetProgrammer(RingerSession *programmer) {
    if (!Running)
        Programmer = programmer;
}

void RingerRuns::StartRun(RingerRun run,
                          const std::function<void(RingerSession &, RingerRun)> &start) {
    if (Running) {
        // The commands that start runs are disabled meanwhile; whoever asks anyway is told.
        RingerOutcome busy;
        busy.message = RingerBusyMessage();
        ShowOutcomeBox(busy);
        if (run.finished)
            run.finished(busy);
        return;
    }
    SetBusy(true);
    RingerRun shown;
    shown.phaseStarted = [this, run](RingerPhase phase) {
        ShowPhase(phase);
        if (run.phaseStarted)
            run.phaseStarted(phase);
    };
    shown.progressed = [this, run](int position) {
        Pace.StepTo(position);
        // The pace spares a run that steps in a busy loop; a programmer reporting from the
        // event loop reports seldom, and each report shows.
        if (Programmer)
            Pace.Flush();
        if (run.progressed)
            run.progressed(position);
    };
    auto decided = std::make_shared<bool>(false);
    shown.decided = [this, run, decided](const RingerOutcome &outcome) {
        *decided = true;
        Pace.Flush();
        ShowOutcomeStatus(outcome);
        if (run.decided)
            run.decided(outcome);
    };
    shown.finished = [this, run, decided](const RingerOutcome &outcome) {
        Pace.Flush();
        SetBusy(false);
        if (!*decided || outcome.result == RingerOutcome::Result::Failed)
            ShowOutcomeStatus(outcome);
        ShowOutcomeBox(outcome);
        // A programmer reporting from the event loop has no command's guard around it.
        if (run.finished)
            Gate.Guard([&] { run.finished(outcome); });
        if (Hooks.ended)
            Hooks.ended();
    };
    start(Chosen(), std::move(shown));
}

void RingerRuns::ShowPhase(RingerPhase phase) {
    switch (phase) {
    case RingerPhase::Writing:
        Panel.ShowStatus(Texts::tr(Writing));
        break;
    case RingerPhase::Verifying:
        Panel.ShowStatus(Texts::tr(Verifying));
        break;
    case RingerPhase::Reading:
        Panel.ShowStatus(Texts::tr(Reading));
        break;
    }
    Pace.Start();
}

void RingerRuns::ShowOutcomeStatus(const RingerOutcome &outcome) {
    using Result = RingerOutcome::Result;
    switch (outcome.result) {
    case Result::Written:
        Panel.ShowStatus(Texts::tr(Written));
        break;
    case Result::VerifyFailed:
        Panel.ShowStatus(Texts::tr(VerifyFailed));
        break;
    case Result::Read:
        break; // the reader says what it found
    case Result::NoDevice:
    case Result::Stopped:
    case Result::Failed:
        Panel.ShowStatus(Texts::tr(Failed));
        break;
    }
}

void RingerRuns::ShowOutcomeBox(const RingerOutcome &outcome) {
    if (outcome.message.isEmpty())
        return;
    const bool failed = outcome.result == RingerOutcome::Result::Failed;
    ShowMessageBox(Gate.Window(), failed ? QMessageBox::Critical : QMessageBox::Warning,
                   Gate.Caption(), outcome.message, QMessageBox::Ok, QMessageBox::Ok,
                   outcome.details);
}

void RingerRuns::SetBusy(bool busy) {
    Running = busy;
    for (QAction *command : std::as_const(Commands))
        if (command)
            command->setEnabled(!busy);
    emit BusyChanged(busy);
}

} // namespace ui
