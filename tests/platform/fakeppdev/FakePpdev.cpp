// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the kernel's ppdev interface, for tests only. Preloaded (LD_PRELOAD) into a
// program, it answers open, ioctl and close for /dev/parport0 as ppdev would and routes the
// data and status registers to an in-process virtual ringer; every other file passes through
// to the C library. It lets the real ppdev backend, and the whole program, run without a port.
//
// As with the kernel, any number of opens succeed, and one of them at a time holds the port: a
// PPCLAIM while another open (of this program or another) holds it sleeps until that one
// releases or closes, and a signal ends the sleep with EINTR (SA_RESTART or not). The port is a
// lock file (flock) that every program naming the same ZELVARO_FAKEPPDEV_LOCK shares; without
// it the port is the program's own. The virtual ringer is made at each claim and goes at the
// release (or the close), as the cable's device is only reachable in between.
//
// Environment (read at each open of /dev/parport0):
//   ZELVARO_FAKEPPDEV_FAULT   what goes wrong:
//                               enoent   open fails: no device file
//                               enxio    open fails: ppdev not loaded
//                               eacces   open fails: no permission (eperm likewise)
//                               excl     open works, PPCLAIM fails with ENXIO, as when a driver
//                                        holds the port exclusively
//                               eio:N    the register ioctls fail with EIO after N of them
//                               eio1:N   register ioctl N (from 0) fails with EIO, once
//                               timer    timer_settime fails with EINVAL (a claim's timer
//                                        cannot be armed)
//   ZELVARO_FAKEPPDEV_LOCK    the lock file that stands for the port, shared between programs
//   ZELVARO_FAKEPPDEV_RINGER  the ringer's faults, comma-separated:
//                               absent       no device, status bit 7 stuck at 0 (reads 0xFF)
//                               absent-high  no device, status bit 7 stuck at 1 (reads 0x00)
//                               echo:B       the Programming Enable echo on byte B (2 or 4)
//                               stuck:A:V    EEPROM cell A (decimal) always reads V (decimal)
//                               stop:N       the device stops answering after N instructions
//                               busy:MS      the EEPROM write time (default 9 ms)
//   ZELVARO_FAKEPPDEV_EEPROM  a raw 512-byte EEPROM file: loaded at each claim (missing:
//                             erased), saved atomically when RESET rises (the end of every
//                             programming run), at the release, the close and at exit
//   ZELVARO_FAKEPPDEV_SAVE    "each": also save after every EEPROM write
//   ZELVARO_FAKEPPDEV_RECORD  a text file with the ringer's record: "key value" lines
//                             (open_attempts, open_failures, claims, claim_waits (claims that
//                             found the port held and slept), claim_interruptions (sleeps
//                             ended by a signal), claim_failures, releases, data_writes,
//                             status_reads, reset_pulses, bytes, instructions, eeprom_writes,
//                             lost_writes, timing_faults), then one line per reset edge,
//                             instruction and fault of the last claim, of the session since
//                             an open attempt found no other open. Rewritten at every open
//                             attempt, claim, release, close and at exit.
// A program can tell that the stand-in is loaded by looking up the symbol
// zelvaro_fakeppdev_present.
#include "sim/VirtualRinger.h"
#include "tests/platform/Interpose.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <map>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const char Device[] = "/dev/parport0";

using OpenFn = int (*)(const char *, int, ...);
using OpenatFn = int (*)(int, const char *, int, ...);
using IoctlFn = int (*)(int, unsigned long, ...);
using CloseFn = int (*)(int);
using Open2Fn = int (*)(const char *, int);

