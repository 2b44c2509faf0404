// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port backend for tests that records every access with the virtual time it happened at and
// answers status reads from a script (the last entry repeats). It can pass everything on to
// another backend, such as the virtual ringer, and so watch a real conversation.
#include "platform/PortBus.h"
#include "tests/support/VirtualClock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PortAccess {
    bool write;
    uint16_t address;
    uint8_t value;
    uint64_t atMicros;
};

class RecordingPort : public platform::PortBackend {
public:
    explicit RecordingPort(const VirtualClock *clock = nullptr,
                           platform::PortBackend *next = nullptr)
        : clock_(clock), next_(next) {
        platform::InstallPortBackend(this);
    }
    ~RecordingPort() override { platform::InstallPortBackend(nullptr); }
    RecordingPort(const RecordingPort &) = delete;
    RecordingPort &operator=(const RecordingPort &) = delete;

    uint8_t In(uint16_t address) override {
        uint8_t value = 0;
        if (next_)
            value = next_->In(address);
        else if (!status.empty())
            value = status[reads_ < status.size() ? reads_ : status.size() - 1];
        ++reads_;
        accesses.push_back({false, address, value, Time()});
        return value;
    }
    void Out(uint16_t address, uint8_t value) override {
        accesses.push_back({true, address, value, Time()});
        if (next_)
            next_->Out(address, value);
    }

    std::vector<uint8_t> Writes() const {
        std::vector<uint8_t> values;
        for (const PortAccess &a : accesses)
            if (a.write)
                values.push_back(a.value);
        return values;
    }
    void Clear() { accesses.clear(); }

    std::vector<uint8_t> status; // the status register's answers, in order
    std::vector<PortAccess> accesses;

private:
    uint64_t Time() const { return clock_ ? clock_->Micros() : 0; }

    const VirtualClock *clock_;
    platform::PortBackend *next_;
    size_t reads_ = 0;
};
