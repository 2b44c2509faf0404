// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compiler's one scan over the melody text, for everyone who needs to know what the ringer
// will make of a text: Compile writes the image from it, the editor highlights from it, and
// whoever plays or converts a melody finds its notes in the text through it.
//
// The scan reads the text front to back. A duration starts a note wherever it stands; a pitch
// right after it completes the note. A duration whose pitch cannot be read still makes a note
// ("broken": the ringer gets pitch byte 0xFF), and the scan goes on right after the duration,
// so the characters that followed are read again as possible durations. Every other character
// is passed over. Nothing is ever reported as an error.
//
// Positions are byte offsets into the text as given. The ringer takes the first 63 notes
// (MaxNotePairs); the scan itself reads on past them, so a caller can also count what is
// dropped. The cut lies at the `end` of the 63rd note: from there on the ringer gets nothing.
//
// No note holds a CR or an LF, nor any byte outside the notation's ASCII characters, and every
// such byte is passed over on its own. So scanning each line by itself finds the same notes as
// scanning the whole text, and any byte above 127 may stand in for any other.
#include <cstdint>
#include <vector>

// The ringer's image holds this many notes, as (duration code, pitch code) pairs in bytes 2 to 127.
constexpr uint32_t MaxNotePairs = 63;

// One note as the scan made it. start <= durationEnd <= end.
struct ScannedNote {
    uint32_t start;       // first byte of the duration
    uint32_t durationEnd; // one past the duration (its dot included): where the pitch starts
    uint32_t end;         // one past the note's last byte; durationEnd when no pitch was read
    uint8_t durationCode; // length in thirty-second notes: 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48
    bool pitchRead;       // false for a broken note
    uint8_t pitchCode;    // 0 for a pause; 0xFF, as in the ringer's image, when no pitch was read
};

// Reads the notes of n bytes of text one at a time. The text must outlive the scanner; it is
// only read, and no byte at or past n is looked at (the end of the text reads as a NUL).
//
//     MelodyScanner scan(text, n);
//     for (ScannedNote note; scan.Next(note);)
//         ...
class MelodyScanner {
public:
    MelodyScanner(const uint8_t *text, uint32_t n) : text_(text), n_(n), i_(0) {}

    // The next note in text order; false once the text holds no further note.
    bool Next(ScannedNote &note);

private:
    uint8_t At(uint32_t k) const { return k < n_ ? text_[k] : 0; }
    bool ReadDuration(uint32_t i, uint8_t &code, uint32_t &end) const;
    bool ReadPitch(uint32_t j, uint8_t &code, uint32_t &end) const;

    const uint8_t *text_;
    uint32_t n_;
    uint32_t i_; // where the scan goes on
};

// The first `limit` notes of the text (the ringer's 63 unless told otherwise): entry k is note
// k + 1, the note of image bytes 2k + 2 and 2k + 3.
std::vector<ScannedNote> ScanNotes(const uint8_t *text, uint32_t n, uint32_t limit = MaxNotePairs);

// What the ringer gets of a text, in numbers.
struct MelodySummary {
    uint32_t notes;         // notes the ringer gets: at most 63
    uint32_t dropped;       // notes past the 63rd, which it never gets
    uint32_t broken;        // of its notes, those without a readable pitch
    uint32_t thirtySeconds; // the length of its notes, in thirty-second notes
    uint32_t cut;           // the end of the 63rd note, or n when there are fewer

    // Counts the next note in text order: among the ringer's notes, or as dropped once they
    // are 63; true when the ringer gets it. Whoever walks the notes of a text counts them here,
    // so that all agree on where the ringer stops. The note's positions lie offset bytes into
    // the whole text (a line scanned alone gives them from the line's start). Only the 63rd
    // note sets cut; for fewer notes the caller sets it to the text's length.
    bool Add(const ScannedNote &note, uint32_t offset = 0);
};

MelodySummary SummarizeMelody(const uint8_t *text, uint32_t n);
