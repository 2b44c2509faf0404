// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The millisecond tick counter and the one busy wait that every wait of the program uses.
#include <cstdint>
#include <functional>

namespace platform {

// Where ticks come from. The default is CLOCK_MONOTONIC; tests install a virtual clock.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t Read() = 0;
};

// Milliseconds, taken modulo 2^32: only differences of two readings mean anything.
uint32_t TickCount();

// Reads the counter, then polls it until the signed 32-bit difference from the first reading
// reaches ms. A count of 0 or less returns after exactly two readings. No sleep, no events.
void BusyWait(int32_t ms);

// The same wait with during() run once right after the first reading: the time it takes is
// part of the wait, which ends no earlier than ms after that reading, and no later than the
// first reading after during() returns once ms have passed.
void BusyWaitDuring(int32_t ms, const std::function<void()> &during);

// Replaces the tick source for the whole process; nullptr restores CLOCK_MONOTONIC.
// The caller keeps ownership and must uninstall the source before destroying it.
void InstallTickSource(TickSource *source);

} // namespace platform