std::string Env(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

struct Counts {
    unsigned long openAttempts = 0, openFailures = 0, claims = 0, claimWaits = 0,
                  claimInterruptions = 0, claimFailures = 0, releases = 0;
};

// One open of the device.
struct Handle {
    int lock = -1; // this open's own description of the port's lock file
    bool claimed = false;
    bool claimFails = false;
    long ioFailAfter = -1;
    long ioFailOnce = -1;
    long registerOps = 0;
};

// A description of its own of the lock file that stands for the port: flock locks of two
// descriptions exclude each other, in one program or in two.
int OpenLock() {
    std::string path = Env("ZELVARO_FAKEPPDEV_LOCK");
    if (path.empty()) {
        static const int own = memfd_create("fakeppdev-port", MFD_CLOEXEC);
        if (own < 0)
            return -1;
        path = "/proc/self/fd/" + std::to_string(own);
    }
    return REAL(OpenFn, "open")(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Takes the port's lock, sleeping while another description holds it, as the kernel's claim
// does. Signals are blocked but for the sleep itself (ppoll), so one that comes at any moment
// ends the sleep, as it does in the kernel. waits runs once, before the first sleep, with the
// signals blocked: a signal sent after it has seen it is sure to end a sleep. Returns 0 or
// EINTR.
template <typename Waits> int TakeLock(int lock, Waits waits) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    int result = 0;
    bool waited = false;
    while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            result = errno;
            break;
        }
        if (!waited)
            waits();
        waited = true;
        const timespec pause{0, 2 * 1000 * 1000};
        if (ppoll(nullptr, 0, &pause, &old) < 0 && errno == EINTR) {
            result = EINTR;
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return result;
}

class Stand {
public:
    // At exit: whatever the program left claimed is saved and recorded.
    void Finish() {
        for (auto &[fd, handle] : handles_)
            if (handle.claimed)
                EndClaim(handle);
        WriteRecord();
    }

    bool IsOurs(int fd) const { return fd >= 0 && handles_.count(fd) != 0; }
    bool TimerFails() const { return timerFails_; }

    int Open(int flags) {
        // The record tells of one session: from an open that finds no other open on.
        if (handles_.empty()) {
            counts_ = Counts{};
            lastRecord_.clear();
        }
        ++counts_.openAttempts;
        const std::string fault = Env("ZELVARO_FAKEPPDEV_FAULT");
        recordPath_ = Env("ZELVARO_FAKEPPDEV_RECORD");
        int error = 0;
        if (fault == "enoent")
            error = ENOENT;
        else if (fault == "enxio")
            error = ENXIO;
        else if (fault == "eacces")
            error = EACCES;
        else if (fault == "eperm")
            error = EPERM;
        if (error != 0) {
            ++counts_.openFailures;
            WriteRecord();
            errno = error;
            return -1;
        }
        Handle handle;
        handle.lock = OpenLock();
        if (handle.lock < 0)
            return -1;
        // A real descriptor, so that anything else done with it stays harmless.
        const int fd = REAL(OpenFn, "open")("/dev/null", (flags & O_CLOEXEC) | O_RDWR);
        if (fd < 0) {
            REAL(CloseFn, "close")(handle.lock);
            return -1;
        }
        handle.claimFails = fault == "excl";
        timerFails_ = fault == "timer";
        if (fault.rfind("eio:", 0) == 0)
            handle.ioFailAfter = std::strtol(fault.c_str() + 4, nullptr, 10);
        if (fault.rfind("eio1:", 0) == 0)
            handle.ioFailOnce = std::strtol(fault.c_str() + 5, nullptr, 10);
        handles_[fd] = handle;
        WriteRecord();
        return fd;
    }

    int Close(int fd) {
        Handle &handle = handles_.at(fd);
        // The kernel releases a port that is still claimed when its last descriptor closes.
        if (handle.claimed)
            EndClaim(handle);
        REAL(CloseFn, "close")(handle.lock);
        handles_.erase(fd);
        WriteRecord();
        return REAL(CloseFn, "close")(fd);
    }

    int Ioctl(int fd, unsigned long request, void *arg) {
        Handle &handle = handles_.at(fd);
        unsigned char *byte = static_cast<unsigned char *>(arg);
        switch (request) {
        case PPCLAIM: {
            if (handle.claimed)
                return Fail(EINVAL); // as ppdev: this open has it already
            if (handle.claimFails) {
                ++counts_.claimFailures;
                WriteRecord();
                return Fail(ENXIO);
            }
            // Noted before the sleep, so that a test sees that this claim waits.
            const int error = TakeLock(handle.lock, [this] {
                ++counts_.claimWaits;
                WriteRecord();
            });
            if (error != 0) {
                counts_.claimInterruptions += error == EINTR;
                WriteRecord();
                return Fail(error);
            }
            ++counts_.claims;
            handle.claimed = true;
            StartRinger();
            WriteRecord();
            return 0;
        }
        case PPRELEASE:
            if (!handle.claimed)
                return Fail(EINVAL);
            ++counts_.releases;
            EndClaim(handle);
            WriteRecord();
            return 0;
        case PPEXCL:
        case PPYIELD:
            return 0;
        case PPWDATA:
        case PPRSTATUS:
        case PPRDATA:
        case PPWCONTROL:
        case PPRCONTROL:
            break;
        default:
            return Fail(EINVAL);
        }
        // Like ppdev: registers only while the port is claimed.
        if (!handle.claimed)
            return Fail(EINVAL);
        const long op = handle.registerOps++;
        if ((handle.ioFailAfter >= 0 && op >= handle.ioFailAfter) || op == handle.ioFailOnce)
            return Fail(EIO);
        switch (request) {
        case PPWDATA:
            data_ = *byte;
            ringer_->WriteData(*byte);
            break;
        case PPRSTATUS:
            *byte = ringer_->ReadStatus();
            break;
        case PPRDATA:
            *byte = data_;
            break;
        case PPWCONTROL:
            control_ = *byte;
            break;
        case PPRCONTROL:
            *byte = control_;
            break;
        }
        return 0;
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }

    void StartRinger() {
        ringer_ = std::make_unique<sim::VirtualRinger>();
        ringer_->KeepEvents(true); // the record file lists them
        lastRecord_.clear();
        const std::string faults = Env("ZELVARO_FAKEPPDEV_RINGER");
        size_t start = 0;
        while (start < faults.size()) {
            size_t end = faults.find(',', start);
            if (end == std::string::npos)
                end = faults.size();
            ApplyFault(faults.substr(start, end - start));
            start = end + 1;
        }
        const std::string eeprom = Env("ZELVARO_FAKEPPDEV_EEPROM");
        if (!eeprom.empty()) {
            try {
                ringer_->LoadEeprom(eeprom);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "fakeppdev: %s\n", error.what());
            }
            ringer_->PersistTo(eeprom, Env("ZELVARO_FAKEPPDEV_SAVE") == "each"
                                           ? sim::VirtualRinger::SaveWhen::AfterEachWrite
                                           : sim::VirtualRinger::SaveWhen::OnRelease);
        }
    }

    void ApplyFault(const std::string &fault) {
        unsigned long a = 0, b = 0;
        if (fault == "absent")
            ringer_->SetNoDevice(false);
        else if (fault == "absent-high")
            ringer_->SetNoDevice(true);
        else if (std::sscanf(fault.c_str(), "echo:%lu", &a) == 1)
            ringer_->SetEchoByte(int(a));
        else if (std::sscanf(fault.c_str(), "stuck:%lu:%lu", &a, &b) == 2)
            ringer_->SetStuckCell(uint32_t(a), uint8_t(b));
        else if (std::sscanf(fault.c_str(), "stop:%lu", &a) == 1)
            ringer_->SetStopAfter(a);
        else if (std::sscanf(fault.c_str(), "busy:%lu", &a) == 1)
            ringer_->SetWriteBusyMs(int32_t(a));
        else if (!fault.empty())
            std::fprintf(stderr, "fakeppdev: unknown ringer fault '%s'\n", fault.c_str());
    }

    void EndClaim(Handle &handle) {
        handle.claimed = false;
        if (ringer_) {
            try {
                ringer_->Flush();
            } catch (const std::exception &error) {
                std::fprintf(stderr, "fakeppdev: %s\n", error.what());
            }
            lastRecord_ = ringer_->RecordText();
            ringer_.reset();
        }
        flock(handle.lock, LOCK_UN);
    }

    void WriteRecord() {
        if (recordPath_.empty())
            return;
        std::ofstream out(recordPath_, std::ios::trunc);
        out << "open_attempts " << counts_.openAttempts << "\nopen_failures "
            << counts_.openFailures << "\nclaims " << counts_.claims << "\nclaim_waits "
            << counts_.claimWaits << "\nclaim_interruptions " << counts_.claimInterruptions
            << "\nclaim_failures " << counts_.claimFailures << "\nreleases " << counts_.releases
            << "\n";
        if (ringer_)
            out << ringer_->RecordText();
        else if (!lastRecord_.empty())
            out << lastRecord_;
        else
            out << sim::VirtualRinger().RecordText();
    }

    std::map<int, Handle> handles_;
    bool timerFails_ = false;
    unsigned char data_ = 0;
    unsigned char control_ = 0;
    Counts counts_;
    std::string recordPath_;
    std::string lastRecord_;
    std::unique_ptr<sim::VirtualRinger> ringer_;
};

// Made on first use and never destroyed, so that a program's own exit-time closing of the port
// still finds it; Finish runs after every exit handler of the program.
Stand *stand = nullptr;

Stand &TheStand() {
    if (!stand)
        stand = new Stand;
    return *stand;
}

bool IsOurs(int fd) {
    return stand && stand->IsOurs(fd);
}

__attribute__((destructor)) void AtExit() {
    if (stand)
        stand->Finish();
}

bool IsDevice(const char *path) {
    return path && std::strcmp(path, Device) == 0;
}

mode_t ModeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) int zelvaro_fakeppdev_present = 1;
}

