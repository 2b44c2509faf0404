// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/WavFile.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

#include <string>

TEST(WavFile, HeaderAndLittleEndianSamples) {
    const std::string file = sound::WavFile({0, 8192, -8192, -1});
    const std::string expected =
        std::string("RIFF") + std::string("\x2C\0\0\0", 4) + "WAVE" + "fmt " +
        std::string("\x10\0\0\0", 4) + std::string("\x01\0", 2) + // PCM
        std::string("\x01\0", 2) +                                // one channel
        std::string("\x44\xAC\0\0", 4) +                          // 44 100 Hz
        std::string("\x88\x58\x01\0", 4) +                        // 88 200 bytes a second
        std::string("\x02\0", 2) +                                // 2 bytes a frame
        std::string("\x10\0", 2) +                                // 16 bits
        "data" + std::string("\x08\0\0\0", 4) + std::string("\0\0\0\x20\0\xE0\xFF\xFF", 8);
    EXPECT_EQ(file, expected);
}

TEST(WavFile, EmptyMelodyIsAHeaderAlone) {
    const std::string file = sound::WavFile({});
    ASSERT_EQ(file.size(), 44u);
    EXPECT_EQ(file.substr(4, 4), std::string("\x24\0\0\0", 4));
    EXPECT_EQ(file.substr(40, 4), std::string("\0\0\0\0", 4));
}

TEST(WavFile, SizesThatWouldWrapAreRefused) {
    // The largest file whose sizes fit: 36 + 2 × samples is the RIFF size, at most 2^32 − 1.
    const std::string largest = sound::WavHeader(sound::MaxWavSamples);
    EXPECT_EQ(largest.substr(4, 4), std::string("\xFF\xFF\xFF\xFF", 4).replace(0, 1, "\xFE"));
    EXPECT_EQ(largest.substr(40, 4), std::string("\xDA\xFF\xFF\xFF", 4));
    for (const uint64_t samples : {sound::MaxWavSamples + 1, uint64_t(1) << 31, uint64_t(1) << 40})
        EXPECT_THROW(sound::WavHeader(samples), platform::PlatformError) << samples;
    EXPECT_EQ(sound::WavHeader(4), sound::WavFile({0, 8192, -8192, -1}).substr(0, 44));
}
