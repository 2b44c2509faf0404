// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RTTTL, the other common ringtone notation ("name:d=4,o=5,b=125:8c6,8d6,e6"), in and out.
// The rules of reading are in the README, section "RTTTL".
#include "convert/NotePairs.h"

#include <string>
#include <string_view>
#include <vector>

namespace convert {

// Reads a tune (UTF-8 text): its first 63 notes as note pairs, moved into the ringer's three
// octaves, and its tempo (b, 63 when not given). What had to change is in the changes. A
// setting or a note that breaks the rules throws ConvertError naming it, its number and its
// position in the text (counted in characters from 1).
Melody ReadRtttl(std::string_view text);

// The tune's name for a document: its file name without folder and extension, and without
// ':' and ',', which would end the name early.
std::string RtttlName(std::string_view documentName);

// The notes as one RTTTL line "name:d=D,o=O,b=TEMPO:..." (no line break), d and o the most
// frequent length and octave. A note without a pitch has no RTTTL form: it is left out and
// reported in changes. Throws ConvertError for a tempo below 1, which RTTTL cannot carry.
std::string WriteRtttl(const std::vector<NotePair> &notes, int32_t tempo, std::string_view name,
                       Changes &changes);

} // namespace convert
