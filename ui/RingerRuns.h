// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's runs through the programmer the user chose: each run's phases and outcome on the
// status panel and the bar, a failure in a box with the window's caption, and the busy state
// during which the commands that touch the ringer are disabled. The same texts and boxes serve
// the parallel cable and any other programmer.
#include "programmer/RingerSession.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace ringer {
class ProgressPace;
}

namespace ui {

class CommandGate;
class StatusPanel;

// The window's ringer session itself, as the commands that reach the ringer are given it.
class RingerRuns : public QObject, public programmer::WindowRingerSession {
    Q_OBJECT
public:
    // What the window does around the runs.
    struct Window {
        std::function<void()> stopPlaying; // before a run: what plays stops
        std::function<void()> ended;       // after a run's end has been shown and reported
    };
    // cable is the default programmer.
    RingerRuns(CommandGate &gate, StatusPanel &panel, ringer::ProgressPace &pace,
               programmer::RingerSession &cable, Window window, QObject *parent = nullptr);

    void Write(const RingerImage &image, programmer::RingerRun run) override;
    void Read(programmer::RingerRun run) override;
    void Stop() override;
    bool Busy() const override { return Running; }
    void AddRingerCommand(QAction *command) override;
    void FollowBusy(std::function<void(bool busy)> follow) override;
    // Null for the cable. Not while a run is in progress.
    void SetProgrammer(programmer::RingerSession *programmer) override;

    bool IsRingerCommand(QAction *command) const { return Commands.contains(command); }
    // A preparation is held and no run has started since: a close of the window waits.
    bool Prepared() const { return Preparing; }

signals:
    // A run began (true) or ended (false).
    void BusyChanged(bool busy);

protected:
    void BeginPreparation() override;
    void EndPreparation() override { Preparing = false; }

private:
    // A run through the chosen programmer, its reports shown on the status panel and in boxes
    // before they reach run.
    void
    StartRun(programmer::RingerRun run,
             const std::function<void(programmer::RingerSession &, programmer::RingerRun)> &start);
    void ShowPhase(programmer::RingerPhase phase);
    void ShowOutcomeStatus(const programmer::RingerOutcome &outcome);
    void ShowOutcomeBox(const programmer::RingerOutcome &outcome);
    void SetBusy(bool busy);
    programmer::RingerSession &Chosen() { return Programmer ? *Programmer : Cable; }

    CommandGate &Gate;
    StatusPanel &Panel;
    ringer::ProgressPace &Pace;
    programmer::RingerSession &Cable;
    Window Hooks;
    bool Preparing = false;
    programmer::RingerSession *Programmer = nullptr; // the programmer in the cable's place, or null
    QList<QPointer<QAction>> Commands;
    bool Running = false;
};

} // namespace ui
