// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual ringer's own rules that the protocol never reaches: the 20 ms after reset, the
// instructions other programmers send, and its EEPROM file.
#include "sim/VirtualRinger.h"
#include "melody/TBuffer.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "platform/Ticks.h"
#include "ringer/RingerProtocol.h"
#include "ringer/TSPI.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RingerTest : public ::testing::Test {
protected:
    RingerTest() {
        ringer_.KeepEvents(true);
        platform::InstallPortBackend(&ringer_);
    }
    ~RingerTest() override { platform::InstallPortBackend(nullptr); }

    // One instruction; returns the four bytes the device sent back.
    sim::Bytes4 Send(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
        return {uint8_t(spi_.Transfer(b1)), uint8_t(spi_.Transfer(b2)), uint8_t(spi_.Transfer(b3)),
                uint8_t(spi_.Transfer(b4))};
    }
    // Reset held low for the given time, then Programming Enable; returns the third byte's reply.
    int Enable(int32_t afterMs = 21) {
        spi_.SetReset(true);
        spi_.SetReset(false);
        platform::BusyWait(afterMs);
        return Send(0xAC, 0x53, 0x00, 0x00)[2];
    }

    VirtualClock clock_{0, 1};
    sim::VirtualRinger ringer_;
    TSPI spi_{0x378, 0};
};

