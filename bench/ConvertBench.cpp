// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the RTTTL reader on long texts: a 1 MiB tune against 16 tunes of 64 KiB, read in
// the same run (LargeAgainstSmall.h). A reader that counts from the start of the text for
// every setting or note gives a ratio of about 16.
#include "bench/LargeAgainstSmall.h"
#include "convert/Rtttl.h"

#include <string>

namespace {

// A tune of about `size` bytes: its settings or its notes take the room.
std::string Tune(size_t size, bool longSettings) {
    std::string text = "x:";
    if (longSettings) {
        while (text.size() < size)
            text += "d=4, o=5, b=125,";
        text += "d=4:c";
    } else {
        text += "d=4,o=5,b=125:";
        while (text.size() < size)
            text += "8c6, p, 4d#.5,";
        text += "c";
    }
    return text;
}

convert::Melody Read(const std::string &text) {
    return convert::ReadRtttl(text);
}

void BM_ReadRtttlLongSettings(benchmark::State &state) {
    ReadLargeAgainstSmall(
        state, [](size_t size) { return Tune(size, true); }, Read);
}
void BM_ReadRtttlLongNotes(benchmark::State &state) {
    ReadLargeAgainstSmall(
        state, [](size_t size) { return Tune(size, false); }, Read);
}
BENCHMARK(BM_ReadRtttlLongSettings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtttlLongNotes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
