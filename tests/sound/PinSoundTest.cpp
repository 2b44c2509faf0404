// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker pin's sound measured in its samples: the tone's frequency and loudness, silence
// where the pin rests, the length, and an edge's place inside a sample.
#include "sound/PinSound.h"
#include "sound/RingerSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A square wave on the pin: toggles every half cycles from `from` to `to`, ending low.
void SquareWave(sound::PinSound &pin, int64_t from, int64_t to, int64_t half) {
    int level = 1;
    int64_t at = from;
    for (; at < to; at += half, level ^= 1)
        pin.Edge(at, level);
    if (level == 0)
        pin.Edge(to, 0);
}

double Rms(const std::vector<int16_t> &s, size_t from, size_t to) {
    double sum = 0;
    for (size_t k = from; k < to; ++k)
        sum += double(s[k]) * s[k];
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(PinSound, AToneSoundsAtItsFrequencyAndLoudness) {
    // Pitch 141 toggles every 8 × 142 cycles: 440.14 Hz, from 0.1 s to 0.6 s.
    sound::PinSound pin(0);
    SquareWave(pin, 100000, 600000, 1136);
    const auto s = pin.Finish(800000);
    ASSERT_EQ(s.size(), size_t(0.8 * sound::SampleRate));
    // Measured over the tone's middle, after the high-pass has settled.
    const size_t from = size_t(0.2 * sound::SampleRate), to = size_t(0.55 * sound::SampleRate);
    int changes = 0;
    for (size_t k = from + 1; k < to; ++k)
        changes += (s[k] > 0) != (s[k - 1] > 0);
    EXPECT_NEAR(changes / 2.0 / (double(to - from) / sound::SampleRate), 440.14, 3.0);
    EXPECT_NEAR(Rms(s, from, to), sound::Amplitude, 0.1 * sound::Amplitude);
    // Before the tone the pin rests low: silence; after it, the sound dies away.
    for (size_t k = 0; k < size_t(0.1 * sound::SampleRate); ++k)
        ASSERT_EQ(s[k], 0) << k;
    EXPECT_LT(Rms(s, size_t(0.7 * sound::SampleRate), s.size()), 0.01 * sound::Amplitude);
}

TEST(PinSound, APinRestingHighIsSilenceToo) {
    sound::PinSound pin(0);
    pin.Edge(1000, 1);
    const auto s = pin.Finish(500000);
    // A step, then nothing: the high-pass brings it back to zero.
    EXPECT_GT(s[size_t(0.001 * sound::SampleRate) + 1], sound::Amplitude);
    EXPECT_LT(std::abs(s.back()), 0.01 * sound::Amplitude);
}

TEST(PinSound, CountsFromItsStartAndWeighsAnEdgeByItsPlace) {
    // Samples from cycle 5000 on; sample 0 lasts 1 000 000 / 44 100 = 22.68 cycles, rounded
    // cycles 5000 to 5023. A pulse of 10 cycles inside it, and sample 1 high from its 12th cycle.
    sound::PinSound pin(5000);
    pin.Edge(5000 + 5, 1);
    pin.Edge(5000 + 15, 0);
    pin.Edge(5023 + 11, 1);
    pin.Edge(5023 + 22, 0);
    const auto s = pin.Finish(5000 + 1000000);
    EXPECT_EQ(s.size(), size_t(sound::SampleRate));
    EXPECT_NEAR(s[0], 2.0 * sound::Amplitude * 10 / 23, 100);
    EXPECT_NEAR(s[1] - s[0], 2.0 * sound::Amplitude * (11.0 / 22 - 10.0 / 23), 100);
    // Edges before the start count from the start.
    sound::PinSound early(5000);
    early.Edge(10, 1);
    EXPECT_NEAR(early.Finish(5100)[0], 2.0 * sound::Amplitude, 100);
}
