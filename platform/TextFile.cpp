#include "TextFile.h"

#include "CodePage1250.h"
#include "PlatformError.h"
#include "TextFormat.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string ErrnoReason(int error) {
    switch (error) {
    case ENOENT:
        return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM:
        return "brak uprawnień";
    case EISDIR:
        return "to jest folder, nie plik";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case ENOSPC:
        return "brak miejsca na dysku";
    case EDQUOT:
        return "przekroczony przydział miejsca na dysku";
    case EROFS:
        return "system plików jest tylko do odczytu";
    case ENAMETOOLONG:
        return "za długa nazwa";
    case ELOOP:
        return "za dużo dowiązań symbolicznych";
    case EMFILE:
    case ENFILE:
        return "za dużo otwartych plików";
    case EFBIG:
        return "przekroczony dopuszczalny rozmiar pliku";
    case EIO:
        return "błąd wejścia-wyjścia";
    case EBUSY:
    case ETXTBSY:
        return "plik jest zajęty";
    // Also the reasons the parallel port's device gives.
    case ENXIO:
    case ENODEV:
        return "brak urządzenia";
    case EINVAL:
        return "nieprawidłowe wywołanie";
    case EINTR:
        return "przerwane przez sygnał";
    case EAGAIN:
        return "zasób chwilowo niedostępny";
    case ENOMEM:
        return "za mało pamięci";
    case ETIMEDOUT:
        return "przekroczony czas oczekiwania";
    default:
        return "błąd systemu nr " + std::to_string(error);
    }
}

namespace {


[[noreturn]] void Fail(const char *what, const std::string &path, const std::string &reason) {
    throw FileError(std::string(what) + " pliku „" + path + "”: " + reason + ".");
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

std::string ReadBytes(const std::string &path) {
    // Non-blocking, so a named pipe cannot hang the window; it is refused below.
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
    const std::string tooLarge = "plik jest za duży dla edytora (ponad " +
                                 std::to_string(MaxTextFileBytes / (1024 * 1024)) + " MiB)";
    if (std::size_t(st.st_size) > MaxTextFileBytes)
        Fail("Nie można otworzyć", path, tooLarge);

    std::string bytes;
    bytes.resize(std::size_t(st.st_size));
    std::size_t used = 0;
    for (;;) {
        // One byte of room past the limit tells a file that grew while being read.
        if (used == bytes.size())
            bytes.resize(std::min(bytes.size() + 65536, MaxTextFileBytes + 1));
        const ssize_t n = ::read(fd.Get(), &bytes[used], bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail("Nie można odczytać", path, ErrnoReason(errno));
        if (n == 0)
            break;
        used += std::size_t(n);
        if (used > MaxTextFileBytes)
            Fail("Nie można otworzyć", path, tooLarge);
    }
    bytes.resize(used);
    return bytes;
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

// The file that a save replaces: the target of a symbolic link, so the link stays a link.
std::string ResolvedTarget(const std::string &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string FolderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

} // namespace

std::string LoadTextFile(const std::string &path) {
    const std::string text = ToCrLfText(ReadBytes(path));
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

void ReplaceFile(const std::string &path, std::string_view bytes) {
    const std::string target = ResolvedTarget(path);
    std::string temp = FolderOf(target) + "/.zelvaro-XXXXXX";
    Fd fd(::mkstemp(&temp[0]));
    if (fd.Get() < 0)
        Fail("Nie można utworzyć", path, ErrnoReason(errno));
    // Removes the half-written copy on every failure below; the old file is never touched.
    struct TempGuard {
        const std::string &name;
        bool keep = false;
        ~TempGuard() {
            if (!keep)
                ::unlink(name.c_str());
        }
    } guard{temp};

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The new file keeps the old one's permissions (and owner, where allowed).
        ::fchmod(fd.Get(), old.st_mode & 07777);
        const int ownerKept = ::fchown(fd.Get(), old.st_uid, old.st_gid);
        (void)ownerKept;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.Get(), 0666 & ~mask);
    }

    WriteAll(fd.Get(), bytes, path);
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        Fail("Nie można zapisać", path, ErrnoReason(errno));
    guard.keep = true;

    // Makes the rename itself durable; a failure here no longer endangers either file.
    Fd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

} // namespace platform
