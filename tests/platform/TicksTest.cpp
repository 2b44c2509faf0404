// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ticks.h"
#include "tests/support/VirtualClock.h"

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

TEST(BusyWaitDuring, TheTimeOfWhatRunsDuringItIsPartOfTheWait) {
    struct Case {
        uint32_t duringMs;
        uint64_t minMicros, maxMicros;
    };
    // Quicker than the wait: the wait still lasts its 12 ms. Slower: it ends right after.
    for (const Case &c : {Case{0, 12000, 13000}, Case{5, 12000, 13000}, Case{20, 20000, 20300}}) {
        VirtualClock clock(0, 100);
        const uint64_t before = clock.Micros();
        uint64_t readsBefore = 0;
        platform::BusyWaitDuring(12, [&] {
            readsBefore = clock.Reads();
            clock.AdvanceMs(c.duringMs);
        });
        const uint64_t waited = clock.Micros() - before;
        EXPECT_EQ(readsBefore, 1u) << "during() must come right after the first reading";
        EXPECT_GE(waited, c.minMicros) << c.duringMs;
        EXPECT_LT(waited, c.maxMicros) << c.duringMs;
    }
}

TEST(TickCount, RealClockMovesForward) {
    const uint32_t start = platform::TickCount();
    platform::BusyWait(3);
    const int32_t elapsed = int32_t(platform::TickCount() - start);
    EXPECT_GE(elapsed, 3);
    EXPECT_LT(elapsed, 1000);
}
