// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Version.h"

#include "platform/Translate.h"

namespace platform {

std::string VersionText() {
    return std::string("zelvaro " ZELVARO_VERSION "\n") +
           Translate("platform",
                     "Licencja GPLv3+: GNU GPL wersja 3 albo późniejsza "
                     "<https://gnu.org/licenses/gpl.html>.\n"
                     "To jest wolne oprogramowanie: masz prawo je zmieniać i rozpowszechniać.\n"
                     "Autorzy nie dają ŻADNYCH GWARANCJI w granicach dozwolonych prawem.\n");
}

} // namespace platform
