// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/RingerSound.h"

#include "melody/Compile.h"
#include "platform/PlatformError.h"
#include "platform/Translate.h"

#include <string>

namespace sound {

namespace {

// The ringer's timer toggles the speaker at this rate divided by pitch + 1.
constexpr int64_t ToggleClockHz = 125000;
// A count of 256 µs is 256 × 44 100 / 1 000 000 = 11.2896 samples, 112 896 / 10 000.
constexpr int64_t SamplesPerCountNum = CountMicroseconds * 441;
constexpr int64_t SamplesPerCountDen = 10000;
constexpr uint8_t EndOfMelody = 0xFF;
constexpr int64_t TempoCountTop = 255;

// a / b rounded to the nearest integer, halves up; a >= 0, b > 0.
int64_t RoundedDiv(int64_t a, int64_t b) {
    return (2 * a + b) / (2 * b);
}

// "74 godz. 12 min", for a length far past the limit.
std::string HoursAndMinutes(int64_t samples) {
    const int64_t minutes = samples / SampleRate / 60;
    return platform::Fill(platform::Translate("sound", "%1 godz. %2 min"),
                          {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

} // namespace

int Timeline::NoteAt(int64_t sample) const {
    // Notes are few (at most 63) and in order; the last one starting at or before the sample.
    int found = -1;
    for (const PlayedNote &n : notes) {
        if (n.start > sample)
            break;
        if (sample < n.end)
            found = n.pair;
    }
    return found;
}

std::vector<TimedNote> TimerSchedule(const RingerImage &image) {
    // Counts in a duration unit (a thirty-second).
    const int64_t unit = int64_t(image[0]) * (TempoCountTop - int64_t(image[1]));
    std::vector<TimedNote> notes;
    if (unit == 0)
        return notes;
    int64_t start = 0;
    for (uint32_t pair = 0; pair < MaxNotePairs; ++pair) {
        const uint8_t duration = image[2 + 2 * pair];
        if (duration == EndOfMelody)
            break;
        const int64_t length = int64_t(duration) * unit;
        TimedNote n;
        n.pair = int(pair);
        n.duration = duration;
        n.pitch = image[3 + 2 * pair];
        n.start = start;
        n.soundEnd = start + RoundedDiv(9 * length, 10);
        n.end = start + length;
        notes.push_back(n);
        start = n.end;
    }
    return notes;
}

int64_t CountToSample(int64_t count) {
    return RoundedDiv(count * SamplesPerCountNum, SamplesPerCountDen);
}

Timeline Schedule(const RingerImage &image) {
    Timeline t;
    for (const TimedNote &c : TimerSchedule(image)) {
        t.notes.push_back({c.pair, c.duration, c.pitch, CountToSample(c.start),
                           CountToSample(c.soundEnd), CountToSample(c.end)});
        t.length = t.notes.back().end;
    }
    return t;
}

std::vector<int16_t> Render(const RingerImage &image) {
    return Render(Schedule(image));
}

std::vector<int16_t> Render(const Timeline &timeline) {
    if (timeline.length > MaxSamples)
        throw platform::PlatformError(platform::Fill(
            platform::Translate("sound", "Melodia z tego obrazu trwałaby %1, a odsłuch obejmuje "
                                         "najwyżej %2 minut."),
            {HoursAndMinutes(timeline.length), std::to_string(MaxSamples / SampleRate / 60)}));
    std::vector<int16_t> samples(size_t(timeline.length), 0);
    for (const PlayedNote &n : timeline.notes) {
        if (n.pitch == 0)
            continue;
        // The speaker toggles after every half period of (pitch + 1) / 125 000 s; counted in
        // whole numbers (125 000 per sample against 44 100 × (pitch + 1) per toggle), so the
        // wave keeps its exact frequency to the note's end.
        const int64_t halfPeriod = int64_t(SampleRate) * (int64_t(n.pitch) + 1);
        int64_t phase = 0;
        int16_t level = Amplitude;
        for (int64_t k = n.start; k < n.soundEnd; ++k) {
            samples[size_t(k)] = level;
            phase += ToggleClockHz;
            while (phase >= halfPeriod) {
                phase -= halfPeriod;
                level = int16_t(-level);
            }
        }
    }
    return samples;
}

double PitchHz(uint8_t pitch) {
    return pitch == 0 ? 0.0 : double(ToggleClockHz) / 2 / (double(pitch) + 1);
}

} // namespace sound
