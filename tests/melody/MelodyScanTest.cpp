// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's notes: where each lies in the text, what kind it is, and where the ringer's 63
// notes end.
#include "melody/MelodyScan.h"
#include "tests/melody/MelodyTestSupport.h"

#include "tests/support/Repeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace std::string_literals;

namespace {

const uint8_t *Bytes(const std::string &text) {
    return reinterpret_cast<const uint8_t *>(text.data());
}

// The text with every note the scan reads marked: its duration in (), its pitch in [] or "!"
// when no pitch was read; "|" stands at the cut after the 63rd note. Passed-over text stays.
std::string Marked(const std::string &text) {
    const uint32_t n = uint32_t(text.size());
    const uint32_t cut = SummarizeMelody(Bytes(text), n).cut;
    std::string out;
    uint32_t at = 0;
    bool cutShown = cut == n;
    const auto copyTo = [&](uint32_t to) {
        if (!cutShown && at <= cut && cut <= to) {
            cutShown = true;
            out += text.substr(at, cut - at) + "|";
            at = cut;
        }
        out += text.substr(at, to - at);
        at = to;
    };
    MelodyScanner scan(Bytes(text), n);
    for (ScannedNote note; scan.Next(note);) {
        EXPECT_LE(note.start, note.durationEnd);
        EXPECT_LE(note.durationEnd, note.end);
        EXPECT_EQ(note.pitchRead, note.end > note.durationEnd);
        copyTo(note.start);
        out += "(" + text.substr(note.start, note.durationEnd - note.start) + ")";
        out += note.pitchRead
                   ? "[" + text.substr(note.durationEnd, note.end - note.durationEnd) + "]"
                   : "!";
        at = note.end;
    }
    copyTo(n);
    return out;
}

} // namespace

TEST(MelodyScan, WhereEachNoteLies) {
    const struct {
        std::string text;
        std::string marked;
    } rows[] = {
        {"4c2 8.#f1 16-", "(4)[c2] (8.)[#f1] (16)[-]"},
        {"4c28d1", "(4)[c2](8)[d1]"},
        // The dot, once; a second one breaks the note.
        {"4.c2 4..c2", "(4.)[c2] (4.)!.c(2)!"},
        {"32c3 32.c3 3c2", "(32)[c3] (32.)[c3] 3c(2)!"},
        // The two places of the sharp; e and b have none.
        {"4#c2 4c2#", "(4)[#c2] (4)[c2#]"},
        {"4e2# 4b1# 4#e2 4#b1", "(4)[e2]# (4)[b1]# (4)!#e(2)! (4)!#b(1)!"},
        // Folding: upper-case letters are note names, a sharp stays a sharp.
        {"4C2 4#D1 4G3#", "(4)[C2] (4)[#D1] (4)[G3#]"},
        // What breaks a note: a space, no octave, no note letter, a sharp at the wrong place.
        {"4 c2", "(4)! c(2)!"},
        // What follows a broken duration is read again, here as durations of their own.
        {"84c2 1632", "(8)!(4)[c2] (16)!(32)!"},
        {"4c4 4h2 16g#2", "(4)!c(4)! (4)!h(2)! (16)!g#(2)!"},
        {"54c2 64c2 8--", "5(4)[c2] 6(4)[c2] (8)[-]-"},
        // A line break ends a duration's hope of a pitch; notes on either side stand alone.
        {"4\r\nc2 4c2\r\n8d1", "(4)!\r\nc(2)! (4)[c2]\r\n(8)[d1]"},
        // What the end of the text cuts short.
        {"1", "(1)!"},
        {"16", "(16)!"},
        {"16.", "(16.)!"},
        {"32", "(32)!"},
        {"3", "3"},
        {"4#c", "(4)!#c"},
        {"", ""},
        // The 63rd note is the last the ringer gets; the scan reads on past the cut.
        {Repeat("4c2", 63, " "), Repeat("(4)[c2]", 63, " ")},
        {Repeat("4c2", 64, " "), Repeat("(4)[c2]", 63, " ") + "| (4)[c2]"},
        // A broken 63rd note: the cut follows its duration, and what was read again is dropped.
        {Repeat("4c2", 62, " ") + " 4 c2", Repeat("(4)[c2]", 62, " ") + " (4)!| c(2)!"},
        {Repeat("4c2", 62, " ") + " 16g#2", Repeat("(4)[c2]", 62, " ") + " (16)!|g#(2)!"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Marked(row.text), row.marked)
            << "melody text: " << testing::PrintToString(row.text);

        // The codes are the image's, note for note.
        const auto notes = ScanNotes(Bytes(row.text), uint32_t(row.text.size()));
        const auto image = CompileText(row.text);
        std::string pairs;
        for (const auto &note : notes)
            pairs += (pairs.empty() ? "(" : ", (") + std::to_string(note.durationCode) + ", " +
                     std::to_string(note.pitchCode) + ")";
        EXPECT_EQ(pairs, DescribePairs(image))
            << "melody text: " << testing::PrintToString(row.text);
    }
}

