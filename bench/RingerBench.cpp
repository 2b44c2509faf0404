// A full programming run (write and verify of the 128-byte image) through the ppdev backend,
// with the ppdev stand-in and the virtual ringer behind it, on the real clock. The program
// restarts itself with the stand-in preloaded, so it never drives a real port.
//
// Floor: 2 + 21 + 128 x 12 ms = 1.559 s of waits; the rest is the transfers.
#include "RingerProtocol.h"
#include "TBuffer.h"
#include "TSPI.h"
#include "Ticks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr double FloorSeconds = 1.559;

TBuffer &Image() {
    static TBuffer image(128);
    for (uint32_t a = 0; a < 128; ++a)
        image.Item(a) = uint8_t(a * 7 + 3);
    return image;
}

// One run as the programming command makes it; the wait is the protocol's (real or none).
bool Run(const ringer::WaitFn &wait) {
    TSPI spi(0x378, 0);
    const ringer::StepFn step = [] {};
    bool verified = false;
    if (ringer::EnterProgramming(spi, wait) == ringer::EnableEcho) {
        ringer::WriteRingtone(spi, Image(), wait, step);
        verified = ringer::VerifyRingtone(spi, Image(), step);
    }
    spi.SetReset(true);
    return verified;
}

// The whole run with its waits; the time outside the protocol's waits is the transfers' time.
void BM_FullRun(benchmark::State &state) {
    using Clock = std::chrono::steady_clock;
    double total = 0, waited = 0;
    const ringer::WaitFn wait = [&](int32_t ms) {
        const auto start = Clock::now();
        platform::BusyWait(ms);
        waited += std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool verified = Run(wait);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!verified) {
            state.SkipWithError("verification failed");
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["mean_s"] = total / runs;
    state.counters["over_floor_pct"] = (total / runs / FloorSeconds - 1) * 100;
    state.counters["transfers_ms"] = (total - waited) / runs * 1000;
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One byte: 17 data writes and 8 status reads.
void BM_Transfer(benchmark::State &state) {
    TSPI spi(0x378, 0);
    spi.SetReset(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(spi.Transfer(0xA5));
    spi.SetReset(true);
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (!dlsym(RTLD_DEFAULT, "zelvaro_fakeppdev_present")) {
        if (std::getenv("ZELVARO_BENCH_RESTARTED")) {
            std::fprintf(stderr, "bench_ringer: the ppdev stand-in did not load: %s\n", ZELVARO_FAKEPPDEV);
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
