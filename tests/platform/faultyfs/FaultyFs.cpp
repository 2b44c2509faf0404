// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a failing file system, for tests only. Preloaded (LD_PRELOAD) into a test
// program, it passes every file call through to the C library, except those on files under the
// folder the test names, which it can make fail as a full, quota-bound or read-only disk, or a
// faulty one, would. The test drives it through the zelvaro_faultyfs_* functions, found with
// dlsym, so a program without the stand-in cannot be told to fail.
//
// - Creating a file (open with O_CREAT of a name that does not exist, mkstemp) fails with the
//   error given for "create".
// - A full disk: a write past a file's present end writes what lies within it and then fails
//   with ENOSPC, and so does a fallocate past the end; a file's own bytes can be overwritten.
// - "write": the next failing write writes half of what it was given, and the one after it
//   fails with the error, as a disk that fails midway.
// - "fchown", "fchmod", "fsetxattr", "fremovexattr": these fail with the error given.
// - On the first write to a file whose name starts with a given prefix, a folder can be moved
//   away and an empty one made in its place, as another program might between two calls.
// - Every change of the process's umask is counted.
#include "tests/platform/Interpose.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using OpenatFn = int (*)(int, const char *, int, ...);
using MkstempFn = int (*)(char *);
using MkostempFn = int (*)(char *, int);
using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using FallocateFn = int (*)(int, int, off_t, off_t);
using FchownFn = int (*)(int, uid_t, gid_t);
using FchmodFn = int (*)(int, mode_t);
using FsetxattrFn = int (*)(int, const char *, const void *, size_t, int);
using FremovexattrFn = int (*)(int, const char *);
using UmaskFn = mode_t (*)(mode_t);

struct Fault {
    int error = 0;
    bool halfWritten = false; // "write": the partial write came, the error comes next
};

std::mutex lock;
std::string scope;
std::map<std::string, Fault> faults;
bool diskFull = false;
std::string moveFrom, moveTo, movePrefix;
std::atomic<unsigned> umaskChanges{0};

std::string FdPath(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char to[4096];
    const ssize_t n = readlink(link, to, sizeof to - 1);
    return n > 0 ? std::string(to, size_t(n)) : std::string();
}

bool InScope(const std::string &path) {
    return !scope.empty() && path.compare(0, scope.size(), scope) == 0 &&
           (path.size() == scope.size() || path[scope.size()] == '/');
}

std::string PathAt(int dir, const char *name) {
    if (name[0] == '/')
        return name;
    if (dir == AT_FDCWD) {
        char cwd[4096];
        return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + name : name;
    }
    return FdPath(dir) + "/" + name;
}

// The error a call on a file in scope fails with, or 0.
int FaultOf(const char *call) {
    const auto f = faults.find(call);
    return f == faults.end() ? 0 : f->second.error;
}

bool FdInScope(int fd) {
    return !scope.empty() && InScope(FdPath(fd));
}

int Fail(int error) {
    errno = error;
    return -1;
}

bool CreateFails(const std::string &path, int *error) {
    std::lock_guard<std::mutex> hold(lock);
    if (!InScope(path))
        return false;
    *error = FaultOf("create");
    if (*error == 0 && diskFull)
        *error = ENOSPC;
    return *error != 0;
}

int OpenAt(int dir, const char *name, int flags, mode_t mode) {
    struct stat st {};
    int error = 0;
    if ((flags & O_CREAT) && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 &&
        CreateFails(PathAt(dir, name), &error))
        return Fail(error);
    return REAL(OpenatFn, "openat")(dir, name, flags, mode);
}

void MoveFolderOnFirstWrite(int fd) {
    if (movePrefix.empty())
        return;
    const std::string path = FdPath(fd);
    const auto slash = path.rfind('/');
    if (path.compare(slash + 1, movePrefix.size(), movePrefix) != 0)
        return;
    rename(moveFrom.c_str(), moveTo.c_str());
    mkdir(moveFrom.c_str(), 0755);
    movePrefix.clear();
}

// How much of a write of count bytes at offset goes through; -1 with errno when none does.
ssize_t Allowed(int fd, size_t count, off_t offset) {
    std::lock_guard<std::mutex> hold(lock);
    if (!FdInScope(fd))
        return ssize_t(count);
    MoveFolderOnFirstWrite(fd);
    auto write = faults.find("write");
    if (write != faults.end() && write->second.error != 0) {
        if (write->second.halfWritten) {
            const int error = write->second.error;
            faults.erase(write);
            return Fail(error);
        }
        write->second.halfWritten = true;
        return ssize_t(count / 2);
    }
    if (diskFull) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && offset + off_t(count) > st.st_size) {
            if (offset >= st.st_size)
                return Fail(ENOSPC);
            return ssize_t(st.st_size - offset);
        }
    }
    return ssize_t(count);
}

int FdFault(int fd, const char *call) {
    std::lock_guard<std::mutex> hold(lock);
    return FdInScope(fd) ? FaultOf(call) : 0;
}

mode_t ModeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) int zelvaro_faultyfs_present = 1;
}

// Faults apply to files under folder only; an empty name turns every fault off.
EXPORT void zelvaro_faultyfs_scope(const char *folder) {
    std::lock_guard<std::mutex> hold(lock);
    scope = folder;
    faults.clear();
    diskFull = false;
    movePrefix.clear();
}

