// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CableSession.h"

#include "melody/TBuffer.h"
#include "ringer/LinkSession.h"
#include "ringer/TSPI.h"
#include "ui/CommandHost.h"

#include <algorithm>
#include <exception>

namespace ui {

using programmer::RingerOutcome;
using programmer::RingerPhase;
using programmer::RingerRun;

void CableSession::Write(const RingerImage &image, RingerRun run) {
    // Ringtone holds the image of the last run, whoever built it.
    TBuffer &ringtone = Steps.Image();
    std::copy(image.begin(), image.end(), ringtone.Data());
    OnLink(run, [this, &ringtone](RingerOutcome &outcome) {
        if (!Steps.EnterRinger()) {
            outcome.result = RingerOutcome::Result::NoDevice;
            return;
        }
        StartPhase(RingerPhase::Writing);
        Steps.WriteRingtone(ringtone);
        StartPhase(RingerPhase::Verifying);
        outcome.result = Steps.VerifyRingtone(ringtone) ? RingerOutcome::Result::Written
                                                        : RingerOutcome::Result::VerifyFailed;
    });
}

void CableSession::Read(RingerRun run) {
    OnLink(run, [this](RingerOutcome &outcome) {
        if (!Steps.EnterRinger()) {
            outcome.result = RingerOutcome::Result::NoDevice;
            return;
        }
        StartPhase(RingerPhase::Reading);
        TBuffer read(uint32_t(outcome.image.size()));
        Steps.ReadRingtone(read);
        std::copy_n(read.Data(), outcome.image.size(), outcome.image.begin());
        outcome.result = RingerOutcome::Result::Read;
    });
}

void CableSession::OnLink(const RingerRun &run, const std::function<void(RingerOutcome &)> &use) {
    RingerOutcome outcome;
    Run = &run;
    try {
        // The port is this use's until its end, after the reset line; between uses a printer,
        // avrdude or another window may have it. A port that cannot be claimed, or that another
        // program keeps, fails here: nothing has been sent.
        ringer::LinkSession link(Steps.NewLink());
        use(outcome);
        if (run.decided)
            run.decided(outcome);
        link.End();
    } catch (...) {
        outcome = RingerOutcome();
        outcome.message = ErrorMessage(std::current_exception());
    }
    Run = nullptr;
    // After the reset line and the port are released.
    if (run.finished)
        run.finished(outcome);
}

void CableSession::StartPhase(RingerPhase phase) {
    Position = 0;
    if (Run->phaseStarted)
        Run->phaseStarted(phase);
}

void CableSession::Step() {
    ++Position;
    if (Run->progressed)
        Run->progressed(Position);
}

} // namespace ui
