// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer checked by what can be measured in its samples: where each note sounds, its
// frequency from the sign changes, the silences, the stops, and the beat of the tempo header.
#include "sound/RingerSound.h"
#include "melody/RingerImage.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The image the window would program for a melody at a tempo.
RingerImage Compiled(const std::string &melody, int32_t tempo) {
    return BuildRingerImage(melody, tempo);
}

// An image from a header and (duration, pitch) pairs, the rest 0xFF.
RingerImage Raw(uint8_t divisor, uint8_t reload, const std::vector<std::pair<int, int>> &pairs) {
    RingerImage image;
    image.fill(0xFF);
    image[0] = divisor;
    image[1] = reload;
    size_t at = 2;
    for (const auto &[duration, pitch] : pairs) {
        image[at++] = uint8_t(duration);
        image[at++] = uint8_t(pitch);
    }
    return image;
}

// A stretch of samples that are not 0: one sounding note. last is the last such sample.
struct Run {
    int64_t first, last;
};

std::vector<Run> SoundingRuns(const std::vector<int16_t> &s) {
    std::vector<Run> runs;
    for (int64_t k = 0; k < int64_t(s.size()); ++k) {
        if (s[size_t(k)] == 0)
            continue;
        if (runs.empty() || runs.back().last != k - 1)
            runs.push_back({k, k});
        else
            runs.back().last = k;
    }
    return runs;
}

// Frequency of a square wave from its sign changes over the run.
double MeasuredHz(const std::vector<int16_t> &s, const Run &run) {
    int changes = 0;
    for (int64_t k = run.first + 1; k <= run.last; ++k)
        changes += (s[size_t(k)] > 0) != (s[size_t(k - 1)] > 0);
    return changes / 2.0 / (double(run.last - run.first + 1) / sound::SampleRate);
}

// The ringer's counts of 256 µs in 1/8 of a beat.
int64_t CountsPerEighth(const RingerImage &image) {
    return int64_t(image[0]) * (255 - image[1]);
}

// Where the model puts a moment of the melody, counted in 1/8 beats, in samples.
int64_t SampleAt(double eighths, const RingerImage &image) {
    return std::llround(eighths * double(CountsPerEighth(image)) * 256e-6 * sound::SampleRate);
}

// Where a note starting at `at` eighths and lasting `eighths` falls silent, in samples: after
// 90 % of its length rounded to a count of the ringer's clock, halves up.
int64_t SoundEndAt(int at, int eighths, const RingerImage &image) {
    const int64_t perEighth = CountsPerEighth(image);
    const int64_t counts = at * perEighth + (9 * eighths * perEighth + 5) / 10;
    return std::llround(double(counts) * 256e-6 * sound::SampleRate);
}

} // namespace

TEST(RingerSound, Tempo125BeatIs479232Microseconds) {
    const RingerImage image = Compiled("4a1", 125);
    ASSERT_EQ(image[0], 1);
    ASSERT_EQ(image[1], 21);
    const auto samples = sound::Render(image);
    // A quarter note is one beat: 0.479232 s × 44 100 = 21 134.13 samples.
    EXPECT_EQ(samples.size(), 21134u);
    const auto runs = SoundingRuns(samples);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    // Sounding for 90 % of 8 × 234 counts, 1 684.8 counts rounded to 1 685: 19 022.98 samples,
    // so the last sounding one is 19 022.
    EXPECT_EQ(runs[0].last, 19022);
}

TEST(RingerSound, PitchCodesSoundAtTheTimersFrequency) {
    const struct {
        int pitch;
        double hz;
    } rows[] = {
        {238, 261.5}, // c1, middle C
        {141, 440.1}, // a1
        {255, 244.1}, // a note without a readable pitch: its byte stays 0xFF
        {118, 525.2}, // c2
        {31, 1953.1}, // b3, the highest note
    };
    for (const auto &r : rows) {
        // A dotted whole note at tempo 125: 2.59 s of sound, enough for 0.3 Hz.
        const RingerImage image = Raw(1, 21, {{48, r.pitch}});
        const auto samples = sound::Render(image);
        const auto runs = SoundingRuns(samples);
        ASSERT_EQ(runs.size(), 1u) << "pitch " << r.pitch;
        EXPECT_NEAR(MeasuredHz(samples, runs[0]), r.hz, 0.3) << "pitch " << r.pitch;
        EXPECT_NEAR(sound::PitchHz(uint8_t(r.pitch)), r.hz, 0.05) << "pitch " << r.pitch;
    }
}

