// SPDX-License-Identifier: GPL-3.0-or-later
// The ppdev backend against the ppdev stand-in (run with LD_PRELOAD of libfakeppdev.so): the
// backend's own open, claim, register ioctls and release, with the virtual ringer at the other
// end, its errors when the port cannot be reached, and its sharing of the port with other
// programs.
#include "platform/PpdevPort.h"
#include "melody/TBuffer.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "platform/Ticks.h"
#include "ringer/RingerProtocol.h"
#include "ringer/TSPI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <linux/ppdev.h>
#include <map>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char Device[] = "/dev/parport0";

void OtherAlarm(int) {}

// The disposition of a signal and the thread's mask, to see that a claim leaves both as it
// found them.
struct SignalState {
    void (*handler)(int);
    int flags;
    std::vector<bool> blocked;
    bool alarmPending;
    void (*claimHandler)(int, siginfo_t *, void *);

    static SignalState Now() {
        struct sigaction action {
        }, claim{};
        sigaction(SIGALRM, nullptr, &action);
        sigaction(platform::PpdevPort::ClaimTimerSignal(), nullptr, &claim);
        sigset_t mask, pending;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        sigpending(&pending);
        std::vector<bool> blocked;
        for (int s = 1; s < NSIG; ++s)
            blocked.push_back(sigismember(&mask, s) == 1);
        return {action.sa_handler, action.sa_flags & (SA_RESTART | SA_SIGINFO), blocked,
                sigismember(&pending, SIGALRM) == 1, claim.sa_sigaction};
    }
    bool operator==(const SignalState &o) const {
        return handler == o.handler && flags == o.flags && blocked == o.blocked &&
               alarmPending == o.alarmPending && claimHandler == o.claimHandler;
    }
};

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
        // The port that this test's other programs share with it.
        setenv("ZELVARO_FAKEPPDEV_LOCK", (dir_ / "port.lock").c_str(), 1);
        unsetenv("ZELVARO_FAKEPPDEV_FAULT");
        unsetenv("ZELVARO_FAKEPPDEV_RINGER");
        unsetenv("ZELVARO_FAKEPPDEV_SAVE");
        platform::InstallPortBackend(&port_);
        for (uint32_t a = 0; a < 128; ++a)
            image_.Item(a) = uint8_t(a * 37 + 11);
    }
    void TearDown() override {
        platform::InstallPortBackend(nullptr);
        ReleaseOther();
        if (other_ > 0) {
            kill(other_, SIGKILL);
            waitpid(other_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    // The counts of a stand-in's record; a count it never wrote reads 0.
    std::map<std::string, uint64_t> Record(const char *name = "record.txt") const {
        std::map<std::string, uint64_t> counts;
        std::ifstream in(dir_ / name);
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

    // A run as the programming command makes it, with the port claimed for it.
    bool Run() {
        const platform::PortClaim claim;
        bool verified = false;
        if (ringer::EnterProgramming(spi_, platform::BusyWait) == ringer::EnableEcho) {
            ringer::WriteRingtone(spi_, image_, platform::BusyWaitDuring, [] {});
            verified = ringer::VerifyRingtone(spi_, image_, [] {});
        }
        spi_.SetReset(true);
        return verified;
    }

    void ExpectImageInEeprom() {
        const std::vector<uint8_t> eeprom = EepromFile();
        ASSERT_EQ(eeprom.size(), 512u);
        for (uint32_t a = 0; a < 512; ++a)
            ASSERT_EQ(eeprom[a], a < 128 ? image_.Item(a) : 0xFF) << "address " << a;
    }

    // Another program on the same port, which claims it as a printer would (sleeping while it
    // is held), keeps it for holdMs (UntilReleased: until ReleaseOther) and releases it. Its
    // record is other.txt.
    static constexpr int UntilReleased = -1;
    void StartOtherProgram(int holdMs) {
        fs::remove(dir_ / "other.txt"); // of a program before it
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe(ends), 0);
        other_ = fork();
        ASSERT_GE(other_, 0);
        if (other_ == 0) {
            setenv("ZELVARO_FAKEPPDEV_RECORD", (dir_ / "other.txt").c_str(), 1);
            alarm(20); // never outlives a test that failed
            freopen("/dev/null", "w", stdout);
            dup2(ends[0], STDIN_FILENO);
            close(ends[0]);
            close(ends[1]);
            const std::string hold = holdMs == UntilReleased ? "-" : std::to_string(holdMs);
            execl(ZELVARO_FAKEPPDEV_CLAIM, ZELVARO_FAKEPPDEV_CLAIM, hold.c_str(), nullptr);
            _exit(3);
        }
        close(ends[0]);
        otherInput_ = ends[1];
    }
    void ReleaseOther() {
        if (otherInput_ >= 0)
            close(otherInput_);
        otherInput_ = -1;
    }
    void AwaitOther(const char *key) const {
        for (int i = 0; i < 2000 && Record("other.txt")[key] == 0; ++i)
            usleep(1000);
        ASSERT_EQ(Record("other.txt")[key], 1u) << key;
    }
    int OtherExitStatus() {
        int status = -1;
        waitpid(other_, &status, 0);
        other_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    platform::PpdevPort port_;
    TSPI spi_{0x378, 0};
    TBuffer image_{128};
    pid_t other_ = 0;
    int otherInput_ = -1;
};

TEST_F(PpdevPortTest, FullRunReachesTheRingerAndReleasesThePort) {
    int steps = 0;
    const ringer::StepFn step = [&] { ++steps; };
    {
        const platform::PortClaim claim;
        EXPECT_TRUE(port_.IsClaimed());
        ASSERT_EQ(ringer::EnterProgramming(spi_, platform::BusyWait), ringer::EnableEcho);
        ringer::WriteRingtone(spi_, image_, platform::BusyWaitDuring, step);
        EXPECT_TRUE(ringer::VerifyRingtone(spi_, image_, step));
        spi_.SetReset(true);
    }
    EXPECT_EQ(steps, 256);
    EXPECT_FALSE(port_.IsClaimed());

    auto record = Record();
    EXPECT_EQ(record["open_attempts"], 1u);
    EXPECT_EQ(record["claims"], 1u);
    EXPECT_EQ(record["releases"], 1u);
    EXPECT_EQ(record["reset_pulses"], 1u);
    EXPECT_EQ(record["bytes"], 4u + 512 + 512);
    EXPECT_EQ(record["status_reads"], (4u + 512 + 512) * 8);
    EXPECT_EQ(record["eeprom_writes"], 128u);
    EXPECT_EQ(record["timing_faults"], 0u);
    ExpectImageInEeprom();
}

TEST_F(PpdevPortTest, UnreachablePortSendsNothingAndSaysWhatToDo) {
    struct Case {
        const char *fault;
        std::vector<const char *> phrases; // the device, the reason, the remedy
    };
    const Case cases[] = {
        // A computer without the port may still reach the ringer through a USB programmer.
        {"enoent",
         {"/dev/parport0", "nie ma takiego pliku urządzenia", "sudo modprobe -a parport_pc ppdev",
          "programatorem USB", "„Programator...”"}},
        {"enxio",
         {"/dev/parport0", "sterownik ppdev nie jest załadowany",
          "sudo modprobe -a parport_pc ppdev", "programatorem USB", "„Programator...”"}},
        {"eacces",
         {"/dev/parport0", "brak uprawnień", "sudo usermod -aG lp $USER", "zaloguj ponownie"}},
        {"excl",
         {"Nie można zająć portu równoległego /dev/parport0", "na wyłączność", "Zamknij program"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        setenv("ZELVARO_FAKEPPDEV_FAULT", c.fault, 1);
        const std::string message = MessageOf([&] { platform::PortClaim claim; });
        for (const char *phrase : c.phrases)
            EXPECT_NE(message.find(phrase), std::string::npos)
                << "missing \"" << phrase << "\" in: " << message;
        ExpectNoEnglishReason(message);
        // A message box's text ends as a sentence does.
        EXPECT_EQ(message.back(), '.') << message;
        EXPECT_FALSE(port_.IsClaimed());
        auto record = Record();
        EXPECT_EQ(record["data_writes"] + record["status_reads"], 0u);
        EXPECT_EQ(record["claims"], 0u);

        // Once the cause is gone, the next run opens the port; the failure is not remembered.
        unsetenv("ZELVARO_FAKEPPDEV_FAULT");
        {
            const platform::PortClaim claim;
            spi_.SetReset(true);
        }
        EXPECT_EQ(Record()["data_writes"], 1u);
    }
}

TEST_F(PpdevPortTest, FailedRegisterAccessKeepsTheClaimUntilTheRunEnds) {
    setenv("ZELVARO_FAKEPPDEV_FAULT", "eio:100", 1);
    {
        const platform::PortClaim claim;
        const std::string message =
            MessageOf([&] { ringer::EnterProgramming(spi_, platform::BusyWait); });
        EXPECT_NE(message.find("Błąd portu równoległego /dev/parport0 podczas"), std::string::npos)
            << message;
        EXPECT_NE(message.find("błąd wejścia-wyjścia"), std::string::npos) << message;
        ExpectNoEnglishReason(message);
        // Still the run's, so that it can try to release the reset line.
        EXPECT_TRUE(port_.IsClaimed());
    }
    EXPECT_FALSE(port_.IsClaimed());
    EXPECT_EQ(Record()["releases"], 1u);
}

TEST_F(PpdevPortTest, AccessOutsideAClaimOrToOtherAddressesIsRefused) {
    EXPECT_NE(MessageOf([&] { port_.Out(0x278, 0xF3); }).find("0x278"), std::string::npos);
    EXPECT_NE(MessageOf([&] { port_.In(0x378); }).find("0x378"), std::string::npos);
    EXPECT_NE(MessageOf([&] { port_.Out(0x378, 0xF7); }).find("nie został zajęty"),
              std::string::npos);
    EXPECT_NE(MessageOf([&] { port_.In(0x379); }).find("nie został zajęty"), std::string::npos);
    EXPECT_FALSE(port_.IsClaimed());
    EXPECT_EQ(Record()["open_attempts"], 0u);
}

TEST_F(PpdevPortTest, ClaimsNestAndOnlyTheOutermostReleases) {
    {
        const platform::PortClaim outer;
        { const platform::PortClaim inner; }
        EXPECT_TRUE(port_.IsClaimed());
        spi_.SetReset(true);
    }
    EXPECT_FALSE(port_.IsClaimed());
    EXPECT_EQ(Record()["claims"], 1u);
    EXPECT_EQ(Record()["releases"], 1u);
}

TEST_F(PpdevPortTest, AnotherProgramWaitsWhileARunHasThePortAndClaimsAtOnceAfterIt) {
    {
        const platform::PortClaim claim;
        StartOtherProgram(0);
        AwaitOther("claim_waits"); // asleep in its claim while the run goes on
        spi_.SetReset(true);
    }
    EXPECT_EQ(OtherExitStatus(), 0);
    EXPECT_EQ(Record("other.txt")["claims"], 1u);

    // After a run the port is free: another program's claim does not wait at all.
    ASSERT_TRUE(Run());
    StartOtherProgram(0);
    EXPECT_EQ(OtherExitStatus(), 0);
    EXPECT_EQ(Record("other.txt")["claims"], 1u);
    EXPECT_EQ(Record("other.txt")["claim_waits"], 0u);
}

TEST_F(PpdevPortTest, PortHeldElsewhereGivesUpWithAMessageAndTheNextRunVerifies) {
    // The claim's own signal must leave the program's as it was: a handler of its own, with
    // SA_RESTART, and SIGUSR2 blocked.
    struct sigaction own {};
    own.sa_handler = OtherAlarm;
    own.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &own, nullptr);
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, nullptr);
    const SignalState before = SignalState::Now();

    StartOtherProgram(60 * 1000);
    AwaitOther("claims");
    const auto start = std::chrono::steady_clock::now();
    const std::string message = MessageOf([&] { platform::PortClaim claim; });
    const auto waited = std::chrono::steady_clock::now() - start;
    for (const char *phrase : {"Nie można zająć portu równoległego /dev/parport0", "inny program",
                               "nie zwolnił go przez 2 s", "Zamknij program"})
        EXPECT_NE(message.find(phrase), std::string::npos)
            << "missing \"" << phrase << "\" in: " << message;
    ExpectNoEnglishReason(message);
    // It waited for the other program as long as it said, and no longer than a hang would.
    EXPECT_GE(waited, std::chrono::milliseconds(platform::PpdevPort::ClaimWaitMs - 10));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_FALSE(port_.IsClaimed());
    auto record = Record();
    EXPECT_EQ(record["claim_waits"], 1u);
    EXPECT_EQ(record["claim_interruptions"], 1u);
    EXPECT_EQ(record["claims"], 0u);
    EXPECT_EQ(record["data_writes"], 0u);
    EXPECT_TRUE(SignalState::Now() == before) << "the claim changed SIGALRM or the signal mask";

    // The other program ends; the next run has the port and verifies.
    kill(other_, SIGKILL);
    OtherExitStatus();
    ASSERT_TRUE(Run());
    ExpectImageInEeprom();
    EXPECT_TRUE(SignalState::Now() == before);
    signal(SIGALRM, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &usr2, nullptr);
}

volatile sig_atomic_t programSignals = 0;
void OnProgramSignal(int) {
    ++programSignals;
}

// A signal of the program's own (or of a library's: alarm() sends SIGALRM to the whole
// process), without SA_RESTART, comes while the claim sleeps: it reaches the program's handler
// and the claim goes on sleeping until the port is free.
TEST_F(PpdevPortTest, AnotherSignalDoesNotEndTheWait) {
    for (const int sig : {SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(strsignal(sig));
        struct sigaction action {};
        action.sa_handler = OnProgramSignal;
        sigaction(sig, &action, nullptr);
        programSignals = 0;
        StartOtherProgram(UntilReleased);
        AwaitOther("claims");
        // Each step waits for the one before it: the claim asleep, the signal taken and the
        // sleep ended by it, and only then the port let go.
        std::thread signaller([this, sig, self = getpid()] {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr); // the claim's thread takes it
            const auto await = [](const std::function<bool()> &done) {
                for (int i = 0; i < 10000 && !done(); ++i)
                    usleep(1000);
            };
            await([this] { return Record()["claim_waits"] >= 1; });
            kill(self, sig);
            await([this] { return programSignals >= 1 && Record()["claim_interruptions"] >= 1; });
            ReleaseOther();
        });
        const std::string message = MessageOf([&] {
            const platform::PortClaim claim;
            spi_.SetReset(true);
        });
        signaller.join();
        EXPECT_EQ(message, "(no PortError)");
        EXPECT_EQ(programSignals, 1);
        EXPECT_EQ(OtherExitStatus(), 0);
        auto record = Record();
        EXPECT_GE(record["claim_waits"], 1u);
        EXPECT_GE(record["claim_interruptions"], 1u);
        EXPECT_EQ(record["claims"], 1u);
        EXPECT_EQ(record["data_writes"], 1u);
        signal(sig, SIG_DFL);
    }
}

// A SIGALRM that the program keeps blocked and pending is still there after a claim.
TEST_F(PpdevPortTest, APendingAlarmIsLeftToTheProgram) {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    raise(SIGALRM);
    const SignalState before = SignalState::Now();
    ASSERT_TRUE(before.alarmPending);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(SignalState::Now() == before) << "the claim took the alarm or changed the mask";
    const timespec now{};
    sigtimedwait(&alarm, nullptr, &now);
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
}

// Without a timer the claim could sleep for ever behind another program: it fails at once.
TEST_F(PpdevPortTest, ClaimWithoutATimerFailsAndSaysSo) {
    setenv("ZELVARO_FAKEPPDEV_FAULT", "timer", 1);
    const std::string message = MessageOf([&] { platform::PortClaim claim; });
    for (const char *phrase :
         {"Nie można zająć portu równoległego /dev/parport0", "nie udało się nastawić zegara",
          "nieprawidłowe wywołanie", "Spróbuj ponownie"})
        EXPECT_NE(message.find(phrase), std::string::npos)
            << "missing \"" << phrase << "\" in: " << message;
    ExpectNoEnglishReason(message);
    EXPECT_EQ(message.back(), '.') << message;
    EXPECT_FALSE(port_.IsClaimed());
    EXPECT_EQ(Record()["claims"], 0u);
    EXPECT_EQ(Record()["data_writes"], 0u);
}

} // namespace
