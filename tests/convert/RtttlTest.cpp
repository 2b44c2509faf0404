// SPDX-License-Identifier: GPL-3.0-or-later
// Reading RTTTL by its rules, one row per rule; writing it back.
#include "convert/Rtttl.h"
#include "tests/convert/ConvertTestSupport.h"

#include "tests/support/Repeat.h"

#include <gtest/gtest.h>

using convert::Changes;
using convert::ConvertError;
using convert::ReadRtttl;

namespace {

struct Case {
    std::string rule;
    std::string rtttl;
    std::string notation; // what the notes must compile from
    int32_t tempo;
    Changes changes;
};

const std::string ShiftedUp1 =
    "Melodia przesunięta o 1 oktawę w górę, aby zmieściła się w oktawach 1–3 dzwonka.";
const std::string ShiftedDown1 =
    "Melodia przesunięta o 1 oktawę w dół, aby zmieściła się w oktawach 1–3 dzwonka.";
const std::string ShiftedDown2 =
    "Melodia przesunięta o 2 oktawy w dół, aby zmieściła się w oktawach 1–3 dzwonka.";
std::string Moved(int n) {
    return "Nuty, które i tak wychodziły poza oktawy 1–3, przeniesione o całe oktawy do "
           "najbliższej z nich: " +
           std::to_string(n) + ".";
}
std::string Shorter(int n) {
    return "Nuty krótsze niż trzydziestodwójka zagrane jako trzydziestodwójki: " +
           std::to_string(n) + ".";
}

std::vector<Case> Cases() {
    return {
        {"defaults d=4, o=6, b=63", "x::c,p", "4c3 4-", 63, {}},
        {"keys and letters in either case", "X:D=8,O=5,B=140:C,D#,P,H", "8c2 8#d2 8- 8b2", 140, {}},
        {"spaces anywhere",
         " n : d = 1 6 , o= 5 , b = 1 2 0 :\r\n 8 c # 6 . ,\te ",
         "8.#c3 16e2",
         120,
         {}},
        {"a key given twice takes its last value",
         "x:d=4,d=8,o=4,o=5,b=100,b=200:c",
         "8c2",
         200,
         {}},
        {"other keys are passed over", "x:l=15,s=abc,d=2:c", "2c3", 63, {}},
        {"a tune without a name", "d=8,o=5,b=90:c,d", "8c2 8d2", 90, {}},
        {"a tempo the tempo dialog refuses gets a word",
         "x:d=4,o=5,b=570:c",
         "4c2",
         570,
         {"Tempo 570 leży poza zakresem okna tempa (od 30 do 300), które go nie przyjmie; dzwonek "
          "zagra je z ćwierćnutą 104,4 ms (około 574 na minutę)."}},
        {"an empty tune", "x:d=4:", "", 63, {}},
        {"h is b", "x:d=4,o=5:h,h5,8h#", "4b2 4b2 8c3", 63, {}},
        {"e# is f", "x:d=4,o=5:e#,e#4", "4f2 4f1", 63, {}},
        {"b# is c of the octave up", "x:d=4,o=4:b,b#,h#5", "4b1 4c2 4c3", 63, {}},
        {"b# pushes the top note out", "x:d=4,o=6:c,b#", "4c2 4c3", 63, {ShiftedDown1}},
        {"the dot before or after the octave",
         "x:d=4,o=5:c.5,c5.,c.,8c#.5,8c#5.",
         "4.c2 4.c2 4.c2 8.#c2 8.#c2",
         63,
         {}},
        {"64ths and shorter become 32nds, d too",
         "x:d=64,o=5:c,128d,32e,16f",
         "32c2 32d2 32e2 16f2",
         63,
         {Shorter(2)}},
        {"dotted 32nds lose the dot",
         "x:d=32,o=5:c.,16d.,64e.",
         "32c2 16.d2 32e2",
         63,
         {Shorter(1), "Trzydziestodwójki z kropką zagrane bez kropki (dzwonek nie gra "
                      "trzydziestodwójek z kropką): 2."}},
        {"shift up: the fewest notes outside", "x:d=4:c3,c4,c5", "4c1 4c2 4c3", 63, {ShiftedUp1}},
        {"shift down by two", "x:d=4:c6,c7,c8,p", "4c1 4c2 4c3 4-", 63, {ShiftedDown2}},
        {"equal counts: the smallest shift, 0; the rest moved",
         "x:d=4:c4,c5,c6,c7,c8",
         "4c1 4c2 4c3 4c3 4c3",
         63,
         {Moved(2)}},
        {"equal counts and sizes: the lower shift",
         "x:d=4:c3,d3,c7,d7",
         "4c1 4d1 4c3 4d3",
         63,
         {ShiftedDown1, Moved(2)}},
        {"pauses do not count for the shift",
         "x:d=4,o=8:p,p,p,c",
         "4- 4- 4- 4c3",
         63,
         {ShiftedDown2}},
        {"more octaves than ours", "x:d=4:c0,c9,c4", "4c1 4c3 4c1", 63, {Moved(2)}},
        {"notes past the 63rd",
         "x:d=8,o=5:" + Repeat("c", 63, ",") + ",d,e",
         Repeat("8c2", 63, " "),
         63,
         {"Nuty po 63. pominięte (dzwonek mieści 63 nuty): 2."}},
        {"the shift looks at the notes kept",
         "x:d=8,o=5:" + Repeat("c", 63, ",") + ",c8",
         Repeat("8c2", 63, " "),
         63,
         {"Nuty po 63. pominięte (dzwonek mieści 63 nuty): 1."}},
    };
}

// gtest shows a row by its rule; the trace gives its text.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.rule;
}

} // namespace

