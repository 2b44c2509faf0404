// SPDX-License-Identifier: GPL-3.0-or-later
// Files told apart by their content, the image read from its three forms, and text decoding.
#include "convert/ImageFiles.h"
#include "platform/TextFormat.h"
#include "tests/convert/ConvertTestSupport.h"

#include <gtest/gtest.h>

using convert::ConvertError;
using convert::Input;

namespace {

// One Intel HEX data record (type 0), its checksum computed here.
std::string Record(size_t address, const std::vector<uint8_t> &data, uint8_t type = 0) {
    std::vector<uint8_t> bytes{uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string s = ":";
    for (const uint8_t b : bytes) {
        s += platform::HexByte(b);
        sum = uint8_t(sum + b);
    }
    return s + platform::HexByte(uint8_t(-sum)) + "\n";
}
const std::string EndRecord = ":00000001FF\n";

RingerImage Melody() {
    return ToImage(CompileText("4c2 8.#f1 16- 4 8d1"));
}

RingerImage WithHeader(RingerImage image) {
    image[0] = 1;
    image[1] = 21;
    return image;
}

std::string IntelHex(const RingerImage &image, size_t perRecord = 16) {
    std::string s;
    for (size_t at = 0; at < image.size(); at += perRecord)
        s += Record(at, std::vector<uint8_t>(image.begin() + long(at),
                                             image.begin() + long(at + perRecord)));
    return s + EndRecord;
}

std::string Listing(const RingerImage &image, const char *lead = "", size_t count = 128) {
    std::string s;
    for (size_t k = 0; k < count; ++k)
        s += (k % 16 == 0 ? lead : " ") + platform::HexByte(image[k]) + (k % 16 == 15 ? "\n" : "");
    return s;
}

// The text padded with spaces to n bytes.
std::string Sized(std::string text, size_t n) {
    text.resize(n, ' ');
    return text;
}

std::string Raw(const RingerImage &image) {
    return std::string(image.begin(), image.end());
}

} // namespace

TEST(Sniff, TellsTheFormsApartByContent) {
    const RingerImage image = WithHeader(Melody());
    RingerImage blank;
    blank.fill(0xFF);
    std::string crlfHex = IntelHex(image);
    for (size_t at = crlfHex.find('\n'); at != std::string::npos; at = crlfHex.find('\n', at + 2))
        crlfHex.insert(at, "\r");
    const struct {
        const char *what;
        std::string bytes;
        Input form;
    } cases[] = {
        {"raw image", Raw(image), Input::RawImage},
        {"raw blank ringer", Raw(blank), Input::RawImage},
        {"raw EEPROM of 512 bytes", Raw(image) + std::string(384, '\xFF'), Input::RawImage},
        {"129 bytes are no EEPROM", Raw(image) + "\xFF", Input::Notes},
        {"notation of 128 bytes", std::string(32 * 4, ' ').replace(0, 3, "4c2"), Input::Notes},
        {"Intel HEX", IntelHex(image), Input::IntelHex},
        {"Intel HEX, CR LF and lower case", crlfHex, Input::IntelHex},
        {"listing", Listing(image), Input::HexListing},
        {"listing as od prints it", Listing(image, " "), Input::HexListing},
        {"127 two-digit numbers are no image", Listing(image, "", 127), Input::Notes},
        {"RTTTL", "Oda:d=4,o=5,b=125:c,d#,8p\n", Input::Rtttl},
        {"RTTTL without a name", "d = 8 : c , d", Input::Rtttl},
        {"RTTTL without settings", "x::c", Input::Rtttl},
        {"RTTTL with a note it refuses", "Oda:d=4,o=5,b=140:e,8y", Input::Rtttl},
        {"notation", "4c2 8.#f1 16-", Input::Notes},
        {"notation with a title", "Oda: 4c2 4d2\r\n4e2", Input::Notes},
        {"notation with a line like a setting", "tempo=120: la la\r\n4c2", Input::Notes},
        {"empty", "", Input::Notes},
        // Text files of an EEPROM's size with a byte that looks binary are still text: the
        // first byte of an image is a divisor (1 to 6), or 0xFF throughout when erased.
        {"notation of 128 bytes with a form feed", Sized("4c2 4d2\f4e2", 128), Input::Notes},
        {"notation of 256 bytes with ˙ in code page 1250", Sized("4c2 \xFF 4d2", 256),
         Input::Notes},
        {"notation of 512 bytes ending in Ctrl+Z", Sized("4c2 4d2", 511) + "\x1A", Input::Notes},
        {"notation of 128 bytes starting with ˙˙", Sized("\xFF\xFF 4c2", 128), Input::Notes},
        {"raw erased EEPROM of 4096 bytes", std::string(4096, '\xFF'), Input::RawImage},
        {"Intel HEX after a byte-order mark", "\xEF\xBB\xBF" + IntelHex(image), Input::IntelHex},
        // What starts as an image or a tune is one, so that its reader names what is wrong.
        {"Intel HEX with a broken record", ":1000000001ZZ\n" + EndRecord, Input::IntelHex},
        {"RTTTL with a setting without =", "x:d4,o=5,b=120:c", Input::Rtttl},
        {"RTTTL with a tempo it refuses", "x:d=4,o=5,b=szybko:c", Input::Rtttl},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::Sniff(c.bytes), c.form) << c.what;
    EXPECT_EQ(convert::SniffImage(IntelHex(image)), Input::IntelHex);
    EXPECT_EQ(convert::SniffImage(Listing(image, "", 127)), Input::HexListing);
    EXPECT_EQ(convert::SniffImage(Raw(image)), Input::RawImage);
    EXPECT_EQ(convert::SniffImage("4c2"), Input::HexListing);
    EXPECT_EQ(convert::SniffImage("\x01\x15"), Input::RawImage);
}

TEST(ReadImageFile, EachFormGivesTheBytes) {
    const RingerImage image = WithHeader(Melody());
    RingerImage head;
    head.fill(0xFF);
    std::copy(image.begin(), image.begin() + 8, head.begin());
    std::string lower = IntelHex(image, 32);
    for (char &c : lower)
        c = char(std::tolower(uint8_t(c)));
    const struct {
        const char *what;
        std::string bytes;
        Input form;
        RingerImage image;
    } cases[] = {
        {"raw", Raw(image), Input::RawImage, image},
        {"raw EEPROM of 4096 bytes", Raw(image) + std::string(4096 - 128, '\x5A'), Input::RawImage,
         image},
        {"Intel HEX", IntelHex(image), Input::IntelHex, image},
        {"Intel HEX, 32 bytes a record, lower case", lower, Input::IntelHex, image},
        {"Intel HEX after a byte-order mark", "\xEF\xBB\xBF" + IntelHex(image), Input::IntelHex,
         image},
        {"Intel HEX, the rest left out is 0xFF",
         Record(0, std::vector<uint8_t>(image.begin(), image.begin() + 8)) + "\n" + EndRecord,
         Input::IntelHex, head},
        {"Intel HEX of a 512-byte EEPROM",
         [&] {
             std::string s = IntelHex(image);
             s.erase(s.size() - EndRecord.size());
             for (size_t at = 128; at < 512; at += 32)
                 s += Record(at, std::vector<uint8_t>(32, 0x5A));
             return s + EndRecord;
         }(),
         Input::IntelHex, image},
        {"listing", Listing(image), Input::HexListing, image},
        {"listing, one line",
         [&] {
             std::string s = Listing(image, " ");
             for (char &c : s)
                 c = c == '\n' ? ' ' : c;
             return s;
         }(),
         Input::HexListing, image},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::ReadImageFile(c.bytes, c.form), c.image) << c.what;
}

TEST(ReadImageFile, RefusesWhatIsNoWholeImageNamingTheLine) {
    const RingerImage image = WithHeader(Melody());
    std::string badSum = Record(0, {1, 2, 3});
    badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
    const struct {
        std::string bytes;
        Input form;
        std::string message;
    } cases[] = {
        {badSum + EndRecord, Input::IntelHex, "Plik Intel HEX, wiersz 1: zła suma kontrolna."},
        {Record(0, {1, 2}), Input::IntelHex, "Plik Intel HEX nie ma rekordu końca (:00000001FF)."},
        {Record(0, {0, 0}, 4) + EndRecord, Input::IntelHex,
         "Plik Intel HEX, wiersz 1: rekord typu 4 nie jest obsługiwany (obraz ma tylko dane i "
         "koniec)."},
        {EndRecord + Record(0, {1}), Input::IntelHex,
         "Plik Intel HEX, wiersz 2: zapis po rekordzie końca."},
        {":01000000FF\n" + EndRecord, Input::IntelHex,
         "Plik Intel HEX, wiersz 1: długość rekordu nie zgadza się z liczbą bajtów."},
        {Record(0, {1}) + "\n\nhello\n" + EndRecord, Input::IntelHex,
         "Plik Intel HEX, wiersz 4: to nie jest rekord (dwukropek i pary cyfr szesnastkowych)."},
        {Listing(image, "", 127), Input::HexListing,
         "Listing szesnastkowy ma 127 bajtów, a obraz ma ich 128."},
        {Listing(image) + "FF", Input::HexListing,
         "Listing szesnastkowy ma 129 bajtów, a obraz ma ich 128."},
        {"01 15\n08 76\n08 zz\n", Input::HexListing,
         "Listing szesnastkowy, wiersz 3: „zz” nie jest bajtem (dwie cyfry szesnastkowe)."},
        {std::string(100, '\x01'), Input::RawImage,
         "Obraz ma 100 bajtów, a powinien mieć 128 albo tyle, ile cała pamięć EEPROM (256, 512, "
         "1024, 2048 lub 4096), albo być zapisany w formacie Intel HEX lub jako listing "
         "szesnastkowy."},
        {std::string(8192, '\x01'), Input::RawImage,
         "Obraz ma 8192 bajtów, a powinien mieć 128 albo tyle, ile cała pamięć EEPROM (256, 512, "
         "1024, 2048 lub 4096), albo być zapisany w formacie Intel HEX lub jako listing "
         "szesnastkowy."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        try {
            convert::ReadImageFile(c.bytes, c.form);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(DecodeText, Utf8AsItIsOtherwiseCodePage1250) {
    EXPECT_EQ(convert::DecodeText("Żółw:d=4:c"), "Żółw:d=4:c");
    EXPECT_EQ(convert::DecodeText("\xEF\xBB\xBFŻółw"), "Żółw");
    EXPECT_EQ(convert::DecodeText("\xAF\xF3\xB3w"), "Żółw");
    // An overlong form is no UTF-8: C0 is Ŕ and AF is Ż in code page 1250.
    EXPECT_EQ(convert::DecodeText("\xC0\xAF"), "ŔŻ");
    // A surrogate is no UTF-8 either: ED is í, A0 the no-break space, 80 the euro sign.
    EXPECT_EQ(convert::DecodeText("\xED\xA0\x80"), "í\u00A0€");
}

TEST(ImageFiles, WrittenFormsReadBackAsTheImage) {
    RingerImage image;
    for (size_t k = 0; k < image.size(); ++k)
        image[k] = uint8_t(k * 37 + 5);
    const std::string hex = convert::WriteIntelHex(image);
    const std::string listing = convert::WriteHexListing(image);
    EXPECT_EQ(hex, IntelHex(image));
    EXPECT_EQ(convert::SniffImage(hex), Input::IntelHex);
    EXPECT_EQ(convert::ReadImageFile(hex, Input::IntelHex), image);
    EXPECT_EQ(convert::SniffImage(listing), Input::HexListing);
    EXPECT_EQ(convert::ReadImageFile(listing, Input::HexListing), image);
    EXPECT_EQ(listing.substr(0, 48), "05 2A 4F 74 99 BE E3 08 2D 52 77 9C C1 E6 0B 30\n");
}
