#pragma once
// The I/O port bus: the one place through which the link reaches hardware. The default backend
// is Linux ppdev; tests and the virtual program install another (the virtual ringer).
#include <cstdint>

namespace platform {

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // Both act at once and in program order. They may throw PortError when the port cannot be
    // reached; a backend opens lazily, so the first access of a run finds that out before any
    // byte has gone out.
    virtual uint8_t In(uint16_t address) = 0;
    virtual void Out(uint16_t address, uint8_t value) = 0;
};

uint8_t PortIn(uint16_t address);
void PortOut(uint16_t address, uint8_t value);

// Replaces the backend for the whole process; nullptr restores ppdev. The caller keeps ownership.
void InstallPortBackend(PortBackend *backend);

} // namespace platform
