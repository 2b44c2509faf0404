// SPDX-License-Identifier: GPL-3.0-or-later
#include "ringer/RingerProtocol.h"

namespace ringer {
namespace {

// The reset pulse and the hold that let the device's oscillator and programming logic settle:
// the device needs reset low for at least 20 ms before Programming Enable.
constexpr int32_t ResetHighMs = 2;
constexpr int32_t ResetLowMs = 21;
// Longer than an EEPROM cell's write time; the device is not polled.
constexpr int32_t WriteMs = 12;

constexpr int ProgrammingEnable = 0xAC;
constexpr int WriteEeprom = 0xC0;
constexpr int ReadEeprom = 0xA0;

// One Read EEPROM Memory instruction: the byte at address a.
int ReadByte(TSPI &spi, uint32_t a) {
    spi.Transfer(ReadEeprom);
    spi.Transfer(0x00);
    spi.Transfer(int(a));
    return spi.Receive();
}

} // namespace

int EnterProgramming(TSPI &spi, const WaitFn &wait) {
    spi.SetReset(true);
    wait(ResetHighMs);
    spi.SetReset(false);
    wait(ResetLowMs);
    spi.Transfer(ProgrammingEnable);
    spi.Transfer(EnableEcho);
    const int echo = spi.Transfer(0x00);
    spi.Transfer(0x00);
    return echo;
}

void WriteRingtone(TSPI &spi, TBuffer &image, const WaitDuringFn &wait, const StepFn &step) {
    for (uint32_t a = 0; a < ImageSize; ++a) {
        spi.Transfer(WriteEeprom);
        spi.Transfer(0x00);
        spi.Transfer(int(a));
        spi.Transfer(image.Item(a));
        wait(WriteMs, step);
    }
}

bool VerifyRingtone(TSPI &spi, TBuffer &image, const StepFn &step) {
    for (uint32_t a = 0; a < ImageSize; ++a) {
        if (ReadByte(spi, a) != image.Item(a))
            return false;
        step();
    }
    return true;
}

void ReadRingtone(TSPI &spi, TBuffer &image, const StepFn &step) {
    for (uint32_t a = 0; a < ImageSize; ++a) {
        image.Item(a) = uint8_t(ReadByte(spi, a));
        step();
    }
}

} // namespace ringer
