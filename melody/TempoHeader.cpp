// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/TempoHeader.h"

#include "platform/PlatformError.h"
#include "platform/Translate.h"

#include <cmath>
#include <string>

namespace {

constexpr float SecondsPerMinute = 60.0f;
constexpr double StepSeconds = 0.002048;
constexpr float MaxTempoCount = 255.0f;
constexpr uint8_t MaxDivisor = 6;

// Round to nearest, halves to the even neighbour, whatever rounding mode the process runs in.
double RoundHalfEven(double v) {
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

double TempoCount(float x, uint8_t divisor) {
    return RoundHalfEven(double(x) / divisor);
}

} // namespace

void TempoHeader(int32_t tempo, TBuffer &image) {
    // Checked here rather than left to a floating-point trap: 0 would divide by zero, and a
    // negative tempo would give the ringer a meaningless wrapped reload.
    if (tempo <= 0)
        throw platform::ArithmeticError(platform::Fill(
            platform::Translate("melody", "Nieprawidłowe tempo: %1. Tempo musi być dodatnie."),
            {std::to_string(tempo)}));

    // One beat, 60 / tempo seconds, counted in steps of 2.048 ms.
    const float x = float(SecondsPerMinute / (double(tempo) * StepSeconds));
    uint8_t d = 1;
    while (d < MaxDivisor && TempoCount(x, d) > MaxTempoCount)
        ++d;
    image.Item(0) = d;

    // Below tempo 20 even divisor 6 needs more than 255 steps: the slowest beat is all we have.
    const double count = std::fmin(TempoCount(x, d), MaxTempoCount);
    image.Item(1) = uint8_t(int32_t(255.0 - count));
}

double BeatMilliseconds(int32_t tempo) {
    TBuffer header(2);
    TempoHeader(tempo, header);
    return header.Item(0) * (255.0 - header.Item(1)) * StepSeconds * 1000.0;
}
