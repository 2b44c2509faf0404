// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning's rounds against oscillators of every step and factory error the datasheet allows:
// heard, corrected and written until the bell is within 10 cents.
#include "tuning/TuningRounds.h"
#include "tests/tuning/OscillatorModel.h"
#include "tuning/CalibrationHex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::Oscillator;
using tuning::ReferenceHz;

TEST(TuningRounds, EveryChipIsInTuneByTheThirdTimeItIsHeard) {
    for (const double step : {tuning::LeastStep, tuning::AssumedStep, tuning::MostStep})
        for (const double error : {0.90, 0.93, 0.97, 0.99, 1.0, 1.01, 1.04, 1.07, 1.10})
            for (const bool compounding : {false, true}) {
                const Oscillator chip{0x47, error, step, compounding};
                SCOPED_TRACE("step " + std::to_string(step * 100) + " %, factory " +
                             std::to_string(error) + (compounding ? ", compounding" : ""));
                tuning::TuningRounds rounds(chip.factory, tuning::ErasedCalibration);
                int heard = 0;
                while (heard < 3) {
                    const double hz = chip.ToneAt(rounds.Running());
                    const tuning::Correction c = rounds.Heard(hz);
                    ++heard;
                    EXPECT_NEAR(rounds.Cents(), tuning::Cents(hz), 1e-9);
                    if (rounds.InTune()) {
                        EXPECT_EQ(c.calibration, rounds.Running());
                        break;
                    }
                    rounds.Written(c.calibration);
                }
                EXPECT_TRUE(rounds.InTune()) << "heard " << heard << " times";
                EXPECT_LE(std::abs(tuning::Cents(chip.ToneAt(rounds.Running()))),
                          tuning::InTuneCents);
            }
}

TEST(TuningRounds, StartsFromTheWrittenByteOrTheFactoryValue) {
    EXPECT_EQ(tuning::TuningRounds(0x40, tuning::ErasedCalibration).Running(), 0x40);
    EXPECT_EQ(tuning::TuningRounds(0x40, 0x52).Running(), 0x52);
    // Heard 2 % flat at the written value, the correction goes up from it, not from the factory's.
    tuning::TuningRounds rounds(0x40, 0x52);
    EXPECT_FALSE(rounds.InTune()); // nothing heard yet
    EXPECT_GT(rounds.Heard(ReferenceHz * 0.98).calibration, 0x52);
}

TEST(TuningRounds, ABellInTuneKeepsItsValue) {
    tuning::TuningRounds rounds(0x40, tuning::ErasedCalibration);
    const tuning::Correction c = rounds.Heard(ReferenceHz * std::pow(2, 9.0 / 1200));
    EXPECT_TRUE(rounds.InTune());
    EXPECT_EQ(c.calibration, 0x40);
    EXPECT_NEAR(rounds.Cents(), 9, 1e-9);
}

TEST(TuningRounds, AChipThatCannotReachTruePitchStaysAtItsEnd) {
    const Oscillator chip{2, 1.10, tuning::AssumedStep, false};
    tuning::TuningRounds rounds(chip.factory, tuning::ErasedCalibration);
    for (int round = 0; round < 3; ++round) {
        const tuning::Correction c = rounds.Heard(chip.ToneAt(rounds.Running()));
        EXPECT_TRUE(c.clamped);
        EXPECT_EQ(c.calibration, 0);
        rounds.Written(c.calibration);
    }
    EXPECT_FALSE(rounds.InTune());
}

} // namespace
