// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual ringer: the ringer's AVR microcontroller in serial-programming mode, modelled at
// the pins of the programming cable. It takes the place of the parallel port on the port bus
// (or behind the ppdev stand-in of the tests) and keeps a record of what it saw: counts always,
// and for tests that ask for it every instruction, reset edge and timing fault.
//
// Pins, as the link drives them: data register bit 0 MOSI, bit 2 RESET, bit 3 SCK; the device's
// MISO comes back in status bit 7, inverted by the port (pin high reads 0). An undriven MISO
// floats high, so a host then receives 0xFF.
#include "platform/PortBus.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sim {

using Bytes4 = std::array<uint8_t, 4>;

struct InstructionSeen {
    Bytes4 sent;  // the four bytes on MOSI
    Bytes4 reply; // what MISO showed at each byte's rising edges (0xFF where undriven)
    uint32_t startMs;
    uint32_t endMs;
};

struct ResetEdge {
    bool level;
    uint32_t atMs;
};

enum class TimingFaultKind {
    EnableTooEarly, // Programming Enable less than 20 ms after RESET went low: no sync
    WriteWhileBusy, // an EEPROM write (or erase) while the previous one was still going: lost
    ReadWhileBusy,  // an EEPROM read while a write was still going: read 0xFF
};

struct TimingFault {
    TimingFaultKind kind;
    Bytes4 instruction;
    uint32_t atMs;
    int32_t sinceMs; // since RESET fell (EnableTooEarly) or since the busy write began
};

struct RingerRecord {
    // Only with KeepEvents: one entry per event, a few kilobytes a run.
    std::vector<InstructionSeen> instructions;
    std::vector<ResetEdge> resetEdges;
    std::vector<TimingFault> timingFaults;
    // Always.
    uint64_t instructionCount = 0; // whole instructions clocked in
    uint64_t timingFaultCount = 0;
    uint64_t dataWrites = 0;   // writes of the data register
    uint64_t statusReads = 0;  // reads of the status register
    uint64_t resetPulses = 0;  // falling edges of RESET: programming sessions begun
    uint64_t clockPulses = 0;  // rising SCK edges while RESET was low
    uint64_t bytes = 0;        // whole bytes clocked while RESET was low
    uint64_t eepromWrites = 0; // EEPROM cells written
    uint64_t lostWrites = 0;   // EEPROM writes lost to the busy time

    // Instructions with this first byte, of those kept (KeepEvents).
    uint64_t Count(uint8_t opcode) const;
};

class VirtualRinger : public platform::PortBackend {
public:
    static constexpr uint32_t EepromSize = 512;
    static constexpr int32_t DefaultWriteBusyMs = 9;
    // The 20 ms the device needs in reset before Programming Enable.
    static constexpr int32_t EnableDelayMs = 20;

    // base: the data register's I/O address; the status register is at base + 1.
    explicit VirtualRinger(uint16_t base = 0x378);
    // Saves a changed EEPROM to the persistence file, if one is set; errors are dropped here,
    // so a host that wants to see them calls Flush first.
    ~VirtualRinger() override;
    VirtualRinger(const VirtualRinger &) = delete;
    VirtualRinger &operator=(const VirtualRinger &) = delete;

    // The pins.
    void WriteData(uint8_t value);
    uint8_t ReadStatus();

    // The port bus: the data register written, the status register read; any other address
    // throws PortError, as the real port does.
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

    // Configuration and fault injection.
    void SetWriteBusyMs(int32_t ms) { writeBusyMs_ = ms; }
    // No device on the cable: status bit 7 stays at the level given, whatever is sent.
    void SetNoDevice(bool statusBit7) {
        noDevice_ = true;
        noDeviceStatus_ = statusBit7;
    }
    // The byte of Programming Enable (2, 3 or 4) during which the echo 0x53 comes; 3 is right.
    void SetEchoByte(int byte) { echoByte_ = byte; }
    // A cell that keeps the value whatever is written to it.
    void SetStuckCell(uint32_t address, uint8_t value);
    // The device answers the first count instructions and then nothing more.
    void SetStopAfter(uint64_t instructions) { stopAfter_ = instructions; }
    void SetSignature(const std::array<uint8_t, 3> &signature) { signature_ = signature; }

    // The EEPROM (erased: 0xFF).
    uint8_t Eeprom(uint32_t address) const { return eeprom_[address % EepromSize]; }
    void SetEeprom(uint32_t address, uint8_t value) { eeprom_[address % EepromSize] = value; }
    const std::array<uint8_t, EepromSize> &EepromBytes() const { return eeprom_; }

