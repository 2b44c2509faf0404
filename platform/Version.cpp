#include "platform/Version.h"

namespace platform {

const char *const VersionText =
    "zelvaro " ZELVARO_VERSION "\n"
    "Licencja GPLv3+: GNU GPL wersja 3 albo późniejsza <https://gnu.org/licenses/gpl.html>.\n"
    "To jest wolne oprogramowanie: masz prawo je zmieniać i rozpowszechniać.\n"
    "Autorzy nie dają ŻADNYCH GWARANCJI w granicach dozwolonych prawem.\n";

} // namespace platform
