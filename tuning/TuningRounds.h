// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rounds of a bell's tuning: each time the tuning tone is heard (measured, or typed from a
// tuner), at the calibration the bell ran with, the value to write next. The first round starts
// from the chip's factory value (avrdude's calibration memory) or from the calibration byte the
// flash already holds; from the second on, the step that the rounds so far show replaces the
// assumed one. A bell within InTuneCents of true pitch needs nothing written.
#include "tuning/Calibration.h"

#include <cstdint>
#include <optional>

namespace tuning {

constexpr double InTuneCents = 10;

class TuningRounds {
public:
    // written: the flash's calibration byte as the bell ran with it; ErasedCalibration (0xFF)
    // where the factory value is in use.
    TuningRounds(uint8_t factory, uint8_t written);

    // The OSCCAL value the bell runs with, and so the one the next tone is heard at.
    uint8_t Running() const { return running; }

    // The tone heard; the correction to write (its calibration the running one when the bell is
    // in tune already).
    Correction Heard(double hz);
    // How far the last tone heard was from true pitch, in cents.
    double Cents() const { return cents; }
    bool InTune() const;

    // The correction was written: the bell runs with it from its next power-up.
    void Written(uint8_t calibration) { running = calibration; }

private:
    uint8_t running;
    double cents = 0;
    double step = AssumedStep;
    std::optional<uint8_t> heardAt; // the value of the last tone heard, and its frequency
    double heardHz = 0;
};

} // namespace tuning
