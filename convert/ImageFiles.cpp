#include "convert/ImageFiles.h"

#include "platform/CodePage1250.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace convert {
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

// A byte that no text file holds: a control character other than tab and the line ends, or
// 0xFF, the erased EEPROM byte.
bool IsBinary(uint8_t b) {
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F || b == 0xFF;
}

// The image itself, or a whole EEPROM read out (AVR parts have 128 to 4096 bytes of it), which
// holds the image in its first 128 bytes.
bool IsRawSize(size_t size) {
    for (size_t eeprom = RingerImage().size(); eeprom <= 4096; eeprom *= 2)
        if (size == eeprom)
            return true;
    return false;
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

bool LooksLikeIntelHex(std::string_view bytes) {
    if (!FirstNonSpaceIs(bytes, ':'))
        return false;
    for (const Line &l : Lines(bytes))
        if (!l.text.empty() && (l.text[0] != ':' || !IsHex(l.text.substr(1))))
            return false;
    return true;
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
    if (colons < 1 || colons > 2)
        return false;
    const size_t last = bytes.rfind(':');
    const size_t first = colons == 2 ? bytes.find(':') + 1 : 0;
    std::string settings;
    for (const char c : bytes.substr(first, last - first))
        if (!IsSpace(c))
            settings += c;
    // Settings are key=value items with letters for keys; notes use a few characters only.
    size_t from = 0;
    bool tuneKey = false;
    while (!settings.empty() && from <= settings.size()) {
        const size_t comma = std::min(settings.find(',', from), settings.size());
        const std::string item = settings.substr(from, comma - from);
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0 ||
            !std::all_of(item.begin(), item.begin() + long(eq),
                         [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
            return false;
        tuneKey =
            tuneKey || (eq == 1 && std::string_view("dobDOB").find(item[0]) != std::string::npos);
        from = comma + 1;
    }
    // A tune's own setting (d, o or b) makes it RTTTL whatever its notes hold, so that a bad
    // note is refused by name rather than read as notation.
    if (tuneKey)
        return true;
    static const std::string NoteCharacters = "0123456789abcdefghpABCDEFGHP#.,";
    for (const char c : bytes.substr(last + 1))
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
        const std::string where = "Plik Intel HEX, wiersz " + std::to_string(l.number) + ": ";
        if (ended)
            Refuse(where + "zapis po rekordzie końca.");
        const std::string_view digits = l.text.substr(1);
        if (l.text[0] != ':' || !IsHex(digits) || digits.size() % 2 != 0 || digits.size() < 10)
            Refuse(where + "to nie jest rekord (dwukropek i pary cyfr szesnastkowych).");
        std::vector<uint8_t> record;
        for (size_t k = 0; k < digits.size(); k += 2)
            record.push_back(uint8_t(HexDigit(digits[k]) * 16 + HexDigit(digits[k + 1])));
        const size_t count = record[0];
        if (record.size() != count + 5)
            Refuse(where + "długość rekordu nie zgadza się z liczbą bajtów.");
        uint8_t sum = 0;
        for (const uint8_t b : record)
            sum = uint8_t(sum + b);
        if (sum != 0)
            Refuse(where + "zła suma kontrolna.");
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
            Refuse(where + "rekord typu " + std::to_string(record[3]) +
                   " nie jest obsługiwany (obraz ma tylko dane i koniec).");
        }
    }
    if (!ended)
        Refuse("Plik Intel HEX nie ma rekordu końca (:00000001FF).");
    return image;
}

RingerImage ReadHexListing(std::string_view bytes) {
    RingerImage image;
    size_t at = 0;
    for (const Line &l : Lines(bytes))
        for (const std::string_view w : Words(l.text)) {
            if (w.size() != 2 || !IsHex(w))
                Refuse("Listing szesnastkowy, wiersz " + std::to_string(l.number) + ": „" +
                       std::string(w) + "” nie jest bajtem (dwie cyfry szesnastkowe).");
            if (at < image.size())
                image[at] = uint8_t(HexDigit(w[0]) * 16 + HexDigit(w[1]));
            ++at;
        }
    if (at != image.size())
        Refuse("Listing szesnastkowy ma " + std::to_string(at) + " bajtów, a obraz ma ich 128.");
    return image;
}

} // namespace

Input Sniff(std::string_view bytes) {
    const bool binary =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return IsBinary(uint8_t(c)); });
    if (binary && IsRawSize(bytes.size()))
        return Input::RawImage;
    if (LooksLikeIntelHex(bytes))
        return Input::IntelHex;
    if (LooksLikeHexListing(bytes))
        return Input::HexListing;
    if (LooksLikeRtttl(bytes))
        return Input::Rtttl;
    return Input::Notes;
}

Input SniffImage(std::string_view bytes) {
    if (FirstNonSpaceIs(bytes, ':'))
        return Input::IntelHex;
    // A raw image always holds a byte that text does not: its divisor (1 to 6) or 0xFF.
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return IsBinary(uint8_t(c)); }))
        return Input::HexListing;
    return Input::RawImage;
}

const char *InputName(Input form) {
    switch (form) {
    case Input::Notes:
        return "zapis nut";
    case Input::Rtttl:
        return "RTTTL";
    case Input::RawImage:
        return "obraz w postaci surowych 128 bajtów";
    case Input::IntelHex:
        return "obraz w formacie Intel HEX";
    case Input::HexListing:
        return "obraz w postaci listingu szesnastkowego";
    }
    return "";
}

RingerImage ReadImageFile(std::string_view bytes, Input form) {
    switch (form) {
    case Input::IntelHex:
        return ReadIntelHex(bytes);
    case Input::HexListing:
        return ReadHexListing(bytes);
    default:
        if (!IsRawSize(bytes.size()))
            Refuse("Obraz ma " + std::to_string(bytes.size()) +
                   " bajtów, a powinien mieć 128 albo tyle, ile cała pamięć EEPROM (256, 512, "
                   "1024, 2048 lub 4096), albo być zapisany w formacie Intel HEX lub jako listing "
                   "szesnastkowy.");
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
    if (platform::IsUtf8(bytes)) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return platform::Cp1250ToUtf8(bytes);
}

} // namespace convert
