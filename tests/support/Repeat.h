// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long inputs the tests make: a text times over, with a separator between, as a std::string
// or a QString, whichever the text is.
#include <string>

template <typename Text> struct RepeatedText {
    using type = Text; // the separator's type follows the text's, never the other way
};

template <typename Text>
Text Repeat(const Text &text, int times,
            const typename RepeatedText<Text>::type &separator = Text()) {
    Text all;
    for (int k = 0; k < times; ++k) {
        if (k > 0)
            all += separator;
        all += text;
    }
    return all;
}

inline std::string Repeat(const char *text, int times, const char *separator = "") {
    return Repeat(std::string(text), times, std::string(separator));
}
