// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes through the compiler, checking what must hold for every text.
#include "melody/Compile.h"
#include "melody/MelodyScan.h"
#include "melody/TBuffer.h"
#include "tests/melody/ReferenceCompile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Larger than the ringer image, so a write past byte 127 is seen and not just clamped.
constexpr uint32_t GuardedLength = 256;
constexpr uint8_t Header0 = 0x5A;
constexpr uint8_t Header1 = 0xA5;

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void CompileGuarded(const uint8_t *text, uint32_t n, TBuffer &image) {
    image.Fill(0xFF);
    image.Item(0) = Header0;
    image.Item(1) = Header1;
    Compile(text, n, image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size >= UINT32_MAX)
        return 0;
    const uint32_t n = uint32_t(size);
    TBuffer image(GuardedLength);
    CompileGuarded(data, n, image);

    Check(image.Item(0) == Header0 && image.Item(1) == Header1);
    for (uint32_t k = 128; k < GuardedLength; ++k)
        Check(image.Item(k) == 0xFF);
    // Pairs are contiguous from byte 2, at most 63 of them; duration codes are never 0xFF.
    uint32_t p = 2;
    while (p < 128 && image.Item(p) != 0xFF)
        p += 2;
    Check((p - 2) / 2 <= MaxNotePairs);
    for (; p < 128; ++p)
        Check(image.Item(p) == 0xFF);

    // The exact ringer image: same bytes, and ASan sees any access outside its 128.
    TBuffer exact(128);
    CompileGuarded(data, n, exact);
    Check(std::memcmp(exact.Data(), image.Data(), 128) == 0);

    // The compiler as it was before the scan became a unit of its own gives the same bytes.
    TBuffer reference(GuardedLength);
    reference.Fill(0xFF);
    reference.Item(0) = Header0;
    reference.Item(1) = Header1;
    ReferenceCompile(data, n, reference);
    Check(std::memcmp(reference.Data(), image.Data(), GuardedLength) == 0);

    // The scan's notes are the image's pairs, and scanning line by line, as the editor does,
    // finds the same notes at the same places.
    const std::vector<ScannedNote> all = ScanNotes(data, n, UINT32_MAX);
    std::vector<ScannedNote> byLine;
    for (uint32_t from = 0; from <= n;) {
        uint32_t to = from;
        while (to < n && data[to] != '\r' && data[to] != '\n')
            ++to;
        for (ScannedNote note : ScanNotes(data + from, to - from, UINT32_MAX)) {
            note.start += from;
            note.durationEnd += from;
            note.end += from;
            byLine.push_back(note);
        }
        from = to + 1;
    }
    Check(byLine.size() == all.size());
    for (size_t k = 0; k < all.size(); ++k) {
        const ScannedNote &a = all[k], &b = byLine[k];
        Check(a.start == b.start && a.durationEnd == b.durationEnd && a.end == b.end &&
              a.durationCode == b.durationCode && a.pitchRead == b.pitchRead &&
              a.pitchCode == b.pitchCode);
        if (k < MaxNotePairs)
            Check(image.Item(uint32_t(2 + 2 * k)) == a.durationCode &&
                  image.Item(uint32_t(3 + 2 * k)) == a.pitchCode);
    }
    if (all.size() < MaxNotePairs)
        Check(image.Item(uint32_t(2 + 2 * all.size())) == 0xFF);

    // A leading byte that starts no duration changes nothing after it; reads past the closing
    // NUL land on byte 0 through the buffer's clamp, so they would show here.
    if (size > 0 && size < (1u << 16)) {
        TBuffer shifted(size + 1);
        std::memcpy(shifted.Data() + 1, data, size);
        TBuffer a(128), b(128);
        shifted.Item(0) = '#';
        CompileGuarded(shifted.Data(), n + 1, a);
        shifted.Item(0) = 'c';
        CompileGuarded(shifted.Data(), n + 1, b);
        Check(std::memcmp(a.Data(), b.Data(), 128) == 0);
    }
    return 0;
}
