// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tick source for tests: time moves only when the program reads it, by a fixed step, so a
// busy wait ends after a known number of readings and a full programming run takes
// milliseconds of real time.
#include "platform/Ticks.h"

#include <cstdint>

class VirtualClock : public platform::TickSource {
public:
    // stepMicros: how far one reading moves time on.
    explicit VirtualClock(uint32_t startMs = 0, uint32_t stepMicros = 1)
        : startMs_(startMs), stepMicros_(stepMicros) {
        platform::InstallTickSource(this);
    }
    ~VirtualClock() override { platform::InstallTickSource(nullptr); }
    VirtualClock(const VirtualClock &) = delete;
    VirtualClock &operator=(const VirtualClock &) = delete;

    uint32_t Read() override {
        ++reads_;
        micros_ += stepMicros_;
        return Now();
    }
    // The time as the last reading saw it, without moving it on.
    uint32_t Now() const { return uint32_t(startMs_ + micros_ / 1000); }
    uint64_t Micros() const { return micros_; }
    void AdvanceMs(uint32_t ms) { micros_ += uint64_t(ms) * 1000; }
    uint64_t Reads() const { return reads_; }

private:
    uint32_t startMs_;
    uint32_t stepMicros_;
    uint64_t micros_ = 0;
    uint64_t reads_ = 0;
};
