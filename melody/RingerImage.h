// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 128 bytes a ringer holds, as one value, and the one way a melody text becomes them: the
// image the programming run writes, playback plays and zelvaro-image exports.
#include <array>
#include <cstdint>
#include <string_view>

using RingerImage = std::array<uint8_t, 128>;

// The whole image filled with 0xFF, the note pairs Compile writes for the text, then the tempo
// header. The text is code page 1250 with lines joined by CR LF, as the compiler reads it.
// Throws as the tempo header does for a tempo of 0 or below, and platform::PlatformError for a
// text of 4 GiB or more, which the compiler cannot count.
RingerImage BuildRingerImage(std::string_view text, int32_t tempo);
