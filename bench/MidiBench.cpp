// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the MIDI import (the reader, then the part a user most likely wants turned into
// notation) on large files: 1 MiB against 16 files of 64 KiB, read in the same run
// (LargeAgainstSmall.h). Files of one shape each: one long track in running status, thousands
// of short tracks, chords held across the whole track, a tempo change before every note.
#include "bench/LargeAgainstSmall.h"
#include "convert/Midi.h"

#include <string>

namespace {

enum class Shape { LongTrack, ManyTracks, HeldChords, TempoChanges };

std::string Big(uint32_t value, int size) {
    std::string s;
    for (int k = size - 1; k >= 0; --k)
        s += char(value >> (8 * k) & 0xFF);
    return s;
}

std::string Chunk(const std::string &type, const std::string &body) {
    return type + Big(uint32_t(body.size()), 4) + body;
}

// Notes in running status: a note-on, then a note-on of velocity 0 a quarter later.
std::string Notes(size_t size, int keyStep, bool tempos) {
    std::string events("\x00\x90\x3C\x64", 4);
    for (int k = 0; events.size() < size; ++k) {
        if (tempos)
            events += std::string("\x00\xFF\x51\x03\x07\xA1", 6) + char(0x20 + k % 64) + "\x00\x90";
        events += std::string("\x83\x60", 2) + char((k * keyStep) % 128) + "\x64";
        events += std::string("\x00", 1) + char((k * keyStep + 1) % 128) + std::string("\x00", 1);
    }
    return events;
}

// Just under size bytes, as a file may have at most 1 MiB.
std::string File(size_t size, Shape shape) {
    size -= 64;
    const auto header = [](int format, size_t tracks) {
        return "MThd" + Big(6, 4) + Big(uint32_t(format), 2) + Big(uint32_t(tracks), 2) +
               Big(480, 2);
    };
    switch (shape) {
    case Shape::ManyTracks: {
        std::string tracks;
        size_t count = 0;
        for (; tracks.size() < size && count < 65535; ++count)
            tracks += Chunk("MTrk", Notes(24, 7, false));
        return header(1, count) + tracks;
    }
    case Shape::HeldChords:
        // Each note-off is for the key after the one struck: notes pile up until the end.
        return header(0, 1) + Chunk("MTrk", Notes(size, 1, false));
    case Shape::TempoChanges:
        return header(0, 1) + Chunk("MTrk", Notes(size, 7, true));
    case Shape::LongTrack:
        break;
    }
    return header(0, 1) + Chunk("MTrk", Notes(size, 12, false));
}

convert::MidiMelody Import(const std::string &bytes) {
    const convert::MidiFile file = convert::ReadMidi(bytes);
    return convert::ReadMidiPart(file, convert::DefaultPart(file), "bench.mid");
}

void ImportLargeAgainstSmall(benchmark::State &state, Shape shape) {
    ReadLargeAgainstSmall(
        state, [shape](size_t size) { return File(size, shape); }, Import);
}

void BM_ImportMidiLongTrack(benchmark::State &state) {
    ImportLargeAgainstSmall(state, Shape::LongTrack);
}
void BM_ImportMidiManyTracks(benchmark::State &state) {
    ImportLargeAgainstSmall(state, Shape::ManyTracks);
}
void BM_ImportMidiHeldChords(benchmark::State &state) {
    ImportLargeAgainstSmall(state, Shape::HeldChords);
}
void BM_ImportMidiTempoChanges(benchmark::State &state) {
    ImportLargeAgainstSmall(state, Shape::TempoChanges);
}
BENCHMARK(BM_ImportMidiLongTrack)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMidiManyTracks)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMidiHeldChords)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMidiTempoChanges)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
