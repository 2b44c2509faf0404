// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrnoReason.h"

#include "platform/Translate.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string ErrnoReason(int error) {
    switch (error) {
    case ENOENT:
        return Translate("platform", "nie ma takiego pliku ani folderu");
    case EACCES:
    case EPERM:
        return Translate("platform", "brak uprawnień");
    case EISDIR:
        return Translate("platform", "to jest folder, nie plik");
    case ENOTDIR:
        return Translate("platform", "część ścieżki nie jest folderem");
    case ENOSPC:
        return Translate("platform", "brak miejsca na dysku");
    case EDQUOT:
        return Translate("platform", "przekroczony przydział miejsca na dysku");
    case EROFS:
        return Translate("platform", "system plików jest tylko do odczytu");
    case ENAMETOOLONG:
        return Translate("platform", "za długa nazwa");
    case ELOOP:
        return Translate("platform", "za dużo dowiązań symbolicznych");
    case EMFILE:
    case ENFILE:
        return Translate("platform", "za dużo otwartych plików");
    case EFBIG:
        return Translate("platform", "przekroczony dopuszczalny rozmiar pliku");
    case EIO:
        return Translate("platform", "błąd wejścia-wyjścia");
    case EBUSY:
    case ETXTBSY:
        return Translate("platform", "plik jest zajęty");
    // Also the reasons the parallel port's device gives.
    case ENXIO:
    case ENODEV:
        return Translate("platform", "brak urządzenia");
    case EINVAL:
        return Translate("platform", "nieprawidłowe wywołanie");
    case EINTR:
        return Translate("platform", "przerwane przez sygnał");
    case EAGAIN:
        return Translate("platform", "zasób chwilowo niedostępny");
    case ENOMEM:
        return Translate("platform", "za mało pamięci");
    case ETIMEDOUT:
        return Translate("platform", "przekroczony czas oczekiwania");
    default: {
        // Not the C library's English text: every message of the program is Polish.
        const char *name = ::strerrorname_np(error);
        return name
                   ? Fill(Translate("platform", "błąd systemowy %1 (nr %2)"),
                          {name, std::to_string(error)})
                   : Fill(Translate("platform", "błąd systemowy (nr %1)"), {std::to_string(error)});
    }
    }
}

} // namespace platform
