// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window with the virtual ringer on the port bus and the virtual clock, so a whole run
// takes milliseconds: for the tests of the commands that reach the ringer.
#include "platform/PortBus.h"
#include "sim/VirtualRinger.h"
#include "tests/support/VirtualClock.h"
#include "tests/ui/WindowFixture.h"

#include <memory>
#include <optional>

class RingerFixture : protected WindowFixture {
protected:
    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<sim::VirtualRinger> ringer;
    // The owner of the answers still waiting for their dialog or box.
    std::unique_ptr<QObject> pending;

    // Call from init(): the program's windows, then the ringer, every EEPROM byte at fill when
    // one is given.
    bool StartWithRinger(std::optional<uint8_t> fill = std::nullopt) {
        pending = std::make_unique<QObject>();
        if (!StartProgramWindows())
            return false;
        clock = std::make_unique<VirtualClock>(1000, 100);
        ringer = std::make_unique<sim::VirtualRinger>();
        ringer->KeepEvents(true);
        for (uint32_t a = 0; fill && a < sim::VirtualRinger::EepromSize; ++a)
            ringer->SetEeprom(a, *fill);
        platform::InstallPortBackend(ringer.get());
        return true;
    }
    // Call from cleanup(), after its checks: every answer given was taken, and no box or dialog
    // came up without one.
    void StopWithRinger() {
        pending.reset();
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        CloseProgramWindows();
        ringer.reset();
        clock.reset();
    }
    const sim::RingerRecord &Record() const { return ringer->Record(); }
};
