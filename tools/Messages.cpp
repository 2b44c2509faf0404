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

} // namespace

void SetUpMessages(platform::Language language) {
    Chosen = language;
    if (language == platform::Language::Polish)
        return;
    // gettext follows LANGUAGE only when the messages' locale is not C; C.UTF-8 is always
    // there, and its UTF-8 is the catalog's, so nothing is converted.
    ::setenv("LANGUAGE", "en", 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    const std::string folder = ProgramFolder() + "/" + ZELVARO_LOCALE_FROM_BIN;
    ::bindtextdomain(MessageDomain, folder.c_str());
    ::bind_textdomain_codeset(MessageDomain, "UTF-8");
}

platform::Language MessageLanguage() {
    return Chosen;
}

const char *Tr(const char *text) {
    return Chosen == platform::Language::Polish ? text : ::dgettext(MessageDomain, text);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string s;
    for (size_t k = 0; k < pattern.size(); ++k) {
        const size_t index =
            k + 1 < pattern.size() ? size_t(pattern[k + 1] - '1') : arguments.size();
        if (pattern[k] == '%' && index < arguments.size()) {
            s += arguments.begin()[index];
            ++k;
        } else {
            s += pattern[k];
        }
    }
    return s;
}

std::string Quote(std::string_view text) {
    return platform::Quoted(text, Tr("„"), Tr("”"));
}

} // namespace imagetool
