// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using platform::Language;
using Environment = std::map<std::string, std::string>;

platform::EnvironmentLookup Lookup(const Environment &environment) {
    return [&environment](const char *name) -> const char * {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
}

struct LanguageCase {
    std::string setting;
    Environment environment;
    Language expected;
};

TEST(ChooseLanguage, FollowsTheLocaleAndTheSetting) {
    const Language pl = Language::Polish;
    const Language en = Language::English;
    const LanguageCase cases[] = {
        // No locale at all, and the C and POSIX locales: the programs' own Polish.
        {"", {}, pl},
        {"", {{"LANG", "C"}}, pl},
        {"", {{"LANG", "C.UTF-8"}}, pl},
        {"", {{"LC_ALL", "POSIX"}}, pl},
        {"", {{"LANG", ""}}, pl},
        // LANGUAGE is not read under the C locale, as the C library does not read it.
        {"", {{"LANG", "C"}, {"LANGUAGE", "en"}}, pl},
        // A Polish locale, and every other one.
        {"", {{"LANG", "pl_PL.UTF-8"}}, pl},
        {"", {{"LANG", "pl"}}, pl},
        {"", {{"LANG", "en_US.UTF-8"}}, en},
        {"", {{"LANG", "en_GB"}}, en},
        {"", {{"LANG", "de_DE.UTF-8"}}, en},
        {"", {{"LANG", "plx_XX"}}, en},
        // LC_ALL wins over LC_MESSAGES, and both over LANG; an empty one is not set.
        {"", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "pl_PL"}, {"LANG", "pl_PL"}}, en},
        {"", {{"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "en_US.UTF-8"}}, pl},
        {"", {{"LC_ALL", ""}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "pl_PL"}}, en},
        {"", {{"LC_MESSAGES", "C"}, {"LANG", "en_US.UTF-8"}}, pl},
        // LANGUAGE's first entry in Polish or English decides; others are passed over.
        {"", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pl"}}, pl},
        {"", {{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "en_GB:pl"}}, en},
        {"", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:fr:pl_PL:en"}}, pl},
        {"", {{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "de:fr"}}, pl},
        {"", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, en},
        // The setting overrides every variable.
        {"en", {{"LANG", "pl_PL.UTF-8"}}, en},
        {"EN", {}, en},
        {"pl", {{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "en"}}, pl},
        {" pl ", {{"LANG", "de_DE"}}, pl},
        // A setting that names neither language leaves the choice to the environment.
        {"de", {{"LANG", "pl_PL.UTF-8"}}, pl},
        {"english", {{"LANG", "C"}}, pl},
    };
    for (const LanguageCase &c : cases) {
        std::string shown = "setting \"" + c.setting + "\"";
        for (const auto &[name, value] : c.environment)
            shown += " " + name + "=" + value;
        EXPECT_EQ(platform::ChooseLanguage(c.setting, Lookup(c.environment)), c.expected) << shown;
    }
}

TEST(ChooseLanguage, NamesTheLanguages) {
    EXPECT_STREQ(platform::LanguageCode(Language::Polish), "pl");
    EXPECT_STREQ(platform::LanguageCode(Language::English), "en");
}

TEST(SettingsPath, FollowsTheXdgRule) {
    const struct {
        Environment environment;
        std::string expected;
    } cases[] = {
        {{{"XDG_CONFIG_HOME", "/etc/x"}, {"HOME", "/home/u"}}, "/etc/x/zelvaro/zelvaro.conf"},
        {{{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/home/u"}}, "/home/u/.config/zelvaro/zelvaro.conf"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/zelvaro/zelvaro.conf"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::SettingsPath(Lookup(c.environment)), c.expected) << c.expected;
}

TEST(ReadIniValue, FindsTheKeyInItsSection) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("language-" + std::to_string(getpid()) + ".conf"))
                                 .string();
    {
        std::ofstream file(path);
        file << "Language=top\n[Ringer]\nLanguage=ringer\nCable=avrdude\n\n"
                "[Window]\r\n  Language = en \r\nOther=1\n[window]\nLanguage=lower\n";
    }
    EXPECT_EQ(platform::ReadIniValue(path, "Window", "Language"), "en");
    EXPECT_EQ(platform::ReadIniValue(path, "Ringer", "Cable"), "avrdude");
    EXPECT_EQ(platform::ReadIniValue(path, "Ringer", "Port"), "");
    EXPECT_EQ(platform::ReadIniValue(path, "Avrdude", "Language"), "");
    EXPECT_EQ(platform::ReadIniValue(path + ".missing", "Window", "Language"), "");
    std::filesystem::remove(path);
}

} // namespace
