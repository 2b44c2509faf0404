// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/TBuffer.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(!std::is_copy_constructible_v<TBuffer> && !std::is_copy_assignable_v<TBuffer>,
              "a buffer has exactly one owner");

TEST(TBuffer, ItemPastTheEndGivesByteZero) {
    TBuffer b(4);
    EXPECT_EQ(b.Length, 4u);
    for (uint32_t k = 0; k < 4; ++k)
        b.Item(k) = uint8_t(10 + k);
    EXPECT_EQ(b.Data(), &b.Item(0));
    EXPECT_EQ(b.Item(3), 13);
    for (const uint32_t index : {4u, 5u, 1000u, uint32_t(-1), uint32_t(-4)})
        EXPECT_EQ(&b.Item(index), &b.Item(0)) << "index " << index;
    b.Item(uint32_t(-1)) = 99;
    EXPECT_EQ(b.Data()[0], 99);
    EXPECT_EQ(b.Data()[3], 13);
}

TEST(TBuffer, FillSetsEveryByte) {
    TBuffer b(128);
    b.Fill(0xFF);
    for (uint32_t k = 0; k < 128; ++k)
        ASSERT_EQ(b.Item(k), 0xFF) << "byte " << k;
    b.Fill(0x00);
    for (uint32_t k = 0; k < 128; ++k)
        ASSERT_EQ(b.Data()[k], 0x00) << "byte " << k;
}

TEST(TBuffer, EmptyBufferOwnsNoArray) {
    TBuffer b(0);
    EXPECT_EQ(b.Length, 0u);
    EXPECT_EQ(b.Data(), nullptr);
    b.Fill(0xAB);
    b.Item(7) = 5;
    EXPECT_EQ(b.Item(0), 0) << "an empty buffer keeps nothing";
}
