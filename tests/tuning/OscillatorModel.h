// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chip's RC oscillator as the datasheet's OSCCAL range allows it: the tuning tone it plays at
// each calibration value.
#include "tuning/Calibration.h"

#include <cmath>
#include <cstdint>

namespace testing_support {

struct Oscillator {
    uint8_t factory;
    double factoryError; // the tone at the factory value over ReferenceHz
    double step;         // a step's fraction of the nominal frequency
    bool compounding;    // each step a fraction of the frequency it starts from

    double ToneAt(int calibration) const {
        const int steps = calibration - factory;
        return tuning::ReferenceHz * (compounding ? factoryError * std::pow(1 + step, steps)
                                                  : factoryError + steps * step);
    }
};

} // namespace testing_support
