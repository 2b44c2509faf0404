// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ticks.h"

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

// Reads the counter until ms have passed since start, at least once.
void WaitFrom(uint32_t start, int32_t ms) {
    // The unsigned subtraction wraps modulo 2^32, so a wrap of the counter changes nothing.
    while (int32_t(TickCount() - start) < ms) {
    }
}

} // namespace

uint32_t TickCount() {
    return installed ? installed->Read() : MonotonicMs();
}

void BusyWait(int32_t ms) {
    WaitFrom(TickCount(), ms);
}

void BusyWaitDuring(int32_t ms, const std::function<void()> &during) {
    const uint32_t start = TickCount();
    during();
    WaitFrom(start, ms);
}

void InstallTickSource(TickSource *source) {
    installed = source;
}

} // namespace platform