TEST(RingerSound, EachNoteSoundsNinetyPercentAndPausesAreSilent) {
    // c1 for a quarter, a pause of an eighth, a1 for a dotted eighth, at tempo 100 (2, 109).
    const RingerImage image = Compiled("4c1 8- 8.a1", 100);
    const auto samples = sound::Render(image);
    const auto runs = SoundingRuns(samples);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].last + 1, SoundEndAt(0, 8, image));
    // The pause, 8 to 12 eighths, is silent whole; a1 begins after it.
    EXPECT_EQ(runs[1].first, SampleAt(12, image));
    EXPECT_EQ(runs[1].last + 1, SoundEndAt(12, 6, image));
    EXPECT_EQ(int64_t(samples.size()), SampleAt(18, image));
    EXPECT_NEAR(MeasuredHz(samples, runs[0]), 261.5, 2.0);
    EXPECT_NEAR(MeasuredHz(samples, runs[1]), 440.1, 3.0);
}

TEST(RingerSound, StopsBeforeTheFirstDurationOf0xFF) {
    // Pair 3 ends the melody; pair 4 after it is never played.
    const RingerImage image = Raw(1, 21, {{8, 141}, {4, 0}, {0xFF, 141}, {8, 141}});
    const sound::Timeline t = sound::Schedule(image);
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_EQ(t.length, SampleAt(12, image));
    EXPECT_EQ(SoundingRuns(sound::Render(image)).size(), 1u);
    // An image that holds no melody at all, as an erased EEPROM: nothing plays.
    RingerImage erased;
    erased.fill(0xFF);
    EXPECT_TRUE(sound::Render(erased).empty());
}

TEST(RingerSound, PlaysAllSixtyThreePairsAndNoMore) {
    std::string melody;
    for (int k = 0; k < 70; ++k)
        melody += "16c3 ";
    const RingerImage image = Compiled(melody, 125);
    const sound::Timeline t = sound::Schedule(image);
    ASSERT_EQ(t.notes.size(), 63u);
    EXPECT_EQ(t.notes.back().pair, 62);
    EXPECT_EQ(SoundingRuns(sound::Render(image)).size(), 63u);
    EXPECT_EQ(t.length, SampleAt(63 * 2, image));
}

TEST(RingerSound, SixtyThreeNotesWithoutDrift) {
    // At tempo 125 one eighth of a beat is 2 641.7664 samples: rounding each note's length on
    // its own would move the last notes by many samples. Varied lengths, none of them whole.
    const char *cycle[] = {"32a1", "16.c2", "8d2", "4.e2", "32-", "16f2", "8.g2"};
    const int eighths[] = {1, 3, 4, 12, 1, 2, 6};
    std::string melody;
    for (int k = 0; k < 63; ++k)
        melody += std::string(cycle[k % 7]) + " ";
    const RingerImage image = Compiled(melody, 125);
    const auto samples = sound::Render(image);
    int at = 0;
    for (int k = 0; k < 63; ++k) {
        const int64_t start = SampleAt(at, image);
        const int64_t soundEnd = SoundEndAt(at, eighths[k % 7], image);
        at += eighths[k % 7];
        if (k % 7 == 4) {
            for (int64_t s = start; s < SampleAt(at, image); ++s)
                ASSERT_EQ(samples[size_t(s)], 0) << "pause " << k << ", sample " << s;
            continue;
        }
        // The first sounding sample exactly at the start, the previous one silent; the last
        // sounding one just before 90 % of the length.
        EXPECT_NE(samples[size_t(start)], 0) << "note " << k;
        if (start > 0) {
            EXPECT_EQ(samples[size_t(start - 1)], 0) << "note " << k;
        }
        EXPECT_NE(samples[size_t(soundEnd - 1)], 0) << "note " << k;
        EXPECT_EQ(samples[size_t(soundEnd)], 0) << "note " << k;
    }
    EXPECT_EQ(int64_t(samples.size()), SampleAt(at, image));
}

