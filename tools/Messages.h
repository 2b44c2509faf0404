// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zelvaro-image's messages in the user's language: Polish, the texts as the code writes them,
// or English from the C library's gettext catalog, chosen by the window's rule
// (platform::ChooseLanguage with [Window] Language of the configuration file).
#include "platform/Language.h"
#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace imagetool {

using platform::Fill;

// The catalog's name: share/locale/en/LC_MESSAGES/zelvaro-image.mo beside the program's bin.
constexpr const char *MessageDomain = "zelvaro-image";

// Chooses the language for the process. For English, Tr opens the catalog found relative to
// the program's own file (never the working folder) at its first message; English is read from
// it even where no English locale is generated: the messages' locale becomes C.UTF-8 and
// LANGUAGE en inside the process, which the C library then follows.
void SetUpMessages(platform::Language language);

// The language SetUpMessages chose; Polish until it is called.
platform::Language MessageLanguage();

// Marks a text for the catalog where it is not translated at once (a constant); Tr translates
// it where it is shown.
#define N_(text) text

// The message in the chosen language: the Polish text itself, or its English.
const char *Tr(const char *text);

// The text between the language's quotation marks: „text” in Polish, “text” in English.
inline std::string Quote(std::string_view text) {
    return platform::Quoted(text);
}

} // namespace imagetool