class RtttlRule : public testing::TestWithParam<Case> {};

TEST_P(RtttlRule, GivesTheNotesTempoAndChanges) {
    const Case &c = GetParam();
    SCOPED_TRACE(c.rtttl);
    const convert::Melody m = ReadRtttl(c.rtttl);
    EXPECT_EQ(Describe(m.notes), Describe(CompiledNotes(c.notation)));
    ASSERT_TRUE(m.tempo.has_value());
    EXPECT_EQ(*m.tempo, c.tempo);
    EXPECT_EQ(m.changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Rules, RtttlRule, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char ch : info.param.rule)
                                 if (std::isalnum(uint8_t(ch)))
                                     name += ch;
                             return name;
                         });

struct Refusal {
    std::string rtttl;
    std::string message;
};

TEST(RtttlRefused, NamesTheNoteItsNumberAndPosition) {
    const Refusal refusals[] = {
        {"x:d=4:c,3c,d", "Nuta nr 2 „3c” (pozycja 9): długości 3 nie ma w RTTTL; dozwolone są 1, "
                         "2, 4, 8, 16 i 32 oraz krótsze (64, 128…)."},
        {"x:d=4:c,96d", "Nuta nr 2 „96d” (pozycja 9): długości 96 nie ma w RTTTL; dozwolone są 1, "
                        "2, 4, 8, 16 i 32 oraz krótsze (64, 128…)."},
        {"x:d=4:c,  8x5 ,d", "Nuta nr 2 „8x5” (pozycja 11) nie ma postaci nuty RTTTL: [długość] "
                             "litera [#] [.] [oktawa] [.]."},
        {"x:d=4:c.5.", "Nuta nr 1 „c.5.” (pozycja 7) nie ma postaci nuty RTTTL: [długość] litera "
                       "[#] [.] [oktawa] [.]."},
        {"x:d=4:4.c", "Nuta nr 1 „4.c” (pozycja 7) nie ma postaci nuty RTTTL: [długość] litera "
                      "[#] [.] [oktawa] [.]."},
        {"x:d=4:c,d,", "Nuta nr 3 „” (pozycja 11) nie ma postaci nuty RTTTL: [długość] litera [#] "
                       "[.] [oktawa] [.]."},
        {"x:d=4:c,c10", "Nuta nr 2 „c10” (pozycja 9) nie ma postaci nuty RTTTL: [długość] litera "
                        "[#] [.] [oktawa] [.]."},
        // Positions count characters, not bytes.
        {"Żółw:d=4:c,x", "Nuta nr 2 „x” (pozycja 12) nie ma postaci nuty RTTTL: [długość] litera "
                         "[#] [.] [oktawa] [.]."},
        {"x:d=3:c", "Ustawienie „d=3” (pozycja 3): długości „3” nie ma w RTTTL; dozwolone są 1, 2, "
                    "4, 8, 16 i 32 oraz krótsze (64, 128…)."},
        {"x:o=10:c", "Ustawienie „o=10” (pozycja 3): oktawa musi być jedną cyfrą od 0 do 9."},
        // A zero byte inside a note is shown, not passed on to cut the message.
        {std::string("x:d=4:c,4\0c", 11),
         "Nuta nr 2 „4␀c” (pozycja 9) nie ma postaci nuty RTTTL: [długość] litera "
         "[#] [.] [oktawa] [.]."},
        {"x:b=0:c", "Ustawienie „b=0” (pozycja 3): tempo musi być dodatnią liczbą całkowitą."},
        {"x:b=99999999999:c",
         "Ustawienie „b=99999999999” (pozycja 3): tempo musi być dodatnią liczbą całkowitą."},
        {"x:d=4,o:c", "Ustawienie nr 2 „o” (pozycja 7) nie ma postaci klucz=wartość."},
        {"8c,8d,8e", "Tekst RTTTL musi mieć postać nazwa:ustawienia:nuty albo ustawienia:nuty."},
        {"a:b:c:d", "Tekst RTTTL musi mieć postać nazwa:ustawienia:nuty albo ustawienia:nuty."},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.rtttl);
        try {
            ReadRtttl(r.rtttl);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.what(), r.message);
        }
    }
}

