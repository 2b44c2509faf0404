#include "platform/ErrnoReason.h"

#include <cerrno>
#include <cstring>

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
    default: {
        // Not the C library's English text: every message of the program is Polish.
        const char *name = ::strerrorname_np(error);
        return "błąd systemowy " + (name ? std::string(name) + " " : std::string()) + "(nr " +
               std::to_string(error) + ")";
    }
    }
}

} // namespace platform
