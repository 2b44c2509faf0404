// A stand-in for the kernel's ppdev interface, for tests only. Preloaded (LD_PRELOAD) into a
// program, it answers open, ioctl and close for /dev/parport0 as ppdev would and routes the
// data and status registers to an in-process virtual ringer; every other file passes through
// to the C library. It lets the real ppdev backend, and the whole program, run without a port.
//
// Environment (read at each open of /dev/parport0):
//   ZELVARO_FAKEPPDEV_FAULT   what goes wrong:
//                               enoent   open fails: no device file
//                               enxio    open fails: ppdev not loaded
//                               eacces   open fails: no permission (eperm likewise)
//                               ebusy    open works, PPCLAIM fails with EBUSY
//                               eio:N    the register ioctls fail with EIO after N of them
//   ZELVARO_FAKEPPDEV_RINGER  the ringer's faults, comma-separated:
//                               absent       no device, status bit 7 stuck at 0 (reads 0xFF)
//                               absent-high  no device, status bit 7 stuck at 1 (reads 0x00)
//                               echo:B       the Programming Enable echo on byte B (2 or 4)
//                               stuck:A:V    EEPROM cell A (decimal) always reads V (decimal)
//                               stop:N       the device stops answering after N instructions
//                               busy:MS      the EEPROM write time (default 9 ms)
//   ZELVARO_FAKEPPDEV_EEPROM  a raw 512-byte EEPROM file: loaded at open (missing: erased),
//                             saved atomically when RESET rises (the end of every programming
//                             run), at close and at exit
//   ZELVARO_FAKEPPDEV_SAVE    "each": also save after every EEPROM write
//   ZELVARO_FAKEPPDEV_RECORD  a text file with the ringer's record: "key value" lines
//                             (open_attempts, open_failures, claims, claim_failures, releases,
//                             data_writes, status_reads, reset_pulses, bytes, instructions,
//                             eeprom_writes, lost_writes, timing_faults), then one line per
//                             reset edge, instruction and fault, of the session since the
//                             last open attempt. Rewritten at every open attempt, release,
//                             close and at exit.
// A program can tell that the stand-in is loaded by looking up the symbol
// zelvaro_fakeppdev_present.
#include "VirtualRinger.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <memory>
#include <string>
#include <unistd.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char Device[] = "/dev/parport0";

template <typename F> F Next(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

#define REAL(type, name)                                                                           \
    ([] {                                                                                          \
        static const type real = Next<type>(name);                                               \
        return real;                                                                               \
    }())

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
    unsigned long openAttempts = 0, openFailures = 0, claims = 0, claimFailures = 0, releases = 0;
};

class Stand {
public:
    // At exit: whatever the program left open is saved and recorded.
    void Finish() {
        if (fd_ >= 0)
            EndSession();
        WriteRecord();
    }

    bool IsOurs(int fd) const { return fd >= 0 && fd == fd_; }

    int Open(int flags) {
        // The record tells of one session: from this open on.
        counts_ = Counts{};
        lastRecord_.clear();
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
        else if (fd_ >= 0)
            error = EBUSY;  // one open at a time, as a claimed port behaves for a second user
        if (error != 0) {
            ++counts_.openFailures;
            WriteRecord();
            errno = error;
            return -1;
        }
        // A real descriptor, so that anything else done with it stays harmless.
        const int fd = REAL(OpenFn, "open")("/dev/null", (flags & O_CLOEXEC) | O_RDWR);
        if (fd < 0)
            return -1;
        fd_ = fd;
        claimFails_ = fault == "ebusy";
        ioFailAfter_ = fault.rfind("eio:", 0) == 0 ? std::strtol(fault.c_str() + 4, nullptr, 10) : -1;
        registerOps_ = 0;
        claimed_ = false;
        StartRinger();
        WriteRecord();
        return fd;
    }

    int Close(int fd) {
        EndSession();
        WriteRecord();
        return REAL(CloseFn, "close")(fd);
    }

    int Ioctl(unsigned long request, void *arg) {
        unsigned char *byte = static_cast<unsigned char *>(arg);
        switch (request) {
        case PPCLAIM:
            if (claimFails_) {
                ++counts_.claimFailures;
                WriteRecord();
                return Fail(EBUSY);
            }
            ++counts_.claims;
            claimed_ = true;
            return 0;
        case PPRELEASE:
            ++counts_.releases;
            claimed_ = false;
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
        if (!claimed_)
            return Fail(EINVAL);
        if (ioFailAfter_ >= 0 && registerOps_++ >= ioFailAfter_)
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

    void EndSession() {
        fd_ = -1;
        claimed_ = false;
        if (!ringer_)
            return;
        try {
            ringer_->Flush();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "fakeppdev: %s\n", error.what());
        }
        lastRecord_ = ringer_->RecordText();
        ringer_.reset();
    }

    void WriteRecord() {
        if (recordPath_.empty())
            return;
        std::ofstream out(recordPath_, std::ios::trunc);
        out << "open_attempts " << counts_.openAttempts << "\nopen_failures " << counts_.openFailures
            << "\nclaims " << counts_.claims << "\nclaim_failures " << counts_.claimFailures
            << "\nreleases " << counts_.releases << "\n";
        if (ringer_)
            out << ringer_->RecordText();
        else if (!lastRecord_.empty())
            out << lastRecord_;
        else
            out << sim::VirtualRinger().RecordText();
    }

    int fd_ = -1;
    bool claimed_ = false;
    bool claimFails_ = false;
    long ioFailAfter_ = -1;
    long registerOps_ = 0;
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

bool IsOurs(int fd) { return stand && stand->IsOurs(fd); }

__attribute__((destructor)) void AtExit() {
    if (stand)
        stand->Finish();
}

bool IsDevice(const char *path) { return path && std::strcmp(path, Device) == 0; }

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
        return IsDevice(path) ? TheStand().Open(flags) : REAL(Fn, #name)(lead path, flags, mode); \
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
        return TheStand().Ioctl(request, arg);
    return REAL(IoctlFn, "ioctl")(fd, request, arg);
}

EXPORT int close(int fd) {
    if (IsOurs(fd))
        return TheStand().Close(fd);
    return REAL(CloseFn, "close")(fd);
}
