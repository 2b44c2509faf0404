#pragma once
// The window's runs through the programmer the user chose: each run's phases and outcome on the
// status panel and the bar, a failure in a box with the window's caption, and the busy state
// during which the commands that touch the ringer are disabled. The same texts and boxes serve
// the parallel cable and any other programmer.
#include "programmer/RingerSession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace ringer {
class ProgressPace;
}

namespace ui {

class DocumentGate;
class StatusPanel;

class RingerRuns : public QObject {
    Q_OBJECT
public:
    // cable is the default programmer; ended is called after a run's end has been shown and
    // reported, from where the run ended.
    RingerRuns(DocumentGate &gate, StatusPanel &panel, ringer::ProgressPace &pace,
               RingerSession &cable, std::function<void()> ended, QObject *parent = nullptr);

    void Write(const RingerImage &image, RingerRun run);
    void Read(RingerRun run);
    void Stop();
    bool Busy() const { return Running; }
    void AddRingerCommand(QAction *command);
    bool IsRingerCommand(QAction *command) const { return Commands.contains(command); }
    // Null for the cable. Not while a run is in progress.
    void SetProgrammer(RingerSession *programmer);

signals:
    // A run began (true) or ended (false).
    void BusyChanged(bool busy);

private:
    // A run through the chosen programmer, its reports shown on the status panel and in boxes
    // before they reach run.
    void StartRun(RingerRun run, const std::function<void(RingerSession &, RingerRun)> &start);
    void ShowPhase(RingerPhase phase);
    void ShowOutcomeStatus(const RingerOutcome &outcome);
    void ShowOutcomeBox(const RingerOutcome &outcome);
    void SetBusy(bool busy);
    RingerSession &Chosen() { return Programmer ? *Programmer : Cable; }

    DocumentGate &Gate;
    StatusPanel &Panel;
    ringer::ProgressPace &Pace;
    RingerSession &Cable;
    std::function<void()> Ended;
    RingerSession *Programmer = nullptr; // the programmer in the cable's place, or null
    QList<QPointer<QAction>> Commands;
    bool Running = false;
};

} // namespace ui