TEST(RingerSound, TheSoundEndsOnTheNearestCountOfTheRingersClock) {
    // Header 1, 254: one count of 256 µs to the thirty-second, so 90 % of a note falls between
    // counts unless its length is a multiple of 10.
    const struct {
        int duration;
        int64_t soundCounts;
    } rows[] = {
        {1, 1},               // 0.9: the whole note sounds
        {5, 5},               // 4.5: a half goes up
        {15, 14},             // 13.5
        {7, 6},               // 6.3
        {10, 9},  {254, 229}, // 228.6
    };
    for (const auto &r : rows) {
        const RingerImage image = Raw(1, 254, {{r.duration, 141}});
        const auto notes = sound::TimerSchedule(image);
        ASSERT_EQ(notes.size(), 1u) << "duration " << r.duration;
        EXPECT_EQ(notes[0].start, 0);
        EXPECT_EQ(notes[0].soundEnd, r.soundCounts) << "duration " << r.duration;
        EXPECT_EQ(notes[0].end, r.duration);
    }
    // Counts of a slow header: 255 × 255 to the thirty-second, the longest note 254 of them.
    const auto slow = sound::TimerSchedule(Raw(255, 0, {{254, 141}, {1, 0}}));
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_EQ(slow[0].soundEnd, (9 * 254 * 65025 + 5) / 10);
    EXPECT_EQ(slow[1].start, 254 * 65025);
    EXPECT_EQ(slow[1].end, 255 * 65025);
}

TEST(RingerSound, AHeaderWithoutABeatPlaysNothing) {
    // Divisor 0, or reload 255 (the erased header): a thirty-second of no length. The notes
    // after such a header are not listed as notes of no length either.
    for (const auto &[divisor, reload] :
         {std::pair{0, 21}, std::pair{255, 255}, std::pair{3, 255}}) {
        const RingerImage image = Raw(uint8_t(divisor), uint8_t(reload), {{8, 141}, {4, 238}});
        EXPECT_TRUE(sound::TimerSchedule(image).empty()) << divisor << " " << reload;
        const sound::Timeline t = sound::Schedule(image);
        EXPECT_TRUE(t.notes.empty());
        EXPECT_EQ(t.length, 0);
        EXPECT_TRUE(sound::Render(image).empty());
    }
}

TEST(RingerSound, NoteAtFollowsTheTimeline) {
    const RingerImage image = Raw(1, 21, {{8, 141}, {0, 141}, {4, 0}});
    const sound::Timeline t = sound::Schedule(image);
    EXPECT_EQ(t.NoteAt(0), 0);
    EXPECT_EQ(t.NoteAt(t.notes[0].end - 1), 0);
    // The zero-length pair 2 is never the note now playing; the pause after it is.
    EXPECT_EQ(t.NoteAt(t.notes[0].end), 2);
    EXPECT_EQ(t.NoteAt(t.length - 1), 2);
    EXPECT_EQ(t.NoteAt(t.length), -1);
}

TEST(RingerSound, RefusesAnImageLongerThanHalfAnHour) {
    // The slowest header a foreign image can hold: each dotted whole note over 7 minutes.
    const RingerImage image = Raw(255, 0, {{48, 141}, {48, 141}, {48, 141}, {48, 141}, {48, 141}});
    EXPECT_GT(sound::Schedule(image).length, sound::MaxSamples);
    EXPECT_THROW(sound::Render(image), platform::PlatformError);
    // The slowest melody the program writes, 63 dotted whole notes at tempo 1, still plays.
    std::string melody;
    for (int k = 0; k < 63; ++k)
        melody += "1.c1 ";
    const RingerImage slowest = Compiled(melody, 1);
    EXPECT_LE(sound::Schedule(slowest).length, sound::MaxSamples);
}
