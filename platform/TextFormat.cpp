// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFormat.h"

#include "platform/Translate.h"

namespace platform {

std::string ToCrLfText(std::string_view fileBytes) {
    std::string text;
    text.reserve(fileBytes.size() + fileBytes.size() / 16);
    for (size_t i = 0; i < fileBytes.size(); ++i) {
        const char c = fileBytes[i];
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos == text.size())
        return std::nullopt;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[pos] - '0');
        // One past the largest value, so that the most negative one still fits.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Quoted(std::string_view text) {
    return Quoted(text, Translate("platform", "„"), Translate("platform", "”"));
}

std::string Quoted(std::string_view text, std::string_view open, std::string_view close) {
    std::string s(open);
    for (const char c : text) {
        const uint8_t b = uint8_t(c);
        if (b < 0x20 || b == 0x7F) {
            // The Control Pictures block: U+2400 + b, and U+2421 for DEL.
            const unsigned picture = b == 0x7F ? 0x2421 : 0x2400 + b;
            s += char(0xE0 | (picture >> 12));
            s += char(0x80 | ((picture >> 6) & 0x3F));
            s += char(0x80 | (picture & 0x3F));
        } else {
            s += c;
        }
    }
    return s.append(close);
}

std::string HexByte(uint8_t byte) {
    static const char Digits[] = "0123456789ABCDEF";
    return {Digits[byte >> 4], Digits[byte & 0x0F]};
}

const char *PolishPlural(uint64_t n, const char *one, const char *few, const char *many) {
    const uint64_t tens = n % 100, units = n % 10;
    if (n == 1)
        return one;
    return units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
}

} // namespace platform