TEST(RtttlWrite, MostFrequentLengthAndOctaveOmitted) {
    Changes changes;
    const std::string text = convert::WriteRtttl(
        CompiledNotes("8c2 8d2 4.#f2 16- 8e3 32b1 1.#a2 8"), 140, "Oda", changes);
    EXPECT_EQ(text, "Oda:d=8,o=5,b=140:c,d,4f#.,16p,e6,32b4,1a#.");
    EXPECT_EQ(changes, Changes{"Nuty bez wysokości pominięte (RTTTL nie ma takich nut): nr 8."});
}

TEST(RtttlWrite, EqualCountsTakeTheSmallerNumberAndAnEmptyMelodyHasDefaults) {
    Changes changes;
    EXPECT_EQ(convert::WriteRtttl(CompiledNotes("4c3 8d1 4e1 8f3"), 125, "x", changes),
              "x:d=4,o=4,b=125:c6,8d,e,8f6");
    EXPECT_EQ(convert::WriteRtttl({}, 125, "", changes), ":d=4,o=5,b=125:");
    EXPECT_TRUE(changes.empty());
    EXPECT_THROW(convert::WriteRtttl({}, 0, "x", changes), ConvertError);
}

// The tune's name as written, without the spaces around it; none without a name section.
TEST(RtttlRead, KeepsTheTunesName) {
    EXPECT_EQ(ReadRtttl("Wysoko:d=8:c").name, "Wysoko");
    EXPECT_EQ(ReadRtttl("  Oda do radości \t:d=8:c").name, "Oda do radości");
    EXPECT_EQ(ReadRtttl(":d=8:c").name, "");
    EXPECT_EQ(ReadRtttl("d=8,o=5:c").name, "");
}

TEST(RtttlName, FileNameWithoutFolderExtensionColonAndComma) {
    EXPECT_EQ(convert::RtttlName("Bez nazwy.txt"), "Bez nazwy");
    EXPECT_EQ(convert::RtttlName("/home/ala/melodie/Oda: wersja 2, krótka.txt"),
              "Oda wersja 2 krótka");
    EXPECT_EQ(convert::RtttlName(".ukryta"), ".ukryta");
    EXPECT_EQ(convert::RtttlName("bez.kropki.rtttl"), "bez.kropki");
}
