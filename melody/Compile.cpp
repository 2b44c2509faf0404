// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/Compile.h"

#include "melody/MelodyScan.h"

#include <cstring>
#include <new>

void Compile(const uint8_t *text, uint32_t n, TBuffer &image) {
    // The scratch copy needs one byte more than the text for its closing NUL.
    if (n == UINT32_MAX)
        throw std::bad_alloc();
    TBuffer scratch(n + 1);
    if (n > 0)
        std::memcpy(scratch.Data(), text, n);
    scratch.Item(n) = 0;

    constexpr uint32_t ImageEnd = 2 + 2 * MaxNotePairs;
    MelodyScanner scan(scratch.Data(), n);
    ScannedNote note;
    for (uint32_t p = 2; p < ImageEnd && scan.Next(note); p += 2) {
        image.Item(p) = note.durationCode;
        // Without a readable pitch the pitch byte keeps the caller's fill.
        if (note.pitchRead)
            image.Item(p + 1) = note.pitchCode;
    }
}
