// SPDX-License-Identifier: GPL-3.0-or-later
// Invariants of the compiler over random and hostile texts.
#include "melody/MelodyScan.h"
#include "tests/melody/MelodyTestSupport.h"
#include "tests/melody/ReferenceCompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

using namespace std::string_literals;

namespace {

// A larger image than the ringer's, so a write past byte 127 lands where it can be seen.
constexpr uint32_t GuardedLength = 256;

const std::set<int> DurationCodes = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
const std::set<int> PitchCodes = {0,  255, 238, 224, 118, 112, 59, 55, 212, 200, 105, 99,  52,
                                  49, 189, 94,  46,  178, 168, 88, 83, 44,  41,  158, 149, 79,
                                  74, 39,  37,  141, 133, 70,  66, 35, 33,  126, 62,  31};

const uint8_t *Bytes(const std::string &text) {
    return reinterpret_cast<const uint8_t *>(text.data());
}

std::vector<uint8_t> ReferenceImage(const std::string &text, uint32_t imageLength) {
    TBuffer image(imageLength);
    image.Fill(0xFF);
    image.Item(0) = HeaderGuard0;
    image.Item(1) = HeaderGuard1;
    ReferenceCompile(Bytes(text), uint32_t(text.size()), image);
    return std::vector<uint8_t>(image.Data(), image.Data() + image.Length);
}

std::string Describe(const std::vector<ScannedNote> &notes) {
    std::string s;
    for (const auto &n : notes)
        s += std::to_string(n.start) + "-" + std::to_string(n.durationEnd) + "-" +
             std::to_string(n.end) + ":" + std::to_string(n.durationCode) + "," +
             std::to_string(n.pitchCode) + " ";
    return s;
}

// What the editor does: each line scanned by itself, positions moved to the whole text's.
std::vector<ScannedNote> ScanLineByLine(const std::string &text) {
    std::vector<ScannedNote> notes;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t to = std::min(text.find_first_of("\r\n", from), text.size());
        for (auto note : ScanNotes(Bytes(text) + from, uint32_t(to - from), UINT32_MAX)) {
            note.start += uint32_t(from);
            note.durationEnd += uint32_t(from);
            note.end += uint32_t(from);
            notes.push_back(note);
        }
        from = to + 1;
    }
    return notes;
}

// The scan against the image and against itself: the notes it reports are the pairs Compile
// wrote, and neither line breaks nor the value of a byte above 127 change what it finds.
void CheckScan(const std::string &text, const std::vector<uint8_t> &image) {
    const auto all = ScanNotes(Bytes(text), uint32_t(text.size()), UINT32_MAX);
    for (size_t k = 0; k < std::min<size_t>(all.size(), MaxNotePairs); ++k) {
        ASSERT_EQ(all[k].durationCode, image[2 + 2 * k]) << "note " << k + 1;
        ASSERT_EQ(all[k].pitchCode, image[3 + 2 * k]) << "note " << k + 1;
    }
    if (all.size() < MaxNotePairs) {
        ASSERT_EQ(image[2 + 2 * all.size()], 0xFF) << "a pair the scan did not report";
    }
    ASSERT_EQ(Describe(ScanLineByLine(text)), Describe(all));

    std::string high = text;
    for (char &c : high)
        if (uint8_t(c) > 127)
            c = char(0x80);
    ASSERT_EQ(Describe(ScanNotes(Bytes(high), uint32_t(high.size()), UINT32_MAX)), Describe(all));

    const auto summary = SummarizeMelody(Bytes(text), uint32_t(text.size()));
    ASSERT_EQ(summary.notes + summary.dropped, all.size());
    ASSERT_EQ(summary.cut, all.size() >= MaxNotePairs ? all[MaxNotePairs - 1].end : text.size());
}

