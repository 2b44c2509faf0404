// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/ImageFiles.h"

#include "convert/MidiFile.h"
#include "platform/CodePage1250.h"
#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <algorithm>
#include <vector>

namespace convert {

using platform::Fill;
using platform::Translate;

namespace {

using platform::IsSpace;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return HexDigit(c) >= 0; });
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Text as the readers of text forms see it: a UTF-8 byte-order mark in front is no part of it.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());
    return bytes;
}

// Whether the bytes can be a text file: no control character but tab, the line ends, vertical
// tab and form feed (with Ctrl+Z allowed at the end, where old DOS editors put it), no DEL, and
// either UTF-8 or code page 1250 throughout.
bool HoldsText(std::string_view bytes) {
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\x1A')
        --end;
    for (size_t i = 0; i < end; ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if ((b < 0x20 && !IsSpace(char(b))) || b == 0x7F)
            return false;
    }
    static constexpr std::string_view Undefined = "\x81\x83\x88\x90\x98";
    return platform::IsUtf8(bytes) || bytes.find_first_of(Undefined) == std::string_view::npos;
}

// The image itself, or a whole EEPROM read out (AVR parts have 128 to 4096 bytes of it), which
// holds the image in its first 128 bytes.
bool IsRawSize(size_t size) {
    for (size_t eeprom = RingerImage().size(); eeprom <= 4096; eeprom *= 2)
        if (size == eeprom)
            return true;
    return false;
}

// The shape of a ringer's image: a divisor the tempo header can hold (1 to 6) in byte 0, or
// an erased ringer, 0xFF throughout.
bool ShapedAsImage(std::string_view bytes) {
    const RingerImage image{};
    if (bytes.size() < image.size())
        return false;
    const std::string_view head = bytes.substr(0, image.size());
    const uint8_t divisor = uint8_t(head[0]);
    if (divisor == 0xFF)
        return std::all_of(head.begin(), head.end(), [](char c) { return uint8_t(c) == 0xFF; });
    return divisor >= 1 && divisor <= 6;
}

// A raw image by its size and content. Code page 1250 gives nearly every byte a character, so
// one odd byte (a form feed, a '˙', a closing Ctrl+Z) does not make a text an image: a file that
// can be text is one only with an image's shape. A file that cannot be text (an image's divisor
// and durations are control characters) needs the size alone, as a foreign image does.
bool LooksLikeRawImage(std::string_view bytes) {
    return IsRawSize(bytes.size()) && (!HoldsText(bytes) || ShapedAsImage(bytes));
}

struct Line {
    size_t number;
    std::string_view text; // without surrounding spaces
};

std::vector<Line> Lines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t number = 1, from = 0;
    for (size_t i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == '\n') {
            std::string_view t = bytes.substr(from, i - from);
            while (!t.empty() && IsSpace(t.front()))
                t.remove_prefix(1);
            while (!t.empty() && IsSpace(t.back()))
                t.remove_suffix(1);
            lines.push_back({number++, t});
            from = i + 1;
        }
    return lines;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        const size_t from = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        if (i > from)
            words.push_back(text.substr(from, i - from));
    }
    return words;
}

bool FirstNonSpaceIs(std::string_view bytes, char c) {
    for (const char b : bytes)
        if (!IsSpace(b))
            return b == c;
    return false;
}

// Intel HEX from its first record on: a colon first, then the hex digits of a record's count,
// address and type. The rest is the reader's to judge, so that a broken record is refused by
// its line.
bool LooksLikeIntelHex(std::string_view bytes) {
    if (!FirstNonSpaceIs(bytes, ':'))
        return false;
    for (const Line &l : Lines(bytes))
        if (!l.text.empty())
            return l.text.size() >= 9 && IsHex(l.text.substr(1, 8));
    return false;
}

// The listing's shape: the image's 128 bytes as words of two hex digits.
bool LooksLikeHexListing(std::string_view bytes) {
    const auto words = Words(bytes);
    return words.size() == RingerImage().size() &&
           std::all_of(words.begin(), words.end(),
                       [](std::string_view w) { return w.size() == 2 && IsHex(w); });
}

