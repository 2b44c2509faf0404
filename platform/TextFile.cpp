// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/CodePage1250.h"
#include "platform/PlatformError.h"
#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The acts that fail, each the start of its message.
const char *CannotSave() {
    return Translate("platform", "Nie można zapisać");
}
const char *CannotCreate() {
    return Translate("platform", "Nie można utworzyć");
}
const char *CannotOpen() {
    return Translate("platform", "Nie można otworzyć");
}
const char *CannotRead() {
    return Translate("platform", "Nie można odczytać");
}

// what names the act, subject what it was done to ("pliku „…”", "standardowego wejścia").
[[noreturn]] void FailOn(const char *what, const std::string &subject, const std::string &reason) {
    throw FileError(std::string(what) + " " + subject + ": " + reason + ".");
}

std::string FileSubject(const std::string &path) {
    return Fill(Translate("platform", "pliku „%1”"), {path});
}

[[noreturn]] void Fail(const char *what, const std::string &path, const std::string &reason) {
    FailOn(what, FileSubject(path), reason);
}

// Closes on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd &operator=(Fd &&other) noexcept {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int Get() const { return fd_; }
    // The close that reports: on some file systems a write error shows only here.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Everything up to the end, at most MaxTextFileBytes; expected is the size known beforehand.
// The messages are made only for a failure: a read that succeeds translates nothing, so that
// zelvaro-image, which says nothing then, opens no catalog.
std::string ReadToEnd(int fd, std::size_t expected, const std::function<std::string()> &subject,
                      const std::function<std::string()> &tooLarge) {
    std::string bytes;
    bytes.resize(std::min(expected, MaxTextFileBytes + 1));
    std::size_t used = 0;
    for (;;) {
        // One byte of room past the limit tells a source that is longer, or a file that grew
        // while being read.
        if (used == bytes.size())
            bytes.resize(std::min(bytes.size() + 65536, MaxTextFileBytes + 1));
        const ssize_t n = ::read(fd, &bytes[used], bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FailOn(CannotRead(), subject(), ErrnoReason(errno));
        if (n == 0)
            break;
        used += std::size_t(n);
        if (used > MaxTextFileBytes)
            FailOn(CannotRead(), subject(), tooLarge());
    }
    bytes.resize(used);
    return bytes;
}

std::string MiB() {
    return std::to_string(MaxTextFileBytes / (1024 * 1024)) + " MiB";
}

std::string WithCrLf(std::string_view lfText) {
    std::string out;
    out.reserve(lfText.size() + lfText.size() / 16);
    for (const char c : lfText) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Names in messages: "a" + "b" is "a/b", the current folder shows as ".".
std::string Join(const std::string &folder, const std::string &name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Shown(const std::string &folder) {
    return folder.empty() ? "." : folder;
}

// The parts of a path between its slashes; "." and empty parts name nothing.
std::deque<std::string> PartsOf(const std::string &path) {
    std::deque<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos)
            to = path.size();
        std::string part = path.substr(from, to - from);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        from = to + 1;
    }
    return parts;
}

std::string ReadLinkAt(int folder, const std::string &name, const std::string &path) {
    std::string to(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), &to[0], to.size());
        if (n < 0)
            Fail(CannotSave(), path, ErrnoReason(errno));
        if (std::size_t(n) < to.size()) {
            to.resize(std::size_t(n));
            return to;
        }
        to.resize(to.size() * 2);
    }
}

