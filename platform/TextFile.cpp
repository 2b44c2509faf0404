#include "platform/TextFile.h"

#include "platform/CodePage1250.h"
#include "platform/PlatformError.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// what names the act, subject what it was done to ("pliku „…”", "standardowego wejścia").
[[noreturn]] void FailOn(const char *what, const std::string &subject, const std::string &reason) {
    throw FileError(std::string(what) + " " + subject + ": " + reason + ".");
}

std::string FileSubject(const std::string &path) {
    return "pliku „" + path + "”";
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
std::string ReadToEnd(int fd, std::size_t expected, const std::string &subject,
                      const std::string &tooLarge) {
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
            FailOn("Nie można odczytać", subject, ErrnoReason(errno));
        if (n == 0)
            break;
        used += std::size_t(n);
        if (used > MaxTextFileBytes)
            FailOn("Nie można odczytać", subject, tooLarge);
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

std::string FolderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ReadLink(const std::string &link, const std::string &path) {
    std::string to(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), &to[0], to.size());
        if (n < 0)
            Fail("Nie można zapisać", path, ErrnoReason(errno));
        if (std::size_t(n) < to.size()) {
            to.resize(std::size_t(n));
            return to;
        }
        to.resize(to.size() * 2);
    }
}

// What a save writes to: the name itself, or the file its symbolic links lead to.
struct SaveTarget {
    std::string path; // the last link's target, or the name given
    bool exists;
    struct stat st; // of path, when it exists (a link only when the kernel names no file)
};

// Follows the name's own links one by one, as the kernel would when opening it, so the save
// goes where an open would; the folders on the way the kernel resolves itself.
SaveTarget ResolveSaveTarget(const std::string &path) {
    // The kernel gives up after 40 links; so do we.
    constexpr int MaxLinks = 40;
    std::string current = path;
    std::string lastLink;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            const int error = errno;
            // The kernel's own links to an open pipe or socket (/dev/stdout leads to
            // /proc/self/fd/1, which names "pipe:[…]") lead to no name, yet open: such a target
            // is written through the link, as any pipe is.
            struct stat through {};
            if (error == ENOENT && links > 0 && ::stat(lastLink.c_str(), &through) == 0 &&
                !S_ISREG(through.st_mode) && !S_ISDIR(through.st_mode))
                return {lastLink, true, through};
            if (error == ENOENT && links > 0)
                Fail("Nie można zapisać", path,
                     "dowiązanie symboliczne prowadzi do nieistniejącego pliku „" + current + "”");
            if (error == ENOENT)
                return {current, false, {}};
            Fail("Nie można zapisać", path, ErrnoReason(error));
        }
        if (!S_ISLNK(st.st_mode))
            return {current, true, st};
        if (links == MaxLinks)
            Fail("Nie można zapisać", path, ErrnoReason(ELOOP));
        const std::string folder = FolderOf(current);
        struct stat folderSt {};
        if (::stat(folder.c_str(), &folderSt) != 0)
            Fail("Nie można zapisać", path, ErrnoReason(errno));
        if (!MayFollowLink(::geteuid(), st, folderSt))
            Fail("Nie można zapisać", path,
                 "dowiązanie symboliczne „" + current + "” w folderze wspólnym „" + folder +
                     "” należy do innego użytkownika, więc nie zostanie użyte");
        const std::string to = ReadLink(current, path);
        lastLink = current;
        current = !to.empty() && to[0] == '/' ? to : folder + "/" + to;
    }
}

void WriteAll(int fd, std::string_view bytes, const std::string &path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail("Nie można zapisać", path, ErrnoReason(errno));
        done += std::size_t(n);
    }
}

// A regular file that cannot be replaced (no room for a copy beside it, or the copy could not
// get its owner) is overwritten where it is. Written before it is cut to length, so a failure
// on the way keeps as much of the old file as the disk does.
void WriteInPlace(const std::string &target, std::string_view bytes, const std::string &path) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    WriteAll(fd.Get(), bytes, path);
    if (::ftruncate(fd.Get(), off_t(bytes.size())) != 0 || ::fsync(fd.Get()) != 0 ||
        fd.Close() != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
}

