#include "Ticks.h"

#include <ctime>

namespace platform {
namespace {

TickSource *installed = nullptr;

uint32_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return uint32_t(ms);
}

} // namespace

uint32_t TickCount() { return installed ? installed->Read() : MonotonicMs(); }

void BusyWait(int32_t ms) {
    const uint32_t start = TickCount();
    // The unsigned subtraction wraps modulo 2^32, so a wrap of the counter changes nothing.
    while (int32_t(TickCount() - start) < ms) {
    }
}

void BusyWaitDuring(int32_t ms, const std::function<void()> &during) {
    const uint32_t start = TickCount();
    during();
    while (int32_t(TickCount() - start) < ms) {
    }
}

void InstallTickSource(TickSource *source) { installed = source; }

} // namespace platform
