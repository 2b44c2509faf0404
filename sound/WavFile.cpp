// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/WavFile.h"

#include "sound/RingerSound.h"

#include "platform/PlatformError.h"
#include "platform/Translate.h"

namespace sound {

namespace {

void Put16(std::string &s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Put32(std::string &s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

} // namespace

std::string WavHeader(uint64_t samples) {
    constexpr uint32_t Channels = 1, BitsPerSample = 16;
    constexpr uint32_t BlockAlign = Channels * BitsPerSample / 8;
    if (samples > MaxWavSamples)
        throw platform::PlatformError(platform::Fill(
            platform::Translate("sound", "Melodia jest za długa na plik WAV: ma %1 próbek, a plik "
                                         "WAV mieści najwyżej %2."),
            {std::to_string(samples), std::to_string(MaxWavSamples)}));
    const uint32_t dataBytes = uint32_t(samples * BlockAlign);
    std::string s;
    s += "RIFF";
    Put32(s, 36 + dataBytes);
    s += "WAVE";
    s += "fmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, Channels);
    Put32(s, SampleRate);
    Put32(s, SampleRate * BlockAlign);
    Put16(s, BlockAlign);
    Put16(s, BitsPerSample);
    s += "data";
    Put32(s, dataBytes);
    return s;
}

std::string WavFile(const std::vector<int16_t> &samples) {
    std::string s = WavHeader(samples.size());
    const size_t header = s.size();
    s.resize(header + samples.size() * 2);
    char *at = &s[header];
    for (const int16_t v : samples) {
        *at++ = char(uint16_t(v) & 0xFF);
        *at++ = char(uint16_t(v) >> 8);
    }
    return s;
}

} // namespace sound
