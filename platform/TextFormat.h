// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small rules of text shared by the window, the converters and the command-line tool: the
// line ends of melody files on 8-bit text, and the few ways a number or a word is read and
// written in messages. No Qt, so that every layer can use them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Every CR LF pair, and every CR or LF that is not part of one, becomes one CR LF; the text
// ends at the first zero byte.
std::string ToCrLfText(std::string_view fileBytes);

// A signed decimal number that fits in 32 bits: an optional + or -, then one digit or more, and
// nothing else (no spaces). None for anything else.
std::optional<int32_t> ParseInt32(std::string_view text);

// The ASCII white space: space, tab, CR, LF, vertical tab and form feed.
bool IsSpace(char c);

// The text between the language's quotation marks: „text” in Polish, “text” in English. A
// control character in it (a zero byte, a line end, an escape) is shown by its picture, ␀ for
// the zero byte, so that the message stays whole in a box and sends nothing raw to a terminal.
std::string Quoted(std::string_view text);
// The same between the marks given.
std::string Quoted(std::string_view text, std::string_view open, std::string_view close);

// A byte as two upper-case hex digits: "0A".
std::string HexByte(uint8_t byte);

// Of the three Polish forms a counted word takes ("1 nuta", "2 nuty", "5 nut"; "22 nuty",
// "12 nut"), the one for n.
const char *PolishPlural(uint64_t n, const char *one, const char *few, const char *many);

} // namespace platform
