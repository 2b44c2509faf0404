// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzzer of the converters checks: a broken invariant stops the run at once, and
// notes from any reader must be the compiler's own.
#include "convert/NotePairs.h"
#include "melody/Compile.h"
#include "melody/TBuffer.h"

#include <algorithm>
#include <string>
#include <vector>

inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The notation written for the notes compiles to exactly them.
inline void CheckNotation(const std::vector<convert::NotePair> &notes) {
    const std::string text = convert::WriteNotation(notes);
    TBuffer image(128);
    image.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
    RingerImage bytes;
    std::copy(image.Data(), image.Data() + 128, bytes.begin());
    Check(convert::NotesOf(bytes) == notes);
}
