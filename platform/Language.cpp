// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// More than any configuration file of the program holds; the rest is not read.
constexpr size_t MaxSettingsBytes = 1 << 20;

// The language part of a locale name: "pl" of "pl_PL.UTF-8", "en" of "en@quot".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsCLocale(std::string_view locale) {
    const std::string_view language = LanguagePart(locale);
    return language.empty() || language == "C" || language == "POSIX";
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if ((a[k] | 0x20) != (b[k] | 0x20))
            return false;
    return true;
}

} // namespace

Language ChooseLanguage(std::string_view setting, const EnvironmentLookup &environment) {
    setting = Trimmed(setting);
    if (EqualsIgnoringCase(setting, "pl"))
        return Language::Polish;
    if (EqualsIgnoringCase(setting, "en"))
        return Language::English;
    std::string_view locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = environment(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (IsCLocale(locale))
        return Language::Polish;
    if (const char *list = environment("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view language = LanguagePart(rest.substr(0, colon));
            if (language == "pl")
                return Language::Polish;
            if (language == "en")
                return Language::English;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return LanguagePart(locale) == "pl" ? Language::Polish : Language::English;
}

namespace {

std::atomic<Language> Spoken{Language::Polish};

} // namespace

Language SpokenLanguage() {
    return Spoken;
}

void SetSpokenLanguage(Language language) {
    Spoken = language;
}

const char *LanguageCode(Language language) {
    return language == Language::Polish ? "pl" : "en";
}

std::string ReadIniValue(const std::string &path, std::string_view section, std::string_view key) {
    // Read with the system's calls alone: zelvaro-image reads this file at every start, and a
    // stream costs more to set up than the whole of a small program's start.
    std::string bytes;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
        char buffer[4096];
        ssize_t n = 0;
        while (bytes.size() < MaxSettingsBytes && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, size_t(n));
        ::close(fd);
    }
    bool inSection = false;
    for (std::string_view rest = bytes; !rest.empty();) {
        const auto end = rest.find('\n');
        const std::string_view text = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!text.empty() && text.front() == '[') {
            inSection = text.back() == ']' && text.substr(1, text.size() - 2) == section;
            continue;
        }
        const auto equals = text.find('=');
        if (inSection && equals != std::string_view::npos && Trimmed(text.substr(0, equals)) == key)
            return std::string(Trimmed(text.substr(equals + 1)));
    }
    return {};
}

std::string SettingsPath(const EnvironmentLookup &environment) {
    // The XDG rule: a relative $XDG_CONFIG_HOME is ignored.
    std::string base;
    if (const char *config = environment("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char *home = environment("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/zelvaro/zelvaro.conf";
}

Language ConfiguredLanguage() {
    const EnvironmentLookup environment = [](const char *name) { return std::getenv(name); };
    const std::string path = SettingsPath(environment);
    return ChooseLanguage(path.empty() ? std::string() : ReadIniValue(path, "Window", "Language"),
                          environment);
}

} // namespace platform