    // Raw EEPROM image files of EepromSize bytes. Load returns false when the file does not
    // exist (the EEPROM is left as it is) and throws FileError when it cannot be read or has
    // another size. Save replaces the file atomically, creating missing folders, and throws
    // FileError when it cannot.
    bool LoadEeprom(const std::string &path);
    void SaveEeprom(const std::string &path) const;

    // Keeps the EEPROM in a file: after each completed write, or when RESET rises (the end of
    // every programming run) and in Flush and the destructor. The file is not loaded here.
    //
    // The file is one bell for every ringer kept in it (each window of zelvaro-virtual has its
    // own): while RESET is low the ringer holds a lock beside the file (path + ".lock"), and
    // when RESET falls it reads the file again, unless it has changes of its own not yet saved.
    // A lock still held by another after the lock wait is a PortError, and the pin stays high.
    enum class SaveWhen { AfterEachWrite, OnRelease };
    void PersistTo(const std::string &path, SaveWhen when);
    void SetLockWaitMs(int32_t ms) { lockWaitMs_ = ms; }
    // Saves now if the EEPROM changed since the last save (FileError on failure).
    void Flush();
    // Outside a programming session, reads the file again, so that what another ringer wrote
    // to it is seen without programming (FileError as LoadEeprom).
    void Refresh();

    // Whether the record keeps every event besides the counts; off unless a test turns it on,
    // so that a ringer used for a program's whole life (zelvaro-virtual) does not grow.
    void KeepEvents(bool keep) { keepEvents_ = keep; }
    const RingerRecord &Record() const { return record_; }
    void ClearRecord() { record_ = RingerRecord{}; }
    // The record as text: one "key value" line per count, then one line per event.
    std::string RecordText() const;

    bool InProgrammingMode() const { return programming_; }

private:
    struct Reply {
        bool driven;
        uint8_t value;
    };
    static constexpr Reply Undriven{false, 0xFF};

    void ResetFell(uint32_t now);
    void ResetRose();
    void RisingEdge(bool mosi);
    void FallingEdge();
    Reply ByteDone(uint8_t byte);
    void InstructionDone(uint32_t now);
    bool Answering() const;
    bool Busy(uint32_t now) const;
    void Fault(TimingFaultKind kind, uint32_t now, int32_t since);
    void CellWritten();
    void BeginShared();
    void EndShared();
    uint8_t ReadCell(uint32_t address) const;
    uint32_t Address() const;
    bool MisoPin() const { return !outDriven_ || (outReg_ & 0x80) != 0; }

    uint16_t base_;
    std::array<uint8_t, EepromSize> eeprom_;
    std::array<uint8_t, 3> signature_{{0x1E, 0x93, 0x07}};
    int32_t writeBusyMs_ = DefaultWriteBusyMs;

    bool noDevice_ = false;
    bool noDeviceStatus_ = false;
    int echoByte_ = 3;
    bool stuck_ = false;
    uint32_t stuckAddress_ = 0;
    uint8_t stuckValue_ = 0;
    uint64_t stopAfter_ = std::numeric_limits<uint64_t>::max();

    // Pins as last written; the device starts released and running.
    bool resetPin_ = true;
    bool sckPin_ = false;

    // Serial state while RESET is low.
    uint32_t resetFellAt_ = 0;
    bool programming_ = false;
    bool synced_ = false; // Programming Enable recognised in the current instruction
    bool enableInTime_ = false;
    int bitCount_ = 0;
    int byteIndex_ = 0;
    uint8_t inShift_ = 0;
    uint8_t replyShift_ = 0;
    Bytes4 frame_{};
    Bytes4 replyFrame_{};
    uint32_t frameStart_ = 0;
    uint64_t framesSeen_ = 0;
    bool outDriven_ = false;
    uint8_t outReg_ = 0xFF;
    Reply next_ = Undriven;

    bool everWritten_ = false;
    uint32_t busySince_ = 0;

    std::string persistPath_;
    SaveWhen saveWhen_ = SaveWhen::OnRelease;
    bool dirty_ = false;
    int lockFd_ = -1; // the shared file's lock, held while RESET is low
    int32_t lockWaitMs_ = 10000;

    bool keepEvents_ = false;
    RingerRecord record_;
};

} // namespace sim
