// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning tone's frequency measured in rendered recordings: square waves off true pitch by
// as much as a chip's oscillator may be, clean, with a piezo's loud third harmonic, and with
// room noise; and recordings that hold no tone.
#include "tuning/ToneFrequency.h"
#include "tuning/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Rate = 44100;
constexpr double Seconds = 2;

struct Tone {
    double hz = 0;           // 0: no tone
    double amplitude = 8000; // the square wave's
    double third = 0;        // a sine at three times the frequency, its amplitude
    double noise = 0;        // white noise, its standard deviation
};

// Two seconds of the tone: a square wave toggling at the exact frequency (its phase kept in
// whole cycles, not in samples), plus what the row adds, clipped to 16 bits.
std::vector<int16_t> Render(const Tone &t, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, t.noise > 0 ? t.noise : 1);
    std::vector<int16_t> samples(size_t(Seconds * Rate));
    for (size_t k = 0; k < samples.size(); ++k) {
        const double cycles = t.hz * double(k) / Rate;
        double v = 0;
        if (t.hz > 0) {
            v = (cycles - std::floor(cycles) < 0.5 ? 1 : -1) * t.amplitude;
            v += t.third * std::sin(2 * Pi * 3 * cycles);
        }
        if (t.noise > 0)
            v += noise(random);
        samples[k] = int16_t(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return samples;
}

const tuning::ToneSearch Search{tuning::ReferenceHz * 0.8, tuning::ReferenceHz * 1.2, Rate};

TEST(ToneFrequency, MeasuresTheToneWithin0Point1Percent) {
    const struct {
        const char *name;
        Tone tone;
    } kinds[] = {
        {"clean", {}},
        // A piezo at its resonance: the third harmonic three times the fundamental's sine.
        {"a loud third harmonic", {0, 2000, 8000, 0}},
        // Noise as strong as the tone (0 dB), spread over the whole band.
        {"noise as loud as the tone", {0, 4000, 0, 4000}},
        {"a loud third harmonic in noise", {0, 1500, 6000, 3000}},
        // A faint bell across a room: noise with three times the tone's amplitude (-10 dB).
        {"noise three times the tone", {0, 2000, 0, 6000}},
    };
    for (const double off : {-0.10, -0.02, -0.005, 0.005, 0.02, 0.10}) {
        for (const auto &k : kinds) {
            Tone tone = k.tone;
            tone.hz = tuning::ReferenceHz * (1 + off);
            SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(off * 100) + " %");
            const std::optional<double> hz = tuning::ToneFrequency(Render(tone), Search);
            ASSERT_TRUE(hz.has_value());
            EXPECT_NEAR(*hz, tone.hz, 0.001 * tone.hz);
        }
    }
}

TEST(ToneFrequency, ACleanToneToAHundredthOfAHertz) {
    for (const double hz : {tuning::ReferenceHz, 745.5, 1021.25}) {
        const std::optional<double> measured = tuning::ToneFrequency(Render({hz}), Search);
        ASSERT_TRUE(measured.has_value()) << hz;
        EXPECT_NEAR(*measured, hz, 0.01) << hz;
    }
}

TEST(ToneFrequency, FindsNoToneWhereThereIsNone) {
    const struct {
        const char *name;
        std::vector<int16_t> samples;
    } rows[] = {
        {"silence", Render({})},
        {"noise alone", Render({0, 0, 0, 3000})},
        // With the faint noise of any recording.
        {"a tone below the range", Render({500, 8000, 0, 30})},
        {"a tone above the range", Render({1300, 8000, 0, 30})},
        {"too short", std::vector<int16_t>(Rate / 20, 1000)},
    };
    for (const auto &r : rows)
        EXPECT_FALSE(tuning::ToneFrequency(r.samples, Search).has_value()) << r.name;
}

} // namespace
