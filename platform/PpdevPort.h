// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parallel port through the Linux ppdev driver: no root and no port permissions, only
// access to the device file (group lp) and the ppdev module loaded.
#include "platform/PortBus.h"

#include <csignal>
#include <cstdint>
#include <string>

namespace platform {

class PpdevPort : public PortBackend {
public:
    // How long a claim waits for another program to give the port up.
    static constexpr int32_t ClaimWaitMs = 2000;
    // The real-time signal that ends a claim's wait, reserved for it: its handler is installed
    // once, at start, and nothing else in the program may use it.
    static int ClaimTimerSignal() { return SIGRTMAX - 1; }

    // base is the I/O address the link uses: the data register at base, the status register at
    // base + 1. Nothing is opened here.
    explicit PpdevPort(std::string device = "/dev/parport0", uint16_t base = 0x378);
    // Releases and closes the port if it is still claimed.
    ~PpdevPort() override;
    PpdevPort(const PpdevPort &) = delete;
    PpdevPort &operator=(const PpdevPort &) = delete;

    // Opens the device and claims the port (PPCLAIM). While another program holds the port the
    // kernel lets the claim sleep; after ClaimWaitMs it is given up with PortError.
    void Claim() override;
    // PPRELEASE and close: the port is free for other programs.
    void Release() noexcept override;
    bool IsClaimed() const { return fd_ >= 0; }

    // Only while claimed; otherwise, and on a failed access, PortError. A failed access keeps
    // the claim, so that the run can still release the reset line before it releases the port.
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

private:
    void EnsureClaimed() const;
    [[noreturn]] void FailMidRun(const char *what, int error) const;

    std::string device_;
    uint16_t base_;
    int fd_ = -1;
    int claims_ = 0;
};

} // namespace platform
