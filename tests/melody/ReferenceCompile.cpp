// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler as it stood before it read its notes through MelodyScanner, kept unchanged
// apart from its name: the property tests, the fuzzer and the benchmark compare the two.
#include "tests/melody/ReferenceCompile.h"

#include <cstring>
#include <new>

namespace {

constexpr uint8_t Dot = '.';
constexpr uint8_t Minus = '-';
constexpr uint8_t Sharp = '#';

// Only ASCII letters fold: the letters of code page 1250 above 127 are no note names.
uint8_t Fold(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

// Reads a duration at i. On success gives its code and the position of its last character.
// Each further look follows a character that is not the NUL, so no read passes it.
bool ReadDuration(TBuffer &s, uint32_t i, uint8_t &code, uint32_t &last) {
    const uint8_t c = s.Item(i);
    const auto dotted = [&](uint8_t plain, uint8_t withDot, uint32_t at) {
        const bool dot = s.Item(at) == Dot;
        code = dot ? withDot : plain;
        last = dot ? at : at - 1;
        return true;
    };
    switch (c) {
    case '1':
        if (s.Item(i + 1) == '6')
            return dotted(2, 3, i + 2);
        return dotted(32, 48, i + 1);
    case '2':
        return dotted(16, 24, i + 1);
    case '3':
        if (s.Item(i + 1) != '2')
            return false;
        // The thirty-second note is the shortest the ringer plays; its dot changes nothing.
        return dotted(1, 1, i + 2);
    case '4':
        return dotted(8, 12, i + 1);
    case '8':
        return dotted(4, 6, i + 1);
    default:
        return false;
    }
}

// Pitch codes by note letter (c d e f g a b) and octave 1 to 3: plain and sharp. A code of 0
// in the sharp column marks e and b, which have no sharp.
struct NoteCodes {
    uint8_t plain[3];
    uint8_t sharp[3];
};
constexpr NoteCodes PitchTable[7] = {
    {{238, 118, 59}, {224, 112, 55}}, // c
    {{212, 105, 52}, {200, 99, 49}},  // d
    {{189, 94, 46}, {0, 0, 0}},       // e
    {{178, 88, 44}, {168, 83, 41}},   // f
    {{158, 79, 39}, {149, 74, 37}},   // g
    {{141, 70, 35}, {133, 66, 33}},   // a
    {{126, 62, 31}, {0, 0, 0}},       // b
};

// The row of a folded note letter, or -1 (h is no note letter).
int NoteRow(uint8_t letter) {
    switch (letter) {
    case 'c':
        return 0;
    case 'd':
        return 1;
    case 'e':
        return 2;
    case 'f':
        return 3;
    case 'g':
        return 4;
    case 'a':
        return 5;
    case 'b':
        return 6;
    default:
        return -1;
    }
}

int OctaveIndex(uint8_t digit) {
    return digit >= '1' && digit <= '3' ? digit - '1' : -1;
}

bool HasSharp(int row) {
    return PitchTable[row].sharp[0] != 0;
}

// Reads a pitch at j. On success gives its code and the position of its last character.
bool ReadPitch(TBuffer &s, uint32_t j, uint8_t &code, uint32_t &last) {
    const uint8_t first = Fold(s.Item(j));
    if (first == Minus) {
        code = 0;
        last = j;
        return true;
    }
    if (first == Sharp) {
        const int row = NoteRow(Fold(s.Item(j + 1)));
        if (row < 0 || !HasSharp(row))
            return false;
        const int octave = OctaveIndex(s.Item(j + 2));
        if (octave < 0)
            return false;
        code = PitchTable[row].sharp[octave];
        last = j + 2;
        return true;
    }
    const int row = NoteRow(first);
    if (row < 0)
        return false;
    const int octave = OctaveIndex(s.Item(j + 1));
    if (octave < 0)
        return false;
    if (HasSharp(row) && s.Item(j + 2) == Sharp) {
        code = PitchTable[row].sharp[octave];
        last = j + 2;
    } else {
        code = PitchTable[row].plain[octave];
        last = j + 1;
    }
    return true;
}

} // namespace

void ReferenceCompile(const uint8_t *text, uint32_t n, TBuffer &image) {
    // The scratch copy needs one byte more than the text for its closing NUL.
    if (n == UINT32_MAX)
        throw std::bad_alloc();
    TBuffer scratch(n + 1);
    if (n > 0)
        std::memcpy(scratch.Data(), text, n);
    scratch.Item(n) = 0;

    constexpr uint32_t ImageEnd = 2 + 2 * 63;
    uint32_t i = 0;
    uint32_t p = 2;
    while (i < n && p < ImageEnd) {
        uint8_t duration;
        uint32_t e;
        if (!ReadDuration(scratch, i, duration, e)) {
            ++i;
            continue;
        }
        image.Item(p) = duration;
        uint8_t pitch;
        // Without a readable pitch the characters after the duration are scanned again.
        if (ReadPitch(scratch, e + 1, pitch, e))
            image.Item(p + 1) = pitch;
        p += 2;
        i = e + 1;
    }
}
