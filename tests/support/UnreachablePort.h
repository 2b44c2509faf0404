// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port that cannot be reached: every access fails, as a missing or busy device does.
#include "platform/PlatformError.h"
#include "platform/PortBus.h"

namespace testing_support {

class UnreachablePort : public platform::PortBackend {
public:
    static constexpr const char *Message = "Nie można otworzyć portu (próba).";
    int accesses = 0;
    uint8_t In(uint16_t) override {
        ++accesses;
        throw platform::PortError(Message);
    }
    void Out(uint16_t, uint8_t) override {
        ++accesses;
        throw platform::PortError(Message);
    }
};

} // namespace testing_support
