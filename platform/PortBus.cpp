#include "PortBus.h"

#include "PpdevPort.h"

namespace platform {
namespace {

PortBackend *installed = nullptr;

PortBackend &Current() {
    if (installed)
        return *installed;
    // Opened on first use; its destructor releases and closes the port at exit.
    static PpdevPort ppdev;
    return ppdev;
}

} // namespace

uint8_t PortIn(uint16_t address) { return Current().In(address); }

void PortOut(uint16_t address, uint8_t value) { Current().Out(address, value); }

void InstallPortBackend(PortBackend *backend) { installed = backend; }

} // namespace platform
