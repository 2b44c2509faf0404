#include "platform/PpdevPort.h"

#include "platform/ErrnoReason.h"
#include "platform/PlatformError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace platform {
namespace {

const char ModprobeHint[] = "Załaduj sterowniki portu poleceniem: sudo modprobe parport_pc ppdev.";
const char GroupHint[] = "Dołącz do grupy lp poleceniem: sudo usermod -aG lp $USER, "
                         "a potem wyloguj się i zaloguj ponownie.";
const char BusyHint[] = "Zamknij program, który używa portu (albo wyładuj sterownik drukarki "
                        "poleceniem: sudo modprobe -r lp), i spróbuj ponownie.";

// The claim's own marker for "another program kept the port for the whole wait".
constexpr int HeldElsewhere = -1;

std::string OpenFailure(const std::string &device, int error) {
    std::string text = "Nie można otworzyć portu równoległego " + device + ": ";
    switch (error) {
    case ENOENT:
        return text +
               "nie ma takiego pliku urządzenia. Sprawdź, czy komputer ma port równoległy. " +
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
    if (error == HeldElsewhere)
        return text +
               "używa go inny program (na przykład sterownik drukarki, avrdude albo "
               "drugie okno tego programu), który nie zwolnił go przez " +
               std::to_string(PpdevPort::ClaimWaitMs / 1000) + " s. " + BusyHint;
    if (error == ENXIO || error == ENODEV)
        // ppdev answers so when the port is missing or another user holds it exclusively.
        return text + "port nie istnieje albo zajął go na wyłączność inny program lub sterownik. " +
               ModprobeHint + " " + BusyHint;
    return text + ErrnoReason(error) + ". " + BusyHint;
}

std::string Hex(uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", unsigned(address));
    return text;
}

volatile sig_atomic_t claimWaitOver = 0;

void ClaimWaitOver(int) {
    claimWaitOver = 1;
}

// PPCLAIM, given up after waitMs. The kernel lets a claim of a port that another program holds
// sleep until that program releases it; a signal ends the sleep with EINTR, whatever SA_RESTART
// says. So a timer of this thread sends SIGALRM when the wait is over, and then every 50 ms, in
// case the first one came just before the claim began to sleep. Another program's signal only
// interrupts the wait, which goes on. SIGALRM's disposition and this thread's signal mask are
// restored afterwards, and a timer signal still pending is taken first. Returns 0, an errno of
// the claim, or HeldElsewhere.
int ClaimWithin(int fd, int32_t waitMs) {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigset_t oldMask;
    pthread_sigmask(SIG_BLOCK, &alarm, &oldMask);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);

    struct sigaction action {};
    action.sa_handler = ClaimWaitOver;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    struct sigaction oldAction {};
    sigaction(SIGALRM, &action, &oldAction);
    claimWaitOver = 0;

    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event.sigev_notify_thread_id = gettid();
    timer_t timer{};
    int result = 0;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        result = errno;
    } else {
        itimerspec when{};
        when.it_value.tv_sec = waitMs / 1000;
        when.it_value.tv_nsec = long(waitMs % 1000) * 1000000;
        when.it_interval.tv_nsec = 50 * 1000000L;
        timer_settime(timer, 0, &when, nullptr);
        pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
        for (;;) {
            if (claimWaitOver) {
                result = HeldElsewhere;
                break;
            }
            if (ioctl(fd, PPCLAIM) == 0)
                break;
            if (errno != EINTR) {
                result = errno;
                break;
            }
        }
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        timer_delete(timer);
    }

    if (!sigismember(&pendingBefore, SIGALRM)) {
        sigset_t pending;
        sigpending(&pending);
        const timespec now{};
        if (sigismember(&pending, SIGALRM))
            sigtimedwait(&alarm, nullptr, &now);
    }
    sigaction(SIGALRM, &oldAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return result;
}

} // namespace

PpdevPort::PpdevPort(std::string device, uint16_t base) : device_(std::move(device)), base_(base) {}

PpdevPort::~PpdevPort() {
    if (claims_ > 0) {
        claims_ = 1;
        Release();
    }
}

void PpdevPort::Claim() {
    if (claims_ > 0) {
        ++claims_;
        return;
    }
    const int fd = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw PortError(OpenFailure(device_, errno));
    // PPCLAIM, not PPEXCL: the printer driver keeps the port registered, so an exclusive claim
    // would fail on most machines although the port is free.
    const int error = ClaimWithin(fd, ClaimWaitMs);
    if (error != 0) {
        ::close(fd);
        throw PortError(ClaimFailure(device_, error));
    }
    fd_ = fd;
    claims_ = 1;
}

void PpdevPort::Release() noexcept {
    if (claims_ == 0 || --claims_ > 0)
        return;
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

void PpdevPort::EnsureClaimed() const {
    if (fd_ < 0)
        throw PortError("Port równoległy " + device_ +
                        " nie został zajęty przed dostępem do niego: to błąd programu.");
}

void PpdevPort::FailMidRun(const char *what, int error) const {
    throw PortError(
        "Błąd portu równoległego " + device_ + " podczas " + what + ": " + ErrnoReason(error) +
        ". Sprawdź, czy inny program lub sterownik nie zajął portu, i spróbuj ponownie.");
}

uint8_t PpdevPort::In(uint16_t address) {
    if (address != uint16_t(base_ + 1))
        throw PortError("Nieobsługiwany odczyt z adresu portu " + Hex(address) +
                        ": czytany jest tylko rejestr stanu " + Hex(uint16_t(base_ + 1)) +
                        " portu " + device_ + ".");
    EnsureClaimed();
    // Raw status register: the port hardware has already inverted BUSY, as the link expects.
    unsigned char status = 0;
    if (ioctl(fd_, PPRSTATUS, &status) < 0)
        FailMidRun("odczytu rejestru stanu", errno);
    return status;
}

void PpdevPort::Out(uint16_t address, uint8_t value) {
    if (address != base_)
        throw PortError("Nieobsługiwany zapis pod adres portu " + Hex(address) +
                        ": zapisywany jest tylko rejestr danych " + Hex(base_) + " portu " +
                        device_ + ".");
    EnsureClaimed();
    unsigned char data = value;
    if (ioctl(fd_, PPWDATA, &data) < 0)
        FailMidRun("zapisu rejestru danych", errno);
}

} // namespace platform
