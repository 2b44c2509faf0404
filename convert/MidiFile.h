// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI Files read into what a melody can be made of: the parts that hold notes (one
// channel of one track each), their notes in real time, and the file's tempos. No Qt.
#include "convert/NotePairs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

// The largest file read, as for every melody file: a tune for a bell is a few kilobytes, and
// all the reader holds grows with the file (a note takes at least three of its bytes).
constexpr size_t MaxMidiBytes = 1024 * 1024;
// The drum channel of General MIDI, as users count channels (from 1).
constexpr int DrumChannel = 10;
// MIDI's keys, 0 to 127, which the reader and the converter both index by.
constexpr int MidiKeys = 128;
// 120 quarter notes a minute, which a file plays at until it sets a tempo of its own.
constexpr uint32_t DefaultMicrosPerQuarter = 500000;

// One note, in microseconds from the file's start (the tempo map applied).
struct MidiNote {
    double start;
    double end; // at start for a note released at once
    int key;    // 0 to 127; 60 is middle c
};

// The notes one channel plays in one track.
struct MidiPart {
    size_t track;                // as users count them, from 1
    int channel;                 // 1 to 16
    std::string name;            // the track's name (UTF-8), empty when it has none
    std::string instrument;      // the instrument the track names, else "program N", else empty
    std::vector<MidiNote> notes; // in the order they start
    int lowest, highest;         // keys
    bool drums() const { return channel == DrumChannel; }
};

struct MidiFile {
    int format;                  // 0 or 1
    int division;                // ticks per quarter note
    std::string title;           // the first track's name, the song's in both formats; may be empty
    std::vector<MidiPart> parts; // by track, then channel
    // Microseconds per quarter note of every tempo the file sets, in the order they take
    // effect, each differing from the one before; empty when it sets none.
    std::vector<uint32_t> tempos;
    int meterNumerator = 4, meterDenominator = 4; // the first time signature
};

// Whether the bytes start as a Standard MIDI File does, with "MThd".
bool LooksLikeMidi(std::string_view bytes);

// The file's parts and tempos. A file of format 2 or with SMPTE time, and a damaged one (a
// chunk or an event running past its end, a length that lies, a variable-length number of more
// than four bytes, no tracks), throws ConvertError naming the byte offset; nothing is kept.
MidiFile ReadMidi(std::string_view bytes);

// The part a user most likely wants: the melodic one with the most notes (the first of equal
// ones), else the drum part with the most. Parts must not be empty.
size_t DefaultPart(const MidiFile &file);

} // namespace convert
