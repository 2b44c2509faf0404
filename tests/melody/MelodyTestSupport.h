// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers of the melody tests: compile a text into a fresh image and show the note
// pairs the way a person reads them.
#include "melody/Compile.h"
#include "melody/TBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bytes 0 and 1 are given values of their own, so a stray write into the tempo header shows.
constexpr uint8_t HeaderGuard0 = 0x5A;
constexpr uint8_t HeaderGuard1 = 0xA5;

// Compiles into an image of imageLength bytes (128, or more to catch writes past byte 127),
// filled with 0xFF apart from the two header guards.
inline std::vector<uint8_t> CompileText(std::string_view text, uint32_t imageLength = 128) {
    TBuffer image(imageLength);
    image.Fill(0xFF);
    image.Item(0) = HeaderGuard0;
    image.Item(1) = HeaderGuard1;
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
    return std::vector<uint8_t>(image.Data(), image.Data() + image.Length);
}

// The pairs of bytes 2 to 127 up to the last byte that is not 0xFF: "(8, 118), (4, 255)".
inline std::string DescribePairs(const std::vector<uint8_t> &image) {
    size_t end = 128;
    while (end > 2 && image[end - 1] == 0xFF)
        --end;
    std::string s;
    for (size_t p = 2; p < end; p += 2) {
        if (!s.empty())
            s += ", ";
        s += "(" + std::to_string(image[p]) + ", " + std::to_string(image[p + 1]) + ")";
    }
    return s;
}
