// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/VirtualRinger.h"

#include "platform/ErrnoReason.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/TextFormat.h"
#include "platform/Ticks.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sim {
namespace {

constexpr uint8_t MosiBit = 0x01;
constexpr uint8_t ResetBit = 0x04;
constexpr uint8_t SckBit = 0x08;
// Status bits 0 to 6 are unused inputs that float high.
constexpr uint8_t StatusIdle = 0x7F;

constexpr uint8_t ProgrammingEnable = 0xAC;
constexpr uint8_t EnableSecond = 0x53;
constexpr uint8_t ChipEraseSecond = 0x80;
constexpr uint8_t WriteEeprom = 0xC0;
constexpr uint8_t ReadEeprom = 0xA0;
constexpr uint8_t ReadSignature = 0x30;
constexpr uint8_t PollBusy = 0xF0;

int32_t Since(uint32_t now, uint32_t then) {
    return int32_t(now - then);
}

const char *KindName(TimingFaultKind kind) {
    switch (kind) {
    case TimingFaultKind::EnableTooEarly:
        return "enable-too-early";
    case TimingFaultKind::WriteWhileBusy:
        return "write-while-busy";
    case TimingFaultKind::ReadWhileBusy:
        return "read-while-busy";
    }
    return "?";
}

std::string HexAddress(uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", unsigned(address));
    return text;
}

std::string Hex4(const Bytes4 &bytes) {
    return platform::HexByte(bytes[0]) + " " + platform::HexByte(bytes[1]) + " " +
           platform::HexByte(bytes[2]) + " " + platform::HexByte(bytes[3]);
}

} // namespace

uint64_t RingerRecord::Count(uint8_t opcode) const {
    uint64_t n = 0;
    for (const InstructionSeen &seen : instructions)
        n += seen.sent[0] == opcode;
    return n;
}

VirtualRinger::VirtualRinger(uint16_t base) : base_(base) {
    eeprom_.fill(0xFF);
}

VirtualRinger::~VirtualRinger() {
    try {
        Flush();
    } catch (const platform::PlatformError &) {
    }
    EndShared();
}

void VirtualRinger::SetStuckCell(uint32_t address, uint8_t value) {
    stuck_ = true;
    stuckAddress_ = address % EepromSize;
    stuckValue_ = value;
    eeprom_[stuckAddress_] = value;
}

uint8_t VirtualRinger::In(uint16_t address) {
    if (address != uint16_t(base_ + 1))
        throw platform::PortError(platform::Fill(
            platform::Translate("sim",
                                "Wirtualny dzwonek: nieobsługiwany odczyt z adresu portu %1."),
            {HexAddress(address)}));
    return ReadStatus();
}

void VirtualRinger::Out(uint16_t address, uint8_t value) {
    if (address != base_)
        throw platform::PortError(platform::Fill(
            platform::Translate("sim",
                                "Wirtualny dzwonek: nieobsługiwany zapis pod adres portu %1."),
            {HexAddress(address)}));
    WriteData(value);
}

uint8_t VirtualRinger::ReadStatus() {
    ++record_.statusReads;
    if (noDevice_)
        return StatusIdle | (noDeviceStatus_ ? 0x80 : 0x00);
    // The port inverts BUSY: a high MISO pin reads as status bit 7 clear.
    return StatusIdle | (MisoPin() ? 0x00 : 0x80);
}

void VirtualRinger::WriteData(uint8_t value) {
    ++record_.dataWrites;
    const bool reset = (value & ResetBit) != 0;
    const bool sck = (value & SckBit) != 0;
    if (reset != resetPin_) {
        if (!reset)
            BeginShared();
        const uint32_t now = platform::TickCount();
        if (keepEvents_)
            record_.resetEdges.push_back({reset, now});
        resetPin_ = reset;
        if (reset)
            ResetRose();
        else
            ResetFell(now);
    } else if (!reset && sck != sckPin_) {
        // The serial interface listens only while the device is held in reset.
        if (sck)
            RisingEdge((value & MosiBit) != 0);
        else
            FallingEdge();
    }
    sckPin_ = sck;
}

void VirtualRinger::ResetFell(uint32_t now) {
    ++record_.resetPulses;
    resetFellAt_ = now;
    programming_ = false;
    synced_ = false;
    bitCount_ = 0;
    byteIndex_ = 0;
    outDriven_ = false;
    next_ = Undriven;
}

void VirtualRinger::ResetRose() {
    // The device leaves programming mode and runs; a half-sent instruction is dropped.
    programming_ = false;
    synced_ = false;
    outDriven_ = false;
    struct Unlock {
        VirtualRinger &ringer;
        ~Unlock() { ringer.EndShared(); }
    } unlock{*this};
    if (saveWhen_ == SaveWhen::OnRelease)
        Flush();
}

