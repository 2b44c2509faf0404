// SPDX-License-Identifier: GPL-3.0-or-later
// The link's port traffic, write by write, with a recording port and the virtual clock.
#include "ringer/TSPI.h"
#include "tests/support/RecordingPort.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::vector<uint8_t> Status(const std::vector<int> &bit7) {
    std::vector<uint8_t> status;
    // Bits 0 to 6 carry noise: only bit 7 may count.
    for (int bit : bit7)
        status.push_back(uint8_t((bit ? 0x80 : 0x00) | 0x5A));
    return status;
}

TEST(TSPI, TransferOf0xACWritesEachEdgeAndReadsDuringTheHighPhase) {
    VirtualClock clock;
    RecordingPort port(&clock);
    TSPI spi(0x378, 0);
    spi.DataReg = 0xF3;
    spi.Transfer(0xAC);

    EXPECT_EQ(port.Writes(),
              (std::vector<uint8_t>{0xF3, 0xFB, 0xF2, 0xFA, 0xF3, 0xFB, 0xF2, 0xFA, 0xF3, 0xFB,
                                    0xF3, 0xFB, 0xF2, 0xFA, 0xF2, 0xFA, 0xF3}));
    int reads = 0;
    const auto &a = port.accesses;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].address, a[i].write ? 0x378 : 0x379) << "access " << i;
        if (a[i].write)
            continue;
        ++reads;
        ASSERT_TRUE(i > 0 && i + 1 < a.size()) << "read " << reads << " at the edge of the byte";
        EXPECT_TRUE(a[i - 1].write && (a[i - 1].value & 0x08))
            << "read " << reads << " not in the high phase";
        EXPECT_TRUE(a[i + 1].write) << "read " << reads;
    }
    EXPECT_EQ(reads, 8);
    EXPECT_EQ(spi.DataReg, 0xF3);
}

TEST(TSPI, ReceiveSendsZeroesAndLeavesTheDataLineLow) {
    RecordingPort port;
    TSPI spi(0x378, 0);
    spi.DataReg = 0xF3;
    spi.Receive();
    std::vector<uint8_t> expected{0xF2};
    for (int i = 0; i < 8; ++i)
        expected.insert(expected.end(), {0xFA, 0xF2});
    EXPECT_EQ(port.Writes(), expected);
    EXPECT_EQ(port.accesses.size(), 17u + 8u);
}

TEST(TSPI, ResultIsTheInvertedStatusBit7MostSignificantFirst) {
    struct Case {
        std::vector<int> bit7;
        int expected;
    };
    const Case cases[] = {
        {{1, 0, 1, 0, 1, 1, 0, 0}, 0x53}, {{0, 0, 0, 0, 0, 0, 0, 0}, 0xFF},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 0x00}, {{0, 1, 1, 1, 1, 1, 1, 1}, 0x80},
        {{1, 1, 1, 1, 1, 1, 1, 0}, 0x01},
    };
    for (const Case &c : cases) {
        for (int sent : {-1, 0x00, 0xAC, 0xFF}) {
            RecordingPort port;
            port.status = Status(c.bit7);
            TSPI spi(0x378, 0);
            spi.SetReset(false);
            const int result = sent < 0 ? spi.Receive() : spi.Transfer(sent);
            EXPECT_EQ(result, c.expected)
                << "pattern starting " << c.bit7[0] << c.bit7[1] << ", "
                << (sent < 0 ? "Receive" : "Transfer of " + std::to_string(sent));
        }
    }
}

TEST(TSPI, SetResetWritesTheIdlePatternAndNeverWaits) {
    for (int32_t before : {0x00, 0xFF, 0xFB, 0x12345, -1}) {
        for (bool level : {true, false}) {
            VirtualClock clock;
            RecordingPort port(&clock);
            TSPI spi(0x378, 5);
            spi.DataReg = before;
            spi.SetReset(level);
            const uint8_t expected = level ? 0xF7 : 0xF3;
            EXPECT_EQ(port.Writes(), std::vector<uint8_t>{expected}) << "DataReg was " << before;
            EXPECT_EQ(spi.DataReg, expected);
            EXPECT_EQ(clock.Reads(), 0u) << "SetReset waited";
        }
    }
}

TEST(TSPI, EveryWriteOfAByteIsFollowedByTheDelay) {
    VirtualClock clock(0, 100);
    RecordingPort port(&clock);
    TSPI spi(0x378, 5);
    spi.SetReset(false);
    port.Clear();
    spi.Transfer(0xAC);
    const uint64_t end = clock.Micros();

    const auto &a = port.accesses;
    int writes = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const uint64_t gap = (i + 1 < a.size() ? a[i + 1].atMicros : end) - a[i].atMicros;
        if (a[i].write) {
            ++writes;
            EXPECT_GE(gap, 5000u) << "write " << writes;
            EXPECT_LT(gap, 6200u) << "write " << writes;
        } else {
            EXPECT_LT(gap, 1000u) << "a wait after a read";
        }
    }
    EXPECT_EQ(writes, 17);
}

TEST(TSPI, WithNoDelayEachWaitOnlyReadsTheCounterTwice) {
    VirtualClock clock;
    RecordingPort port(&clock);
    TSPI spi(0x378, 0);
    spi.SetReset(false);
    spi.Transfer(0x5A);
    EXPECT_EQ(clock.Reads(), 17u * 2);
    spi.Receive();
    EXPECT_EQ(clock.Reads(), 2u * 17 * 2);
}

TEST(TSPI, WaitOfZeroOrLessAndAcrossTheWrap) {
    for (int32_t ms : {0, -1, INT32_MIN}) {
        VirtualClock clock;
        TSPI spi(0x378, 0);
        spi.Wait(ms);
        EXPECT_EQ(clock.Reads(), 2u) << "wait of " << ms;
    }
    VirtualClock clock(UINT32_MAX - 1, 100);
    TSPI spi(0x378, 0);
    spi.Wait(7);
    EXPECT_GE(clock.Micros(), 7000u);
    EXPECT_LT(clock.Micros(), 8200u);
}

} // namespace
