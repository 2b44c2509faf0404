// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes through the MIDI reader. It either refuses with its own error or
// gives parts whose every note lies in time and in range; each part becomes at most 63 table
// notes that compile back to themselves, with a line for the preview that agrees with them; and
// a melody at a tempo the ringer plays, written as MIDI and read again, gives the same notes.
#include "convert/Midi.h"
#include "fuzz/FuzzChecks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

void CheckPart(const convert::MidiPart &part) {
    Check(!part.notes.empty() && part.channel >= 1 && part.channel <= 16);
    for (size_t k = 0; k < part.notes.size(); ++k) {
        const convert::MidiNote &n = part.notes[k];
        Check(n.key >= part.lowest && n.key <= part.highest && part.highest < 128);
        Check(std::isfinite(n.start) && n.start >= 0 && n.end >= n.start);
        Check(k == 0 || n.start >= part.notes[k - 1].start);
    }
}

void CheckMelody(const convert::MidiMelody &m) {
    const auto &notes = m.melody.notes;
    Check(notes.size() <= convert::MaxNotes && m.melody.tempo && *m.melody.tempo >= 1);
    size_t sounding = 0, played = 0;
    for (const auto &n : notes) {
        convert::DurationOf d;
        convert::PitchOf p;
        Check(convert::DecodeDuration(n.duration, d) && convert::DecodePitch(n.pitch, p));
        sounding += p.pause ? 0 : 1;
    }
    for (const convert::LineNote &n : m.line) {
        Check(n.played < 0 || (n.played >= 60 && n.played < 96 && n.played % 12 == n.key % 12));
        Check(!n.folded || n.played >= 0);
        played += n.played >= 0 ? 1 : 0;
    }
    Check(played == sounding);
    CheckNotation(notes);
}

// The notes, each run of pauses as one pause of their whole length (in 64ths of a whole note,
// where a note keeps its duration byte): a file holds a run of pauses only as one silence, which
// the reader splits its own way ("32- 4-" comes back "4- 32-").
std::vector<std::pair<uint8_t, int>> Sounds(const std::vector<convert::NotePair> &notes) {
    std::vector<std::pair<uint8_t, int>> sounds;
    for (const convert::NotePair &n : notes) {
        if (n.pitch != convert::Pause) {
            sounds.emplace_back(n.pitch, n.duration);
            continue;
        }
        convert::DurationOf d;
        Check(convert::DecodeDuration(n.duration, d));
        const int length = 64 / d.length * (d.dotted ? 3 : 2) / 2;
        if (!sounds.empty() && sounds.back().first == convert::Pause)
            sounds.back().second += length;
        else
            sounds.emplace_back(convert::Pause, length);
    }
    return sounds;
}

// Exported and imported again: the same notes, but for pauses at the end, which a file cannot
// hold apart from its silence, and runs of pauses, which come back as long but maybe split
// otherwise.
void CheckRoundTrip(const convert::Melody &m) {
    if (*m.tempo < 20 || *m.tempo > 1000)
        return;
    std::vector<convert::NotePair> notes = m.notes;
    while (!notes.empty() && notes.back().pitch == convert::Pause)
        notes.pop_back();
    const RingerImage image = BuildRingerImage(convert::WriteNotation(notes), *m.tempo);
    const convert::MidiFile file = convert::ReadMidi(convert::WriteMidi(image, m.tempo, m.name));
    if (notes.empty()) {
        Check(file.parts.empty());
        return;
    }
    Check(file.parts.size() == 1);
    const convert::MidiMelody back = convert::ReadMidiPart(file, 0, "");
    Check(Sounds(back.melody.notes) == Sounds(notes) && back.melody.tempo == m.tempo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    convert::MidiFile file;
    try {
        file = convert::ReadMidi(bytes);
    } catch (const convert::ConvertError &) {
        return 0;
    }
    Check(file.format == 0 || file.format == 1);
    Check(file.division >= 1 && file.division < 0x8000);
    for (const convert::MidiPart &part : file.parts)
        CheckPart(part);
    if (file.parts.empty())
        return 0;
    const size_t chosen = convert::DefaultPart(file);
    for (size_t p = 0; p < file.parts.size(); ++p) {
        const convert::MidiMelody m = convert::ReadMidiPart(file, p, "fuzz.mid");
        CheckMelody(m);
        if (p == chosen)
            CheckRoundTrip(m.melody);
    }
    return 0;
}
