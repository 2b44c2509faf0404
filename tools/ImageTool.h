// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zelvaro-image: a melody file compiled into the ringer image, for other AVR programmers; and
// melodies converted between the notation, RTTTL and images.
#include "melody/RingerImage.h"
#include "tools/ImageToolArgs.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace imagetool {

constexpr int ExitOk = 0;
constexpr int ExitError = 2;
constexpr int32_t DefaultTempo = 125;

// Intel HEX and the hex listing as convert writes them (WriteIntelHex, WriteHexListing);
// Binary: the 128 bytes; Wav: what the ringer plays for the image, as a RIFF/WAVE file. Not the
// two text formats.
std::string FormatImage(const RingerImage &image, Format format);

// The whole command: args[0] is the program name. "-" as the melody reads the descriptor inFd
// (standard input), or `in` when inFd is -1; without -o the image goes to `out`. Messages go
// to `err` in Polish. Returns the exit status; on an error no output file is created or
// changed.
int Run(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
        std::ostream &err, int inFd = -1);

} // namespace imagetool
