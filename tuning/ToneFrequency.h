// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency of a steady tone in a recording: the bell's tuning tone, taken through a
// microphone or a phone's line, with the harmonics of its square wave and of the piezo's
// resonance, and the room's noise.
//
// The tone is looked for between lowHz and highHz, a range narrower than an octave, so that no
// harmonic of the tone falls in it and no tone has its own half there. Each candidate frequency
// is scored by the power of the recording at it and at its harmonics below the Nyquist
// frequency, so a fundamental weaker than its third harmonic (a piezo's resonance does that) is
// still found; the score is searched on ever longer stretches of the recording, each narrowing
// the range, up to the whole of it, and the last peak is interpolated. On a clean tone of two
// seconds the result is within a hundredth of a hertz.
#include <cstdint>
#include <optional>
#include <vector>

namespace tuning {

struct ToneSearch {
    double lowHz = 0, highHz = 0;
    int sampleRate = 44100;
    int harmonics = 5; // the fundamental and up to four harmonics
};

// The tone's frequency in hertz, or nothing when the recording holds no tone in the range that
// stands out from its noise (silence, noise alone, a tone outside the range, a recording shorter
// than a tenth of a second).
std::optional<double> ToneFrequency(const std::vector<int16_t> &samples, const ToneSearch &search);

} // namespace tuning
