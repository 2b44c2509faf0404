// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/melody/MelodyTestSupport.h"

#include "tests/support/Repeat.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct Row {
    std::string text;
    std::string pairs;
};

void ExpectPairs(const Row &row) {
    const auto image = CompileText(row.text);
    EXPECT_EQ(DescribePairs(image), row.pairs)
        << "melody text: " << testing::PrintToString(row.text);
    EXPECT_EQ(image[0], HeaderGuard0) << "melody text: " << testing::PrintToString(row.text);
    EXPECT_EQ(image[1], HeaderGuard1) << "melody text: " << testing::PrintToString(row.text);
}

} // namespace

TEST(Compile, EdgeCases) {
    const Row rows[] = {
        {"4c2 8.#f1 16-", "(8, 118), (6, 168), (2, 0)"},
        {"1c1 2d1 4e1 8f1 16g1 32a1",
         "(32, 238), (16, 212), (8, 189), (4, 178), (2, 158), (1, 141)"},
        {"4C2", "(8, 118)"},
        {"4#C2", "(8, 112)"},
        {"4C2#", "(8, 112)"},
        {"4c28d1", "(8, 118), (4, 212)"},
        {"4e2#", "(8, 94)"},
        {"4b2#", "(8, 62)"},
        {"4#e2", "(8, 255), (16, 255)"},
        {"4#b1", "(8, 255), (32, 255)"},
        {"4 c2", "(8, 255), (16, 255)"},
        {"4c4", "(8, 255), (8, 255)"},
        {"4h2", "(8, 255), (16, 255)"},
        {"16g#2", "(2, 255), (16, 255)"},
        {"4..c2", "(12, 255), (16, 255)"},
        {"64c2", "(8, 118)"},
        {"3c2", "(16, 255)"},
        {"32c3", "(1, 59)"},
        {"32.c3", "(1, 59)"},
        {"16.-", "(3, 0)"},
        {"8--", "(4, 0)"},
        {"8", "(4, 255)"},
        {"4c2 8", "(8, 118), (4, 255)"},
        {"4c2\r\n8d1", "(8, 118), (4, 212)"},
        {"4\r\nc2", "(8, 255), (16, 255)"},
        {Repeat("4c2", 70, " "), Repeat("(8, 118)", 63, ", ")},
        {"", ""},
        {"4\xB9"
         "c2",
         "(8, 255), (16, 255)"},
        // What the end of the text cuts short.
        {"1", "(32, 255)"},
        {"1.", "(48, 255)"},
        {"16", "(2, 255)"},
        {"16.", "(3, 255)"},
        {"32", "(1, 255)"},
        {"32.", "(1, 255)"},
        {"3", ""},
        {"4c", "(8, 255)"},
        {"4#", "(8, 255)"},
        {"4#c", "(8, 255)"},
        {"4#c2", "(8, 112)"},
        // Plain and dotted forms of every duration, and what is no duration or no pitch.
        {"1-1.-2-2.-4-4.-8-8.-16-16.-32-32.-",
         "(32, 0), (48, 0), (16, 0), (24, 0), (8, 0), (12, 0), "
         "(4, 0), (6, 0), (2, 0), (3, 0), (1, 0), (1, 0)"},
        {"5c2 6c2 7c2 9c2 0c2 xc2",
         "(16, 255), (16, 255), (16, 255), (16, 255), (16, 255), (16, 255)"},
        {"4c0 4#h1 4ą1", "(8, 255), (8, 255), (32, 255), (8, 255), (32, 255)"},
        {"4##c2", "(8, 255), (16, 255)"},
        {"4c2## 4-#", "(8, 112), (8, 0)"},
        // The compiler sees a zero byte as a character like any other that starts nothing.
        {"4\0c2"s, "(8, 255), (16, 255)"},
    };
    for (const auto &row : rows)
        ExpectPairs(row);
}

TEST(Compile, PitchTableBothSharpFormsAndCase) {
    const std::string letters = "cdefgab";
    // Rows c to b; columns octave 1, 1 sharp, 2, 2 sharp, 3, 3 sharp; 0 where no sharp exists.
    const int codes[7][6] = {
        {238, 224, 118, 112, 59, 55}, {212, 200, 105, 99, 52, 49}, {189, 0, 94, 0, 46, 0},
        {178, 168, 88, 83, 44, 41},   {158, 149, 79, 74, 39, 37},  {141, 133, 70, 66, 35, 33},
        {126, 0, 62, 0, 31, 0},
    };
    for (int row = 0; row < 7; ++row) {
        for (int octave = 1; octave <= 3; ++octave) {
            const int plain = codes[row][2 * (octave - 1)];
            const int sharp = codes[row][2 * (octave - 1) + 1];
            for (const char letter : {letters[row], char(std::toupper(letters[row]))}) {
                const std::string note = std::string(1, letter) + char('0' + octave);
                ExpectPairs({"8" + note, "(4, " + std::to_string(plain) + ")"});
                if (sharp != 0) {
                    ExpectPairs({"8" + note + "#", "(4, " + std::to_string(sharp) + ")"});
                    ExpectPairs({"8#" + note, "(4, " + std::to_string(sharp) + ")"});
                } else {
                    // No sharp e or b: the trailing sign is passed over, a leading one breaks the
                    // note.
                    ExpectPairs({"8" + note + "#", "(4, " + std::to_string(plain) + ")"});
                    const std::string octaveDigitAsDuration[] = {", (32, 255)", ", (16, 255)", ""};
                    ExpectPairs({"8#" + note, "(4, 255)" + octaveDigitAsDuration[octave - 1]});
                }
            }
        }
    }
}

// Pairs the text does not reach, and the pitch of a duration without one, keep what the image
// held: the caller's fill, whatever it is.
TEST(Compile, LeavesUnreachedBytesAsTheyWere) {
    TBuffer image(128);
    image.Fill(0x77);
    const std::string text = "4c2 4";
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
    EXPECT_EQ(image.Item(2), 8);
    EXPECT_EQ(image.Item(3), 118);
    EXPECT_EQ(image.Item(4), 8);
    for (uint32_t k = 5; k < 128; ++k)
        EXPECT_EQ(image.Item(k), 0x77) << "byte " << k;
    EXPECT_EQ(image.Item(0), 0x77);
    EXPECT_EQ(image.Item(1), 0x77);
}
