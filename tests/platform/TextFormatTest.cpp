// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(ToCrLfText, EachKindOfLineEndBecomesOneCrLf) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"4c2", "4c2"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\r\nb\n", "a\r\n\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"ab\0cd"s, "ab"},
        {"\0"s, ""},
        {"a\r\0\nb"s, "a\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::ToCrLfText(c.in), c.out) << "input: " << testing::PrintToString(c.in);
}

TEST(ParseInt32, SignedDecimalThatFitsIn32Bits) {
    const struct {
        std::string in;
        std::optional<int32_t> out;
    } cases[] = {
        {"125", 125},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"１", std::nullopt}, // a full-width digit is no digit
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::ParseInt32(c.in), c.out) << "input: " << testing::PrintToString(c.in);
}

TEST(PolishPlural, OneFewMany) {
    const struct {
        uint64_t n;
        std::string form;
    } cases[] = {{0, "nut"},   {1, "nuta"},  {2, "nuty"},   {4, "nuty"},   {5, "nut"},
                 {11, "nut"},  {12, "nut"},  {14, "nut"},   {21, "nut"},   {22, "nuty"},
                 {101, "nut"}, {112, "nut"}, {122, "nuty"}, {1000, "nut"}, {1002, "nuty"}};
    for (const auto &c : cases)
        EXPECT_EQ(platform::PolishPlural(c.n, "nuta", "nuty", "nut"), c.form) << c.n;
}

TEST(TextFormat, HexByteQuotedAndSpace) {
    EXPECT_EQ(platform::HexByte(0x00), "00");
    EXPECT_EQ(platform::HexByte(0x0A), "0A");
    EXPECT_EQ(platform::HexByte(0xFF), "FF");
    EXPECT_EQ(platform::Quoted("b=x"), "„b=x”");
    EXPECT_EQ(platform::Quoted("4\0c\t\x1B\x7F"s), "„4␀c␉␛␡”");
    for (const char c : " \t\r\n\v\f"s)
        EXPECT_TRUE(platform::IsSpace(c)) << int(c);
    for (const char c : "a\0\x1A\xA0"s)
        EXPECT_FALSE(platform::IsSpace(c)) << int(c);
}
