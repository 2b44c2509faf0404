// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PortBus.h"

#include "platform/PpdevPort.h"

namespace platform {
namespace {

PortBackend *installed = nullptr;

PortBackend &Current() {
    if (installed)
        return *installed;
    // Nothing is opened until a run claims the port; a claim still held at exit is released.
    static PpdevPort ppdev;
    return ppdev;
}

} // namespace

uint8_t PortIn(uint16_t address) {
    return Current().In(address);
}

void PortOut(uint16_t address, uint8_t value) {
    Current().Out(address, value);
}

void InstallPortBackend(PortBackend *backend) {
    installed = backend;
}

PortClaim::PortClaim() : backend_(Current()) {
    backend_.Claim();
}

PortClaim::~PortClaim() {
    backend_.Release();
}

} // namespace platform