// The C library's ways into open: plain, large-file, fortified and directory-relative.
#define COMMA ,
#define STAND_IN_FOR_OPEN(name, Fn, Lead, lead)                                                    \
    EXPORT int name(Lead const char *path, int flags, ...) {                                       \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = ModeArg(flags, args);                                                  \
        va_end(args);                                                                              \
        return IsDevice(path) ? TheStand().Open(flags) : REAL(Fn, #name)(lead path, flags, mode);  \
    }
STAND_IN_FOR_OPEN(open, OpenFn, , )
STAND_IN_FOR_OPEN(open64, OpenFn, , )
STAND_IN_FOR_OPEN(openat, OpenatFn, int dir COMMA, dir COMMA)
STAND_IN_FOR_OPEN(openat64, OpenatFn, int dir COMMA, dir COMMA)

#define STAND_IN_FOR_OPEN_2(name)                                                                  \
    EXPORT int name(const char *path, int flags) {                                                 \
        return IsDevice(path) ? TheStand().Open(flags) : REAL(Open2Fn, #name)(path, flags);        \
    }
STAND_IN_FOR_OPEN_2(__open_2)
STAND_IN_FOR_OPEN_2(__open64_2)

EXPORT int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (IsOurs(fd))
        return TheStand().Ioctl(fd, request, arg);
    return REAL(IoctlFn, "ioctl")(fd, request, arg);
}

using TimerSettimeFn = int (*)(timer_t, int, const itimerspec *, itimerspec *);
EXPORT int timer_settime(timer_t timer, int flags, const itimerspec *when, itimerspec *old) {
    if (stand && stand->TimerFails()) {
        errno = EINVAL;
        return -1;
    }
    return REAL(TimerSettimeFn, "timer_settime")(timer, flags, when, old);
}

EXPORT int close(int fd) {
    if (IsOurs(fd))
        return TheStand().Close(fd);
    return REAL(CloseFn, "close")(fd);
}
