// Speed of the melody compiler and the tempo header.
#include "Compile.h"
#include "TBuffer.h"
#include "TempoHeader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void CompileText(benchmark::State &state, const std::string &text) {
    TBuffer image(128);
    for (auto _ : state) {
        image.Fill(0xFF);
        Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
        benchmark::DoNotOptimize(image.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Compile63Notes(benchmark::State &state) {
    std::string text;
    const char *const notes[] = {"4c2 ", "8.#f1 ", "16- ", "2d3# ", "32a1\r\n", "1.b2 ", "4#g2 "};
    for (int k = 0; k < 63; ++k)
        text += notes[k % 7];
    CompileText(state, text);
}
BENCHMARK(BM_Compile63Notes);

// Text with no note in it: the scan passes over every byte.
void BM_CompileNoNotes(benchmark::State &state) {
    std::string text;
    const std::string line = "Ta linia nie ma nut, tylko tekst: xyz, 567, 90.\r\n";
    while (text.size() < size_t(state.range(0)))
        text += line;
    text.resize(size_t(state.range(0)));
    CompileText(state, text);
}
BENCHMARK(BM_CompileNoNotes)->Arg(64 << 10)->Arg(1 << 20);

void BM_TempoHeader(benchmark::State &state) {
    TBuffer image(128);
    int32_t tempo = 20;
    for (auto _ : state) {
        TempoHeader(tempo, image);
        benchmark::DoNotOptimize(image.Data());
        tempo = tempo == 300 ? 20 : tempo + 1;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_TempoHeader);

} // namespace

BENCHMARK_MAIN();
