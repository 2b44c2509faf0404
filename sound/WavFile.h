// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A RIFF/WAVE file of the ringer's samples: PCM, 1 channel, 44 100 Hz, 16 bits.
#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// The most samples a WAVE file can hold: its sizes are 32-bit counts of bytes, the whole
// file's less 8 among them.
constexpr uint64_t MaxWavSamples = (UINT32_MAX - 36) / 2;

// The 44-byte header of a file of that many samples. Throws platform::PlatformError, naming
// the limit, for more than MaxWavSamples, whose sizes would wrap.
std::string WavHeader(uint64_t samples);

// The whole file: the header, then the samples little-endian. Throws as WavHeader does.
std::string WavFile(const std::vector<int16_t> &samples);

} // namespace sound
