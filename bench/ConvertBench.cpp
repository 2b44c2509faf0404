// Speed of the RTTTL reader on long texts: a 1 MiB tune against 16 tunes of 64 KiB, read in
// the same run. The reader is linear when the counter "ratio" (time of the 1 MiB tune over the
// time of the sixteen small ones) stays near 1; a reader that counts from the start of the
// text for every setting or note gives about 16.
#include "convert/Rtttl.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

double Seconds(const std::string &text, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k)
        benchmark::DoNotOptimize(convert::ReadRtttl(text));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReadLargeAgainstSmall(benchmark::State &state, bool longSettings) {
    constexpr size_t Small = 64 * 1024, Large = 1024 * 1024;
    const std::string small = Tune(Small, longSettings), large = Tune(Large, longSettings);
    double largeSeconds = 0, smallSeconds = 0;
    for (auto _ : state) {
        const double l = Seconds(large, 1);
        smallSeconds += Seconds(small, int(Large / Small));
        largeSeconds += l;
        state.SetIterationTime(l);
    }
    state.counters["ratio"] = largeSeconds / smallSeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.size()));
}

void BM_ReadRtttlLongSettings(benchmark::State &state) {
    ReadLargeAgainstSmall(state, true);
}
void BM_ReadRtttlLongNotes(benchmark::State &state) {
    ReadLargeAgainstSmall(state, false);
}
BENCHMARK(BM_ReadRtttlLongSettings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtttlLongNotes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
