// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuning/TuningRounds.h"

#include "tuning/CalibrationHex.h"

#include <cmath>

namespace tuning {

TuningRounds::TuningRounds(uint8_t factory, uint8_t written)
    : running(written == ErasedCalibration ? factory : written) {}

Correction TuningRounds::Heard(double hz) {
    cents = tuning::Cents(hz);
    if (heardAt)
        if (const auto measured = MeasuredStep(*heardAt, heardHz, running, hz))
            step = *measured;
    heardAt = running;
    heardHz = hz;
    if (InTune()) {
        Correction c;
        c.calibration = running;
        c.expectedCents = cents;
        return c;
    }
    return Correct(running, hz, step);
}

bool TuningRounds::InTune() const {
    return heardAt && std::abs(cents) <= InTuneCents;
}

} // namespace tuning
