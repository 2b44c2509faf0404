// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a melody can come in: notation, RTTTL, a MIDI file, or the ringer image as raw
// bytes, Intel HEX or the hex listing that zelvaro-image writes. Told apart by their content.
#include "convert/NotePairs.h"

#include <string>
#include <string_view>

namespace convert {

enum class Input { Notes, Rtttl, RawImage, IntelHex, HexListing, Midi };

// What the bytes hold: a MIDI file when they start with its "MThd"; an image in one of its
// three forms when they look like one (raw: 128 bytes, or a whole EEPROM's, with a byte that
// text does not hold); RTTTL when they have its shape (name:settings:notes or settings:notes,
// settings key=value); and otherwise notation, which accepts any text.
Input Sniff(std::string_view bytes);
// Which of the three image forms the bytes are in: Intel HEX when they start with ':', the
// listing when they are text, raw bytes otherwise.
Input SniffImage(std::string_view bytes);
// Whether the bytes can be a text file, and so a melody in the notation (Sniff takes anything
// that is no image and no RTTTL for notation, text or not).
bool CanBeText(std::string_view bytes);
// How a message names the form: "RTTTL", "obraz w formacie Intel HEX", ...
const char *InputName(Input form);

// The 128-byte image from a file in the given image form. Raw bytes are the image or a whole
// EEPROM read out (256 to 4096 bytes), whose first 128 bytes count. Intel HEX gives addresses
// 0 to 127; those it leaves out are 0xFF, those past them (a larger EEPROM's) are passed over.
// Throws ConvertError, naming the line, for anything that is not a whole image.
RingerImage ReadImageFile(std::string_view bytes, Input form);

// The image as Intel HEX: 16 data bytes a record, addresses 0 to 127, then the end record; each
// line ends with LF. ReadImageFile reads it back.
std::string WriteIntelHex(const RingerImage &image);
// The image as the hex listing: 8 lines of 16 bytes, each two hex digits, a space between
// them and LF at each line's end. ReadImageFile reads it back.
std::string WriteHexListing(const RingerImage &image);

// Text from a file or the clipboard as UTF-8: valid UTF-8 as it is (a byte-order mark left
// out), anything else read as code page 1250.
std::string DecodeText(std::string_view bytes);

} // namespace convert
