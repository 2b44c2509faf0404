#include "PpdevPort.h"

#include "PlatformError.h"
#include "TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

const char ModprobeHint[] = "Załaduj sterowniki portu poleceniem: sudo modprobe parport_pc ppdev";
const char GroupHint[] = "Dołącz do grupy lp poleceniem: sudo usermod -aG lp $USER, "
                         "a potem wyloguj się i zaloguj ponownie.";
const char BusyHint[] = "Zamknij program, który używa portu (albo wyładuj sterownik drukarki "
                        "poleceniem: sudo modprobe -r lp), i spróbuj ponownie.";

std::string OpenFailure(const std::string &device, int error) {
    std::string text = "Nie można otworzyć portu równoległego " + device + ": ";
    switch (error) {
    case ENOENT:
        return text + "nie ma takiego pliku urządzenia. Sprawdź, czy komputer ma port równoległy. " +
               ModprobeHint;
    case ENODEV:
    case ENXIO:
        return text + "sterownik ppdev nie jest załadowany albo port nie istnieje. " + ModprobeHint;
    case EACCES:
    case EPERM:
        return text + "brak uprawnień do pliku urządzenia. " + GroupHint;
    case EBUSY:
        return text + "port jest zajęty przez inny program lub sterownik. " + BusyHint;
    default:
        return text + ErrnoReason(error) + ".";
    }
}

std::string ClaimFailure(const std::string &device, int error) {
    std::string text = "Nie można zająć portu równoległego " + device + ": ";
    if (error == ENXIO || error == ENODEV)
        // ppdev answers so when the port is missing or another user holds it exclusively.
        return text + "port nie istnieje albo zajął go na wyłączność inny program lub sterownik. " +
               ModprobeHint + ". " + BusyHint;
    return text + ErrnoReason(error) + ". " + BusyHint;
}

std::string Hex(uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", unsigned(address));
    return text;
}

} // namespace

PpdevPort::PpdevPort(std::string device, uint16_t base) : device_(std::move(device)), base_(base) {}

PpdevPort::~PpdevPort() { Close(); }

void PpdevPort::Close() {
    if (fd_ < 0)
        return;
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

void PpdevPort::EnsureOpen() {
    if (fd_ >= 0)
        return;
    const int fd = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw PortError(OpenFailure(device_, errno));
    // PPCLAIM, not PPEXCL: the printer driver keeps the port registered, so an exclusive claim
    // would fail on most machines although the port is free.
    if (ioctl(fd, PPCLAIM) < 0) {
        const int error = errno;
        ::close(fd);
        throw PortError(ClaimFailure(device_, error));
    }
    fd_ = fd;
}

void PpdevPort::FailMidRun(const char *what, int error) {
    // Drop the handle, so that the next run opens and claims the port afresh.
    Close();
    throw PortError("Błąd portu równoległego " + device_ + " podczas " + what + ": " +
                    ErrnoReason(error) +
                    ". Sprawdź, czy inny program lub sterownik nie zajął portu, i spróbuj ponownie.");
}

uint8_t PpdevPort::In(uint16_t address) {
    if (address != uint16_t(base_ + 1))
        throw PortError("Nieobsługiwany odczyt z adresu portu " + Hex(address) +
                        ": czytany jest tylko rejestr stanu " + Hex(uint16_t(base_ + 1)) + " portu " +
                        device_ + ".");
    EnsureOpen();
    // Raw status register: the port hardware has already inverted BUSY, as the link expects.
    unsigned char status = 0;
    if (ioctl(fd_, PPRSTATUS, &status) < 0)
        FailMidRun("odczytu rejestru stanu", errno);
    return status;
}

void PpdevPort::Out(uint16_t address, uint8_t value) {
    if (address != base_)
        throw PortError("Nieobsługiwany zapis pod adres portu " + Hex(address) +
                        ": zapisywany jest tylko rejestr danych " + Hex(base_) + " portu " + device_ +
                        ".");
    EnsureOpen();
    unsigned char data = value;
    if (ioctl(fd_, PPWDATA, &data) < 0)
        FailMidRun("zapisu rejestru danych", errno);
}

} // namespace platform
