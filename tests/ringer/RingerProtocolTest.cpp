// SPDX-License-Identifier: GPL-3.0-or-later
// The programming protocol against the virtual ringer: what lands in its EEPROM, what it saw on
// the cable, and how the protocol reacts to the faults of a real device.
#include "ringer/RingerProtocol.h"
#include "melody/TBuffer.h"
#include "platform/Ticks.h"
#include "ringer/TSPI.h"
#include "sim/VirtualRinger.h"
#include "tests/support/RecordingPort.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

class ProtocolTest : public ::testing::Test {
protected:
    ProtocolTest() {
        ringer_.KeepEvents(true);
        for (uint32_t a = 0; a < 128; ++a)
            image_.Item(a) = uint8_t(a * 7 + 3); // never 0xFF, so a lost or missing write shows
    }

    struct Outcome {
        int echo = -1;
        bool written = false;
        bool verified = false;
    };

    // The programming command's order: write and verify only after the echo, release always.
    Outcome Run() {
        Outcome outcome;
        outcome.echo = ringer::EnterProgramming(spi_, wait_);
        if (outcome.echo == ringer::EnableEcho) {
            progress_ = 0;
            ringer::WriteRingtone(spi_, image_, writeWait_, step_);
            outcome.written = true;
            writeProgress_ = progress_;
            progress_ = 0;
            outcome.verified = ringer::VerifyRingtone(spi_, image_, step_);
        }
        spi_.SetReset(true);
        return outcome;
    }

    const sim::RingerRecord &Record() const { return ringer_.Record(); }

    VirtualClock clock_{0, 1};
    sim::VirtualRinger ringer_;
    RecordingPort port_{&clock_, &ringer_};
    TSPI spi_{0x378, 0};
    TBuffer image_{128};
    int progress_ = 0;
    int writeProgress_ = 0;
    std::vector<int32_t> waits_;
    int32_t writeWaitMs_ = 12; // what the wait does when asked for the 12 ms after a write
    ringer::WaitFn wait_ = [this](int32_t ms) {
        waits_.push_back(ms);
        platform::BusyWait(ms == 12 ? writeWaitMs_ : ms);
    };
    ringer::WaitDuringFn writeWait_ = [this](int32_t ms, const ringer::StepFn &during) {
        waits_.push_back(ms);
        platform::BusyWaitDuring(ms == 12 ? writeWaitMs_ : ms, during);
    };
    int32_t stepMs_ = 0; // how long a progress step takes, as a repaint of the window does
    ringer::StepFn step_ = [this] {
        ++progress_;
        clock_.AdvanceMs(uint32_t(stepMs_));
    };
};

TEST_F(ProtocolTest, FullRunLeavesTheImageInEeprom) {
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.echo, 0x53);
    EXPECT_TRUE(outcome.verified);
    EXPECT_EQ(writeProgress_, 128);
    EXPECT_EQ(progress_, 128);
    for (uint32_t a = 0; a < sim::VirtualRinger::EepromSize; ++a)
        ASSERT_EQ(ringer_.Eeprom(a), a < 128 ? image_.Item(a) : 0xFF) << "address " << a;
    EXPECT_TRUE(Record().timingFaults.empty());
    EXPECT_EQ(Record().lostWrites, 0u);
    EXPECT_FALSE(ringer_.InProgrammingMode()) << "the release left it in programming mode";
}

TEST_F(ProtocolTest, TrafficOfACleanRun) {
    ASSERT_TRUE(Run().verified);
    const sim::RingerRecord &r = Record();
    EXPECT_EQ(r.resetPulses, 1u);
    ASSERT_EQ(r.resetEdges.size(), 2u);
    EXPECT_FALSE(r.resetEdges[0].level);
    EXPECT_TRUE(r.resetEdges[1].level);
    EXPECT_EQ(r.bytes, 4u + 512 + 128 * 4);
    EXPECT_EQ(r.instructions.size(), 1u + 128 + 128);
    EXPECT_EQ(r.Count(0xAC), 1u);
    EXPECT_EQ(r.Count(0xC0), 128u);
    EXPECT_EQ(r.Count(0xA0), 128u);
    // Two reset writes, 17 per byte, and the release.
    EXPECT_EQ(r.dataWrites, 2u + 17 * r.bytes + 1);
    EXPECT_EQ(r.statusReads, 8 * r.bytes);
    EXPECT_EQ(r.instructions[0].sent, (sim::Bytes4{0xAC, 0x53, 0x00, 0x00}));
    EXPECT_GE(int32_t(r.instructions[0].startMs - r.resetEdges[0].atMs), 21);

    std::vector<int32_t> expected{2, 21};
    expected.insert(expected.end(), 128, 12);
    EXPECT_EQ(waits_, expected) << "the reads must not wait";
}

