// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's way to the ringer, whatever programmer stands between them: write this image and
// verify it, or read the image the ringer holds. The parallel cable is one implementation (the
// window's own steps, which hold the thread until the run ends); a programmer driven through
// another process is another, which returns at once and reports as the process goes on. Both
// report the same way, so the window shows the same status texts, bar and boxes for either.
#include "melody/RingerImage.h"

#include <QCoreApplication>
#include <QString>
#include <functional>

class QAction;

namespace programmer {

// What a run is doing. The window's status reads "Wysyłanie dzwonka...", "Weryfikacja
// dzwonka..." or "Odczytywanie dzwonka..." for them; each phase's progress counts from 0 to
// RingerSession::ProgressEnd.
enum class RingerPhase { Writing, Verifying, Reading };

// What a run asked for while another is in progress is told, whoever refuses it.
inline QString RingerBusyMessage() {
    return QCoreApplication::translate("RingerSession",
                                       "Trwa już praca z dzwonkiem: poczekaj na jej koniec.");
}

// How a run ended.
struct RingerOutcome {
    enum class Result {
        Written,      // written and read back equal: "Dzwonek przesłany"
        VerifyFailed, // written, but a byte read back differs: "Bład weryfikacji!", no box
        Read,         // image holds what the ringer holds
        NoDevice,     // no ringer answered; nothing was written: "Błąd!"
        Failed,       // the programmer, the port or the link failed: "Błąd!"
        Stopped,      // stopped by Stop before its end; the EEPROM may be partly written
    };
    Result result = Result::Failed;
    // What the user is told in a box, in Polish, with what to do. Empty: no box (the status
    // says it all, or the session has shown its box already, as the cable shows the missing
    // ringer's while it still holds the ringer in reset).
    QString message;
    // The programmer's own output, for the box's "Szczegóły" (QMessageBox::setDetailedText);
    // empty when there is none.
    QString details;
    // Read: the 128 bytes read.
    RingerImage image{};
};

// The caller's side of one run. Every call comes on the window's thread, in this order: a
// phase, its progress, the next phase..., at most one decided, and finished exactly once, last.
// Any of them may be empty.
struct RingerRun {
    std::function<void(RingerPhase phase)> phaseStarted;
    // The position within the phase, from 0 to RingerSession::ProgressEnd, never going back.
    std::function<void(int position)> progressed;
    // The outcome as soon as it is known, while the programmer still holds the ringer (the
    // cable: before its reset line is released), so the status shows it first. A session that
    // learns the outcome only at its end need not call it.
    std::function<void(const RingerOutcome &outcome)> decided;
    // The run is over and the ringer let go; the outcome again, final (a failure while letting
    // go turns a decided outcome into Failed).
    std::function<void(const RingerOutcome &outcome)> finished;
};

class RingerSession {
public:
    // The end of every phase's progress: one step per byte of the image.
    static constexpr int ProgressEnd = 128;

    virtual ~RingerSession() = default;

    // Writes image into the ringer's EEPROM and reads it back for comparison: phases Writing
    // and Verifying, then Written, VerifyFailed, NoDevice, Failed or Stopped. finished may come
    // before Write returns (the cable) or later, from the event loop (a process).
    virtual void Write(const RingerImage &image, RingerRun run) = 0;
    // Reads the ringer's EEPROM: phase Reading, then Read (with the image), NoDevice, Failed
    // or Stopped.
    virtual void Read(RingerRun run) = 0;
    // Ends the run in progress as soon as it can; its finished then says Stopped, unless it
    // ended otherwise first. Nothing when no run is in progress.
    virtual void Stop() = 0;
    // From the start of Write or Read until just before finished is called.
    virtual bool Busy() const = 0;
};

// The window's session, as the commands that reach the ringer are given it: a run goes through
// the programmer the user chose, its phases and progress on the status panel, a failure in a box
// with the window's caption; while one runs, the commands that touch the ringer are disabled and
// closing the window waits for its end. The caller's run is called after the window's own
// showing of each report, and finished inside the window's error guard.
class WindowRingerSession : public RingerSession {
public:
    class Preparation;
    // The start of a command that runs the ringer, before anything in it can refuse: what plays
    // stops and the last run's outcome leaves the status panel. While the preparation is held
    // a close of the window waits, until the run it prepared ends; a preparation that goes
    // without a run (a command refused or failed) lets the close through again.
    [[nodiscard]] Preparation PrepareRun();
    // A command that touches the ringer: disabled while a run is in progress.
    virtual void AddRingerCommand(QAction *command) = 0;
    // follow is called with true when a run begins and false when it ends.
    virtual void FollowBusy(std::function<void(bool busy)> follow) = 0;
    // The programmer runs go through from now on; null for the parallel cable (the default).
    // Not owned; it must outlive its use. Not while a run is in progress.
    virtual void SetProgrammer(RingerSession *programmer) = 0;

protected:
    // A preparation's start and end; a run's start ends it too.
    virtual void BeginPreparation() = 0;
    virtual void EndPreparation() = 0;
};

class WindowRingerSession::Preparation {
public:
    explicit Preparation(WindowRingerSession &session) : session_(&session) {
        session.BeginPreparation();
    }
    Preparation(Preparation &&other) noexcept : session_(other.session_) {
        other.session_ = nullptr;
    }
    Preparation &operator=(Preparation &&) = delete;
    ~Preparation() {
        if (session_)
            session_->EndPreparation();
    }

private:
    WindowRingerSession *session_;
};

inline WindowRingerSession::Preparation WindowRingerSession::PrepareRun() {
    return Preparation(*this);
}

} // namespace programmer
