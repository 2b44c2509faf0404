// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A melody from one part of a MIDI file, and a melody as a MIDI file; the rules are in the
// README, section "MIDI". No Qt.
#include "convert/MidiFile.h"
#include "melody/RingerImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

// One note of the line the ringer gets from a part, for a preview: its time in the file (in
// milliseconds from the line's first note) and its key there, and what the ringer does with it.
struct LineNote {
    double start, end;
    int key;
    int played;  // the key the ringer plays, after the octave shift; -1 past the 63rd note
    bool folded; // moved on its own to another octave, outside the ringer's three even after
                 // the shift
};

struct MidiMelody {
    Melody melody;              // the notes, the tempo, the name, the report
    std::vector<LineNote> line; // every note of the line, those past the 63rd too
};

// The part's notes as a melody in the notation: one line of its highest sounding notes, its
// times at the file's first tempo, moved into the ringer's octaves, at most 63 notes. The name
// is the file's title, else the file name's base (fileName without folder and extension).
// Every change is reported, and so are the part taken and the tempo.
MidiMelody ReadMidiPart(const MidiFile &file, size_t part, std::string_view fileName);

// The part as the part list shows it: "Ścieżka 2 „Melodia”, kanał 1, program 1: 120 nut, c4–g5".
std::string DescribePart(const MidiPart &part);

// A note's name as users read it in music programs, c4 for 60 (middle c), a#4 for 70.
std::string KeyName(int key);

// A document's name in a MIDI file, and a MIDI file's as a melody's: its file name without
// folder and extension.
std::string MidiName(std::string_view fileName);

// What the ringer plays for the image as a MIDI file of format 0, 480 ticks a quarter note: the
// tempo (the image's own when none is given), name as the track's name, and each note at the
// MIDI key nearest to the frequency the ringer plays, for the part of its length the ringer
// sounds it. An image that plays nothing gives a file without notes.
std::string WriteMidi(const RingerImage &image, std::optional<int32_t> tempo,
                      std::string_view name);

} // namespace convert
