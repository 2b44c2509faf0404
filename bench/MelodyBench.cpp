// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the melody compiler and the tempo header. Each compiler benchmark runs twice: with
// the compiler as it is, and with the reference copy of the compiler from before it read its
// notes through MelodyScanner (BM_Reference...), so the two are compared in one run.
#include "melody/Compile.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "tests/melody/ReferenceCompile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using CompileFunction = void (*)(const uint8_t *, uint32_t, TBuffer &);

void CompileText(benchmark::State &state, const std::string &text, CompileFunction compile) {
    TBuffer image(128);
    for (auto _ : state) {
        image.Fill(0xFF);
        compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
        benchmark::DoNotOptimize(image.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

std::string SixtyThreeNotes() {
    std::string text;
    const char *const notes[] = {"4c2 ", "8.#f1 ", "16- ", "2d3# ", "32a1\r\n", "1.b2 ", "4#g2 "};
    for (int k = 0; k < 63; ++k)
        text += notes[k % 7];
    return text;
}

// Text with no note in it: the scan passes over every byte.
std::string NoNotes(size_t length) {
    std::string text;
    const std::string line = "Ta linia nie ma nut, tylko tekst: xyz, 567, 90.\r\n";
    while (text.size() < length)
        text += line;
    text.resize(length);
    return text;
}

void BM_Compile63Notes(benchmark::State &state) {
    CompileText(state, SixtyThreeNotes(), Compile);
}
void BM_ReferenceCompile63Notes(benchmark::State &state) {
    CompileText(state, SixtyThreeNotes(), ReferenceCompile);
}
BENCHMARK(BM_Compile63Notes);
BENCHMARK(BM_ReferenceCompile63Notes);

void BM_CompileNoNotes(benchmark::State &state) {
    CompileText(state, NoNotes(size_t(state.range(0))), Compile);
}
void BM_ReferenceCompileNoNotes(benchmark::State &state) {
    CompileText(state, NoNotes(size_t(state.range(0))), ReferenceCompile);
}
BENCHMARK(BM_CompileNoNotes)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_ReferenceCompileNoNotes)->Arg(64 << 10)->Arg(1 << 20);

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
