// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ringer's programming steps over the serial link: three instructions of the AVR serial
// programming set (Programming Enable, Write EEPROM, Read EEPROM) with fixed timings, and the
// read-back of what a ringer holds. The window's operations of the same names delegate here;
// nothing in this file throws on its own.
#include "melody/TBuffer.h"
#include "ringer/TSPI.h"

#include <cstdint>
#include <functional>

namespace ringer {

// A busy wait of a count of milliseconds (the window passes its own Wait).
using WaitFn = std::function<void(int32_t)>;
// Advances the progress bar by one step.
using StepFn = std::function<void()>;
// A busy wait of a count of milliseconds that runs during once, right after its first tick
// reading, so that the time during takes is part of the wait (platform::BusyWaitDuring).
using WaitDuringFn = std::function<void(int32_t ms, const StepFn &during)>;

// The number of EEPROM addresses written and verified: the whole ringer image.
constexpr uint32_t ImageSize = 128;
// The reply to the third byte of Programming Enable from a device in step.
constexpr int EnableEcho = 0x53;

// Pulses the reset line, holds the device in reset and sends Programming Enable once. Returns
// the byte received during the instruction's third byte: EnableEcho from a device that answers.
// The reset line stays low; the caller raises it when the run ends.
int EnterProgramming(TSPI &spi, const WaitFn &wait);

// Writes image bytes 0 to 127 to EEPROM addresses 0 to 127, waiting 12 ms after each, one
// progress step per address. Each step is taken inside its address's wait, timed from the
// wait's first tick reading: the device still gets its 12 ms, and a slow step (a repaint of
// the window) does not lengthen the run. Nothing is read back.
void WriteRingtone(TSPI &spi, TBuffer &image, const WaitDuringFn &wait, const StepFn &step);

// Reads addresses 0 to 127 back and compares them with the image; stops at the first
// difference with false, the progress then standing at the number of bytes that matched.
bool VerifyRingtone(TSPI &spi, TBuffer &image, const StepFn &step);

// Reads EEPROM addresses 0 to 127 into image bytes 0 to 127: what the ringer holds, with
// Read EEPROM Memory instructions alone, one progress step per address and no waits.
void ReadRingtone(TSPI &spi, TBuffer &image, const StepFn &step);

} // namespace ringer
