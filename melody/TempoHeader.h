// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tempo header: bytes 0 and 1 of the ringer image.
#include "melody/TBuffer.h"

#include <cstdint>

// Writes the tempo divisor into image byte 0 and the tempo reload into byte 1 for a tempo in
// beats per minute, touching no other byte. The ringer counts a beat as divisor × (255 −
// reload) steps of 2.048 ms. Tempos from 1 to 19 are slower than the header can express and get
// the slowest beat it has (divisor 6, reload 0). A tempo of 0 or below has no beat length:
// platform::ArithmeticError is thrown before either byte is written.
void TempoHeader(int32_t tempo, TBuffer &image);

// A beat is a quarter note: eight of the thirty-second notes that duration codes count in.
constexpr uint32_t ThirtySecondsPerBeat = 8;

// The beat the ringer really plays at this tempo, in milliseconds: divisor × (255 − reload) ×
// 2.048 ms from the header TempoHeader writes, not the ideal 60000 / tempo. Throws as
// TempoHeader does for a tempo of 0 or below.
double BeatMilliseconds(int32_t tempo);
