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
