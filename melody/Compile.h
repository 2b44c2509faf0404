// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody compiler: melody text in, note pairs of the ringer image out.
#include "melody/MelodyScan.h"
#include "melody/TBuffer.h"

#include <cstdint>

// Scans the n bytes of text (code page 1250, lines joined by CR LF) once, front to back, with
// MelodyScanner, and writes one pair per note into image bytes 2, 3, 4, ... up to byte 127.
// Bytes 0 and 1 (the tempo header) and every pair after the last note keep what the image
// held, and a duration without a readable pitch leaves its pitch byte alone. Any bytes are
// accepted; nothing is reported. The image is the 128-byte ringer image, filled with 0xFF by
// the caller.
void Compile(const uint8_t *text, uint32_t n, TBuffer &image);
