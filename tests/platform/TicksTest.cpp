#include "Ticks.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

TEST(BusyWait, ZeroOrNegativeReadsTheCounterTwice) {
    for (int32_t ms : {0, -1, -1000, INT32_MIN}) {
        VirtualClock clock;
        platform::BusyWait(ms);
        EXPECT_EQ(clock.Reads(), 2u) << "wait of " << ms;
    }
}

TEST(BusyWait, LastsItsFullCountAcrossTheWrap) {
    // Start 3 ms before the 32-bit counter wraps; a wait of 10 ms must still take 10 ms.
    VirtualClock clock(UINT32_MAX - 2, 250);
    const uint64_t before = clock.Micros();
    platform::BusyWait(10);
    const uint64_t waited = clock.Micros() - before;
    EXPECT_GE(waited, 10000u);
    EXPECT_LT(waited, 11000u);
}

TEST(TickCount, RealClockMovesForward) {
    const uint32_t start = platform::TickCount();
    platform::BusyWait(3);
    const int32_t elapsed = int32_t(platform::TickCount() - start);
    EXPECT_GE(elapsed, 3);
    EXPECT_LT(elapsed, 1000);
}