bool LooksLikeRtttl(std::string_view bytes) {
    const size_t colons = size_t(std::count(bytes.begin(), bytes.end(), ':'));
    if (colons < 1)
        return false;
    // The settings: between the first two colons, or before the only one.
    const size_t firstColon = bytes.find(':');
    const size_t from = colons >= 2 ? firstColon + 1 : 0;
    const size_t to = colons >= 2 ? bytes.find(':', from) : firstColon;
    std::string settings;
    for (const char c : bytes.substr(from, to - from))
        if (!IsSpace(c))
            settings += c;
    std::vector<std::string> items;
    for (size_t at = 0; !settings.empty() && at <= settings.size();) {
        const size_t comma = std::min(settings.find(',', at), settings.size());
        items.push_back(settings.substr(at, comma - at));
        at = comma + 1;
    }
    // A tune's own setting (d, o or b) makes it RTTTL whatever the rest holds, so that a bad
    // setting or note is refused by name rather than read as notation.
    const auto tuneKey = [](const std::string &item) {
        return item.size() >= 2 && item[1] == '=' &&
               std::string_view("dobDOB").find(item[0]) != std::string_view::npos;
    };
    if (std::any_of(items.begin(), items.end(), tuneKey))
        return true;
    if (colons > 2)
        return false;
    // Otherwise settings are key=value items with letters for keys; notes use a few
    // characters only.
    for (const std::string &item : items) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0 ||
            !std::all_of(item.begin(), item.begin() + long(eq),
                         [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
            return false;
    }
    static const std::string NoteCharacters = "0123456789abcdefghpABCDEFGHP#.,";
    for (const char c : bytes.substr(bytes.rfind(':') + 1))
        if (!IsSpace(c) && NoteCharacters.find(c) == std::string::npos)
            return false;
    return true;
}

[[noreturn]] void Refuse(const std::string &message) {
    throw ConvertError(message);
}

RingerImage ReadIntelHex(std::string_view bytes) {
    RingerImage image;
    image.fill(NoCode);
    bool ended = false;
    for (const Line &l : Lines(bytes)) {
        if (l.text.empty())
            continue;
        const std::string where =
            Fill(Translate("convert", "Plik Intel HEX, wiersz %1: "), {std::to_string(l.number)});
        if (ended)
            Refuse(where + Translate("convert", "zapis po rekordzie końca."));
        const std::string_view digits = l.text.substr(1);
        if (l.text[0] != ':' || !IsHex(digits) || digits.size() % 2 != 0 || digits.size() < 10)
            Refuse(where + Translate("convert",
                                     "to nie jest rekord (dwukropek i pary cyfr szesnastkowych)."));
        std::vector<uint8_t> record;
        for (size_t k = 0; k < digits.size(); k += 2)
            record.push_back(uint8_t(HexDigit(digits[k]) * 16 + HexDigit(digits[k + 1])));
        const size_t count = record[0];
        if (record.size() != count + 5)
            Refuse(where + Translate("convert", "długość rekordu nie zgadza się z liczbą bajtów."));
        uint8_t sum = 0;
        for (const uint8_t b : record)
            sum = uint8_t(sum + b);
        if (sum != 0)
            Refuse(where + Translate("convert", "zła suma kontrolna."));
        const size_t address = record[1] * 256u + record[2];
        switch (record[3]) {
        case 0x00:
            // A dump of a larger EEPROM goes on past the image: only addresses 0 to 127 count.
            for (size_t k = 0; k < count && address + k < image.size(); ++k)
                image[address + k] = record[4 + k];
            break;
        case 0x01:
            ended = true;
            break;
        default:
            Refuse(where +
                   Fill(Translate("convert", "rekord typu %1 nie jest obsługiwany (obraz ma "
                                             "tylko dane i koniec)."),
                        {std::to_string(record[3])}));
        }
    }
    if (!ended)
        Refuse(Translate("convert", "Plik Intel HEX nie ma rekordu końca (:00000001FF)."));
    return image;
}

RingerImage ReadHexListing(std::string_view bytes) {
    RingerImage image;
    size_t at = 0;
    for (const Line &l : Lines(bytes))
        for (const std::string_view w : Words(l.text)) {
            if (w.size() != 2 || !IsHex(w))
                Refuse(Fill(Translate("convert", "Listing szesnastkowy, wiersz %1: „%2” nie jest "
                                                 "bajtem (dwie cyfry szesnastkowe)."),
                            {std::to_string(l.number), w}));
            if (at < image.size())
                image[at] = uint8_t(HexDigit(w[0]) * 16 + HexDigit(w[1]));
            ++at;
        }
    if (at != image.size())
        Refuse(Fill(Translate("convert", "Listing szesnastkowy ma %1 bajtów, a obraz ma ich 128."),
                    {std::to_string(at)}));
    return image;
}

} // namespace