Fd OpenFolder(int at, const char *name, const std::string &path) {
    Fd folder(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    return folder;
}

const char *Changed() {
    return Translate("platform", "plik zmienił się w trakcie zapisu; spróbuj ponownie");
}

// What a save writes to: a name in a folder held open, so that every later step (the check,
// the copy, the rename) acts on the folder that was checked, whatever happens to its path.
struct SaveTarget {
    Fd folder{-1};
    std::string folderText; // for messages: the folder as reached through the links
    std::string name;       // the last part, in folder
    bool exists = false;
    // A kernel link to an open pipe or socket (/dev/stdout leads to /proc/self/fd/1, which
    // names "pipe:[…]"): it leads to no name, yet opens, so the save opens it through the link.
    bool throughLink = false;
    struct stat st {}; // of the name, when it exists
};

// Follows the path part by part from one folder descriptor to the next, as the kernel would
// when opening it, with its rule for links in shared folders applied to every link on the way.
SaveTarget ResolveSaveTarget(const std::string &path) {
    // The kernel gives up after 40 links; so do we.
    constexpr int MaxLinks = 40;
    struct Part {
        std::string name;
        bool fromLink; // part of a link's target
    };
    std::deque<Part> todo;
    for (auto &name : PartsOf(path))
        todo.push_back({std::move(name), false});
    const bool absolute = !path.empty() && path[0] == '/';
    SaveTarget target;
    target.folder = OpenFolder(AT_FDCWD, absolute ? "/" : ".", path);
    target.folderText = absolute ? "/" : "";
    if (todo.empty())
        Fail(CannotSave(), path, ErrnoReason(path.empty() ? ENOENT : EISDIR));
    int links = 0;
    std::string ledTo;      // where the last link led, for messages
    Fd finalLinkFolder{-1}; // the folder of the last link that stood for the whole name
    std::string finalLinkName;
    while (!todo.empty()) {
        const Part part = std::move(todo.front());
        todo.pop_front();
        const bool last = todo.empty();
        if (part.name == "..") {
            if (last)
                Fail(CannotSave(), path, ErrnoReason(EISDIR));
            target.folder = OpenFolder(target.folder.Get(), "..", path);
            target.folderText = Join(target.folderText, "..");
            continue;
        }
        struct stat st {};
        if (::fstatat(target.folder.Get(), part.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            struct stat through {};
            if (error == ENOENT && part.fromLink && finalLinkFolder.Get() >= 0 &&
                ::fstatat(finalLinkFolder.Get(), finalLinkName.c_str(), &through, 0) == 0 &&
                !S_ISREG(through.st_mode) && !S_ISDIR(through.st_mode)) {
                target.folder = std::move(finalLinkFolder);
                target.name = finalLinkName;
                target.exists = true;
                target.throughLink = true;
                target.st = through;
                return target;
            }
            if (error == ENOENT && part.fromLink)
                Fail(
                    CannotSave(), path,
                    Fill(Translate("platform",
                                   "dowiązanie symboliczne prowadzi do nieistniejącego pliku „%1”"),
                         {ledTo}));
            if (error == ENOENT && last) {
                target.name = part.name;
                return target;
            }
            Fail(error == ENOENT ? CannotCreate() : CannotSave(), path, ErrnoReason(error));
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > MaxLinks)
                Fail(CannotSave(), path, ErrnoReason(ELOOP));
            struct stat folderSt {};
            if (::fstat(target.folder.Get(), &folderSt) != 0)
                Fail(CannotSave(), path, ErrnoReason(errno));
            const std::string link = Join(target.folderText, part.name);
            if (!MayFollowLink(::geteuid(), st, folderSt))
                Fail(CannotSave(), path,
                     Fill(Translate("platform", "dowiązanie symboliczne „%1” w folderze wspólnym "
                                                "„%2” należy do innego użytkownika, więc nie "
                                                "zostanie użyte"),
                          {link, Shown(target.folderText)}));
            const std::string to = ReadLinkAt(target.folder.Get(), part.name, path);
            ledTo = !to.empty() && to[0] == '/' ? to : Join(Shown(target.folderText), to);
            for (const Part &rest : todo)
                ledTo = Join(ledTo, rest.name);
            if (last) {
                finalLinkFolder = OpenFolder(target.folder.Get(), ".", path);
                finalLinkName = part.name;
            }
            if (!to.empty() && to[0] == '/') {
                target.folder = OpenFolder(AT_FDCWD, "/", path);
                target.folderText = "/";
            }
            auto parts = PartsOf(to);
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                todo.push_front({std::move(*it), true});
            if (todo.empty()) // a link to a folder ("/", ".")
                Fail(CannotSave(), path, ErrnoReason(EISDIR));
            continue;
        }
        if (last) {
            target.name = part.name;
            target.exists = true;
            target.st = st;
            return target;
        }
        if (!S_ISDIR(st.st_mode))
            Fail(CannotSave(), path, ErrnoReason(ENOTDIR));
        target.folder = OpenFolder(target.folder.Get(), part.name.c_str(), path);
        target.folderText = Join(target.folderText, part.name);
    }
    Fail(CannotSave(), path, ErrnoReason(EISDIR)); // not reached: the loop returns
}

// Writes everything, at the file's position or (positioned) from its start; 0 or the errno.
int PutAll(int fd, std::string_view bytes, bool positioned) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = positioned
                              ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done))
                              : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += std::size_t(n);
    }
    return 0;
}