// A device or a pipe (/dev/null, /dev/stdout, a FIFO) cannot be replaced: it is written. The
// open does not wait for a reader, so a pipe nobody reads cannot hang the save.
void WriteDevice(const std::string &target, std::string_view bytes, const std::string &path) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 && errno == ENXIO)
        Fail("Nie można zapisać", path, "żaden program nie czyta z tego potoku");
    if (fd.Get() < 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    WriteAll(fd.Get(), bytes, path);
    if (fd.Close() != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
}

} // namespace

std::string ReadTextFileBytes(const std::string &path) {
    // Non-blocking, so a named pipe cannot hang the caller; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        Fail("Nie można otworzyć", path, ErrnoReason(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        Fail("Nie można otworzyć", path, ErrnoReason(errno));
    if (S_ISDIR(st.st_mode))
        Fail("Nie można otworzyć", path, ErrnoReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        Fail("Nie można otworzyć", path, "to nie jest zwykły plik");
    const std::string tooLarge = "plik jest za duży dla edytora (ponad " + MiB() + ")";
    if (std::size_t(st.st_size) > MaxTextFileBytes)
        Fail("Nie można otworzyć", path, tooLarge);
    return ReadToEnd(fd.Get(), std::size_t(st.st_size), FileSubject(path), tooLarge);
}

std::string ReadTextInputBytes(int fd) {
    const std::string subject = "standardowego wejścia";
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        FailOn("Nie można odczytać", subject, ErrnoReason(errno));
    if (S_ISDIR(st.st_mode))
        FailOn("Nie można odczytać", subject, ErrnoReason(EISDIR));
    const std::string tooLarge = "ponad " + MiB() + " danych, za dużo na melodię";
    if (S_ISREG(st.st_mode) && std::size_t(st.st_size) > MaxTextFileBytes)
        FailOn("Nie można odczytać", subject, tooLarge);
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
        Fail("Nie można otworzyć", path, e.what());
    }
}

void SaveTextFile(const std::string &path, std::string_view utf8Text) {
    std::string bytes;
    try {
        bytes = Utf8ToCp1250(WithCrLf(utf8Text));
    } catch (const FileError &e) {
        throw FileError("Nie zapisano pliku „" + path + "”. " + e.what());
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
        Fail("Nie można zapisać", path,
             ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
                 ? ErrnoReason(EISDIR)
                 : "nazwa kończy się ukośnikiem, a tak nazywa się tylko folder");
    }
    const SaveTarget target = ResolveSaveTarget(path);
    if (target.exists) {
        if (S_ISDIR(target.st.st_mode))
            Fail("Nie można zapisać", path, ErrnoReason(EISDIR));
        if (!S_ISREG(target.st.st_mode))
            return WriteDevice(target.path, bytes, path);
        // Replacing needs only the folder's permission; the file's own must be asked for.
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
            Fail("Nie można zapisać", path,
                 errno == EACCES || errno == EPERM ? "brak prawa zapisu do tego pliku"
                                                   : ErrnoReason(errno));
    }

    const std::string folderName = FolderOf(target.path);
    std::string temp = folderName + "/.zelvaro-XXXXXX";
    Fd fd(::mkstemp(&temp[0]));
    if (fd.Get() < 0 && target.exists)
        return WriteInPlace(target.path, bytes, path);
    if (fd.Get() < 0)
        Fail("Nie można utworzyć", path, ErrnoReason(errno));
    // Removes the half-written copy on every way out but the rename; the old file is never
    // touched.
    struct TempGuard {
        const std::string &name;
        bool keep = false;
        ~TempGuard() {
            if (!keep)
                ::unlink(name.c_str());
        }
    } guard{temp};

    if (target.exists) {
        // The copy must be the old file's in every way but its bytes: a copy that cannot get
        // its owner or group would take the file from them, so the file is written in place.
        const struct stat &old = target.st;
        struct stat mine {};
        ::fstat(fd.Get(), &mine);
        if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
            ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0)
            return WriteInPlace(target.path, bytes, path);
        // After the owner: a change of owner clears the set-user and set-group bits.
        ::fchmod(fd.Get(), old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.Get(), 0666 & ~mask);
    }

    WriteAll(fd.Get(), bytes, path);
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    if (::rename(temp.c_str(), target.path.c_str()) != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    guard.keep = true;

    // Makes the rename itself durable; a failure here no longer endangers either file.
    Fd folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

} // namespace platform
