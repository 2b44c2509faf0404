// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of a speaker pin, from its edges: what the bell's firmware does to its speaker, as
// the simulator reports it, turned into samples like the renderer's.
//
// The pin's level is averaged over each sample's stretch of time (so an edge between two samples
// counts by its place) and passed through a first-order high-pass of about 20 Hz, as a speaker
// behind a coupling capacitor hears it: a square wave of the pin swings ±Amplitude about zero,
// and a pin resting low or high is silence.
#include <cstdint>
#include <vector>

namespace sound {

class PinSound {
public:
    // The sound starts at cycle `from` of a clock of cpuHz; the pin is low until its first edge.
    explicit PinSound(int64_t from, int64_t cpuHz = 1000000);

    // The pin changed to level (0 or 1) at cycle, not before the last edge.
    void Edge(int64_t cycle, int level);
    // The samples up to cycle `to`; the sound ends there.
    std::vector<int16_t> Finish(int64_t to);

private:
    // Samples up to the one in which `cycle` falls, that one left open.
    void CloseSamplesBefore(int64_t cycle);
    int64_t CycleOfSample(int64_t sample) const;

    int64_t From, CpuHz;
    int Level = 0;
    int64_t LevelSince;           // cycle of the last edge, or From
    int64_t HighInOpen = 0;       // cycles at level 1 so far in the open sample
    int64_t OpenStart;            // first cycle of the open sample
    double Input = 0, Output = 0; // the high-pass's last input and output
    std::vector<int16_t> Samples;
};

} // namespace sound
