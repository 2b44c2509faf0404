#pragma once
// The millisecond tick counter and the one busy wait that every wait of the program uses.
#include <cstdint>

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

// Replaces the tick source for the whole process; nullptr restores CLOCK_MONOTONIC.
// The caller keeps ownership and must uninstall the source before destroying it.
void InstallTickSource(TickSource *source);

} // namespace platform
