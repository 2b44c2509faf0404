#include "sound/RingerSound.h"

#include "melody/Compile.h"
#include "platform/PlatformError.h"

#include <string>

namespace sound {

namespace {

// The ringer's timer toggles the speaker at this rate divided by pitch + 1.
constexpr int64_t ToggleClockHz = 125000;
// Time is counted in duration-code units: one unit is beat / 8 = divisor × count × 256 µs.
// 256 µs are 256 × 44 100 / 1 000 000 = 11.2896 samples, 112 896 / 10 000.
constexpr int64_t SamplesPerStepNum = 256 * 441;
constexpr int64_t SamplesPerStepDen = 10000;
constexpr uint8_t EndOfMelody = 0xFF;

// a / b rounded to the nearest integer, halves up; a >= 0, b > 0.
int64_t RoundedDiv(int64_t a, int64_t b) {
    return (2 * a + b) / (2 * b);
}

// "74 godz. 12 min", for a length far past the limit.
std::string HoursAndMinutes(int64_t samples) {
    const int64_t minutes = samples / SampleRate / 60;
    return std::to_string(minutes / 60) + " godz. " + std::to_string(minutes % 60) + " min";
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

Timeline Schedule(const RingerImage &image) {
    const int64_t divisor = image[0];
    const int64_t count = 255 - int64_t(image[1]);
    // Samples per duration unit, as a fraction: step × units × num / den.
    const int64_t unitNum = divisor * count * SamplesPerStepNum;

    Timeline t;
    int64_t units = 0; // duration units before the present note
    for (uint32_t pair = 0; pair < MaxNotePairs; ++pair) {
        const uint8_t duration = image[2 + 2 * pair];
        if (duration == EndOfMelody)
            break;
        PlayedNote n;
        n.pair = int(pair);
        n.duration = duration;
        n.pitch = image[3 + 2 * pair];
        n.start = RoundedDiv(units * unitNum, SamplesPerStepDen);
        // 90 % of the length, in tenths of a unit.
        n.soundEnd =
            RoundedDiv((10 * units + 9 * int64_t(duration)) * unitNum, 10 * SamplesPerStepDen);
        units += duration;
        n.end = RoundedDiv(units * unitNum, SamplesPerStepDen);
        t.notes.push_back(n);
    }
    t.length = RoundedDiv(units * unitNum, SamplesPerStepDen);
    return t;
}

std::vector<int16_t> Render(const RingerImage &image) {
    return Render(Schedule(image));
}

std::vector<int16_t> Render(const Timeline &timeline) {
    if (timeline.length > MaxSamples)
        throw platform::PlatformError("Melodia z tego obrazu trwałaby " +
                                      HoursAndMinutes(timeline.length) +
                                      ", a odsłuch obejmuje najwyżej " +
                                      std::to_string(MaxSamples / SampleRate / 60) + " minut.");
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
