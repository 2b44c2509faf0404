// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/MelodyScan.h"

namespace {

constexpr uint8_t Dot = '.';
constexpr uint8_t Minus = '-';
constexpr uint8_t Sharp = '#';

// Only ASCII letters fold: the letters of code page 1250 above 127 are no note names.
uint8_t Fold(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

// The bytes a duration can start with; most of a text is passed over on this one test.
bool MayStartDuration(uint8_t c) {
    return c == '1' || c == '2' || c == '3' || c == '4' || c == '8';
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

} // namespace

// A duration at i: its code and the position one past its last character. Each further look
// follows a character that lies before the end, so no read passes it.
bool MelodyScanner::ReadDuration(uint32_t i, uint8_t &code, uint32_t &end) const {
    const auto dotted = [&](uint8_t plain, uint8_t withDot, uint32_t at) {
        const bool dot = At(at) == Dot;
        code = dot ? withDot : plain;
        end = dot ? at + 1 : at;
        return true;
    };
    switch (At(i)) {
    case '1':
        if (At(i + 1) == '6')
            return dotted(2, 3, i + 2);
        return dotted(32, 48, i + 1);
    case '2':
        return dotted(16, 24, i + 1);
    case '3':
        if (At(i + 1) != '2')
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

// A pitch at j: its code and the position one past its last character.
bool MelodyScanner::ReadPitch(uint32_t j, uint8_t &code, uint32_t &end) const {
    const uint8_t first = Fold(At(j));
    if (first == Minus) {
        code = 0;
        end = j + 1;
        return true;
    }
    if (first == Sharp) {
        const int row = NoteRow(Fold(At(j + 1)));
        if (row < 0 || !HasSharp(row))
            return false;
        const int octave = OctaveIndex(At(j + 2));
        if (octave < 0)
            return false;
        code = PitchTable[row].sharp[octave];
        end = j + 3;
        return true;
    }
    const int row = NoteRow(first);
    if (row < 0)
        return false;
    const int octave = OctaveIndex(At(j + 1));
    if (octave < 0)
        return false;
    if (HasSharp(row) && At(j + 2) == Sharp) {
        code = PitchTable[row].sharp[octave];
        end = j + 3;
    } else {
        code = PitchTable[row].plain[octave];
        end = j + 2;
    }
    return true;
}

bool MelodyScanner::Next(ScannedNote &note) {
    while (i_ < n_) {
        const bool found =
            MayStartDuration(text_[i_]) && ReadDuration(i_, note.durationCode, note.durationEnd);
        if (!found) {
            ++i_;
            continue;
        }
        note.start = i_;
        note.pitchRead = ReadPitch(note.durationEnd, note.pitchCode, note.end);
        if (!note.pitchRead) {
            // The characters after the duration are scanned again.
            note.pitchCode = 0xFF;
            note.end = note.durationEnd;
        }
        i_ = note.end;
        return true;
    }
    return false;
}

std::vector<ScannedNote> ScanNotes(const uint8_t *text, uint32_t n, uint32_t limit) {
    std::vector<ScannedNote> notes;
    MelodyScanner scan(text, n);
    ScannedNote note;
    while (notes.size() < limit && scan.Next(note))
        notes.push_back(note);
    return notes;
}

bool MelodySummary::Add(const ScannedNote &note, uint32_t offset) {
    if (notes == MaxNotePairs) {
        ++dropped;
        return false;
    }
    ++notes;
    broken += note.pitchRead ? 0 : 1;
    thirtySeconds += note.durationCode;
    if (notes == MaxNotePairs)
        cut = offset + note.end;
    return true;
}

MelodySummary SummarizeMelody(const uint8_t *text, uint32_t n) {
    MelodySummary s{0, 0, 0, 0, n};
    MelodyScanner scan(text, n);
    for (ScannedNote note; scan.Next(note);)
        s.Add(note);
    return s;
}
