// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/TempoHeader.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct Header {
    int divisor;
    int reload;
};

// Header of a tempo over an image filled with 0xEE, checking no other byte moved.
Header HeaderOf(int32_t tempo) {
    TBuffer image(128);
    image.Fill(0xEE);
    TempoHeader(tempo, image);
    for (uint32_t k = 2; k < 128; ++k)
        EXPECT_EQ(image.Item(k), 0xEE) << "tempo " << tempo << ", byte " << k;
    return {image.Item(0), image.Item(1)};
}

} // namespace

TEST(TempoHeader, SampleHeaders) {
    const struct {
        int32_t tempo;
        int divisor, count;
    } rows[] = {
        {20, 6, 244},  {22, 6, 222},  {23, 5, 255},  {28, 5, 209},  {29, 4, 253},  {30, 4, 244},
        {38, 4, 193},  {39, 3, 250},  {57, 3, 171},  {58, 2, 253},  {60, 2, 244},  {100, 2, 146},
        {114, 2, 128}, {115, 1, 255}, {120, 1, 244}, {125, 1, 234}, {150, 1, 195}, {200, 1, 146},
        {250, 1, 117}, {300, 1, 98},  {1000, 1, 29},
    };
    for (const auto &r : rows) {
        const Header h = HeaderOf(r.tempo);
        EXPECT_EQ(h.divisor, r.divisor) << "tempo " << r.tempo;
        EXPECT_EQ(h.reload, 255 - r.count) << "tempo " << r.tempo;
    }
}

TEST(TempoHeader, DivisorByTempoAndBeatLength) {
    for (int32_t tempo = 20; tempo <= 3000; ++tempo) {
        const int expected = tempo <= 22    ? 6
                             : tempo <= 28  ? 5
                             : tempo <= 38  ? 4
                             : tempo <= 57  ? 3
                             : tempo <= 114 ? 2
                                            : 1;
        const Header h = HeaderOf(tempo);
        ASSERT_EQ(h.divisor, expected) << "tempo " << tempo;
        // The ringer's beat, divisor x count steps of 2.048 ms, is the tempo's beat to within
        // half a count.
        const double beatMs = 60000.0 / tempo;
        const double ringerMs = h.divisor * (255 - h.reload) * 2.048;
        ASSERT_LE(std::fabs(ringerMs - beatMs), h.divisor * 2.048 / 2) << "tempo " << tempo;
    }
}

TEST(TempoHeader, SlowerThanTheHeaderCanSayGetsTheSlowestBeat) {
    for (int32_t tempo = 1; tempo <= 19; ++tempo) {
        const Header h = HeaderOf(tempo);
        EXPECT_EQ(h.divisor, 6) << "tempo " << tempo;
        EXPECT_EQ(h.reload, 0) << "tempo " << tempo;
    }
    const Header fastest = HeaderOf(INT32_MAX);
    EXPECT_EQ(fastest.divisor, 1);
    EXPECT_EQ(fastest.reload, 255);
}

TEST(TempoHeader, ZeroAndNegativeTemposAreRefusedBeforeAnyWrite) {
    for (const int32_t tempo : {0, -1, -19, -125, INT32_MIN}) {
        TBuffer image(128);
        image.Fill(0xFF);
        try {
            TempoHeader(tempo, image);
            ADD_FAILURE() << "tempo " << tempo << " gave a header";
        } catch (const platform::ArithmeticError &e) {
            // The library knows nothing of the window's range: its message says only what
            // the header itself cannot take.
            EXPECT_EQ(std::string(e.what()), "Nieprawidłowe tempo: " + std::to_string(tempo) +
                                                 ". Tempo musi być dodatnie.");
        }
        for (uint32_t k = 0; k < 128; ++k)
            ASSERT_EQ(image.Item(k), 0xFF) << "tempo " << tempo << ", byte " << k;
    }
}

TEST(TempoHeader, BeatLengthIsTheHeadersNotTheIdealOne) {
    const struct {
        int32_t tempo;
        double ms;
    } rows[] = {
        {125, 1 * 234 * 2.048}, {60, 2 * 244 * 2.048}, {300, 1 * 98 * 2.048},
        {23, 5 * 255 * 2.048},  {20, 6 * 244 * 2.048}, {5, 6 * 255 * 2.048},
    };
    for (const auto &r : rows)
        EXPECT_DOUBLE_EQ(BeatMilliseconds(r.tempo), r.ms) << "tempo " << r.tempo;
    EXPECT_THROW(BeatMilliseconds(0), platform::ArithmeticError);
    EXPECT_THROW(BeatMilliseconds(-125), platform::ArithmeticError);
}
