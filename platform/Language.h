// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language the programs speak: Polish, their own, or English. One rule for the window and
// the command-line tool, read from the environment as Qt and the C library read it. No Qt.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class Language { Polish, English };

// A variable of the environment; null when it is not set.
using EnvironmentLookup = std::function<const char *(const char *name)>;

// The language for a setting ("pl" or "en", any case; anything else leaves the choice to the
// environment) and the environment: the messages' locale is the first set of LC_ALL,
// LC_MESSAGES and LANG. The C and POSIX locales (and none) speak Polish, the programs' own
// language, and then LANGUAGE is not read, as the C library ignores it there. Otherwise the
// first of LANGUAGE's colon-separated entries that names Polish or English decides; without
// one, the locale does: Polish for a Polish locale, English for every other.
Language ChooseLanguage(std::string_view setting, const EnvironmentLookup &environment);

// The language the program speaks now, as its start installed it; Polish, the programs' own,
// until then. The pieces below the window write their numbers by it ("1,9 s", "1.9 s").
Language SpokenLanguage();
void SetSpokenLanguage(Language language);

// "pl" or "en".
const char *LanguageCode(Language language);

// The value of key in [section] of an INI file (the configuration file's simple form: no
// quoting, no continued lines), with the spaces around it taken away; empty when the file,
// the section or the key is missing.
std::string ReadIniValue(const std::string &path, std::string_view section, std::string_view key);

// The configuration file the window keeps: $XDG_CONFIG_HOME/zelvaro/zelvaro.conf, or
// ~/.config/zelvaro/zelvaro.conf when that variable is unset or not absolute; empty without
// a home folder.
std::string SettingsPath(const EnvironmentLookup &environment);

// ChooseLanguage for [Window] Language of that file and the process's own environment.
Language ConfiguredLanguage();

} // namespace platform
