// The ppdev backend against the ppdev stand-in (run with LD_PRELOAD of libfakeppdev.so): the
// backend's own open, claim, register ioctls and release, with the virtual ringer at the other
// end, and its errors when the port cannot be reached.
#include "PlatformError.h"
#include "PortBus.h"
#include "PpdevPort.h"
#include "RingerProtocol.h"
#include "TBuffer.h"
#include "TSPI.h"
#include "Ticks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PpdevPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the stand-in this would drive a real parallel port.
        ASSERT_NE(dlsym(RTLD_DEFAULT, "zelvaro_fakeppdev_present"), nullptr)
            << "run with LD_PRELOAD=libfakeppdev.so";
        dir_ = fs::temp_directory_path() /
               ("zelvaro-ppdev-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        setenv("ZELVARO_FAKEPPDEV_RECORD", (dir_ / "record.txt").c_str(), 1);
        setenv("ZELVARO_FAKEPPDEV_EEPROM", (dir_ / "eeprom.bin").c_str(), 1);
        unsetenv("ZELVARO_FAKEPPDEV_FAULT");
        unsetenv("ZELVARO_FAKEPPDEV_RINGER");
        unsetenv("ZELVARO_FAKEPPDEV_SAVE");
        platform::InstallPortBackend(&port_);
    }
    void TearDown() override {
        platform::InstallPortBackend(nullptr);
        port_.Close();
        fs::remove_all(dir_);
    }

    // The counts of the stand-in's record; a count it never wrote reads 0.
    std::map<std::string, uint64_t> Record() const {
        std::map<std::string, uint64_t> counts;
        std::ifstream in(dir_ / "record.txt");
        std::string key;
        uint64_t value;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            if (fields >> key >> value && fields.eof())
                counts[key] = value;
        }
        return counts;
    }

    std::vector<uint8_t> EepromFile() const {
        std::ifstream in(dir_ / "eeprom.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // No system text in English: the reason is the project's Polish phrase for the errno.
    static void ExpectNoEnglishReason(const std::string &message) {
        for (int error = 1; error < 134; ++error)
            EXPECT_EQ(message.find(std::strerror(error)), std::string::npos)
                << "English reason \"" << std::strerror(error) << "\" in: " << message;
    }

    static std::string MessageOf(const std::function<void()> &action) {
        try {
            action();
        } catch (const platform::PortError &error) {
            return error.what();
        }
        return "(no PortError)";
    }

    fs::path dir_;
    platform::PpdevPort port_;
    TSPI spi_{0x378, 0};
};

TEST_F(PpdevPortTest, FullRunReachesTheRingerAndReleasesThePort) {
    TBuffer image(128);
    for (uint32_t a = 0; a < 128; ++a)
        image.Item(a) = uint8_t(a * 37 + 11);
    int steps = 0;
    const ringer::StepFn step = [&] { ++steps; };

    ASSERT_EQ(ringer::EnterProgramming(spi_, platform::BusyWait), ringer::EnableEcho);
    ringer::WriteRingtone(spi_, image, platform::BusyWait, step);
    EXPECT_TRUE(ringer::VerifyRingtone(spi_, image, step));
    spi_.SetReset(true);
    EXPECT_EQ(steps, 256);
    port_.Close();

    auto record = Record();
    EXPECT_EQ(record["open_attempts"], 1u);
    EXPECT_EQ(record["claims"], 1u);
    EXPECT_EQ(record["releases"], 1u);
    EXPECT_EQ(record["reset_pulses"], 1u);
    EXPECT_EQ(record["bytes"], 4u + 512 + 512);
    EXPECT_EQ(record["status_reads"], (4u + 512 + 512) * 8);
    EXPECT_EQ(record["eeprom_writes"], 128u);
    EXPECT_EQ(record["timing_faults"], 0u);

    const std::vector<uint8_t> eeprom = EepromFile();
    ASSERT_EQ(eeprom.size(), 512u);
    for (uint32_t a = 0; a < 512; ++a)
        ASSERT_EQ(eeprom[a], a < 128 ? image.Item(a) : 0xFF) << "address " << a;
}

TEST_F(PpdevPortTest, UnreachablePortSendsNothingAndSaysWhatToDo) {
    struct Case {
        const char *fault;
        std::vector<const char *> phrases;  // the device, the reason, the remedy
    };
    const Case cases[] = {
        {"enoent", {"/dev/parport0", "nie ma takiego pliku urządzenia", "sudo modprobe parport_pc ppdev"}},
        {"enxio", {"/dev/parport0", "sterownik ppdev nie jest załadowany", "sudo modprobe parport_pc ppdev"}},
        {"eacces", {"/dev/parport0", "brak uprawnień", "sudo usermod -aG lp $USER", "zaloguj ponownie"}},
        {"ebusy", {"Nie można zająć portu równoległego /dev/parport0", "Zamknij program"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        setenv("ZELVARO_FAKEPPDEV_FAULT", c.fault, 1);
        const std::string message = MessageOf([&] { ringer::EnterProgramming(spi_, platform::BusyWait); });
        for (const char *phrase : c.phrases)
            EXPECT_NE(message.find(phrase), std::string::npos) << "missing \"" << phrase << "\" in: " << message;
        ExpectNoEnglishReason(message);
        EXPECT_FALSE(port_.IsOpen());
        auto record = Record();
        EXPECT_EQ(record["data_writes"] + record["status_reads"], 0u);
        EXPECT_EQ(record["claims"], 0u);

        // Once the cause is gone, the next run opens the port; the failure is not remembered.
        unsetenv("ZELVARO_FAKEPPDEV_FAULT");
        spi_.SetReset(true);
        EXPECT_TRUE(port_.IsOpen());
        port_.Close();
        EXPECT_EQ(Record()["data_writes"], 1u);
    }
}

TEST_F(PpdevPortTest, FailedRegisterAccessMidRunIsAPortError) {
    setenv("ZELVARO_FAKEPPDEV_FAULT", "eio:100", 1);
    const std::string message = MessageOf([&] { ringer::EnterProgramming(spi_, platform::BusyWait); });
    EXPECT_NE(message.find("Błąd portu równoległego /dev/parport0 podczas"), std::string::npos) << message;
    EXPECT_NE(message.find("błąd wejścia-wyjścia"), std::string::npos) << message;
    ExpectNoEnglishReason(message);
    // Dropped, so that the next run claims the port afresh.
    EXPECT_FALSE(port_.IsOpen());
}

TEST_F(PpdevPortTest, OtherAddressesAreRefusedWithoutOpening) {
    EXPECT_NE(MessageOf([&] { port_.Out(0x278, 0xF3); }).find("0x278"), std::string::npos);
    EXPECT_NE(MessageOf([&] { port_.In(0x378); }).find("0x378"), std::string::npos);
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_EQ(Record()["open_attempts"], 0u);
}

} // namespace