// call: "create", "write", "fchown", "fchmod", "fsetxattr", "fremovexattr"; error 0 clears it.
EXPORT void zelvaro_faultyfs_fail(const char *call, int error) {
    std::lock_guard<std::mutex> hold(lock);
    faults[call] = Fault{error, false};
}

EXPORT void zelvaro_faultyfs_disk_full(int full) {
    std::lock_guard<std::mutex> hold(lock);
    diskFull = full != 0;
}

EXPORT void zelvaro_faultyfs_move_on_first_write(const char *prefix, const char *from,
                                                 const char *to) {
    std::lock_guard<std::mutex> hold(lock);
    movePrefix = prefix;
    moveFrom = from;
    moveTo = to;
}

EXPORT unsigned zelvaro_faultyfs_umask_changes() {
    return umaskChanges.load();
}

#define COMMA ,
#define STAND_IN_FOR_OPENAT(name, Lead, dir)                                                       \
    EXPORT int name(Lead const char *path, int flags, ...) {                                       \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = ModeArg(flags, args);                                                  \
        va_end(args);                                                                              \
        return OpenAt(dir, path, flags, mode);                                                     \
    }
STAND_IN_FOR_OPENAT(open, , AT_FDCWD)
STAND_IN_FOR_OPENAT(open64, , AT_FDCWD)
STAND_IN_FOR_OPENAT(openat, int dir COMMA, dir)
STAND_IN_FOR_OPENAT(openat64, int dir COMMA, dir)

EXPORT int __openat_2(int dir, const char *path, int flags) {
    return OpenAt(dir, path, flags, 0);
}
EXPORT int __openat64_2(int dir, const char *path, int flags) {
    return OpenAt(dir, path, flags, 0);
}
EXPORT int __open_2(const char *path, int flags) {
    return OpenAt(AT_FDCWD, path, flags, 0);
}
EXPORT int __open64_2(const char *path, int flags) {
    return OpenAt(AT_FDCWD, path, flags, 0);
}

#define STAND_IN_FOR_MKSTEMP(name)                                                                 \
    EXPORT int name(char *pattern) {                                                               \
        int error = 0;                                                                             \
        if (CreateFails(pattern, &error))                                                          \
            return Fail(error);                                                                    \
        return REAL(MkstempFn, #name)(pattern);                                                    \
    }
STAND_IN_FOR_MKSTEMP(mkstemp)
STAND_IN_FOR_MKSTEMP(mkstemp64)

EXPORT int mkostemp(char *pattern, int flags) {
    int error = 0;
    if (CreateFails(pattern, &error))
        return Fail(error);
    return REAL(MkostempFn, "mkostemp")(pattern, flags);
}

EXPORT ssize_t write(int fd, const void *bytes, size_t count) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const ssize_t allowed = Allowed(fd, count, at < 0 ? 0 : at);
    if (allowed <= 0 && count > 0)
        return allowed;
    return REAL(WriteFn, "write")(fd, bytes, size_t(allowed));
}

#define STAND_IN_FOR_PWRITE(name)                                                                  \
    EXPORT ssize_t name(int fd, const void *bytes, size_t count, off_t at) {                       \
        const ssize_t allowed = Allowed(fd, count, at);                                            \
        if (allowed <= 0 && count > 0)                                                             \
            return allowed;                                                                        \
        return REAL(PwriteFn, #name)(fd, bytes, size_t(allowed), at);                              \
    }
STAND_IN_FOR_PWRITE(pwrite)
STAND_IN_FOR_PWRITE(pwrite64)

#define STAND_IN_FOR_FALLOCATE(name)                                                               \
    EXPORT int name(int fd, int mode, off_t at, off_t length) {                                    \
        {                                                                                          \
            std::lock_guard<std::mutex> hold(lock);                                                \
            struct stat st {};                                                                     \
            if (diskFull && FdInScope(fd) && fstat(fd, &st) == 0 && at + length > st.st_size)      \
                return Fail(ENOSPC);                                                               \
        }                                                                                          \
        return REAL(FallocateFn, #name)(fd, mode, at, length);                                     \
    }
STAND_IN_FOR_FALLOCATE(fallocate)
STAND_IN_FOR_FALLOCATE(fallocate64)

EXPORT int fchown(int fd, uid_t user, gid_t group) {
    if (const int error = FdFault(fd, "fchown"))
        return Fail(error);
    return REAL(FchownFn, "fchown")(fd, user, group);
}

EXPORT int fchmod(int fd, mode_t mode) {
    if (const int error = FdFault(fd, "fchmod"))
        return Fail(error);
    return REAL(FchmodFn, "fchmod")(fd, mode);
}

EXPORT int fsetxattr(int fd, const char *name, const void *value, size_t size, int flags) {
    if (const int error = FdFault(fd, "fsetxattr"))
        return Fail(error);
    return REAL(FsetxattrFn, "fsetxattr")(fd, name, value, size, flags);
}

EXPORT int fremovexattr(int fd, const char *name) {
    if (const int error = FdFault(fd, "fremovexattr"))
        return Fail(error);
    return REAL(FremovexattrFn, "fremovexattr")(fd, name);
}

EXPORT mode_t umask(mode_t mask) {
    const mode_t old = REAL(UmaskFn, "umask")(mask);
    if (old != (mask & 0777))
        ++umaskChanges;
    return old;
}
