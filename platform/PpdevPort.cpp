// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PpdevPort.h"

#include "platform/ErrnoReason.h"
#include "platform/PlatformError.h"
#include "platform/Translate.h"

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

// What the user can do about a port that cannot be had.
enum class Hint { Modprobe, Group, NoPort, Busy };

std::string HintText(Hint hint) {
    switch (hint) {
    case Hint::Modprobe:
        return Translate("platform", "Załaduj sterowniki portu poleceniem: sudo modprobe -a "
                                     "parport_pc ppdev.");
    case Hint::Group:
        return Translate("platform", "Dołącz do grupy lp poleceniem: sudo usermod -aG lp $USER, a "
                                     "potem wyloguj się i zaloguj ponownie.");
    case Hint::NoPort:
        return Translate("platform", "Komputer bez portu równoległego zaprogramuje dzwonek "
                                     "programatorem USB przez avrdude: Układ → „Programator...”.");
    case Hint::Busy:
        break;
    }
    return Translate("platform", "Zamknij program, który używa portu (albo wyładuj sterownik "
                                 "drukarki poleceniem: sudo modprobe -r lp), i spróbuj ponownie.");
}

std::string OpenFailure(const std::string &device, int error) {
    const std::string text =
        Fill(Translate("platform", "Nie można otworzyć portu równoległego %1: "), {device});
    switch (error) {
    case ENOENT:
        return text +
               Translate("platform", "nie ma takiego pliku urządzenia. Sprawdź, czy komputer ma "
                                     "port równoległy. ") +
               HintText(Hint::Modprobe) + " " + HintText(Hint::NoPort);
    case ENODEV:
    case ENXIO:
        return text +
               Translate("platform",
                         "sterownik ppdev nie jest załadowany albo port nie istnieje. ") +
               HintText(Hint::Modprobe) + " " + HintText(Hint::NoPort);
    case EACCES:
    case EPERM:
        return text + Translate("platform", "brak uprawnień do pliku urządzenia. ") +
               HintText(Hint::Group);
    case EBUSY:
        return text + Translate("platform", "port jest zajęty przez inny program lub sterownik. ") +
               HintText(Hint::Busy);
    default:
        return text + ErrnoReason(error) + ".";
    }
}

std::string ClaimFailure(const std::string &device, bool heldElsewhere, int error) {
    const std::string text =
        Fill(Translate("platform", "Nie można zająć portu równoległego %1: "), {device});
    if (heldElsewhere)
        return text +
               Fill(Translate("platform", "używa go inny program (na przykład sterownik drukarki, "
                                          "avrdude albo drugie okno tego programu), który nie "
                                          "zwolnił go przez %1 s. "),
                    {std::to_string(PpdevPort::ClaimWaitMs / 1000)}) +
               HintText(Hint::Busy);
    if (error == ENXIO || error == ENODEV)
        // ppdev answers so when the port is missing or another user holds it exclusively.
        return text +
               Translate("platform", "port nie istnieje albo zajął go na wyłączność inny program "
                                     "lub sterownik. ") +
               HintText(Hint::Modprobe) + " " + HintText(Hint::Busy);
    return text + ErrnoReason(error) + ". " + HintText(Hint::Busy);
}

std::string Hex(uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", unsigned(address));
    return text;
}

// Marks the claim's wait as over; the claim's timer carries the address of its flag. A signal of
// this number from anywhere else (kill, sigqueue) is no timer's and is ignored.
void OnClaimTimer(int, siginfo_t *info, void *) {
    if (info->si_code == SI_TIMER && info->si_value.sival_ptr)
        *static_cast<volatile sig_atomic_t *>(info->si_value.sival_ptr) = 1;
}

// Installed once, at start, and never changed: no other signal of the program is taken over
// for the claim. No SA_RESTART, so the signal ends the claim's sleep.
bool InstallClaimTimerHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnClaimTimer;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return sigaction(PpdevPort::ClaimTimerSignal(), &action, nullptr) == 0;
}

const bool claimTimerHandlerInstalled = InstallClaimTimerHandler();

struct ClaimResult {
    enum Kind { Claimed, HeldElsewhere, NoTimer, Failed } kind;
    int error; // of the claim (Failed) or of the timer (NoTimer)
};

