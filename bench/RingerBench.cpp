// SPDX-License-Identifier: GPL-3.0-or-later
// A full programming run (write and verify of the 128-byte image) through the ppdev backend,
// with the ppdev stand-in and the virtual ringer behind it, on the real clock. The program
// restarts itself with the stand-in preloaded, so it never drives a real port.
//
// Floor: 2 + 21 + 128 x 12 ms = 1.559 s of waits; the rest is the transfers and the progress.
// The window's progress is what makes a run slower than the floor, so BM_FullRun runs with
// three kinds of it, a busy RepaintTime standing in for each repaint of the window's status
// label or bar:
//   free       no progress at all: the protocol and the port path alone
//   each_step  a repaint at each phase's start and end and at every step, the write phase's
//              step after its 12 ms wait: how the window did it before
//   window     the window's way: steps paced by ringer::ProgressPace, each write phase step
//              inside its wait
// over_floor_pct is the run against the floor; outside_waits_ms the time the run spent outside
// the protocol's waits (transfers and the progress that no wait hides). BM_ReadBack reads the
// image back as the window's read-back command does.
#include "melody/TBuffer.h"
#include "platform/Ticks.h"
#include "ringer/LinkSession.h"
#include "ringer/ProgressPace.h"
#include "ringer/RingerProtocol.h"
#include "ringer/TSPI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FloorSeconds = 1.559;
// What one repaint of the status panel took in the window under Xvfb.
constexpr auto RepaintTime = std::chrono::microseconds(600);

TBuffer &Image() {
    static TBuffer image(128);
    for (uint32_t a = 0; a < 128; ++a)
        image.Item(a) = uint8_t(a * 7 + 3);
    return image;
}

void Repaint() {
    const auto end = Clock::now() + RepaintTime;
    while (Clock::now() < end) {
    }
}

enum class Progress { Free, EachStep, Window };

// The mean of the window's full run, for the read-back's ratio.
double FullRunSeconds = 0;

// One run as the programming command makes it, with its waits timed into waited.
bool Run(Progress progress, double &waited) {
    const auto timed = [&](const auto &wait) {
        const auto start = Clock::now();
        wait();
        waited += std::chrono::duration<double>(Clock::now() - start).count();
    };
    const ringer::WaitFn wait = [&](int32_t ms) { timed([&] { platform::BusyWait(ms); }); };
    const ringer::WaitDuringFn writeWait = [&](int32_t ms, const ringer::StepFn &step) {
        if (progress == Progress::EachStep) {
            timed([&] { platform::BusyWait(ms); });
            step();
        } else {
            timed([&] { platform::BusyWaitDuring(ms, step); });
        }
    };
    ringer::ProgressPace pace([](int) { Repaint(); }, 128);
    const ringer::StepFn step = [&] {
        if (progress == Progress::EachStep)
            Repaint();
        else if (progress == Progress::Window)
            pace.Step();
    };
    // A phase begins: its status text, and the bar at 0.
    const auto phase = [&] {
        if (progress == Progress::Free)
            return;
        Repaint();
        if (progress == Progress::Window)
            pace.Start();
        else
            Repaint();
    };

    TSPI spi(0x378, 0);
    ringer::LinkSession link(spi);
    bool verified = false;
    if (ringer::EnterProgramming(spi, wait) == ringer::EnableEcho) {
        phase();
        ringer::WriteRingtone(spi, Image(), writeWait, step);
        phase();
        verified = ringer::VerifyRingtone(spi, Image(), step);
        if (progress == Progress::Window)
            pace.Flush();
        if (progress != Progress::Free)
            Repaint(); // the outcome
    }
    link.End();
    return verified;
}

void BM_FullRun(benchmark::State &state, Progress progress) {
    double total = 0, waited = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool verified = Run(progress, waited);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!verified) {
            state.SkipWithError("verification failed");
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["mean_s"] = total / runs;
    if (progress == Progress::Window)
        FullRunSeconds = total / runs;
    state.counters["over_floor_pct"] = (total / runs / FloorSeconds - 1) * 100;
    state.counters["outside_waits_ms"] = (total - waited) / runs * 1000;
}
BENCHMARK_CAPTURE(BM_FullRun, free, Progress::Free)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FullRun, each_step, Progress::EachStep)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FullRun, window, Progress::Window)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A read-back as the window makes it ("Od&czytaj dzwonek"): Programming Enable and 128 Read
// EEPROM Memory instructions, the bar paced as in a run. Its floor is the 23 ms of the reset
// pulse; the rest is 516 transfers and the progress. to_full_run is against the window's full
// run measured before it in the same process.

void BM_ReadBack(benchmark::State &state) {
    constexpr double ReadFloorSeconds = 0.023;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ringer::ProgressPace pace([](int) { Repaint(); }, 128);
        TSPI spi(0x378, 0);
        ringer::LinkSession link(spi);
        TBuffer read(128);
        if (ringer::EnterProgramming(spi, platform::BusyWait) != ringer::EnableEcho) {
            state.SkipWithError("no ringer");
            return;
        }
        Repaint();
        pace.Start();
        ringer::ReadRingtone(spi, read, [&] { pace.Step(); });
        pace.Flush();
        Repaint();
        link.End();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(read.Data());
    }
    const double mean = total / double(state.iterations());
    state.counters["mean_s"] = mean;
    state.counters["over_floor_ms"] = (mean - ReadFloorSeconds) * 1000;
    if (FullRunSeconds > 0)
        state.counters["to_full_run"] = mean / FullRunSeconds;
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// One byte: 17 data writes and 8 status reads.
void BM_Transfer(benchmark::State &state) {
    TSPI spi(0x378, 0);
    ringer::LinkSession link(spi);
    spi.SetReset(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(spi.Transfer(0xA5));
    link.End();
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (!dlsym(RTLD_DEFAULT, "zelvaro_fakeppdev_present")) {
        if (std::getenv("ZELVARO_BENCH_RESTARTED")) {
            std::fprintf(stderr, "bench_ringer: the ppdev stand-in did not load: %s\n",
                         ZELVARO_FAKEPPDEV);
            return 1;
        }
        setenv("ZELVARO_BENCH_RESTARTED", "1", 1);
        setenv("LD_PRELOAD", ZELVARO_FAKEPPDEV, 1);
        execv("/proc/self/exe", argv);
        std::perror("bench_ringer: restart with the ppdev stand-in");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
