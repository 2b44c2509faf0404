// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages of the layers without Qt, in the user's language. They are written in Polish,
// the programs' own language, each with its context, as Qt's translate() takes them:
//   Translate("platform", "Nie można zapisać pliku „%1”: %2.")
// (lupdate and xgettext find them under this name). Each program installs the look-up of its
// catalogs: the window Qt's translators, zelvaro-image gettext's. Without one (the libraries'
// own tests) a text is itself. Header-only, like the error types, so that every layer may use
// it.
#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The text's translation, or the text itself; what it returns lives as long as the program.
using TextLookup = const char *(*)(const char *context, const char *text);

inline std::atomic<TextLookup> InstalledTextLookup{nullptr};

// Installs the look-up; null takes it away.
inline void SetTextLookup(TextLookup lookup) {
    InstalledTextLookup = lookup;
}

// The text in the installed language.
inline const char *Translate(const char *context, const char *text) {
    const TextLookup lookup = InstalledTextLookup;
    return lookup ? lookup(context, text) : text;
}

// The pattern with %1, %2 ... (up to %9) replaced by the arguments in order.
inline std::string Fill(std::string_view pattern,
                        std::initializer_list<std::string_view> arguments) {
    std::string s;
    for (size_t k = 0; k < pattern.size(); ++k) {
        const char next = k + 1 < pattern.size() ? pattern[k + 1] : '\0';
        const size_t index = next >= '1' && next <= '9' ? size_t(next - '1') : arguments.size();
        if (pattern[k] == '%' && index < arguments.size()) {
            s += arguments.begin()[index];
            ++k;
        } else {
            s += pattern[k];
        }
    }
    return s;
}

} // namespace platform
