// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration byte in the firmware's Intel HEX file: the last byte of the ATtiny2313's 2 KB
// flash, which the firmware loads into OSCCAL at start unless it is erased (0xFF). The tuning
// patches it in the HEX text before the file is written to the chip.
#include <cstdint>
#include <optional>
#include <string>

namespace tuning {

constexpr uint32_t CalibrationAddress = 0x7FF;
constexpr uint8_t ErasedCalibration = 0xFF;

// The HEX text with the calibration byte set to value: the data record holding the address
// gets the byte and a new checksum, or, where no record holds it, a record of its own goes in
// before the end-of-file record. Throws std::invalid_argument, its message a Polish phrase naming
// the line, for a text that is not Intel HEX (a bad record, a wrong checksum, no end-of-file
// record).
std::string PatchCalibration(const std::string &hex, uint8_t value);

// The calibration byte the HEX text holds; ErasedCalibration where no record holds it. Throws
// as PatchCalibration does.
uint8_t CalibrationIn(const std::string &hex);

} // namespace tuning