// A device or a pipe (/dev/null, /dev/stdout, a FIFO) cannot be replaced: it is written. The
// open does not wait for a reader, so a pipe nobody reads cannot hang the save.
void WriteDevice(const SaveTarget &target, std::string_view bytes, const std::string &path) {
    Fd fd(::openat(target.folder.Get(), target.name.c_str(),
                   O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                       (target.throughLink ? 0 : O_NOFOLLOW)));
    if (fd.Get() < 0 && errno == ENXIO)
        Fail(CannotSave(), path, Translate("platform", "żaden program nie czyta z tego potoku"));
    if (fd.Get() < 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        Fail(CannotSave(), path, Changed());
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int error = PutAll(fd.Get(), bytes, false))
        Fail(CannotSave(), path, ErrnoReason(error));
    if (fd.Close() != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
}

// A file's extended attributes, its access list (system.posix_acl_access) among them.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// 0, or the errno; ERANGE when the value grew between the two calls.
int AttributeOf(int fd, const std::string &name, std::string &value) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0)
        return errno;
    value.assign(std::size_t(size), '\0');
    const ssize_t got = ::fgetxattr(fd, name.c_str(), &value[0], value.size());
    if (got < 0)
        return errno;
    value.resize(std::size_t(got));
    return 0;
}

// False when they cannot all be read (an attribute of the user's on a file the user may not
// read, for one); a file system that keeps none gives none.
bool ReadAttributes(int fd, Attributes &attributes) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        attributes.clear();
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string names(std::size_t(size), '\0');
        const ssize_t got = ::flistxattr(fd, &names[0], names.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        names.resize(std::size_t(got));
        bool again = false;
        for (std::size_t at = 0; at < names.size() && !again;) {
            const std::string name = names.c_str() + at;
            at += name.size() + 1;
            std::string value;
            const int error = AttributeOf(fd, name, value);
            if (error == ENODATA) // removed since the list was made
                continue;
            if (error == ERANGE)
                again = true;
            else if (error != 0)
                return false;
            else
                attributes.emplace_back(name, std::move(value));
        }
        if (!again)
            return true;
    }
    return false;
}

// Gives the copy exactly the old file's attributes: sets what differs, removes what the old
// file lacks (an access list the folder's default gave the copy, say).
bool CopyAttributes(int fd, const Attributes &old) {
    Attributes mine;
    if (!ReadAttributes(fd, mine))
        return false;
    for (const auto &[name, value] : old) {
        const auto same = std::find(mine.begin(), mine.end(), std::make_pair(name, value));
        if (same == mine.end() && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const auto &entry : mine) {
        const bool kept = std::any_of(old.begin(), old.end(),
                                      [&](const auto &o) { return o.first == entry.first; });
        if (!kept && ::fremovexattr(fd, entry.first.c_str()) != 0)
            return false;
    }
    return true;
}

// Makes the copy the old file's in every way but its bytes: owner and group, attributes, mode.
// False when any of it cannot be had, as the result shows it.
bool MatchOldFile(int fd, const struct stat &old, const Attributes &attributes) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0)
        return false;
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner, whose change drops security.capability and the set-user and set-group
    // bits; the mode last, as setting an access list changes the group bits.
    if (!CopyAttributes(fd, attributes) || ::fchmod(fd, old.st_mode & 07777) != 0 ||
        ::fstat(fd, &mine) != 0)
        return false;
    // The kernel drops the set-group bit of a file whose group the user is not in, silently.
    return mine.st_uid == old.st_uid && mine.st_gid == old.st_gid &&
           (mine.st_mode & 07777) == (old.st_mode & 07777);
}

// A temporary file beside the target, made with mode; -1 and errno when it cannot be.
Fd MakeTemp(int folder, mode_t mode, std::string &name) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            for (std::size_t i = 0; i < sizeof random; ++i)
                random[i] = (unsigned char)(std::rand());
        name = ".zelvaro-";
        for (const unsigned char r : random)
            name += Letters[r % (sizeof Letters - 1)];
        Fd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode));
        if (fd.Get() >= 0 || errno != EEXIST)
            return fd;
    }
    return Fd(-1);
}

// Removes the half-written copy on every way out but the rename.
struct TempGuard {
    int folder;
    const std::string &name;
    bool keep = false;
    ~TempGuard() {
        if (!keep)
            ::unlinkat(folder, name.c_str(), 0);
    }
};

// Makes the rename itself durable; a failure here no longer endangers either file.
void SyncFolder(int folder) {
    Fd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.Get() >= 0)
        ::fsync(readable.Get());
}

