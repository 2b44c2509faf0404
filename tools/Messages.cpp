// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Messages.h"

#include "platform/TextFormat.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <string>
#include <unistd.h>

namespace imagetool {

namespace {

platform::Language Chosen = platform::Language::Polish;

// The folder of the program's own file, from the kernel: the working folder plays no part.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string file(path, size_t(length));
    return file.substr(0, file.rfind('/'));
}

// Opens the catalog when the first message is looked up, so that a run that says nothing,
// writing its image to standard output, pays nothing for it.
void OpenCatalog() {
    // gettext follows LANGUAGE only when the messages' locale is not C; C.UTF-8 is always
    // there, and its UTF-8 is the catalog's, so nothing is converted.
    ::setenv("LANGUAGE", "en", 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    const std::string folder = ProgramFolder() + "/" + ZELVARO_LOCALE_FROM_BIN;
    ::bindtextdomain(MessageDomain, folder.c_str());
    ::bind_textdomain_codeset(MessageDomain, "UTF-8");
}

void OpenCatalogOnce() {
    static const bool opened = (OpenCatalog(), true);
    (void)opened;
}

// The libraries' messages, which carry their context as gettext's msgctxt does.
const char *LookUpLibraryText(const char *context, const char *text) {
    OpenCatalogOnce();
    const std::string key = std::string(context) + '\004' + text;
    const char *found = ::dgettext(MessageDomain, key.c_str());
    return found == key.c_str() ? text : found;
}

} // namespace

void SetUpMessages(platform::Language language) {
    Chosen = language;
    platform::SetTextLookup(language == platform::Language::Polish ? nullptr : LookUpLibraryText);
}

platform::Language MessageLanguage() {
    return Chosen;
}

const char *Tr(const char *text) {
    if (Chosen == platform::Language::Polish)
        return text;
    OpenCatalogOnce();
    return ::dgettext(MessageDomain, text);
}

} // namespace imagetool
