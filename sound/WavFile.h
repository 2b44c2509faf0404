#pragma once
// A RIFF/WAVE file of the ringer's samples: PCM, 1 channel, 44 100 Hz, 16 bits.
#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// The whole file: the 44-byte header, then the samples little-endian.
std::string WavFile(const std::vector<int16_t> &samples);

} // namespace sound
