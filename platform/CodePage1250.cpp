// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage1250.h"

#include "platform/PlatformError.h"
#include "platform/Translate.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace platform {
namespace {

// glibc leaves these bytes of code page 1250 undefined; Windows reads and writes them as the
// C1 control characters of the same value, and so do we, so that no byte of a file is lost.
bool IsUndefinedByte(unsigned char byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// One conversion descriptor per call: the program converts a file at a time, not in a loop.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw FileError(
                Translate("platform",
                          "Brak konwersji tekstu ze strony kodowej 1250 w tym systemie (iconv)."));
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as much of in as it can, appending to out. Returns the errno that stopped it
    // (EILSEQ at an unconvertible sequence, EINVAL at a truncated one) or 0 at the end; in is
    // left at the byte that stopped it.
    int Run(std::string_view &in, std::string &out) {
        char buffer[4096];
        while (!in.empty()) {
            char *inPtr = const_cast<char *>(in.data());
            size_t inLeft = in.size();
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = rc == static_cast<size_t>(-1) ? errno : 0;
            out.append(buffer, size_t(outPtr - buffer));
            in.remove_prefix(in.size() - inLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

// Decodes the UTF-8 sequence at the start of s; 0 bytes taken means it is not valid UTF-8.
struct CodePoint {
    char32_t value;
    size_t length;
};

CodePoint DecodeUtf8(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
    if (length == 0 || length > s.size())
        return {0, 0};
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {0, 0};
    return {value, length};
}

size_t LineOf(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i)
        line += text[i] == '\n';
    return line;
}

std::string Hex(unsigned value, int digits, const char *prefix) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
    return buffer;
}

} // namespace

std::string Cp1250ToUtf8(std::string_view bytes) {
    Converter converter("UTF-8", "CP1250");
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    while (converter.Run(bytes, out) != 0) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        if (!IsUndefinedByte(byte))
            throw FileError(
                Fill(Translate("platform", "Bajt %1 nie należy do strony kodowej 1250."),
                     {Hex(byte, 2, "0x")}));
        out += char(0xC2);
        out += char(byte);
        bytes.remove_prefix(1);
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
    const std::string_view whole = utf8;
    Converter converter("CP1250", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    while (converter.Run(utf8, out) != 0) {
        const size_t offset = whole.size() - utf8.size();
        const CodePoint c = DecodeUtf8(utf8);
        if (c.length == 0)
            throw FileError(
                Fill(Translate("platform", "Tekst zawiera niepoprawny ciąg UTF-8 (bajt %1) w "
                                           "wierszu %2."),
                     {Hex(static_cast<unsigned char>(utf8.front()), 2, "0x"),
                      std::to_string(LineOf(whole, offset))}));
        if (c.value < 0x100 && IsUndefinedByte(static_cast<unsigned char>(c.value))) {
            out += char(c.value);
            utf8.remove_prefix(c.length);
            continue;
        }
        throw FileError(
            NotInCodePage1250(utf8.substr(0, c.length), c.value, LineOf(whole, offset)));
    }
    return out;
}

std::string NotInCodePage1250(std::string_view utf8Character, char32_t c, std::size_t line) {
    return Fill(Translate("platform", "Znak „%1” (%2) w wierszu %3 nie istnieje w stronie "
                                      "kodowej 1250. Usuń go lub zastąp innym."),
                {utf8Character, Hex(unsigned(c), 4, "U+"), std::to_string(line)});
}

bool InCodePage1250(char32_t c) {
    if (c < 0x80)
        return true;
    // The characters of the upper half, read once from the converter itself, so that this
    // and Utf8ToCp1250 cannot disagree.
    static const std::array<char32_t, 128> upper = [] {
        std::array<char32_t, 128> characters{};
        for (size_t byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string utf8 = Cp1250ToUtf8(std::string(1, char(byte)));
            characters[byte - 0x80] = DecodeUtf8(utf8).value;
        }
        std::sort(characters.begin(), characters.end());
        return characters;
    }();
    return std::binary_search(upper.begin(), upper.end(), c);
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const CodePoint c = DecodeUtf8(bytes);
        if (c.length == 0)
            return false;
        bytes.remove_prefix(c.length);
    }
    return true;
}

} // namespace platform
