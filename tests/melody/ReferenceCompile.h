// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reference copy of the melody compiler from before the scan was its own unit. It must give
// the very image Compile gives, for every text.
#include "melody/TBuffer.h"

#include <cstdint>

void ReferenceCompile(const uint8_t *text, uint32_t n, TBuffer &image);
