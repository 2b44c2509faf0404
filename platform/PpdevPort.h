#pragma once
// The parallel port through the Linux ppdev driver: no root and no port permissions, only
// access to the device file (group lp) and the ppdev module loaded.
#include "PortBus.h"

#include <cstdint>
#include <string>

namespace platform {

class PpdevPort : public PortBackend {
public:
    // base is the I/O address the link uses: the data register at base, the status register at
    // base + 1. Nothing is opened here.
    explicit PpdevPort(std::string device = "/dev/parport0", uint16_t base = 0x378);
    // Releases and closes the port if it was opened.
    ~PpdevPort() override;
    PpdevPort(const PpdevPort &) = delete;
    PpdevPort &operator=(const PpdevPort &) = delete;

    // The first access opens and claims the device; a failure throws PortError before anything
    // reaches the port, and the next access tries again.
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    void EnsureOpen();
    [[noreturn]] void FailMidRun(const char *what, int error);

    std::string device_;
    uint16_t base_;
    int fd_ = -1;
};

} // namespace platform
