// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzer's seed corpus (fuzz/corpus) must keep reaching every rule of the notation: every
// duration code plain and dotted, every pitch code, a pause, a pitch that cannot be read and
// the 63-note limit. A corpus file lost or trimmed shows here, not as a quietly weaker fuzzer.
#include "tests/melody/MelodyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

struct Codes {
    std::set<int> durations, pitches;
    bool full = false; // all 63 pairs written
};

void Collect(const std::vector<uint8_t> &image, Codes &codes) {
    for (size_t p = 2; p < 128; p += 2) {
        if (image[p] == 0xFF)
            return;
        codes.durations.insert(image[p]);
        codes.pitches.insert(image[p + 1]);
    }
    codes.full = true;
}

} // namespace

TEST(FuzzCorpus, ReachesEveryRuleOfTheNotation) {
    Codes corpus;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(ZELVARO_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        Collect(CompileText(text), corpus);
        ++files;
    }
    ASSERT_GT(files, 0);

    // Every code the notation has, from texts that spell each note out.
    Codes all;
    for (const char *duration : {"1", "1.", "2", "2.", "4", "4.", "8", "8.", "16", "16.", "32"})
        Collect(CompileText(std::string(duration) + "-"), all);
    for (const char letter : std::string("cdefgab"))
        for (const char octave : std::string("123"))
            for (const std::string sharp : {"", "#"})
                Collect(CompileText("4" + sharp + letter + octave), all);
    Collect(CompileText("4h1"), all); // no pitch: 0xFF
    EXPECT_EQ(corpus.durations, all.durations);
    EXPECT_EQ(corpus.pitches, all.pitches);
    EXPECT_TRUE(corpus.full) << "no corpus file reaches the 63-note limit";
}
