// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reader's time on one large input against sixteen inputs of a sixteenth of its size, read in
// the same run: the counter "ratio" (the large one's time over the sixteen small ones') stays
// near 1 for a reader linear in its input, and nears 16 for one that is quadratic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

constexpr size_t SmallInput = 64 * 1024, LargeInput = 1024 * 1024;

template <typename Read> double Seconds(const std::string &input, int times, Read read) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k)
        benchmark::DoNotOptimize(read(input));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// make(size) gives an input of about size bytes; read(input) reads it.
template <typename Make, typename Read>
void ReadLargeAgainstSmall(benchmark::State &state, Make make, Read read) {
    const std::string small = make(SmallInput), large = make(LargeInput);
    double largeSeconds = 0, smallSeconds = 0;
    for (auto _ : state) {
        const double l = Seconds(large, 1, read);
        smallSeconds += Seconds(small, int(LargeInput / SmallInput), read);
        largeSeconds += l;
        state.SetIterationTime(l);
    }
    state.counters["ratio"] = largeSeconds / smallSeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.size()));
}
