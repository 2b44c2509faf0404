// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's fuzzer takes inputs up to the 1 MiB a melody file may have, but grows its own
// only slowly: its seeds (fuzz/seeds-convert) must hold a long input of every form it reads, so
// that long inputs are fuzzed from the start. A seed lost, trimmed or no longer read as its form
// shows here, not as a quietly weaker fuzzer.
#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Seed(const char *name) {
    std::ifstream in(std::filesystem::path(ZELVARO_CONVERT_SEEDS) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(FuzzSeeds, HoldALongInputOfEveryForm) {
    const struct {
        const char *name;
        convert::Input form;
        size_t atLeast;
    } seeds[] = {
        {"long.rtttl", convert::Input::Rtttl, 64 * 1024},
        {"long-notation.txt", convert::Input::Notes, 64 * 1024},
        {"eeprom-512.bin", convert::Input::RawImage, 512},
        {"eeprom-4k.hex", convert::Input::IntelHex, 8 * 1024},
    };
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::string bytes = Seed(seed.name);
        EXPECT_GE(bytes.size(), seed.atLeast);
        EXPECT_EQ(convert::Sniff(bytes), seed.form);
        // Read as its form, each gives the whole 63 notes: the long part is read, not refused.
        convert::Melody melody;
        if (seed.form == convert::Input::Rtttl)
            melody = convert::ReadRtttl(convert::DecodeText(bytes));
        else if (seed.form == convert::Input::Notes)
            melody = convert::ReadNotation(bytes);
        else
            melody = convert::ReadImage(convert::ReadImageFile(bytes, seed.form));
        EXPECT_EQ(melody.notes.size(), convert::MaxNotes);
    }
}
