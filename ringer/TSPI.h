// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The parallel-port serial link: clock, data and reset lines in the data register, the reply
// in status bit 7. A plain class with no virtual operations and no resources; DataReg is the
// shadow of the data register, which is never read back.
class TSPI {
public:
    int32_t DelayMs;
    uint16_t Port;
    int32_t DataReg;
    int32_t StatusReg;

    // Stores the port base and the delay; touches no port.
    TSPI(uint16_t port, int32_t delayMs);

    void Wait(int32_t ms);
    uint8_t PortIn(uint16_t address);
    void PortOut(uint16_t address, uint8_t value);
    void SetMosi(bool bit);
    void SetSck(bool bit);
    int Miso();
    int ClockBit(bool nextBit);
    void SetReset(bool level);
    int Transfer(int byte);
    int Receive();
};
