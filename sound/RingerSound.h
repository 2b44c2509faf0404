// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ringer plays for an image, as samples: the same samples serve playback and export.
//
// The ringer plays note pairs 1 to 63 and stops before the first pair whose duration byte is
// 0xFF. A beat lasts divisor × (255 − reload) × 2.048 ms (image bytes 0 and 1), a note of
// duration code c lasts c × beat / 8, and a pitch code p from 1 to 255 is a square wave of
// 62 500 / (p + 1) Hz (a 125 kHz timer toggling the speaker every p + 1 counts); 0 is a pause.
// Each note sounds for the first 90 % of its length, rounded to the nearest 256 µs count of the
// ringer's clock (halves up), and is silent for the rest. A header that gives the beat no length
// (divisor 0, or the erased 0xFF 0xFF) plays nothing.
#include "melody/RingerImage.h"

#include <cstdint>
#include <vector>

namespace sound {

constexpr int SampleRate = 44100;   // mono, signed 16-bit
constexpr int16_t Amplitude = 8192; // a quarter of full scale

// The longest melody rendered. Every image the program writes lasts under 20 minutes (63
// dotted whole notes at the slowest beat); only a foreign image runs longer, up to days.
constexpr int64_t MaxSamples = int64_t(30) * 60 * SampleRate;

// The ringer's clock: its time is counted in steps of 256 µs (the tempo header's 2.048 ms are
// eight of them), and a duration unit (beat / 8) is divisor × (255 − reload) of them.
constexpr int64_t CountMicroseconds = 256;

// One note pair as the ringer's clock plays it, in counts from the melody's start.
struct TimedNote {
    int pair;         // 0 for pair 1, up to 62
    uint8_t duration; // the duration code
    uint8_t pitch;    // the pitch code; 0 is a pause
    int64_t start;    // the first count of the note
    int64_t soundEnd; // the first silent count after the sounding 90 %
    int64_t end;      // the next note's start
};

// When each note of the image plays, in the ringer's counts: the contract that the renderer and
// the bell's firmware both keep. Empty when the image plays nothing.
std::vector<TimedNote> TimerSchedule(const RingerImage &image);

// One note pair as the ringer plays it, in samples from the melody's start.
struct PlayedNote {
    int pair;         // 0 for pair 1, up to 62
    uint8_t duration; // the duration code
    uint8_t pitch;    // the pitch code; 0 is a pause
    int64_t start;    // the first sample, at the note's exact start rounded to the nearest
    int64_t soundEnd; // the first silent sample after the sounding 90 %
    int64_t end;      // the next note's start
};

// The sample at which a count of the ringer's clock begins, rounded to the nearest.
int64_t CountToSample(int64_t count);

struct Timeline {
    std::vector<PlayedNote> notes;
    int64_t length = 0; // samples in all, up to the end of the last note
    // The note sounding or resting at sample, or -1 before the first and after the last.
    int NoteAt(int64_t sample) const;
};

// When each note of the image plays, in samples: the TimerSchedule, each count taken to its
// sample. Every moment is counted from the melody's beginning, so rounding never adds up over a
// long melody.
Timeline Schedule(const RingerImage &image);

// The samples of the whole melody. Throws platform::PlatformError, before allocating, when the
// melody lasts longer than MaxSamples.
std::vector<int16_t> Render(const RingerImage &image);
std::vector<int16_t> Render(const Timeline &timeline);

// The pitch's frequency in hertz; 0 for a pause.
double PitchHz(uint8_t pitch);

} // namespace sound
