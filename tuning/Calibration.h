// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bell's oscillator calibration, worked out from its tuning tone.
//
// The tuning mode plays pitch code 70, 62 500 / 71 = 880.28 Hz from the nominal 8 MHz; every
// pitch and the tempo scale with the oscillator, so the tone's measured frequency over
// ReferenceHz is the oscillator's own error. OSCCAL's seven low bits (0 to 127) move the
// oscillator: by the datasheet's range, 0 gives 50 % to 100 % of the nominal frequency and 127
// gives 100 % to 200 %, so one step moves it by 0.39 % to 0.79 % of the nominal frequency, 7 to
// 14 cents, depending on the chip (a tuned bell is within half a step, 7 cents at most). The
// first correction assumes the middle of that range; a second one, after the tone is measured
// again, uses the step the two measurements show. Where a chip keeps a range bit in OSCCAL's top
// bit (the factory value is then above 127), the correction stays in the factory value's range;
// 0xFF is never given, since the flash's byte reads 0xFF erased.
#include <cstdint>
#include <optional>

namespace tuning {

constexpr double ReferenceHz = 62500.0 / 71;
constexpr int MaxCalibration = 0x7F;
// One OSCCAL step as a fraction of the nominal frequency: the datasheet's least and most, and
// the middle assumed until a chip's own is measured.
constexpr double LeastStep = 0.5 / MaxCalibration, MostStep = 1.0 / MaxCalibration;
constexpr double AssumedStep = (LeastStep + MostStep) / 2;

// How far a frequency is from the true one, in cents (positive: sharp).
double Cents(double hz, double trueHz = ReferenceHz);

struct Correction {
    uint8_t calibration = 0;  // the OSCCAL value to write
    double expectedCents = 0; // how far the tone should then be from true pitch
    bool clamped = false;     // the chip cannot reach true pitch: the value is at its end
};

// The OSCCAL value that brings the tone measured at `current` (the factory value while the
// flash's calibration byte is erased) to ReferenceHz, with `step` the fraction of the nominal
// frequency one step moves the oscillator.
Correction Correct(uint8_t current, double measuredHz, double step = AssumedStep);

// The step two measurements at different OSCCAL values show, or nothing when they cannot tell
// it (the same value, or a step outside twice the datasheet's range: a measurement went wrong).
std::optional<double> MeasuredStep(uint8_t first, double firstHz, uint8_t second, double secondHz);

} // namespace tuning
