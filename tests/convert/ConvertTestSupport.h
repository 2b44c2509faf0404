// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers of the converter tests: the compiler as the reference for what a notation
// text means, and note pairs shown the way a person reads them.
#include "convert/NotePairs.h"
#include "tests/melody/MelodyTestSupport.h"

#include <string>
#include <string_view>
#include <vector>

inline RingerImage ToImage(const std::vector<uint8_t> &bytes) {
    RingerImage image;
    std::copy(bytes.begin(), bytes.begin() + 128, image.begin());
    return image;
}

// The pairs the compiler makes of a notation text.
inline std::vector<convert::NotePair> CompiledNotes(std::string_view notation) {
    std::vector<uint8_t> image = CompileText(notation);
    image[0] = image[1] = 0xFF;
    return convert::NotesOf(ToImage(image));
}

inline std::string Describe(const std::vector<convert::NotePair> &notes) {
    std::string s;
    for (const auto &n : notes)
        s += (s.empty() ? "(" : ", (") + std::to_string(n.duration) + ", " +
             std::to_string(n.pitch) + ")";
    return s;
}