void CheckInvariants(const std::string &text) {
    SCOPED_TRACE("melody text: " + testing::PrintToString(text.substr(0, 200)) +
                 (text.size() > 200 ? "... (" + std::to_string(text.size()) + " bytes)" : ""));
    const auto guarded = CompileText(text, GuardedLength);
    ASSERT_EQ(guarded[0], HeaderGuard0);
    ASSERT_EQ(guarded[1], HeaderGuard1);
    for (uint32_t k = 128; k < GuardedLength; ++k)
        ASSERT_EQ(guarded[k], 0xFF) << "write past byte 127, at " << k;

    // Pairs come one after another from pair 1 on; a duration code is never 0xFF.
    uint32_t p = 2;
    while (p < 128 && guarded[p] != 0xFF) {
        ASSERT_TRUE(DurationCodes.count(guarded[p])) << "byte " << p << " = " << int(guarded[p]);
        ASSERT_TRUE(PitchCodes.count(guarded[p + 1]))
            << "byte " << p + 1 << " = " << int(guarded[p + 1]);
        p += 2;
    }
    ASSERT_LE((p - 2) / 2, MaxNotePairs);
    for (; p < 128; ++p)
        ASSERT_EQ(guarded[p], 0xFF) << "byte " << p << " after the last pair";

    // Byte for byte the image of the compiler as it was before the scan had a unit of its own.
    ASSERT_EQ(guarded, ReferenceImage(text, GuardedLength)) << "differs from the reference";
    CheckScan(text, guarded);

    const auto exact = CompileText(text);
    ASSERT_TRUE(std::equal(exact.begin(), exact.end(), guarded.begin()))
        << "128-byte image differs";
    ASSERT_EQ(CompileText(text), exact) << "second compilation differs";

    // A first byte that starts no duration cannot change the rest, and the clamp of the scratch
    // buffer sends every read past the closing NUL to byte 0: such a read would show here.
    for (const char first : {'#', '-', '.', 'c', 'E', '6', 'x'})
        ASSERT_EQ(CompileText(std::string(1, first) + text), CompileText(" " + text))
            << "first byte " << first;
}

std::string RandomText(std::mt19937 &rng, size_t length) {
    static const std::string notation = "1234568 .-#abcdefghCDEFGAB\r\n,";
    std::uniform_int_distribution<int> pick(0, int(notation.size()) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::bernoulli_distribution rawByte(0.1);
    std::string s;
    for (size_t k = 0; k < length; ++k)
        s += rawByte(rng) ? char(anyByte(rng)) : notation[size_t(pick(rng))];
    return s;
}

} // namespace

TEST(CompileProperty, RandomTexts) {
    const uint32_t seed = 20240601;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> length(0, 400);
    for (int k = 0; k < 3000; ++k) {
        const std::string text = RandomText(rng, length(rng));
        CheckInvariants(text);
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << ", text number " << k;
            return;
        }
    }
}

TEST(CompileProperty, HostileTexts) {
    std::string everyByte;
    for (int b = 255; b >= 0; --b)
        everyByte += char(b);
    std::vector<std::string> texts = {
        std::string(1000, '1'),
        std::string(1000, '8'),
        std::string(1000, '#'),
        std::string(1000, '3'),
        std::string(1000, '\0'),
        std::string(1 << 20, ' '),
        everyByte,
        "4c2\0 8d1"s,
        "\0"
        "4c2"s,
        "4",
        "3",
        "#",
        "16",
        "32",
        "4#",
        "4c2#",
        "4#c",
    };
    std::string repeated[6];
    for (int k = 0; k < 500; ++k) {
        repeated[0] += "16";
        repeated[1] += "32";
        repeated[2] += "1.";
        repeated[3] += "4#c2#";
        repeated[4] += "8e3#";
        repeated[5] += "4 ";
    }
    texts.insert(texts.end(), std::begin(repeated), std::end(repeated));
    for (const auto &text : texts) {
        CheckInvariants(text);
        // Every prefix: the text may end anywhere inside a note.
        if (text.size() <= 64)
            for (size_t n = 0; n < text.size(); ++n)
                CheckInvariants(text.substr(0, n));
    }
}
