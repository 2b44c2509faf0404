// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parallel cable as a programmer among others: the window's own programming steps, run in
// its thread on a new link for each run, with the port claimed for the run. On every way out
// the ringer's reset line is released and then the port; a failure is the outcome Failed with
// its message, reported after the release.
#include "programmer/RingerSession.h"

#include <functional>

class TBuffer;
class TSPI;

namespace ui {

// The window's steps the cable's runs are made of.
class CableSteps {
public:
    virtual ~CableSteps() = default;
    // A new link for the run, in place of the last run's.
    virtual TSPI &NewLink() = 0;
    // The image the writes are built in.
    virtual TBuffer &Image() = 0;
    // Programming Enable; a ringer that does not answer is reported in the warning box while
    // it is still held in reset, and false returned.
    virtual bool EnterRinger() = 0;
    // Each byte a step of the run's progress (CableSession::Step).
    virtual void WriteRingtone(TBuffer &image) = 0;
    virtual bool VerifyRingtone(TBuffer &image) = 0;
    virtual void ReadRingtone(TBuffer &image) = 0;
};

class CableSession : public programmer::RingerSession {
public:
    explicit CableSession(CableSteps &steps) : Steps(steps) {}

    void Write(const RingerImage &image, programmer::RingerRun run) override;
    void Read(programmer::RingerRun run) override;
    // The cable's run holds the thread until it ends: nothing can ask it to stop.
    void Stop() override {}
    bool Busy() const override { return Run != nullptr; }

    // One byte on in the run's phase.
    void Step();

private:
    void OnLink(const programmer::RingerRun &run,
                const std::function<void(programmer::RingerOutcome &)> &use);
    void StartPhase(programmer::RingerPhase phase);

    CableSteps &Steps;
    const programmer::RingerRun *Run = nullptr; // the run in progress, for its steps
    int Position = 0;
};

} // namespace ui
