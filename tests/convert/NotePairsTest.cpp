// SPDX-License-Identifier: GPL-3.0-or-later
// The image read back (codes no note gives, the header, the end), the tempo from a header, and
// the notation written from note pairs.
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "tests/convert/ConvertTestSupport.h"

#include <gtest/gtest.h>

using convert::Changes;
using convert::NotePair;

namespace {

RingerImage ImageOf(std::initializer_list<int> bytes) {
    RingerImage image;
    image.fill(0xFF);
    size_t k = 0;
    for (const int b : bytes)
        image[k++] = uint8_t(b);
    return image;
}

std::pair<uint8_t, uint8_t> Header(int32_t tempo) {
    TBuffer image(128);
    TempoHeader(tempo, image);
    return {image.Item(0), image.Item(1)};
}

} // namespace

TEST(ReadImage, CodesThatNoNoteGivesTakeTheNearestAndAreReported) {
    struct Case {
        const char *what;
        RingerImage image;
        std::vector<NotePair> notes;
        Changes changes;
    };
    const Case cases[] = {
        {"table codes, a pause and a note without pitch",
         ImageOf({1, 21, 8, 118, 6, 168, 2, 0, 4, 0xFF}),
         {{8, 118}, {6, 168}, {2, 0}, {4, 0xFF}},
         {}},
        {"a duration between two",
         ImageOf({1, 21, 7, 118, 10, 118}),
         {{6, 118}, {8, 118}},
         {"Nuta nr 1: kod długości 7 nie odpowiada żadnej długości; przyjęto najbliższą, 8. "
          "(kod 6).",
          "Nuta nr 2: kod długości 10 nie odpowiada żadnej długości; przyjęto najbliższą, 4 "
          "(kod 8)."}},
        {"durations past both ends",
         ImageOf({1, 21, 0, 0, 200, 0}),
         {{1, 0}, {48, 0}},
         {"Nuta nr 1: kod długości 0 nie odpowiada żadnej długości; przyjęto najbliższą, 32 "
          "(kod 1).",
          "Nuta nr 2: kod długości 200 nie odpowiada żadnej długości; przyjęto najbliższą, 1. "
          "(kod 48)."}},
        // 57 lies between 55 (#c3) and 59 (c3); a tone never becomes a pause.
        {"pitches",
         ImageOf({1, 21, 8, 117, 8, 57, 8, 5, 8, 254}),
         {{8, 118}, {8, 55}, {8, 31}, {8, 238}},
         {"Nuta nr 1: kod wysokości 117 nie odpowiada żadnej nucie; przyjęto najbliższą, c2 "
          "(kod 118).",
          "Nuta nr 2: kod wysokości 57 nie odpowiada żadnej nucie; przyjęto najbliższą, #c3 "
          "(kod 55).",
          "Nuta nr 3: kod wysokości 5 nie odpowiada żadnej nucie; przyjęto najbliższą, b3 (kod "
          "31).",
          "Nuta nr 4: kod wysokości 254 nie odpowiada żadnej nucie; przyjęto najbliższą, c1 "
          "(kod 238)."}},
        {"bytes after the end",
         ImageOf({1, 21, 8, 118, 0xFF, 0xFF, 8, 118}),
         {{8, 118}},
         {"Bajty po końcu melodii (od bajtu 4) pominięto; nie wszystkie mają wartość FF."}},
        {"a pitch byte after the end",
         ImageOf({1, 21, 0xFF, 0}),
         {},
         {"Bajty po końcu melodii (od bajtu 2) pominięto; nie wszystkie mają wartość FF."}},
        {"a header that no tempo from 20 up gives",
         ImageOf({2, 200, 8, 118}),
         {{8, 118}},
         {"Nagłówek tempa (bajty 0 i 1: 02 C8) nie odpowiada żadnemu tempu od 20 w górę."}},
        {"a blank ringer",
         ImageOf({}),
         {},
         {"Nagłówek tempa (bajty 0 i 1: FF FF) nie odpowiada żadnemu tempu od 20 w górę."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const convert::Melody m = convert::ReadImage(c.image);
        EXPECT_EQ(Describe(m.notes), Describe(c.notes));
        EXPECT_EQ(m.changes, c.changes);
        EXPECT_EQ(m.tempo.has_value(), c.image[0] != 2 && c.image[0] != 0xFF);
    }
}

TEST(ReadImage, SixtyThreeNotesFillTheImage) {
    RingerImage image;
    image.fill(0);
    image[0] = 1;
    image[1] = 21;
    for (size_t p = 2; p < 128; p += 2) {
        image[p] = 8;
        image[p + 1] = 118;
    }
    const convert::Melody m = convert::ReadImage(image);
    EXPECT_EQ(m.notes.size(), 63u);
    EXPECT_TRUE(m.changes.empty());
    EXPECT_EQ(m.tempo, 125);
}

TEST(TempoOf, EveryHeaderOfATempoFrom20GivesATempoWithThatHeader) {
    std::vector<int32_t> tempos;
    for (int32_t t = 20; t <= 3000; ++t)
        tempos.push_back(t);
    for (int32_t t : {5000, 10000, 29297, 58593, 58594, 100000, INT32_MAX})
        tempos.push_back(t);
    for (const int32_t t : tempos) {
        const auto h = Header(t);
        const auto back = convert::TempoOf(h.first, h.second);
        ASSERT_TRUE(back.has_value()) << t;
        ASSERT_EQ(Header(*back), h) << t << " gave " << *back;
    }
    // The tempo nearest to the beat the header describes: 60 / (1 × 29 × 2.048 ms) = 1010.2.
    EXPECT_EQ(convert::TempoOf(Header(1000).first, Header(1000).second), 1010);
    EXPECT_EQ(convert::TempoOf(1, 21), 125);
    EXPECT_EQ(convert::TempoOf(6, 11), 20);
}

TEST(TempoOf, TheTempoDialogsRoundTemposComeBackAsTheyWere) {
    // Within 30 to 300 a header's tempos give a multiple of 10, else of 5, else the one nearest
    // to the beat: no two multiples of 5 share a header.
    for (int32_t t = 30; t <= 300; t += 5) {
        const auto h = Header(t);
        EXPECT_EQ(convert::TempoOf(h.first, h.second), t);
    }
    for (int32_t t = 30; t <= 300; ++t) {
        const auto h = Header(t);
        const auto back = convert::TempoOf(h.first, h.second);
        ASSERT_TRUE(back.has_value()) << t;
        EXPECT_GE(*back, 30) << t;
        EXPECT_LE(*back, 300) << t;
        const bool roundShared = Header(t - t % 10) == h || Header(t - t % 10 + 10) == h;
        if (roundShared) {
            EXPECT_EQ(*back % 10, 0) << t << " gave " << *back;
        }
    }
    // 200 and 201 share a header; 201 is nearer to its beat, 200 is what was typed.
    EXPECT_EQ(Header(200), Header(201));
    EXPECT_EQ(convert::TempoOf(Header(201).first, Header(201).second), 200);
}

TEST(TempoOf, HeadersThatNoTempoFrom20Gives) {
    // Divisor 6 with a count above 244 is slower than 20; divisor 2 with a count that fits
    // divisor 1 is never chosen; 0 and 7 are no divisors.
    for (const auto &[d, r] : std::vector<std::pair<int, int>>{
             {6, 0}, {6, 10}, {2, 200}, {3, 255}, {0, 21}, {7, 21}, {0xFF, 0xFF}})
        EXPECT_FALSE(convert::TempoOf(uint8_t(d), uint8_t(r)).has_value()) << d << " " << r;
}

TEST(WriteNotation, OneNoteAPairSixteenALineAndTheSpaceAfterANoteWithoutPitch) {
    const auto notes = CompiledNotes("4c2 8.#f1 16- 4 8d1 32c3 1. 2e3 4c1 4c1 4c1 4c1 4c1 4c1 4c1 "
                                     "4 16#a2 1.b1");
    EXPECT_EQ(convert::WriteNotation(notes),
              "4c2 8.#f1 16- 4 8d1 32c3 1. 2e3 4c1 4c1 4c1 4c1 4c1 4c1 4c1 4 \r\n16#a2 1.b1");
    EXPECT_EQ(convert::WriteNotation(CompiledNotes("8 16")), "8 16 ");
    EXPECT_EQ(convert::WriteNotation({}), "");
}

TEST(ReadNotation, TheCompilersNotesAndTheNotesPastThe63rdReported) {
    std::string seventy;
    for (int k = 0; k < 70; ++k)
        seventy += k % 3 ? "8d1 " : "4 c2\r\n";
    const convert::Melody m = convert::ReadNotation(seventy);
    EXPECT_EQ(Describe(m.notes), Describe(CompiledNotes(seventy)));
    EXPECT_EQ(m.notes.size(), 63u);
    // Each "4 c2" is two notes: 24 of them, 46 of "8d1".
    EXPECT_EQ(m.changes, Changes{"Nuty po 63. pominięte (dzwonek mieści 63 nuty): " +
                                 std::to_string(24 * 2 + 46 - 63) + "."});
    EXPECT_FALSE(m.tempo.has_value());
    EXPECT_TRUE(convert::ReadNotation("4c2 8.#f1").changes.empty());
}

TEST(TempoRemark, SaysWhatTheRingerDoesOutsideTheDialogsTempos) {
    const std::string outside = " leży poza zakresem okna tempa (od 30 do 300), które go nie "
                                "przyjmie; ";
    const struct {
        int32_t tempo;
        std::string remark;
    } cases[] = {
        {0, ""},
        {30, ""},
        {125, ""},
        {300, ""},
        {5, "Tempo 5" + outside +
                "jest wolniejsze, niż dzwonek potrafi zagrać: zagra je najwolniej, jak potrafi, z "
                "ćwierćnutą 3133,4 ms (około 19 na minutę)."},
        {29,
         "Tempo 29" + outside + "dzwonek zagra je z ćwierćnutą 2072,6 ms (około 29 na minutę)."},
        {570,
         "Tempo 570" + outside + "dzwonek zagra je z ćwierćnutą 104,4 ms (około 574 na minutę)."},
        {58593,
         "Tempo 58593" + outside + "dzwonek zagra je z ćwierćnutą 2,0 ms (około 29297 na minutę)."},
        {58594, "Tempo 58594" + outside +
                    "jest za szybkie dla dzwonka: nagłówek 01 FF daje uderzenie 0 ms, więc dzwonek "
                    "nie zagra żadnej nuty."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::TempoRemark(c.tempo), c.remark) << c.tempo;
    for (int32_t t = 1; t <= 400; ++t)
        EXPECT_EQ(convert::TempoRemark(t).empty(), t >= 30 && t <= 300) << t;
}
