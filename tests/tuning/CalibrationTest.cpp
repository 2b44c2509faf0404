// SPDX-License-Identifier: GPL-3.0-or-later
// The OSCCAL correction against oscillators that follow the datasheet's range: a step of 0.39 %
// to 0.79 % of the nominal frequency, straight or compounding, factory-calibrated up to 10 % off.
// The tuning's two rounds (the assumed step, then the step the two measurements show) bring each
// to within 10 cents.
#include "tuning/Calibration.h"
#include "tests/tuning/OscillatorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using tuning::ReferenceHz;

using testing_support::Oscillator;

TEST(Calibration, TwoRoundsTuneEveryChipTheDatasheetAllows) {
    for (const double step : {tuning::LeastStep, tuning::AssumedStep, tuning::MostStep})
        for (const double error : {0.90, 0.95, 0.98, 0.995, 1.0, 1.005, 1.02, 1.05, 1.10})
            for (const bool compounding : {false, true}) {
                const Oscillator chip{0x48, error, step, compounding};
                SCOPED_TRACE("step " + std::to_string(step * 100) + " %, factory " +
                             std::to_string(error) + (compounding ? ", compounding" : ""));
                const double first = chip.ToneAt(chip.factory);
                const tuning::Correction one = tuning::Correct(chip.factory, first);
                ASSERT_FALSE(one.clamped);
                const double second = chip.ToneAt(one.calibration);
                uint8_t tuned = one.calibration;
                if (const auto measured =
                        tuning::MeasuredStep(chip.factory, first, one.calibration, second))
                    tuned = tuning::Correct(one.calibration, second, *measured).calibration;
                EXPECT_LE(std::abs(tuning::Cents(chip.ToneAt(tuned))), 10.0);
            }
}

TEST(Calibration, TheFirstRoundWithTheRightStepIsExactToHalfAStep) {
    // A straight oscillator whose step is the assumed one: the expected cents are the result's.
    for (const double error : {0.9, 0.97, 1.03, 1.1}) {
        const Oscillator chip{0x40, error, tuning::AssumedStep, false};
        const tuning::Correction c = tuning::Correct(chip.factory, chip.ToneAt(chip.factory));
        const double cents = tuning::Cents(chip.ToneAt(c.calibration));
        EXPECT_NEAR(c.expectedCents, cents, 1e-9) << error;
        // Half a step, in cents.
        EXPECT_LE(std::abs(cents), -1200 * std::log2(1 - tuning::AssumedStep / 2)) << error;
    }
}

TEST(Calibration, ClampsAtTheEndsOfTheFactoryValuesRange) {
    const struct {
        uint8_t factory;
        double error;
        uint8_t calibration;
    } rows[] = {
        {3, 1.10, 0},       // too fast even at the slowest
        {125, 0.90, 0x7F},  // too slow even at the fastest
        {0x83, 1.10, 0x80}, // a range bit kept: the upper range's slowest
        {0xFC, 0.90, 0xFE}, // and its fastest, short of the erased byte
    };
    for (const auto &r : rows) {
        const tuning::Correction c = tuning::Correct(r.factory, ReferenceHz * r.error);
        EXPECT_TRUE(c.clamped) << int(r.factory);
        EXPECT_EQ(c.calibration, r.calibration) << int(r.factory);
    }
    const tuning::Correction inRange = tuning::Correct(0x90, ReferenceHz * 0.99);
    EXPECT_FALSE(inRange.clamped);
    EXPECT_GT(inRange.calibration, 0x90);
}

TEST(Calibration, MeasuredStepOnlyFromTwoValuesThatTellIt) {
    const double f = ReferenceHz;
    ASSERT_TRUE(tuning::MeasuredStep(10, f, 20, f * 1.06).has_value());
    EXPECT_NEAR(*tuning::MeasuredStep(10, f, 20, f * 1.06), 0.006, 1e-12);
    EXPECT_NEAR(*tuning::MeasuredStep(20, f * 1.06, 10, f), 0.006, 1e-12);
    EXPECT_FALSE(tuning::MeasuredStep(10, f, 10, f * 1.01).has_value()); // the same value
    EXPECT_FALSE(tuning::MeasuredStep(10, f, 20, f * 0.98).has_value()); // slower when raised
    EXPECT_FALSE(tuning::MeasuredStep(10, f, 11, f * 1.05).has_value()); // 5 % in a step
}

TEST(Calibration, CentsOfAFrequency) {
    EXPECT_NEAR(tuning::Cents(ReferenceHz * 2), 1200, 1e-9);
    EXPECT_NEAR(tuning::Cents(ReferenceHz), 0, 1e-12);
    EXPECT_NEAR(tuning::Cents(ReferenceHz * 0.9), -182.4, 0.05); // the factory's worst
}

} // namespace