TEST_F(ProtocolTest, ImageByteGoesToItsAddressFollowedBy12Ms) {
    image_.Item(5) = 0x12;
    ASSERT_TRUE(Run().verified);
    const auto &seen = Record().instructions;
    const sim::InstructionSeen &write5 = seen[1 + 5];
    EXPECT_EQ(write5.sent, (sim::Bytes4{0xC0, 0x00, 0x05, 0x12}));
    EXPECT_GE(int32_t(seen[1 + 6].startMs - write5.endMs), 12);
    EXPECT_EQ(ringer_.Eeprom(5), 0x12);
}

TEST_F(ProtocolTest, WriteStepsTakeTheirTimeInsideThe12MsWait) {
    // A step of 5 ms, as a repaint might take, and one longer than the wait.
    for (int32_t stepMs : {5, 20}) {
        SCOPED_TRACE("step of " + std::to_string(stepMs) + " ms");
        sim::VirtualRinger ringer;
        ringer.KeepEvents(true);
        RecordingPort port(&clock_, &ringer);
        stepMs_ = stepMs;
        progress_ = 0;
        ASSERT_EQ(ringer::EnterProgramming(spi_, wait_), ringer::EnableEcho);
        ringer::WriteRingtone(spi_, image_, writeWait_, step_);
        EXPECT_EQ(progress_, 128);
        const auto &seen = ringer.Record().instructions;
        ASSERT_EQ(seen.size(), 129u);
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            // The device gets its 12 ms; a step shorter than that adds nothing to them.
            const int32_t gap = int32_t(seen[i + 1].startMs - seen[i].endMs);
            ASSERT_GE(gap, 12) << "after write " << i - 1;
            ASSERT_LE(gap, std::max(12, stepMs) + 1) << "after write " << i - 1;
        }
        EXPECT_TRUE(ringer.Record().timingFaults.empty());
    }
}

TEST_F(ProtocolTest, EchoOnlyDuringTheThirdByteEnablesProgramming) {
    for (int echoByte : {2, 3, 4}) {
        SCOPED_TRACE("echo on byte " + std::to_string(echoByte));
        sim::VirtualRinger ringer;
        ringer.KeepEvents(true);
        ringer.SetEchoByte(echoByte);
        RecordingPort port(&clock_, &ringer);
        const Outcome outcome = Run();
        const sim::InstructionSeen &enable = ringer.Record().instructions.at(0);
        EXPECT_EQ(enable.reply[echoByte - 1], 0x53) << "the device did not send the echo";
        // Whatever came during the third byte is the result.
        EXPECT_EQ(outcome.echo, enable.reply[2]);
        EXPECT_EQ(outcome.written, echoByte == 3);
        EXPECT_EQ(ringer.Record().Count(0xC0), echoByte == 3 ? 128u : 0u);
    }
}

TEST_F(ProtocolTest, NoDeviceReadsAsItsStuckStatusAndNothingIsWritten) {
    for (bool statusBit7 : {false, true}) {
        sim::VirtualRinger ringer;
        ringer.KeepEvents(true);
        ringer.SetNoDevice(statusBit7);
        RecordingPort port(&clock_, &ringer);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.echo, statusBit7 ? 0x00 : 0xFF) << "status bit 7 at " << statusBit7;
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(ringer.Record().instructions.size(), 1u)
            << "more than Programming Enable was sent";
    }
}

TEST_F(ProtocolTest, VerifyStopsAtTheFirstDifference) {
    for (uint32_t bad : {0u, 10u, 127u}) {
        SCOPED_TRACE("difference at " + std::to_string(bad));
        sim::VirtualRinger ringer;
        ringer.KeepEvents(true);
        ringer.SetStuckCell(bad, uint8_t(~image_.Item(bad)));
        RecordingPort port(&clock_, &ringer);
        ringer::EnterProgramming(spi_, wait_);
        ringer::WriteRingtone(spi_, image_, writeWait_, step_);
        progress_ = 0;
        const size_t before = port.accesses.size();
        EXPECT_FALSE(ringer::VerifyRingtone(spi_, image_, step_));
        spi_.SetReset(true);
        EXPECT_EQ(progress_, int(bad));
        EXPECT_EQ(ringer.Record().Count(0xA0), bad + 1) << "read past the difference";
        if (bad == 0) {
            // Three transfers and one receive: 4 bytes of 17 writes, the last byte sending 0x00
            // with the data line held low throughout.
            const std::vector<PortAccess> verify(port.accesses.begin() + before,
                                                 port.accesses.end() - 1);
            size_t writes = 0;
            for (const PortAccess &a : verify)
                writes += a.write;
            EXPECT_EQ(writes, 4u * 17);
            EXPECT_EQ(verify.back().value, 0xF2);
            EXPECT_EQ(ringer.Record().instructions.back().sent,
                      (sim::Bytes4{0xA0, 0x00, 0x00, 0x00}));
        }
    }
}

