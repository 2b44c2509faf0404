// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zelvaro-image's command line: its options, read from the words as given, and its help.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace imagetool {

// Wav and Midi are what the ringer plays for the image; Notes and Rtttl write the melody as text.
enum class Format { IntelHex, Binary, HexListing, Wav, Notes, Rtttl, Midi };

enum class InputOption { Notes, Rtttl, Image, Midi };

struct Options {
    bool help = false;
    bool version = false;
    std::optional<InputOption> kind; // none: told by the content
    std::optional<int32_t> tempo;
    Format format = Format::IntelHex;
    std::string output; // empty: standard output
    std::string input;
};

// What the user did wrong or what the system refused, as one line in the messages' language.
struct Failure {
    std::string message;
};

// The text of --help, in Polish; Tr gives it in the messages' language.
extern const char *const HelpText;

// args[0] is the program name. Stops at -h or --help with help set, at --version with version
// set. Throws Failure for a word
// it cannot take: an unknown option, a value missing or not understood, no melody file or two.
Options ParseArgs(const std::vector<std::string> &args);

} // namespace imagetool