// The old file's bytes, to put back when a write in place fails; none for a file the save
// cannot read, or too large to hold.
bool ReadOldBytes(int fd, const struct stat &st, std::string &bytes) {
    constexpr off_t MaxKept = off_t(64) * 1024 * 1024;
    if (st.st_size > MaxKept)
        return false;
    bytes.resize(std::size_t(st.st_size));
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t n = ::pread(fd, &bytes[used], bytes.size() - used, off_t(used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        used += std::size_t(n);
    }
    return true;
}

// Whether size bytes can take the place of the file's own without the disk running out on the
// way: 0, an errno, or -1 when the file system cannot tell.
int RoomInPlace(int fd, const struct stat &st, std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
        return EFBIG;
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return 0;
    const int error = errno;
    if (error != EOPNOTSUPP && error != ENOSYS)
        return error;
    // Without reservations only what fits in the blocks the file already has is sure.
    return off_t(size) <= st.st_size && st.st_blocks * 512 >= st.st_size ? 0 : -1;
}

// A regular file that cannot be replaced by a copy is overwritten where it is: when the folder
// refuses new files, when the file has other names, or when a copy could not keep its owner,
// mode or attributes. Only once the bytes are sure to fit; a write that fails on the way puts
// the old bytes back.
void WriteInPlace(Fd &fd, bool readable, const struct stat &st, std::string_view bytes,
                  const std::string &path) {
    const int room = RoomInPlace(fd.Get(), st, bytes.size());
    if (room < 0)
        Fail(CannotSave(), path,
             Translate("platform", "plik trzeba zapisać w miejscu, a nie da się sprawdzić, czy "
                                   "nowa treść się w nim zmieści, więc został bez zmian. Zapisz "
                                   "go w innym folderze lub pod inną nazwą"));
    if (room != 0)
        Fail(CannotSave(), path, ErrnoReason(room));
    std::string old;
    const bool restorable = readable && ReadOldBytes(fd.Get(), st, old);
    int error = PutAll(fd.Get(), bytes, true);
    if (error == 0 && ::ftruncate(fd.Get(), off_t(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd.Get()) != 0)
        error = errno;
    if (error != 0) {
        if (restorable && PutAll(fd.Get(), old, true) == 0 &&
            ::ftruncate(fd.Get(), st.st_size) == 0)
            ::fsync(fd.Get());
        Fail(CannotSave(), path, ErrnoReason(error));
    }
    if (fd.Close() != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
}

// A name that does not exist yet: a copy made with the user's usual mode (the kernel applies
// the umask, or the folder's default access list) and renamed into place.
void CreateFile(const SaveTarget &target, std::string_view bytes, const std::string &path) {
    const int folder = target.folder.Get();
    std::string temp;
    Fd fd = MakeTemp(folder, 0666, temp);
    if (fd.Get() < 0)
        Fail(CannotCreate(), path, ErrnoReason(errno));
    TempGuard guard{folder, temp};
    if (const int error = PutAll(fd.Get(), bytes, false))
        Fail(CannotSave(), path, ErrnoReason(error));
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0 ||
        ::renameat(folder, temp.c_str(), folder, target.name.c_str()) != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    guard.keep = true;
    SyncFolder(folder);
}

// An existing regular file: replaced by a copy beside it that is the old file's in all but its
// bytes, or written in place where no such copy can be had.
void ReplaceRegularFile(const SaveTarget &target, std::string_view bytes, const std::string &path) {
    const int folder = target.folder.Get();
    // Replacing needs only the folder's permission; the file's own is asked for by opening it.
    constexpr int Flags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    bool readable = true;
    Fd old(::openat(folder, target.name.c_str(), O_RDWR | Flags));
    if (old.Get() < 0 && (errno == EACCES || errno == EPERM)) {
        readable = false;
        old = Fd(::openat(folder, target.name.c_str(), O_WRONLY | Flags));
    }
    if (old.Get() < 0)
        Fail(CannotSave(), path,
             errno == EACCES || errno == EPERM
                 ? Translate("platform", "brak prawa zapisu do tego pliku")
                 : ErrnoReason(errno));
    struct stat st {};
    if (::fstat(old.Get(), &st) != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    if (!S_ISREG(st.st_mode) || st.st_dev != target.st.st_dev || st.st_ino != target.st.st_ino)
        Fail(CannotSave(), path, Changed());

    // A file with other names would be split from them by a copy.
    Attributes attributes;
    if (st.st_nlink > 1 || !ReadAttributes(old.Get(), attributes))
        return WriteInPlace(old, readable, st, bytes, path);
    // Private until it has the old file's mode.
    std::string temp;
    Fd fd = MakeTemp(folder, 0600, temp);
    if (fd.Get() < 0 && (errno == EACCES || errno == EPERM))
        return WriteInPlace(old, readable, st, bytes, path);
    // A full disk, a quota, a read-only file system: nothing is touched.
    if (fd.Get() < 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    TempGuard guard{folder, temp};
    if (const int error = PutAll(fd.Get(), bytes, false))
        Fail(CannotSave(), path, ErrnoReason(error));
    if (!MatchOldFile(fd.Get(), st, attributes)) {
        fd.Close();
        ::unlinkat(folder, temp.c_str(), 0);
        guard.keep = true;
        return WriteInPlace(old, readable, st, bytes, path);
    }
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    // The name must still be the file that was checked.
    struct stat now {};
    if (::fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        Fail(CannotSave(), path, Changed());
    if (::renameat(folder, temp.c_str(), folder, target.name.c_str()) != 0)
        Fail(CannotSave(), path, ErrnoReason(errno));
    guard.keep = true;
    SyncFolder(folder);
}

} // namespace

std::string ReadTextFileBytes(const std::string &path) {
    // Non-blocking, so a named pipe cannot hang the caller; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        Fail(CannotOpen(), path, ErrnoReason(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        Fail(CannotOpen(), path, ErrnoReason(errno));
    if (S_ISDIR(st.st_mode))
        Fail(CannotOpen(), path, ErrnoReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        Fail(CannotOpen(), path, Translate("platform", "to nie jest zwykły plik"));
    const auto tooLarge = [] {
        return Fill(Translate("platform", "plik jest za duży dla edytora (ponad %1)"), {MiB()});
    };
    if (std::size_t(st.st_size) > MaxTextFileBytes)
        Fail(CannotOpen(), path, tooLarge());
    return ReadToEnd(
        fd.Get(), std::size_t(st.st_size), [&path] { return FileSubject(path); }, tooLarge);
}

std::string ReadTextInputBytes(int fd) {
    const auto subject = [] { return std::string(Translate("platform", "standardowego wejścia")); };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        FailOn(CannotRead(), subject(), ErrnoReason(errno));
    if (S_ISDIR(st.st_mode))
        FailOn(CannotRead(), subject(), ErrnoReason(EISDIR));
    const auto tooLarge = [] {
        return Fill(Translate("platform", "ponad %1 danych, za dużo na melodię"), {MiB()});
    };
    if (S_ISREG(st.st_mode) && std::size_t(st.st_size) > MaxTextFileBytes)
        FailOn(CannotRead(), subject(), tooLarge());
    return ReadToEnd(fd, S_ISREG(st.st_mode) ? std::size_t(st.st_size) : 0, subject, tooLarge);
}

std::string LoadTextFile(const std::string &path, bool *cutAtZeroByte) {
    const std::string bytes = ReadTextFileBytes(path);
    if (cutAtZeroByte)
        *cutAtZeroByte = bytes.find('\0') != std::string::npos;
    const std::string text = ToCrLfText(bytes);
    try {
        return Cp1250ToUtf8(text);
    } catch (const FileError &e) {
        Fail(CannotOpen(), path, e.what());
    }
}

void SaveTextFile(const std::string &path, std::string_view utf8Text) {
    std::string bytes;
    try {
        bytes = Utf8ToCp1250(WithCrLf(utf8Text));
    } catch (const FileError &e) {
        throw FileError(
            Fill(Translate("platform", "Nie zapisano pliku „%1”. %2"), {path, e.what()}));
    }
    ReplaceFile(path, bytes);
}

bool MayFollowLink(uid_t user, const struct stat &link, const struct stat &folder) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

void ReplaceFile(const std::string &path, std::string_view bytes) {
    // "name/" names a folder; left to the calls below it fails with a reason about the path.
    if (!path.empty() && path.back() == '/') {
        struct stat st {};
        Fail(CannotSave(), path,
             ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
                 ? ErrnoReason(EISDIR)
                 : Translate("platform",
                             "nazwa kończy się ukośnikiem, a tak nazywa się tylko folder"));
    }
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.exists)
        return CreateFile(target, bytes, path);
    if (S_ISDIR(target.st.st_mode))
        Fail(CannotSave(), path, ErrnoReason(EISDIR));
    if (!S_ISREG(target.st.st_mode))
        return WriteDevice(target, bytes, path);
    ReplaceRegularFile(target, bytes, path);
}

} // namespace platform
