#pragma once
// The 128 bytes a ringer holds, as one value, and the image the programming run writes for a
// text: the whole image filled with 0xFF, the text's note pairs, then the tempo header.
#include <array>
#include <cstdint>

using RingerImage = std::array<uint8_t, 128>;

// The n bytes of text are code page 1250 with lines joined by CR LF, as the compiler reads them.
// Throws as the tempo header does for a tempo of 0 or below.
RingerImage BuildRingerImage(const uint8_t *text, uint32_t n, int32_t tempo);
