// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Stk500Emulator.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The protocol's bytes.
constexpr uint8_t Ok = 0x10, Failed = 0x11, Unknown = 0x12, NoDevice = 0x13, InSync = 0x14,
                  NoSync = 0x15, Eop = 0x20;

void Check(bool ok, const char *what) {
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

Stk500Emulator::Stk500Emulator() {
    eeprom_.fill(0xFF);
    flash_.fill(0xFF);
    parameters_[0x80] = 2;  // hardware version
    parameters_[0x81] = 1;  // firmware major
    parameters_[0x82] = 18; // firmware minor
    parameters_[0x84] = 50; // target voltage, 5.0 V
    parameters_[0x85] = 50; // reference voltage
    parameters_[0x89] = 1;  // SCK duration
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    Check(master_ >= 0, "posix_openpt");
    Check(grantpt(master_) == 0 && unlockpt(master_) == 0, "grantpt");
    port_ = ptsname(master_);
    slave_ = open(port_.c_str(), O_RDWR | O_NOCTTY);
    Check(slave_ >= 0, "open pty");
    // Raw before anyone else opens it: a line discipline's echo would send each reply back to
    // the emulator as a command.
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    Check(pipe(wake_) == 0, "pipe");
    thread_ = std::thread([this] { Serve(); });
}

Stk500Emulator::~Stk500Emulator() {
    stop_ = true;
    const char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    thread_.join();
    for (int fd : {master_, slave_, wake_[0], wake_[1]})
        close(fd);
}

void Stk500Emulator::SetFault(Fault fault, int pagesBeforeStop) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = fault;
    pagesBeforeStop_ = pagesBeforeStop;
    pagesProgrammed_ = pagesRead_ = 0;
}

void Stk500Emulator::SetSignature(uint8_t a, uint8_t b, uint8_t c) {
    std::lock_guard<std::mutex> lock(mutex_);
    signature_ = {a, b, c};
}

void Stk500Emulator::SetEepromAddress(EepromAddress mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    addressMode_ = mode;
}

void Stk500Emulator::SetLowFuse(uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    fuses_[0] = value;
}

Stk500Emulator::Flash Stk500Emulator::FlashContents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return flash_;
}

void Stk500Emulator::ChipErase() {
    ++chipErases_;
    flash_.fill(0xFF);
    // The EEPROM goes too, unless the high fuse's EESAVE bit (6) is programmed (0).
    if (fuses_[1] & 0x40)
        eeprom_.fill(0xFF);
}

Stk500Emulator::Eeprom Stk500Emulator::EepromContents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return eeprom_;
}

void Stk500Emulator::SetEepromContents(const Eeprom &contents) {
    std::lock_guard<std::mutex> lock(mutex_);
    eeprom_ = contents;
}

int Stk500Emulator::ChipErases() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return chipErases_;
}

int Stk500Emulator::PagesProgrammed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pagesProgrammed_;
}

int Stk500Emulator::PagesRead() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pagesRead_;
}

int Stk500Emulator::Sessions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
}

bool Stk500Emulator::Silent() const {
    return fault_ == Fault::NoAnswer ||
           (fault_ == Fault::StopAfterPages && pagesProgrammed_ + pagesRead_ >= pagesBeforeStop_);
}

bool Stk500Emulator::ReadByte(uint8_t &byte) {
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (stop_)
            return false;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(master_, &byte, 1);
            if (n == 1)
                return true;
        }
    }
}

bool Stk500Emulator::ReadBytes(uint8_t *bytes, int n) {
    for (int i = 0; i < n; ++i)
        if (!ReadByte(bytes[i]))
            return false;
    return true;
}

bool Stk500Emulator::ExpectEop() {
    uint8_t byte = 0;
    if (!ReadByte(byte))
        return false;
    if (byte != Eop) {
        const uint8_t reply = NoSync;
        Reply(&reply, 1);
        return false;
    }
    return true;
}

void Stk500Emulator::Reply(const uint8_t *bytes, int n) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (Silent())
            return;
    }
    while (n > 0) {
        const ssize_t written = write(master_, bytes, size_t(n));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        n -= int(written);
    }
}

void Stk500Emulator::ReplyOk(const uint8_t *body, int n) {
    uint8_t reply[300];
    reply[0] = InSync;
    std::memcpy(reply + 1, body, size_t(n));
    reply[n + 1] = Ok;
    Reply(reply, n + 2);
}

void Stk500Emulator::Serve() {
    uint8_t command = 0;
    while (!stop_ && ReadByte(command))
        Command(command);
}

int Stk500Emulator::EepromByteAddress() const {
    return addressMode_ == EepromAddress::Words ? address_ * 2 : address_;
}

