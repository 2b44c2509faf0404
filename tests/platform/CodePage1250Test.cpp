// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage1250.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(CodePage1250, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string utf8 = platform::Cp1250ToUtf8(all);
    EXPECT_EQ(platform::Utf8ToCp1250(utf8), all);
}

TEST(CodePage1250, BytesMapToTheirCharacters) {
    const struct {
        std::string cp1250, utf8;
    } cases[] = {
        {"4c2 8#f1", "4c2 8#f1"},
        {"\xA5\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "Ąąćęłńóśźż"},
        {"\x80", "€"},
        {"\xA0", "\u00A0"},
        {"\x81\x83\x88\x90\x98", "\u0081\u0083\u0088\u0090\u0098"},
        {"\0"s, "\0"s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(platform::Cp1250ToUtf8(c.cp1250), c.utf8)
            << "bytes: " << testing::PrintToString(c.cp1250);
        EXPECT_EQ(platform::Utf8ToCp1250(c.utf8), c.cp1250) << "text: " << c.utf8;
    }
}

// What the editor marks as unholdable is what the conversion refuses, character by character.
TEST(CodePage1250, HoldsWhatItConverts) {
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        if (c < 0x80)
            utf8 = char(c);
        else if (c < 0x800)
            utf8 = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else
            utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
        bool converts = true;
        try {
            platform::Utf8ToCp1250(utf8);
        } catch (const platform::FileError &) {
            converts = false;
        }
        EXPECT_EQ(platform::InCodePage1250(c), converts) << "U+" << std::hex << unsigned(c);
    }
    EXPECT_FALSE(platform::InCodePage1250(U'\U0001F514'));
}

TEST(CodePage1250, RefusesWhatItCannotHoldAndNamesIt) {
    const struct {
        std::string utf8, named;
    } cases[] = {
        {"4c2\n8\u263A", "Znak „☺” (U+263A) w wierszu 2"},
        {"\U0001F514", "Znak „🔔” (U+1F514) w wierszu 1"},
        {"a\u0082", "(U+0082)"},
        {"ab\xFF", "niepoprawny ciąg UTF-8 (bajt 0xFF) w wierszu 1"},
        {"\xC3", "niepoprawny ciąg UTF-8 (bajt 0xC3)"},
        {"\xED\xA0\x80", "niepoprawny ciąg UTF-8 (bajt 0xED)"},
    };
    for (const auto &c : cases) {
        try {
            platform::Utf8ToCp1250(c.utf8);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.utf8);
        } catch (const platform::FileError &e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
                << "text: " << testing::PrintToString(c.utf8) << "\nmessage: " << e.what();
        }
    }
}