TEST_F(RingerTest, ProgrammingEnableNeeds20MsInReset) {
    EXPECT_EQ(Enable(18), 0xFF);
    EXPECT_FALSE(ringer_.InProgrammingMode());
    ASSERT_EQ(ringer_.Record().timingFaults.size(), 1u);
    EXPECT_EQ(ringer_.Record().timingFaults[0].kind, sim::TimingFaultKind::EnableTooEarly);
    // Still held in reset, a later attempt is in time.
    platform::BusyWait(3);
    EXPECT_EQ(Send(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    EXPECT_TRUE(ringer_.InProgrammingMode());
    // Raising RESET leaves programming mode.
    spi_.SetReset(true);
    EXPECT_FALSE(ringer_.InProgrammingMode());
}

TEST_F(RingerTest, InstructionsOfOtherProgrammers) {
    ringer_.SetWriteBusyMs(9);
    ASSERT_EQ(Enable(), 0x53);
    // Read Signature: 1E 93 07.
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(Send(0x30, 0x00, i, 0x00)[3], (std::array<uint8_t, 3>{0x1E, 0x93, 0x07})[i]);
    // Write EEPROM above the ringer's 128 bytes, then poll RDY/BSY until the write is done.
    Send(0xC0, 0x01, 0xF0, 0x42);
    EXPECT_EQ(Send(0xF0, 0x00, 0x00, 0x00)[3] & 1, 1) << "not busy right after a write";
    platform::BusyWait(10);
    EXPECT_EQ(Send(0xF0, 0x00, 0x00, 0x00)[3] & 1, 0);
    EXPECT_EQ(Send(0xA0, 0x01, 0xF0, 0x00)[3], 0x42);
    EXPECT_EQ(ringer_.Eeprom(0x1F0), 0x42);
    // Chip Erase empties the EEPROM.
    Send(0xAC, 0x80, 0x00, 0x00);
    platform::BusyWait(10);
    EXPECT_EQ(Send(0xA0, 0x01, 0xF0, 0x00)[3], 0xFF);
    EXPECT_TRUE(ringer_.Record().timingFaults.empty());
}

// zelvaro-virtual's ringer lives as long as the program: without KeepEvents it keeps counts
// only, however many runs it sees.
TEST(RingerRecord, WithoutKeepEventsOnlyCountsAreKept) {
    VirtualClock clock(0, 1);
    sim::VirtualRinger ringer;
    platform::InstallPortBackend(&ringer);
    TSPI spi(0x378, 0);
    TBuffer image(128);
    image.Fill(0x42);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(ringer::EnterProgramming(spi, platform::BusyWait), ringer::EnableEcho);
        ringer::WriteRingtone(spi, image, platform::BusyWaitDuring, [] {});
        EXPECT_TRUE(ringer::VerifyRingtone(spi, image, [] {}));
        spi.SetReset(true);
    }
    // A Programming Enable too early, so that a timing fault is counted as well.
    spi.SetReset(false);
    spi.Transfer(0xAC);
    spi.Transfer(0x53);
    spi.Transfer(0x00);
    spi.Transfer(0x00);
    spi.SetReset(true);
    platform::InstallPortBackend(nullptr);

    const sim::RingerRecord &r = ringer.Record();
    EXPECT_TRUE(r.instructions.empty());
    EXPECT_TRUE(r.resetEdges.empty());
    EXPECT_TRUE(r.timingFaults.empty());
    EXPECT_EQ(r.instructionCount, 2u * 257 + 1);
    EXPECT_EQ(r.timingFaultCount, 1u);
    EXPECT_EQ(r.resetPulses, 3u);
    EXPECT_EQ(r.eepromWrites, 256u);
    const std::string text = ringer.RecordText();
    EXPECT_NE(text.find("instructions 515\n"), std::string::npos) << text;
    EXPECT_NE(text.find("timing_faults 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("instruction "), std::string::npos) << text;
}

class RingerFileTest : public ::testing::Test {
protected:
    RingerFileTest()
        : dir_(fs::temp_directory_path() / ("zelvaro-ringer-" + std::to_string(getpid()))) {}
    ~RingerFileTest() override { fs::remove_all(dir_); }
    std::string Path() const { return (dir_ / "sub" / "eeprom.bin").string(); }
    fs::path dir_;
};

TEST_F(RingerFileTest, SaveAndLoadKeepEveryByte) {
    sim::VirtualRinger ringer;
    EXPECT_FALSE(ringer.LoadEeprom(Path())) << "a missing file is an erased EEPROM";
    for (uint32_t a = 0; a < sim::VirtualRinger::EepromSize; ++a)
        ringer.SetEeprom(a, uint8_t(a ^ 0x5A));
    ringer.SaveEeprom(Path());
    EXPECT_EQ(fs::file_size(Path()), sim::VirtualRinger::EepromSize);
    // Only the file itself: the sibling it was written through is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);

    sim::VirtualRinger again;
    EXPECT_TRUE(again.LoadEeprom(Path()));
    EXPECT_EQ(again.EepromBytes(), ringer.EepromBytes());
}

// A file that is not an EEPROM image, or cannot be read at all, says which and changes nothing.
TEST_F(RingerFileTest, ABadFileSaysWhatIsWrongWithIt) {
    sim::VirtualRinger ringer;
    ringer.SetEeprom(7, 0x99);
    const auto before = ringer.EepromBytes();
    const std::string image = std::string(sim::VirtualRinger::EepromSize, '\x11');
    const struct {
        std::string bytes; // a folder where empty
        const char *reason;
    } cases[] = {
        {"short", "plik musi mieć dokładnie 512 bajtów. Usuń go"},
        {image + "x", "plik musi mieć dokładnie 512 bajtów. Usuń go"},
        {"", "to jest folder, nie plik. Usuń go"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove_all(dir_);
        fs::create_directories(Path());
        if (!c.bytes.empty()) {
            fs::remove(Path());
            std::ofstream(Path(), std::ios::binary) << c.bytes;
        }
        try {
            ringer.LoadEeprom(Path());
            ADD_FAILURE() << "loaded";
        } catch (const platform::FileError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Nie można wczytać pamięci EEPROM wirtualnego dzwonka z pliku " + Path() +
                          ": " + c.reason + ", aby zacząć od czystej pamięci.");
        }
        EXPECT_EQ(ringer.EepromBytes(), before) << "a bad file changed the EEPROM";
    }
}

TEST_F(RingerFileTest, PersistedAfterEachWriteOrOnRelease) {
    for (auto when :
         {sim::VirtualRinger::SaveWhen::AfterEachWrite, sim::VirtualRinger::SaveWhen::OnRelease}) {
        fs::remove_all(dir_);
        VirtualClock clock(0, 1);
        sim::VirtualRinger ringer;
        platform::InstallPortBackend(&ringer);
        ringer.PersistTo(Path(), when);
        TSPI spi(0x378, 0);
        spi.SetReset(false);
        platform::BusyWait(21);
        for (int b : {0xAC, 0x53, 0x00, 0x00, 0xC0, 0x00, 0x07, 0x99})
            spi.Transfer(b);
        const bool savedBeforeRelease = fs::exists(Path());
        spi.SetReset(true);
        platform::InstallPortBackend(nullptr);
        EXPECT_EQ(savedBeforeRelease, when == sim::VirtualRinger::SaveWhen::AfterEachWrite);
        sim::VirtualRinger loaded;
        ASSERT_TRUE(loaded.LoadEeprom(Path()));
        EXPECT_EQ(loaded.Eeprom(7), 0x99);
    }
}

// Each window of zelvaro-virtual has a ringer of its own on the one file: what one programs,
// the other reads back, and a run in one keeps the other out until it ends.
TEST_F(RingerFileTest, RingersOnOneFileAreOneBell) {
    VirtualClock clock(0, 1);
    sim::VirtualRinger first, second;
    for (sim::VirtualRinger *ringer : {&first, &second}) {
        ringer->PersistTo(Path(), sim::VirtualRinger::SaveWhen::OnRelease);
        ringer->SetLockWaitMs(0);
    }
    // One programming session on a ringer: writes value at address (none where value < 0),
    // returns what the cell read before that.
    const auto session = [](sim::VirtualRinger &ringer, uint8_t address, int value,
                            const std::function<void()> &during = {}) {
        platform::InstallPortBackend(&ringer);
        TSPI spi(0x378, 0);
        spi.SetReset(true);
        spi.SetReset(false);
        platform::BusyWait(21);
        for (int b : {0xAC, 0x53, 0x00, 0x00, 0xA0, 0x00, int(address)})
            spi.Transfer(b);
        const int before = spi.Transfer(0);
        if (value >= 0) {
            for (int b : {0xC0, 0x00, int(address), value})
                spi.Transfer(b);
            platform::BusyWait(10);
        }
        if (during)
            during();
        platform::InstallPortBackend(&ringer);
        spi.SetReset(true);
        platform::InstallPortBackend(nullptr);
        return before;
    };
    const auto lockTaken = [this] {
        const int fd = ::open((Path() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd);
        return taken;
    };

    EXPECT_EQ(session(first, 7, 0x99,
                      [&] {
                          EXPECT_TRUE(lockTaken());
                          platform::InstallPortBackend(&second);
                          TSPI other(0x378, 0);
                          try {
                              other.SetReset(false);
                              ADD_FAILURE() << "a second ringer began a session during the first's";
                          } catch (const platform::PortError &e) {
                              EXPECT_STREQ(
                                  e.what(),
                                  "Wirtualny dzwonek jest zajęty: programuje go albo odczytuje "
                                  "inne okno programu. Spróbuj ponownie, gdy tamto skończy.");
                          }
                          EXPECT_FALSE(second.InProgrammingMode());
                      }),
              0xFF);
    EXPECT_FALSE(lockTaken());
    EXPECT_EQ(session(second, 7, -1), 0x99);
    EXPECT_EQ(session(second, 8, 0x55), 0xFF);
    EXPECT_EQ(session(first, 8, -1), 0x55);
    EXPECT_EQ(first.Eeprom(7), 0x99);

    // Outside a session (the ringing of F6), what another ringer wrote is read on asking.
    session(first, 9, 0x11);
    EXPECT_EQ(second.Eeprom(9), 0xFF);
    second.Refresh();
    EXPECT_EQ(second.Eeprom(9), 0x11);
    EXPECT_EQ(second.Eeprom(8), 0x55);
}

} // namespace