void Stk500Emulator::Command(uint8_t command) {
    uint8_t in[300];
    switch (command) {
    case 0x30: // get sync
    case 0x51: // leave programming mode
        if (!ExpectEop())
            return;
        if (command == 0x51) {
            std::lock_guard<std::mutex> lock(mutex_);
            programming_ = false;
        }
        ReplyOk();
        return;
    case 0x31: { // sign on
        if (!ExpectEop())
            return;
        static const uint8_t name[] = {'A', 'V', 'R', ' ', 'S', 'T', 'K'};
        ReplyOk(name, int(sizeof name));
        return;
    }
    case 0x41: { // get parameter
        if (!ReadBytes(in, 1) || !ExpectEop())
            return;
        uint8_t value = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            value = parameters_[in[0]];
        }
        ReplyOk(&value, 1);
        return;
    }
    case 0x40: // set parameter
        if (!ReadBytes(in, 2) || !ExpectEop())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            parameters_[in[0]] = in[1];
        }
        ReplyOk();
        return;
    case 0x42: // set device: 20 bytes
        if (!ReadBytes(in, 20) || !ExpectEop())
            return;
        ReplyOk();
        return;
    case 0x45: // set device, extended: a count that includes itself, then the rest
        if (!ReadBytes(in, 1) || in[0] < 1 || !ReadBytes(in + 1, in[0] - 1) || !ExpectEop())
            return;
        ReplyOk();
        return;
    case 0x50: { // enter programming mode
        if (!ExpectEop())
            return;
        bool target = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            target = fault_ != Fault::NoTarget;
            if (target) {
                programming_ = true;
                ++sessions_;
            }
        }
        if (target) {
            ReplyOk();
        } else {
            const uint8_t reply[] = {InSync, NoDevice};
            Reply(reply, 2);
        }
        return;
    }
    case 0x52: // chip erase
        if (!ExpectEop())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ChipErase();
        }
        ReplyOk();
        return;
    case 0x55: // load address, low byte first
        if (!ReadBytes(in, 2) || !ExpectEop())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            address_ = uint16_t(in[0] | in[1] << 8);
        }
        ReplyOk();
        return;
    case 0x56: { // universal: four bytes of the serial programming instruction set
        if (!ReadBytes(in, 4) || !ExpectEop())
            return;
        uint8_t result = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result = Universal(in);
        }
        ReplyOk(&result, 1);
        return;
    }
    case 0x64: { // program page: length (high first), memory, data
        if (!ReadBytes(in, 3))
            return;
        const int length = in[0] << 8 | in[1];
        const uint8_t memory = in[2];
        if (length > 256 || !ReadBytes(in, length) || !ExpectEop())
            return;
        bool fits = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (Silent())
                return;
            const int start = memory == 'E' ? EepromByteAddress() : address_ * 2;
            fits = fault_ != Fault::RefusePages &&
                   (memory == 'E' || (memory == 'F' && start + length <= int(flash_.size())));
            if (fits) {
                // The chip ignores the EEPROM address bits above its size, so an address too
                // large wraps round; flash bits only go from 1 to 0 without an erase.
                for (int i = 0; i < length; ++i) {
                    if (memory == 'E')
                        eeprom_[size_t(start + i) % eeprom_.size()] = in[i];
                    else
                        flash_[size_t(start + i)] &= in[i];
                }
                ++pagesProgrammed_;
            }
        }
        if (fits) {
            ReplyOk();
        } else {
            const uint8_t reply[] = {InSync, Failed};
            Reply(reply, 2);
        }
        return;
    }
    case 0x74: { // read page
        if (!ReadBytes(in, 3) || !ExpectEop())
            return;
        const int length = in[0] << 8 | in[1];
        const uint8_t memory = in[2];
        uint8_t out[256];
        bool fits = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (Silent())
                return;
            const int start = memory == 'E' ? EepromByteAddress() : address_ * 2;
            fits = length <= 256 &&
                   (memory == 'E' || (memory == 'F' && start + length <= int(flash_.size())));
            if (fits) {
                for (int i = 0; i < length; ++i)
                    out[i] = memory == 'E' ? eeprom_[size_t(start + i) % eeprom_.size()]
                                           : flash_[size_t(start + i)];
                if (fault_ == Fault::CorruptReads && length > 0)
                    out[length / 2] ^= 0x01;
                ++pagesRead_;
            }
        }
        if (fits) {
            ReplyOk(out, length);
        } else {
            const uint8_t reply[] = {InSync, Failed};
            Reply(reply, 2);
        }
        return;
    }
    case 0x75: { // read signature
        if (!ExpectEop())
            return;
        std::array<uint8_t, 3> signature;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signature = signature_;
        }
        ReplyOk(signature.data(), 3);
        return;
    }
    case Eop: { // a lone end of packet: out of sync
        const uint8_t reply = NoSync;
        Reply(&reply, 1);
        return;
    }
    default: { // anything else: skipped up to its end of packet
        uint8_t byte = 0;
        while (ReadByte(byte) && byte != Eop) {
        }
        const uint8_t reply = Unknown;
        Reply(&reply, 1);
        return;
    }
    }
}

uint8_t Stk500Emulator::Universal(const uint8_t *op) {
    const int eepromAddress = op[2] & 0x7F;
    switch (op[0]) {
    case 0x30: // read signature byte
        return (op[2] & 3) < 3 ? signature_[op[2] & 3] : 0xFF;
    case 0x38: // read calibration byte
        return 0x5A;
    case 0x50: // low or extended fuse
        return op[1] == 0x08 ? fuses_[2] : fuses_[0];
    case 0x58: // lock bits or high fuse
        return op[1] == 0x08 ? fuses_[1] : fuses_[3];
    case 0xA0: // read EEPROM byte
        return eeprom_[size_t(eepromAddress)];
    case 0xC0: // write EEPROM byte
        eeprom_[size_t(eepromAddress)] = op[3];
        return op[3];
    case 0xAC:
        if (op[1] == 0x53) // programming enable echoes 0x53 in the third byte
            return 0x00;
        if ((op[1] & 0xE0) == 0x80) { // chip erase
            ChipErase();
        } else if (op[1] == 0xA0) {
            fuses_[0] = op[3];
        } else if (op[1] == 0xA8) {
            fuses_[1] = op[3];
        } else if (op[1] == 0xA4) {
            fuses_[2] = op[3];
        }
        return op[3];
    case 0xF0: // poll: ready
        return 0x00;
    default:
        return 0x00;
    }
}

} // namespace testing_support