void VirtualRinger::RisingEdge(bool mosi) {
    ++record_.clockPulses;
    if (bitCount_ == 0 && byteIndex_ == 0) {
        frameStart_ = platform::TickCount();
        enableInTime_ = Since(frameStart_, resetFellAt_) >= EnableDelayMs;
    }
    // The device samples MOSI on the rising edge; the host reads MISO while the clock is high.
    inShift_ = uint8_t(inShift_ << 1 | (mosi ? 1 : 0));
    replyShift_ = uint8_t(replyShift_ << 1 | (MisoPin() ? 1 : 0));
    if (++bitCount_ < 8)
        return;
    bitCount_ = 0;
    ++record_.bytes;
    frame_[byteIndex_] = inShift_;
    replyFrame_[byteIndex_] = replyShift_;
    next_ = ByteDone(inShift_);
    if (++byteIndex_ == 4) {
        byteIndex_ = 0;
        InstructionDone(platform::TickCount());
    }
}

void VirtualRinger::FallingEdge() {
    // The next bit goes out after the falling edge; after a whole byte, the next byte's MSB.
    if (bitCount_ == 0) {
        outDriven_ = next_.driven;
        outReg_ = next_.value;
    } else {
        outReg_ = uint8_t(outReg_ << 1 | 1);
    }
}

bool VirtualRinger::Answering() const {
    return !noDevice_ && framesSeen_ < stopAfter_;
}

bool VirtualRinger::Busy(uint32_t now) const {
    return everWritten_ && Since(now, busySince_) < writeBusyMs_;
}

void VirtualRinger::Fault(TimingFaultKind kind, uint32_t now, int32_t since) {
    ++record_.timingFaultCount;
    if (keepEvents_)
        record_.timingFaults.push_back({kind, frame_, now, since});
}

uint32_t VirtualRinger::Address() const {
    return (uint32_t(frame_[1]) << 8 | frame_[2]) % EepromSize;
}

uint8_t VirtualRinger::ReadCell(uint32_t address) const {
    return stuck_ && address == stuckAddress_ ? stuckValue_ : eeprom_[address];
}

// What the device shifts out during the byte after the one just received.
VirtualRinger::Reply VirtualRinger::ByteDone(uint8_t byte) {
    if (!Answering())
        return Undriven;
    const int done = byteIndex_ + 1; // 1 to 4
    if (!programming_) {
        // Out of programming mode only Programming Enable is understood, and only its echo
        // is driven.
        if (done == 2 && frame_[0] == ProgrammingEnable && byte == EnableSecond) {
            if (!enableInTime_) {
                Fault(TimingFaultKind::EnableTooEarly, frameStart_,
                      Since(frameStart_, resetFellAt_));
                return Undriven;
            }
            synced_ = true;
        }
        const bool enableSoFar = frame_[0] == ProgrammingEnable && enableInTime_;
        if (done == 1 && echoByte_ == 2 && enableSoFar)
            return {true, EnableSecond};
        if (done == 2 && echoByte_ == 3 && synced_)
            return {true, EnableSecond};
        if (done == 3 && echoByte_ == 4 && synced_)
            return {true, EnableSecond};
        return Undriven;
    }
    if (done == 3) {
        const uint32_t now = platform::TickCount();
        switch (frame_[0]) {
        case ReadEeprom:
            if (Busy(now)) {
                Fault(TimingFaultKind::ReadWhileBusy, now, Since(now, busySince_));
                return {true, 0xFF};
            }
            return {true, ReadCell(Address())};
        case ReadSignature:
            return {true, frame_[2] < 3 ? signature_[frame_[2]] : uint8_t(0xFF)};
        case PollBusy:
            return {true, uint8_t(Busy(now) ? 0x01 : 0x00)};
        default:
            break;
        }
    }
    // Otherwise the device echoes the byte it has just received.
    return {true, byte};
}

void VirtualRinger::InstructionDone(uint32_t now) {
    ++record_.instructionCount;
    if (keepEvents_)
        record_.instructions.push_back({frame_, replyFrame_, frameStart_, now});
    const bool answering = Answering();
    ++framesSeen_;
    if (!answering)
        return;
    if (!programming_) {
        programming_ = synced_;
        return;
    }
    const bool erase = frame_[0] == ProgrammingEnable && frame_[1] == ChipEraseSecond;
    if (frame_[0] != WriteEeprom && !erase)
        return;
    if (Busy(now)) {
        Fault(TimingFaultKind::WriteWhileBusy, now, Since(now, busySince_));
        ++record_.lostWrites;
        return;
    }
    if (erase) {
        eeprom_.fill(0xFF);
        if (stuck_)
            eeprom_[stuckAddress_] = stuckValue_;
    } else {
        const uint32_t address = Address();
        if (!(stuck_ && address == stuckAddress_))
            eeprom_[address] = frame_[3];
        ++record_.eepromWrites;
    }
    everWritten_ = true;
    busySince_ = now;
    CellWritten();
}

void VirtualRinger::CellWritten() {
    dirty_ = true;
    if (saveWhen_ == SaveWhen::AfterEachWrite)
        Flush();
}

void VirtualRinger::PersistTo(const std::string &path, SaveWhen when) {
    persistPath_ = path;
    saveWhen_ = when;
}

