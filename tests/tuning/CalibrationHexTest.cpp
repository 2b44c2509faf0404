// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration byte patched into HEX texts: each shape a firmware file may have, and texts
// that are not Intel HEX.
#include "tuning/CalibrationHex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The end of the built firmware: its code, the calibration record, the end.
const std::string Built = ":0A06D000BC01CD010895F894FFCF9E\n"
                          ":0107FF00FFFA\n"
                          ":00000001FF\n";

TEST(CalibrationHex, PatchesTheByteWhereverItsRecordIs) {
    const struct {
        const char *name;
        std::string hex, patched; // the patch to 0x4D
    } rows[] = {
        {"a record of its own", Built,
         ":0A06D000BC01CD010895F894FFCF9E\n"
         ":0107FF004DAC\n"
         ":00000001FF\n"},
        {"the last byte of a longer record",
         ":1007F000000102030405060708090A0B0C0D0E0F81\n:00000001FF\n",
         ":1007F000000102030405060708090A0B0C0D0E4D43\n:00000001FF\n"},
        {"behind a base record of 0", ":020000040000FA\n:0107FF00FFFA\n:00000001FF\n",
         ":020000040000FA\n:0107FF004DAC\n:00000001FF\n"},
        {"no record holds it: one goes in before the end",
         ":0A06D000BC01CD010895F894FFCF9E\n:00000001FF\n",
         ":0A06D000BC01CD010895F894FFCF9E\n:020000040000FA\n:0107FF004DAC\n:00000001FF\n"},
        {"lines ended by CR LF", ":0107FF00FFFA\r\n:00000001FF\r\n",
         ":0107FF004DAC\r\n:00000001FF\r\n"},
        {"no line end at the end", ":0107FF00FFFA\n:00000001FF", ":0107FF004DAC\n:00000001FF"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tuning::PatchCalibration(r.hex, 0x4D), r.patched);
        EXPECT_EQ(tuning::CalibrationIn(r.patched), 0x4D);
        // Back to erased: the same byte again.
        EXPECT_EQ(tuning::CalibrationIn(tuning::PatchCalibration(r.patched, 0xFF)), 0xFF);
    }
    EXPECT_EQ(tuning::CalibrationIn(Built), tuning::ErasedCalibration);
    EXPECT_EQ(tuning::CalibrationIn(":0A06D000BC01CD010895F894FFCF9E\n:00000001FF\n"),
              tuning::ErasedCalibration);
}

TEST(CalibrationHex, RefusesWhatIsNotIntelHex) {
    const struct {
        const char *name;
        std::string hex;
        const char *line; // named in the message
    } rows[] = {
        {"a wrong checksum", ":0107FF00FFFB\n:00000001FF\n", "wiersz 1"},
        {"no end-of-file record", ":0107FF00FFFA\n", "wiersz 2"},
        {"not hexadecimal", ":0107FF00FGFA\n:00000001FF\n", "wiersz 1"},
        {"a length that does not match", ":0207FF00FFFA\n:00000001FF\n", "wiersz 1"},
        {"no colon", "0107FF00FFFA\n:00000001FF\n", "wiersz 1"},
        {"a record after the end", ":00000001FF\n:0107FF00FFFA\n", "wiersz 2"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            tuning::PatchCalibration(r.hex, 0x4D);
            ADD_FAILURE() << "patched";
        } catch (const std::invalid_argument &e) {
            EXPECT_NE(std::string(e.what()).find(r.line), std::string::npos) << e.what();
        }
        EXPECT_THROW(tuning::CalibrationIn(r.hex), std::invalid_argument);
    }
}

} // namespace
