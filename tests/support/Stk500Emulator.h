// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial ISP programmer for tests: a pseudo-terminal whose far end answers the STK500 version 1
// protocol for an ATtiny2313 with 128 bytes of EEPROM, so that the real avrdude can program and
// read a ringer without hardware. It answers about a dozen commands: sync, sign-on, get and set
// parameter, set device (and its extension), enter and leave programming mode, chip erase,
// universal (signature, fuses, calibration, single bytes), load address, program page, read page
// and read signature. It runs on a thread of its own from construction to destruction.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class Stk500Emulator {
public:
    enum class Fault {
        None,
        NoAnswer,       // the programmer never answers (wrong port, wrong baud, dead board)
        NoTarget,       // the programmer answers, the chip does not (entering programming fails)
        WrongSignature, // another part sits in the socket: Signature below
        CorruptReads,   // every page read comes back with one byte changed
        StopAfterPages, // goes silent after PagesBeforeStop program or read pages
        RefusePages,    // answers every program page with "failed", writing nothing
    };
    // How a load address before an EEPROM page counts: the original STK500 firmware counts
    // bytes; the Arduino ISP sketch counts words and doubles the address itself.
    enum class EepromAddress { Bytes, Words };

    Stk500Emulator();
    ~Stk500Emulator();
    Stk500Emulator(const Stk500Emulator &) = delete;
    Stk500Emulator &operator=(const Stk500Emulator &) = delete;

    // The device avrdude opens (-P).
    const std::string &Port() const { return port_; }

    // Settings; set them before the run they are for.
    void SetFault(Fault fault, int pagesBeforeStop = 0);
    void SetSignature(uint8_t a, uint8_t b, uint8_t c);
    void SetEepromAddress(EepromAddress mode);
    void SetLowFuse(uint8_t value);

    using Eeprom = std::array<uint8_t, 128>;
    Eeprom EepromContents() const;
    void SetEepromContents(const Eeprom &contents);

    using Flash = std::array<uint8_t, 2048>;
    Flash FlashContents() const;

    // What the programmer saw.
    int ChipErases() const;
    int PagesProgrammed() const;
    int PagesRead() const;
    int Sessions() const; // times programming mode was entered

private:
    void Serve();
    bool ReadByte(uint8_t &byte);
    bool ReadBytes(uint8_t *bytes, int n);
    bool ExpectEop();
    void Reply(const uint8_t *bytes, int n);
    void ReplyOk(const uint8_t *body = nullptr, int n = 0);
    void Command(uint8_t command);
    uint8_t Universal(const uint8_t *op);
    void ChipErase();
    int EepromByteAddress() const;
    bool Silent() const;

    std::string port_;
    int master_ = -1;
    int slave_ = -1; // held open, so that the master side lives between avrdude's runs
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    Fault fault_ = Fault::None;
    int pagesBeforeStop_ = 0;
    EepromAddress addressMode_ = EepromAddress::Bytes;
    std::array<uint8_t, 3> signature_{0x1E, 0x91, 0x0A};
    Eeprom eeprom_;
    Flash flash_;
    std::array<uint8_t, 4> fuses_{0x64, 0xDF, 0xFF, 0xFF}; // low, high, extended, lock
    uint16_t address_ = 0;
    bool programming_ = false;
    int chipErases_ = 0;
    int pagesProgrammed_ = 0;
    int pagesRead_ = 0;
    int sessions_ = 0;
    std::array<uint8_t, 256> parameters_{};
};

} // namespace testing_support
