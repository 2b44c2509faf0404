// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Note pairs, the ringer image's content, and the ways between them and texts: the codes of
// every note the notation can write, the image back to notes and a tempo, and notes to the
// notation. No Qt: the window and zelvaro-image share all of it.
#include "melody/RingerImage.h"
#include "platform/PlatformError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

// One note of the image: a duration code and a pitch code (0 a pause, 0xFF none read).
struct NotePair {
    uint8_t duration;
    uint8_t pitch;
    bool operator==(const NotePair &o) const { return duration == o.duration && pitch == o.pitch; }
    bool operator!=(const NotePair &o) const { return !(*this == o); }
};

constexpr uint8_t Pause = 0;
// The pitch byte of a duration whose pitch the compiler could not read; as a duration byte,
// the end of the melody.
constexpr uint8_t NoCode = 0xFF;
constexpr size_t MaxNotes = 63;
// What a conversion changed, one Polish sentence each, in the order found.
using Changes = std::vector<std::string>;

// A melody as the converters give it: at most 63 notes, the tempo when the source had one,
// its name when it had one (UTF-8, empty otherwise), and what had to change on the way.
struct Melody {
    std::vector<NotePair> notes;
    std::optional<int32_t> tempo;
    Changes changes;
    std::string name;
};

// A text that cannot be converted: nothing is imported or written. The message is Polish.
class ConvertError : public platform::PlatformError {
public:
    using PlatformError::PlatformError;
};

// Semitones from c upwards: c c# d d# e f f# g g# a a# b.
constexpr int Semitones = 12;

// The pitch code of a note of octave 1 to 3 and a semitone 0 to 11, as the compiler gives it.
uint8_t PitchCode(int octave, int semitone);
// The duration code of a length (1, 2, 4, 8, 16 or 32), dotted or not, as the compiler gives
// it (a dotted 32 is a plain 32).
uint8_t DurationCode(int length, bool dotted);

// What a table code stands for. False for a code that no note of the notation gives.
struct PitchOf {
    bool pause;
    int octave;   // 1 to 3
    int semitone; // 0 to 11
};
bool DecodePitch(uint8_t code, PitchOf &pitch);
struct DurationOf {
    int length; // 1, 2, 4, 8, 16 or 32
    bool dotted;
};
bool DecodeDuration(uint8_t code, DurationOf &duration);

// The pairs of an image from byte 2 on, up to the first duration byte 0xFF, as they stand.
std::vector<NotePair> NotesOf(const RingerImage &image);

// The tempos the tempo dialog takes.
constexpr int32_t DialogTempoMin = 30;
constexpr int32_t DialogTempoMax = 300;

// The tempo from 20 up whose header is these two bytes, or none. Among the tempos from 30 to
// 300 that give it, a multiple of 10, else of 5, else the one nearest to the beat the header
// describes; outside them, the one nearest to that beat.
std::optional<int32_t> TempoOf(uint8_t divisor, uint8_t reload);

// An image read back: its notes, each code that no note gives replaced by the nearest one
// that does (ties to the smaller code), and its tempo from the header. Every replacement, a
// header that no tempo gives and bytes after the end of the melody are reported.
Melody ReadImage(const RingerImage &image);

// The tempo header of the tempo in bytes 0 and 1, every other byte as it was. Throws
// platform::ArithmeticError for a tempo of 0 or below.
void SetTempo(RingerImage &image, int32_t tempo);

// The notes the compiler makes of a melody text (code page 1250, lines joined by CR LF), as the
// window programs them; the notes past the 63rd, which the ringer never gets, are reported.
Melody ReadNotation(std::string_view text);

// The notation whose compilation gives exactly these pairs: one note per pair, separated by a
// space, at most 16 notes a line, CR LF between lines. A pair without a pitch (0xFF) is its
// duration followed by a space. Every code must be a table code (as ReadImage leaves them).
// So the image of notes is BuildRingerImage(WriteNotation(notes), tempo): the bytes the window
// programs once the notation stands in its editor.
std::string WriteNotation(const std::vector<NotePair> &notes);

// What the ringer does at a tempo that the tempo dialog does not take (outside 30 to 300), as
// one Polish sentence: slower than 20 it plays its slowest beat; up to 58593 it plays the beat
// of the header, named in milliseconds; faster still the beat is 0 ms and it plays nothing.
// Empty for a tempo from 30 to 300, and for 0 and below, which have no header at all.
std::string TempoRemark(int32_t tempo);

// The change reported for the notes past the 63rd, which the ringer never gets.
std::string DroppedNotes(size_t dropped);

// The shift by whole octaves that leaves the fewest of these octaves (ours, any number) outside
// the ringer's 1 to 3; among equal ones the smallest, then the lower.
int ChooseOctaveShift(const std::vector<int> &octaves);
// The changes reported for a tune moved by shift octaves as a whole (empty for 0), and for the
// notes that were still outside and were moved on their own to the nearest of octaves 1 to 3.
std::string ShiftedByOctaves(int shift);
std::string MovedToNearestOctave(size_t moved);

// "1 nutę", "2 nuty", "5 nut": the Polish plural forms a count takes.
std::string Counted(size_t n, const char *one, const char *few, const char *many);

} // namespace convert
