// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the renderer: a 63-note melody as samples, against real time.
#include "melody/RingerImage.h"
#include "sound/RingerSound.h"
#include "sound/WavFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 63 notes of every length and all three octaves, at tempo 125: about 46 s of sound.
RingerImage Melody63() {
    std::string text;
    const char *const notes[] = {"4c2 ", "8.#f1 ", "16- ", "2d3# ", "32a1 ", "1.b2 ", "4#g2 "};
    for (int k = 0; k < 63; ++k)
        text += notes[k % 7];
    return BuildRingerImage(text, 125);
}

// items_per_second is samples a second; realtime_x is seconds of sound rendered in a second,
// the factor by which rendering outruns playing.
void Report(benchmark::State &state, size_t samples) {
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(samples));
    state.counters["realtime_x"] =
        benchmark::Counter(double(state.iterations()) * double(samples) / sound::SampleRate,
                           benchmark::Counter::kIsRate);
    state.counters["melody_s"] = double(samples) / sound::SampleRate;
}

void BM_Render63Notes(benchmark::State &state) {
    const RingerImage image = Melody63();
    size_t samples = 0;
    for (auto _ : state) {
        const auto rendered = sound::Render(image);
        samples = rendered.size();
        benchmark::DoNotOptimize(rendered.data());
    }
    Report(state, samples);
}
BENCHMARK(BM_Render63Notes)->Unit(benchmark::kMillisecond);

// The export's whole work before the disk: rendering and the WAV bytes.
void BM_Wav63Notes(benchmark::State &state) {
    const RingerImage image = Melody63();
    size_t samples = 0;
    for (auto _ : state) {
        const auto rendered = sound::Render(image);
        const std::string file = sound::WavFile(rendered);
        samples = rendered.size();
        benchmark::DoNotOptimize(file.data());
    }
    Report(state, samples);
}
BENCHMARK(BM_Wav63Notes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
