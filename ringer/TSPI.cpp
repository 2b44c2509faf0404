// SPDX-License-Identifier: GPL-3.0-or-later
#include "ringer/TSPI.h"

#include "platform/PortBus.h"
#include "platform/Ticks.h"

namespace {
constexpr int32_t MosiBit = 0x01;
constexpr int32_t ResetBit = 0x04;
constexpr int32_t SckBit = 0x08;
// Reset and clock low; data and the unused lines high.
constexpr int32_t IdlePattern = 0xF3;
} // namespace

TSPI::TSPI(uint16_t port, int32_t delayMs)
    : DelayMs(delayMs), Port(port), DataReg(0), StatusReg(0) {}

void TSPI::Wait(int32_t ms) {
    platform::BusyWait(ms);
}

uint8_t TSPI::PortIn(uint16_t address) {
    return platform::PortIn(address);
}

void TSPI::PortOut(uint16_t address, uint8_t value) {
    platform::PortOut(address, value);
}

void TSPI::SetMosi(bool bit) {
    DataReg = bit ? (DataReg | MosiBit) : (DataReg & ~MosiBit);
}

void TSPI::SetSck(bool bit) {
    DataReg = bit ? (DataReg | SckBit) : (DataReg & ~SckBit);
}

int TSPI::Miso() {
    return (StatusReg & 0x80) ? 1 : 0;
}

int TSPI::ClockBit(bool nextBit) {
    // The rising edge alone: the device takes the data bit already on the line.
    SetSck(true);
    PortOut(Port, uint8_t(DataReg));
    Wait(DelayMs);
    StatusReg = PortIn(uint16_t(Port + 1));
    const int sample = Miso();
    // Falling edge and the next data bit in one write.
    SetMosi(nextBit);
    SetSck(false);
    PortOut(Port, uint8_t(DataReg));
    Wait(DelayMs);
    return sample;
}

void TSPI::SetReset(bool level) {
    DataReg = level ? (IdlePattern | ResetBit) : IdlePattern;
    PortOut(Port, uint8_t(DataReg));
}

int TSPI::Transfer(int byte) {
    SetMosi((byte & 0x80) != 0);
    PortOut(Port, uint8_t(DataReg));
    Wait(DelayMs);
    int result = 0;
    for (int n = 1; n <= 8; ++n) {
        // Present the next lower bit after each pulse; after the last one, leave the line high.
        const bool next = n < 8 ? ((byte >> (7 - n)) & 1) != 0 : true;
        // BUSY is inverted by the port, so a status bit of 0 is a 1 on the device's pin.
        if (ClockBit(next) == 0)
            result |= 1 << (8 - n);
    }
    return result;
}

int TSPI::Receive() {
    SetMosi(false);
    PortOut(Port, uint8_t(DataReg));
    Wait(DelayMs);
    int result = 0;
    for (int n = 1; n <= 8; ++n)
        if (ClockBit(false) == 0)
            result |= 1 << (8 - n);
    return result;
}