TEST(MelodyScan, SummaryCountsWhatTheRingerGets) {
    const struct {
        std::string text;
        uint32_t notes, dropped, broken, thirtySeconds, cut;
    } rows[] = {
        {"", 0, 0, 0, 0, 0},
        {"Ala ma kota", 0, 0, 0, 0, 11},
        {"4c2 8.#f1 16-", 3, 0, 0, 8 + 6 + 2, 13},
        {"4 c2 1.", 3, 0, 3, 8 + 16 + 48, 7},
        {"32. 32 16.", 3, 0, 3, 1 + 1 + 3, 10},
        {Repeat("4c2", 63, " "), 63, 0, 0, 63 * 8, 63 * 4 - 1},
        {Repeat("4c2", 70, " ") + " 4 c2", 63, 9, 0, 63 * 8, 63 * 4 - 1},
        {Repeat("4c2", 62, " ") + " 4 c2", 63, 1, 1, 63 * 8, 62 * 4 + 1},
    };
    for (const auto &row : rows) {
        const auto s = SummarizeMelody(Bytes(row.text), uint32_t(row.text.size()));
        const std::string shown = testing::PrintToString(row.text.substr(0, 40));
        EXPECT_EQ(s.notes, row.notes) << shown;
        EXPECT_EQ(s.dropped, row.dropped) << shown;
        EXPECT_EQ(s.broken, row.broken) << shown;
        EXPECT_EQ(s.thirtySeconds, row.thirtySeconds) << shown;
        EXPECT_EQ(s.cut, row.cut) << shown;
    }
}

TEST(MelodyScan, ReadsNothingAtOrPastTheEnd) {
    // The bytes after n would complete every note; the scan must not see them.
    const std::string whole = "4c2 8 16.#f1 32";
    for (size_t n = 0; n <= whole.size(); ++n) {
        const std::string prefix = whole.substr(0, n);
        const auto within = ScanNotes(Bytes(whole), uint32_t(n), UINT32_MAX);
        const auto alone = ScanNotes(Bytes(prefix), uint32_t(n), UINT32_MAX);
        ASSERT_EQ(within.size(), alone.size()) << "n = " << n;
        for (size_t k = 0; k < within.size(); ++k) {
            EXPECT_EQ(within[k].end, alone[k].end) << "n = " << n << ", note " << k + 1;
            EXPECT_LE(within[k].end, n);
            EXPECT_EQ(within[k].pitchCode, alone[k].pitchCode);
        }
    }
    const auto limited = ScanNotes(Bytes(Repeat("4c2", 100)), 300, 5);
    EXPECT_EQ(limited.size(), 5u);
    EXPECT_TRUE(ScanNotes(Bytes(Repeat("4c2", 10)), 30, 0).empty());
}

TEST(MelodyScan, SummaryAddTellsWhetherTheRingerGetsTheNote) {
    const std::string text = Repeat("4c2 ", 65);
    MelodySummary s{0, 0, 0, 0, uint32_t(text.size())};
    MelodyScanner scan(Bytes(text), uint32_t(text.size()));
    std::vector<bool> kept;
    for (ScannedNote note; scan.Next(note);)
        kept.push_back(s.Add(note));
    ASSERT_EQ(kept.size(), 65u);
    EXPECT_EQ(std::count(kept.begin(), kept.begin() + 63, true), 63);
    EXPECT_FALSE(kept[63]);
    EXPECT_FALSE(kept[64]);
    EXPECT_EQ(s.dropped, 2u);
}