Input Sniff(std::string_view bytes) {
    // Before the raw image: a small MIDI file has an EEPROM's size and bytes no text holds.
    if (LooksLikeMidi(bytes))
        return Input::Midi;
    if (LooksLikeRawImage(bytes))
        return Input::RawImage;
    const std::string_view text = WithoutByteOrderMark(bytes);
    if (LooksLikeIntelHex(text))
        return Input::IntelHex;
    if (LooksLikeHexListing(text))
        return Input::HexListing;
    if (LooksLikeRtttl(text))
        return Input::Rtttl;
    return Input::Notes;
}

bool CanBeText(std::string_view bytes) {
    return HoldsText(bytes);
}

Input SniffImage(std::string_view bytes) {
    if (FirstNonSpaceIs(WithoutByteOrderMark(bytes), ':'))
        return Input::IntelHex;
    // A raw image holds a byte that text does not (its divisor, 1 to 6), or is erased.
    if (HoldsText(bytes) && !ShapedAsImage(bytes))
        return Input::HexListing;
    return Input::RawImage;
}

const char *InputName(Input form) {
    switch (form) {
    case Input::Notes:
        return Translate("convert", "zapis nut");
    case Input::Rtttl:
        return "RTTTL";
    case Input::RawImage:
        return Translate("convert", "obraz w postaci surowych bajtów");
    case Input::IntelHex:
        return Translate("convert", "obraz w formacie Intel HEX");
    case Input::HexListing:
        return Translate("convert", "obraz w postaci listingu szesnastkowego");
    case Input::Midi:
        return Translate("convert", "plik MIDI");
    }
    return "";
}

RingerImage ReadImageFile(std::string_view bytes, Input form) {
    switch (form) {
    case Input::IntelHex:
        return ReadIntelHex(WithoutByteOrderMark(bytes));
    case Input::HexListing:
        return ReadHexListing(WithoutByteOrderMark(bytes));
    default:
        if (!IsRawSize(bytes.size()))
            Refuse(Fill(Translate("convert", "Obraz ma %1 bajtów, a powinien mieć 128 albo tyle, "
                                             "ile cała pamięć EEPROM (256, 512, 1024, 2048 lub "
                                             "4096), albo być zapisany w formacie Intel HEX lub "
                                             "jako listing szesnastkowy."),
                        {std::to_string(bytes.size())}));
        RingerImage image;
        std::copy(bytes.begin(), bytes.begin() + long(image.size()), image.begin());
        return image;
    }
}

std::string WriteIntelHex(const RingerImage &image) {
    constexpr size_t PerRecord = 16;
    std::string s;
    for (size_t at = 0; at < image.size(); at += PerRecord) {
        const uint8_t head[] = {uint8_t(PerRecord), uint8_t(at >> 8), uint8_t(at), 0x00};
        uint8_t sum = 0;
        s += ':';
        for (const uint8_t b : head) {
            s += platform::HexByte(b);
            sum = uint8_t(sum + b);
        }
        for (size_t k = at; k < at + PerRecord; ++k) {
            s += platform::HexByte(image[k]);
            sum = uint8_t(sum + image[k]);
        }
        s += platform::HexByte(uint8_t(-sum));
        s += '\n';
    }
    return s + ":00000001FF\n";
}

std::string WriteHexListing(const RingerImage &image) {
    constexpr size_t PerLine = 16;
    std::string s;
    for (size_t k = 0; k < image.size(); ++k) {
        s += platform::HexByte(image[k]);
        s += (k + 1) % PerLine == 0 ? '\n' : ' ';
    }
    return s;
}

std::string DecodeText(std::string_view bytes) {
    if (platform::IsUtf8(bytes))
        return std::string(WithoutByteOrderMark(bytes));
    return platform::Cp1250ToUtf8(bytes);
}

} // namespace convert