void VirtualRinger::Flush() {
    if (!dirty_ || persistPath_.empty())
        return;
    SaveEeprom(persistPath_);
    dirty_ = false;
}

void VirtualRinger::Refresh() {
    if (persistPath_.empty() || lockFd_ >= 0 || dirty_)
        return;
    // The file is replaced whole, never rewritten in place, so it reads whole without the lock.
    if (!LoadEeprom(persistPath_)) {
        eeprom_.fill(0xFF);
        if (stuck_)
            eeprom_[stuckAddress_] = stuckValue_;
    }
}

void VirtualRinger::BeginShared() {
    if (persistPath_.empty() || lockFd_ >= 0)
        return;
    const std::string lockPath = persistPath_ + ".lock";
    const std::filesystem::path folder = std::filesystem::path(lockPath).parent_path();
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    const auto failed = [&lockPath](int error) {
        return platform::FileError(
            "Nie można zablokować pamięci EEPROM wirtualnego dzwonka (plik " + lockPath +
            "): " + platform::ErrnoReason(error) + ".");
    };
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw failed(errno);
    const auto start = std::chrono::steady_clock::now();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const bool waited =
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(lockWaitMs_);
        if (error == EWOULDBLOCK && !waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (error == EINTR)
            continue;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw platform::PortError("Wirtualny dzwonek jest zajęty: programuje go albo odczytuje "
                                      "inne okno programu. Spróbuj ponownie, gdy tamto skończy.");
        throw failed(error);
    }
    try {
        Refresh();
    } catch (...) {
        ::close(fd);
        throw;
    }
    lockFd_ = fd;
}

void VirtualRinger::EndShared() {
    if (lockFd_ < 0)
        return;
    ::close(lockFd_); // releases the lock
    lockFd_ = -1;
}

bool VirtualRinger::LoadEeprom(const std::string &path) {
    const auto fail = [&path](const std::string &reason, const char *remedy) {
        throw platform::FileError(platform::Fill(
            platform::Translate("sim", "Nie można wczytać pamięci EEPROM wirtualnego dzwonka z "
                                       "pliku %1: %2. %3, aby zacząć od czystej pamięci."),
            {path, reason, remedy}));
    };
    const char *remove = platform::Translate("sim", "Usuń go");
    // Non-blocking, so that a named pipe cannot hang the start; it reads as too short.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0)
        fail(platform::ErrnoReason(errno),
             errno == EACCES || errno == EPERM
                 ? platform::Translate("sim", "Nadaj sobie prawo odczytu tego pliku albo usuń go")
                 : remove);
    // One byte past the size tells a longer file.
    std::array<uint8_t, EepromSize + 1> bytes;
    std::size_t used = 0;
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    while (error == 0 && used < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        used += std::size_t(n);
    }
    ::close(fd);
    if (error != 0)
        fail(platform::ErrnoReason(error), remove);
    if (used != EepromSize)
        fail(platform::Fill(platform::Translate("sim", "plik musi mieć dokładnie %1 bajtów"),
                            {std::to_string(EepromSize)}),
             remove);
    std::copy(bytes.begin(), bytes.begin() + EepromSize, eeprom_.begin());
    if (stuck_)
        eeprom_[stuckAddress_] = stuckValue_;
    return true;
}

void VirtualRinger::SaveEeprom(const std::string &path) const {
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    try {
        platform::ReplaceFile(
            path, std::string_view(reinterpret_cast<const char *>(eeprom_.data()), eeprom_.size()));
    } catch (const platform::FileError &e) {
        throw platform::FileError(
            platform::Translate("sim", "Nie zapisano pamięci EEPROM wirtualnego dzwonka. ") +
            std::string(e.what()));
    }
}

std::string VirtualRinger::RecordText() const {
    const RingerRecord &r = record_;
    std::string text;
    const auto line = [&](const char *key, uint64_t value) {
        text += key;
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    };
    line("data_writes", r.dataWrites);
    line("status_reads", r.statusReads);
    line("reset_pulses", r.resetPulses);
    line("clock_pulses", r.clockPulses);
    line("bytes", r.bytes);
    line("instructions", r.instructionCount);
    line("eeprom_writes", r.eepromWrites);
    line("lost_writes", r.lostWrites);
    line("timing_faults", r.timingFaultCount);
    for (const ResetEdge &edge : r.resetEdges)
        text +=
            "reset " + std::to_string(edge.level ? 1 : 0) + " @" + std::to_string(edge.atMs) + "\n";
    for (const InstructionSeen &seen : r.instructions)
        text += "instruction " + Hex4(seen.sent) + " reply " + Hex4(seen.reply) + " @" +
                std::to_string(seen.startMs) + "-" + std::to_string(seen.endMs) + "\n";
    for (const TimingFault &fault : r.timingFaults)
        text += std::string("fault ") + KindName(fault.kind) + " " + Hex4(fault.instruction) +
                " @" + std::to_string(fault.atMs) + " after " + std::to_string(fault.sinceMs) +
                " ms\n";
    return text;
}

} // namespace sim