TEST_F(ProtocolTest, ErasedNoteAreaIsStillWrittenEverywhere) {
    image_.Fill(0xFF);
    image_.Item(0) = 0x04;
    image_.Item(1) = 0x9C;
    for (uint32_t a = 0; a < 128; ++a)
        ringer_.SetEeprom(a, 0x00);
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.verified);
    EXPECT_EQ(progress_, 128);
    EXPECT_EQ(Record().eepromWrites, 128u);
    for (uint32_t a = 0; a < 128; ++a)
        ASSERT_EQ(ringer_.Eeprom(a), image_.Item(a)) << "address " << a;
}

TEST_F(ProtocolTest, AShortWriteWaitLosesWritesAndIsRecorded) {
    writeWaitMs_ = 5;
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.verified);
    ASSERT_FALSE(Record().timingFaults.empty());
    EXPECT_EQ(Record().timingFaults[0].kind, sim::TimingFaultKind::WriteWhileBusy);
    EXPECT_GT(Record().lostWrites, 0u);
    EXPECT_EQ(Record().eepromWrites + Record().lostWrites, 128u);
}

TEST_F(ProtocolTest, DeviceThatStopsAnsweringFailsVerification) {
    // Programming Enable, the 128 writes and the reads of addresses 0 to 9 are answered.
    ringer_.SetStopAfter(1 + 128 + 10);
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.written);
    EXPECT_FALSE(outcome.verified);
    EXPECT_EQ(progress_, 10);
}

TEST_F(ProtocolTest, ReadBackGivesTheEepromWithReadInstructionsOnly) {
    for (uint32_t a = 0; a < sim::VirtualRinger::EepromSize; ++a)
        ringer_.SetEeprom(a, uint8_t(a < 128 ? 255 - a : 0x5A));
    ASSERT_EQ(ringer::EnterProgramming(spi_, wait_), ringer::EnableEcho);
    TBuffer read(129);
    read.Fill(0x11); // a byte past the image stays as it was
    ringer::ReadRingtone(spi_, read, step_);
    spi_.SetReset(true);
    for (uint32_t a = 0; a < 128; ++a)
        ASSERT_EQ(read.Item(a), 255 - a) << "address " << a;
    EXPECT_EQ(read.Item(128), 0x11);
    EXPECT_EQ(progress_, 128);
    const sim::RingerRecord &r = Record();
    EXPECT_EQ(r.instructions.size(), 1u + 128);
    EXPECT_EQ(r.Count(0xA0), 128u);
    EXPECT_EQ(r.Count(0xC0), 0u);
    EXPECT_EQ(r.eepromWrites, 0u);
    EXPECT_EQ(r.instructions[1 + 127].sent, (sim::Bytes4{0xA0, 0x00, 127, 0x00}));
    EXPECT_EQ(waits_, (std::vector<int32_t>{2, 21})) << "the reads must not wait";
    EXPECT_FALSE(ringer_.InProgrammingMode());
}

// The real tick counter and real busy waits: the timings hold without the virtual clock.
TEST(ProtocolRealTime, FullRunKeepsTheDeviceTimings) {
    sim::VirtualRinger ringer;
    ringer.KeepEvents(true);
    platform::InstallPortBackend(&ringer);
    TSPI spi(0x378, 0);
    TBuffer image(128);
    for (uint32_t a = 0; a < 128; ++a)
        image.Item(a) = uint8_t(255 - a);
    int steps = 0;
    const ringer::StepFn step = [&] { ++steps; };

    const auto start = std::chrono::steady_clock::now();
    const uint32_t startTicks = platform::TickCount();
    const int echo = ringer::EnterProgramming(spi, platform::BusyWait);
    if (echo == ringer::EnableEcho) {
        ringer::WriteRingtone(spi, image, platform::BusyWaitDuring, step);
        EXPECT_TRUE(ringer::VerifyRingtone(spi, image, step));
    }
    spi.SetReset(true);
    const int32_t ticks = int32_t(platform::TickCount() - startTicks);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    platform::InstallPortBackend(nullptr);

    EXPECT_EQ(echo, 0x53);
    EXPECT_EQ(steps, 256);
    EXPECT_TRUE(ringer.Record().timingFaults.empty()) << ringer.RecordText();
    // 2 + 21 + 128 x 12 ms; a millisecond counter may cut the first wait short by under 1 ms.
    EXPECT_GE(ticks, 1559);
    EXPECT_GE(elapsed, std::chrono::milliseconds(1558));
}

} // namespace
