// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 1250 <-> UTF-8, through iconv, at the edges of the program (files, compiler input).
// The five bytes that code page 1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the
// code points of the same value both ways, so an unedited file survives a round trip.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Every byte has a character (the five undefined ones their own value), so no file's bytes
// make it fail. Throws FileError only where the system's iconv has no code page 1250, or where
// an iconv other than glibc's refuses a byte.
std::string Cp1250ToUtf8(std::string_view bytes);

// Throws FileError naming the first character that code page 1250 cannot hold (or invalid UTF-8).
std::string Utf8ToCp1250(std::string_view utf8);

// Whether code page 1250 holds the character, so that Utf8ToCp1250 takes it (the five undefined
// bytes' own code points included).
bool InCodePage1250(char32_t c);

// Utf8ToCp1250's words for a character that code page 1250 cannot hold, as utf8Character, on
// line (the first is 1); the editor shows the same words on the character.
std::string NotInCodePage1250(std::string_view utf8Character, char32_t c, std::size_t line);

// Whether the bytes are UTF-8 throughout: no overlong form, surrogate or code point past
// U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view bytes);

} // namespace platform
