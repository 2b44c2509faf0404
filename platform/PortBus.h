// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The I/O port bus: the one place through which the link reaches hardware. The default backend
// is Linux ppdev; tests and the virtual program install another (the virtual ringer).
#include <cstdint>

namespace platform {

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // Both act at once and in program order. They may throw PortError when the port cannot be
    // reached.
    virtual uint8_t In(uint16_t address) = 0;
    virtual void Out(uint16_t address, uint8_t value) = 0;
    // A run has the port from Claim to Release, so that other programs may use it between runs.
    // Claim throws PortError when the port cannot be had, before anything reaches it; Release
    // never fails. Claims nest: only the outermost Release gives the port up. A backend that
    // shares nothing keeps these, which do nothing.
    virtual void Claim() {}
    virtual void Release() noexcept {}
};

uint8_t PortIn(uint16_t address);
void PortOut(uint16_t address, uint8_t value);

// Replaces the backend for the whole process; nullptr restores ppdev. The caller keeps ownership.
void InstallPortBackend(PortBackend *backend);

// The port claimed for as long as this lives: claimed from the backend installed when it is
// made (PortError when it cannot be), released by the same backend when it leaves its scope.
class PortClaim {
public:
    PortClaim();
    ~PortClaim();
    PortClaim(const PortClaim &) = delete;
    PortClaim &operator=(const PortClaim &) = delete;

private:
    PortBackend &backend_;
};

} // namespace platform
