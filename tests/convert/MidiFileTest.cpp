// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file reader on bytes made here: what it takes, and every damage refused by its
// offset. Files written by other programs are in MidiForeignTest.
#include "convert/MidiFile.h"

#include <gtest/gtest.h>

using convert::ConvertError;
using convert::MidiFile;
using convert::ReadMidi;

namespace {

std::string Big(uint32_t value, int size) {
    std::string s;
    for (int k = size - 1; k >= 0; --k)
        s += char(value >> (8 * k) & 0xFF);
    return s;
}

std::string Header(int format, int tracks, int division) {
    return "MThd" + Big(6, 4) + Big(uint32_t(format), 2) + Big(uint32_t(tracks), 2) +
           Big(uint32_t(division), 2);
}

std::string Chunk(const std::string &type, const std::string &body) {
    return type + Big(uint32_t(body.size()), 4) + body;
}

// Events as bytes ("\x00\x90\x3C\x64" ...), in one track of a format 0 file at 480 a quarter.
std::string OneTrack(const std::string &events) {
    return Header(0, 1, 480) + Chunk("MTrk", events);
}

const std::string EndOfTrack("\x00\xFF\x2F\x00", 4);
const std::string Quarter60 = std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x40", 9);

} // namespace

TEST(MidiFile, RunningStatusVelocityZeroAndSkippedEvents) {
    // After a sysex, a text meta of an unknown type, a chunk of another type and a controller,
    // two notes in running status, each ended by a note-on of velocity 0.
    const std::string events =
        std::string("\x00\xF0\x03\x7E\x7F\xF7", 6) + std::string("\x00\xFF\x7F\x02\x01\x02", 6) +
        std::string("\x00\xB0\x07\x64", 4) + std::string("\x00\x90\x3C\x64\x83\x60\x3C\x00", 8) +
        std::string("\x00\x3E\x64\x83\x60\x3E\x00", 7) + EndOfTrack;
    const MidiFile file =
        ReadMidi(Header(0, 1, 480) + Chunk("XFIH", "abc") + Chunk("MTrk", events));
    ASSERT_EQ(file.parts.size(), 1u);
    const auto &notes = file.parts[0].notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[1].key, 62);
    // 480 ticks at the default 120 a minute are half a second.
    EXPECT_DOUBLE_EQ(notes[0].end, 500000);
    EXPECT_DOUBLE_EQ(notes[1].start, 500000);
    EXPECT_DOUBLE_EQ(notes[1].end, 1000000);
    EXPECT_TRUE(file.tempos.empty());
}

TEST(MidiFile, EventsAfterTheEndOfTrackAndANoteLeftSounding) {
    // The note that is never released ends with its track; what follows the end is no event.
    const std::string events = std::string("\x00\x90\x3C\x64\x83\x60\xFF\x2F\x00", 9) + "junk";
    const MidiFile file = ReadMidi(OneTrack(events));
    ASSERT_EQ(file.parts.size(), 1u);
    EXPECT_DOUBLE_EQ(file.parts[0].notes[0].end, 500000);
}

struct Damage {
    std::string what;
    std::string bytes;
    std::string message;
};

TEST(MidiFile, RefusesDamageNamingTheByte) {
    const std::string tail = "; nic nie zaimportowano.";
    const Damage damages[] = {
        {"no header", "MTrk" + Big(0, 4),
         "Plik MIDI, bajt 0: brak nagłówka MThd, to nie jest plik MIDI"},
        {"a header too short", "MThd" + Big(4, 4) + Big(0, 4),
         "Plik MIDI, bajt 4: nagłówek ma 4 bajty, a powinien mieć co najmniej 6"},
        {"a header past the end", "MThd" + Big(60, 4) + Big(0, 4) + Big(0, 2),
         "Plik MIDI, bajt 4: długość nagłówka (60 bajtów) sięga poza koniec pliku"},
        {"no tracks", Header(1, 0, 480), "Plik MIDI, bajt 10: plik nie ma żadnej ścieżki"},
        {"division 0", Header(0, 1, 0), "Plik MIDI, bajt 12: podział ćwierćnuty wynosi 0"},
        {"an unknown format", Header(7, 1, 480),
         "Plik MIDI, bajt 8: nieznany format 7 (znane są 0, 1 i 2)"},
        {"fewer tracks than the header says", Header(1, 2, 480) + Chunk("MTrk", EndOfTrack),
         "Plik MIDI, bajt 26: nagłówek zapowiada 2 ścieżki, a plik kończy się po 1"},
        {"a chunk whose length lies", Header(0, 1, 480) + "MTrk" + Big(100, 4) + EndOfTrack,
         "Plik MIDI, bajt 18: długość fragmentu (100 bajtów) sięga poza koniec pliku"},
        {"a number of five bytes", OneTrack(std::string("\x81\x81\x81\x81\x01\x90\x3C\x64", 8)),
         "Plik MIDI, bajt 22: liczba o zmiennej długości ma ponad 4 bajty"},
        {"an event past its track", OneTrack(std::string("\x00\x90\x3C", 3)),
         "Plik MIDI, bajt 25: zdarzenie sięga poza koniec ścieżki"},
        {"a sysex whose length lies", OneTrack(std::string("\x00\xF0\x7F\x01", 4)),
         "Plik MIDI, bajt 24: długość zdarzenia (127 bajtów) sięga poza koniec ścieżki"},
        {"data with no status before it", OneTrack(std::string("\x00\x3C\x64", 3)),
         "Plik MIDI, bajt 23: bajt danych 3C bez bajtu stanu przed nim"},
        {"a status byte in place of data", OneTrack(std::string("\x00\x90\x3C\x90", 4)),
         "Plik MIDI, bajt 25: bajt danych 90 ma ustawiony najwyższy bit"},
        {"a real-time status", OneTrack(std::string("\x00\xF8", 2)),
         "Plik MIDI, bajt 23: bajt stanu F8 nie może wystąpić w pliku MIDI"},
        {"a tempo of two bytes", OneTrack(std::string("\x00\xFF\x51\x02\x07\xA1", 6)),
         "Plik MIDI, bajt 26: zdarzenie tempa ma 2 bajty zamiast 3"},
        {"a tempo of 0", OneTrack(std::string("\x00\xFF\x51\x03\x00\x00\x00", 7)),
         "Plik MIDI, bajt 26: tempo 0 mikrosekund na ćwierćnutę"},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        try {
            ReadMidi(d.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.what(), d.message + tail);
        }
    }
}

TEST(MidiFile, RefusesFormat2SmpteAndTooLarge) {
    const struct {
        std::string bytes;
        std::string message;
    } refusals[] = {
        {Header(2, 1, 480) + Chunk("MTrk", Quarter60 + EndOfTrack),
         "Plik MIDI formatu 2 (niezależne sekwencje, każda z własnym czasem) nie jest "
         "obsługiwany: zapisz go w programie muzycznym jako format 0 albo 1."},
        {Header(0, 1, 0xE728) + Chunk("MTrk", Quarter60 + EndOfTrack),
         "Plik MIDI liczy czas w klatkach SMPTE, nie w częściach ćwierćnuty; taki czas nie jest "
         "obsługiwany: zapisz plik w programie muzycznym z podziałem ćwierćnuty."},
        {OneTrack(std::string(convert::MaxMidiBytes, '\0')),
         "Plik MIDI ma ponad 1 MiB, za dużo na melodię dzwonka; nic nie zaimportowano."},
    };
    for (const auto &r : refusals) {
        try {
            ReadMidi(r.bytes);
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.what(), r.message);
        }
    }
}
