// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/PinSound.h"

#include "sound/RingerSound.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

// The high-pass's pole: exp(-2π × 20 Hz / 44 100).
const double Pole = std::exp(-2 * 3.14159265358979323846 * 20.0 / SampleRate);

} // namespace

PinSound::PinSound(int64_t from, int64_t cpuHz)
    : From(from), CpuHz(cpuHz), LevelSince(from), OpenStart(from) {}

int64_t PinSound::CycleOfSample(int64_t sample) const {
    // Counted from the start each time, so that rounding never adds up.
    return From + (sample * CpuHz + SampleRate / 2) / SampleRate;
}

void PinSound::CloseSamplesBefore(int64_t cycle) {
    for (;;) {
        const int64_t sample = int64_t(Samples.size());
        const int64_t end = CycleOfSample(sample + 1);
        if (end > cycle)
            return;
        // The open sample ends before cycle: the level since the last edge fills it to its end.
        const int64_t high = HighInOpen + (Level ? end - std::max(OpenStart, LevelSince) : 0);
        const double length = double(end - OpenStart);
        const double input = 2.0 * Amplitude * double(high) / length;
        Output = Pole * (Output + input - Input);
        Input = input;
        Samples.push_back(int16_t(std::lround(std::clamp(Output, -32768.0, 32767.0))));
        HighInOpen = 0;
        OpenStart = end;
    }
}

void PinSound::Edge(int64_t cycle, int level) {
    cycle = std::max(cycle, From);
    CloseSamplesBefore(cycle);
    if (Level)
        HighInOpen += cycle - std::max(OpenStart, LevelSince);
    Level = level ? 1 : 0;
    LevelSince = cycle;
}

std::vector<int16_t> PinSound::Finish(int64_t to) {
    CloseSamplesBefore(to);
    return std::move(Samples);
}

} // namespace sound
