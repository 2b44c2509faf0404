// SPDX-License-Identifier: GPL-3.0-or-later
// The patched HEX through the real avrdude and the emulated programmer: written to the flash,
// the calibration byte lands at its address, and read back by avrdude it is the patched one;
// the factory value the tuning starts from comes from avrdude's calibration memory.
#include "tests/support/Stk500Emulator.h"
#include "tuning/CalibrationHex.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The firmware as built, or, where it is not, a program of four bytes.
std::string Firmware() {
#ifdef ZELVARO_BELL_HEX
    return ReadFile(ZELVARO_BELL_HEX);
#else
    return ":0400000012345678E8\n:00000001FF\n";
#endif
}

TEST(CalibrationAvrdude, ThePatchedByteIsWhatTheChipHolds) {
    if (std::system("command -v avrdude >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "avrdude is not installed";
    testing_support::Stk500Emulator programmer;
    std::string folder =
        (std::filesystem::temp_directory_path() / "zelvaro-tuning-XXXXXX").string();
    char *dir = folder.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string hex = std::string(dir) + "/bell.hex", flash = std::string(dir) + "/flash",
                      factory = std::string(dir) + "/calibration", log = std::string(dir) + "/log";
    std::ofstream(hex) << tuning::PatchCalibration(Firmware(), 0x4D);
    const std::string command = "avrdude -c stk500v1 -P " + programmer.Port() +
                                " -b 19200 -p t2313 -U flash:w:" + hex + ":i -U flash:r:" + flash +
                                ":r -U calibration:r:" + factory + ":r >" + log + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
    const std::string read = ReadFile(flash);
    ASSERT_GT(read.size(), tuning::CalibrationAddress) << ReadFile(log);
    EXPECT_EQ(uint8_t(read[tuning::CalibrationAddress]), 0x4D);
    EXPECT_EQ(programmer.FlashContents()[tuning::CalibrationAddress], 0x4D);
    const std::string calibration = ReadFile(factory);
    ASSERT_FALSE(calibration.empty());
    EXPECT_EQ(uint8_t(calibration[0]), 0x5A); // the emulated chip's factory value
    for (const std::string &path : {hex, flash, factory, log})
        std::remove(path.c_str());
    rmdir(dir);
}

} // namespace