// PPCLAIM, given up after waitMs. The kernel lets a claim of a port that another program holds
// sleep until that program releases it; a signal ends the sleep with EINTR, whatever SA_RESTART
// says. So a timer of this thread sends the claim's own signal when the wait is over, and then
// every 50 ms, in case the first one came just before the claim began to sleep. Any other
// signal only interrupts the wait, which goes on. A timer that cannot be armed fails the claim
// rather than let it sleep without a bound.
ClaimResult ClaimWithin(int fd, int32_t waitMs) {
    if (!claimTimerHandlerInstalled)
        return {ClaimResult::NoTimer, EINVAL};
    const int signal = PpdevPort::ClaimTimerSignal();
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    sigset_t oldMask;
    pthread_sigmask(SIG_BLOCK, &own, &oldMask);

    volatile sig_atomic_t over = 0;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event.sigev_value.sival_ptr = const_cast<sig_atomic_t *>(&over);
    event.sigev_notify_thread_id = gettid();
    timer_t timer{};
    ClaimResult result{ClaimResult::Claimed, 0};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        result = {ClaimResult::NoTimer, errno};
    } else {
        itimerspec when{};
        when.it_value.tv_sec = waitMs / 1000;
        when.it_value.tv_nsec = long(waitMs % 1000) * 1000000;
        when.it_interval.tv_nsec = 50 * 1000000L;
        if (timer_settime(timer, 0, &when, nullptr) != 0) {
            result = {ClaimResult::NoTimer, errno};
        } else {
            pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
            for (;;) {
                if (over) {
                    result = {ClaimResult::HeldElsewhere, 0};
                    break;
                }
                if (ioctl(fd, PPCLAIM) == 0)
                    break;
                if (errno != EINTR) {
                    result = {ClaimResult::Failed, errno};
                    break;
                }
            }
            pthread_sigmask(SIG_BLOCK, &own, nullptr);
        }
        timer_delete(timer);
    }
    // A timer signal still pending is taken here, while blocked, so that none reaches the
    // handler once this claim's flag is gone.
    const timespec now{};
    while (sigtimedwait(&own, nullptr, &now) > 0) {
    }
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
    const ClaimResult result = ClaimWithin(fd, ClaimWaitMs);
    if (result.kind != ClaimResult::Claimed) {
        ::close(fd);
        if (result.kind == ClaimResult::NoTimer)
            throw PortError(
                Fill(Translate("platform", "Nie można zająć portu równoległego %1: nie udało się "
                                           "nastawić zegara, który ogranicza czekanie na port "
                                           "(%2). Spróbuj ponownie, a jeśli to się powtarza, "
                                           "uruchom program ponownie."),
                     {device_, ErrnoReason(result.error)}));
        throw PortError(
            ClaimFailure(device_, result.kind == ClaimResult::HeldElsewhere, result.error));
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
        throw PortError(Fill(Translate("platform", "Port równoległy %1 nie został zajęty przed "
                                                   "dostępem do niego: to błąd programu."),
                             {device_}));
}

void PpdevPort::FailMidRun(const char *what, int error) const {
    throw PortError(Fill(Translate("platform", "Błąd portu równoległego %1 podczas %2: %3. "
                                               "Sprawdź, czy inny program lub sterownik nie zajął "
                                               "portu, i spróbuj ponownie."),
                         {device_, what, ErrnoReason(error)}));
}

uint8_t PpdevPort::In(uint16_t address) {
    if (address != uint16_t(base_ + 1))
        throw PortError(Fill(Translate("platform", "Nieobsługiwany odczyt z adresu portu %1: "
                                                   "czytany jest tylko rejestr stanu %2 portu %3."),
                             {Hex(address), Hex(uint16_t(base_ + 1)), device_}));
    EnsureClaimed();
    // Raw status register: the port hardware has already inverted BUSY, as the link expects.
    unsigned char status = 0;
    if (ioctl(fd_, PPRSTATUS, &status) < 0)
        FailMidRun(Translate("platform", "odczytu rejestru stanu"), errno);
    return status;
}

void PpdevPort::Out(uint16_t address, uint8_t value) {
    if (address != base_)
        throw PortError(Fill(Translate("platform", "Nieobsługiwany zapis pod adres portu %1: "
                                                   "zapisywany jest tylko rejestr danych %2 portu "
                                                   "%3."),
                             {Hex(address), Hex(base_), device_}));
    EnsureClaimed();
    unsigned char data = value;
    if (ioctl(fd_, PPWDATA, &data) < 0)
        FailMidRun(Translate("platform", "zapisu rejestru danych"), errno);
}

} // namespace platform
