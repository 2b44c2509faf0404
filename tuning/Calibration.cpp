// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuning/Calibration.h"

#include <algorithm>
#include <cmath>

namespace tuning {

namespace {
constexpr int RangeBit = 0x80;
} // namespace

double Cents(double hz, double trueHz) {
    return 1200 * std::log2(hz / trueHz);
}

Correction Correct(uint8_t current, double measuredHz, double step) {
    // The oscillator as a straight line through the measured point, in fractions of the nominal
    // frequency: f(c) = measured + (c - current) step.
    const double error = measuredHz / ReferenceHz;
    const double wanted = double(current) + (1 - error) / step;
    Correction c;
    const double low = current & RangeBit, high = low + MaxCalibration - (low ? 1 : 0);
    const double rounded = std::round(wanted);
    c.clamped = rounded < low || rounded > high;
    c.calibration = uint8_t(std::clamp(rounded, low, high));
    c.expectedCents = Cents(error + (double(c.calibration) - double(current)) * step, 1);
    return c;
}

std::optional<double> MeasuredStep(uint8_t first, double firstHz, uint8_t second, double secondHz) {
    if (first == second)
        return std::nullopt;
    const double step = (secondHz - firstHz) / ReferenceHz / (double(second) - double(first));
    if (step < LeastStep / 2 || step > 2 * MostStep)
        return std::nullopt;
    return step;
}

} // namespace tuning
