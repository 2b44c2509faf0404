// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status panel's text while a melody plays.
#include <QString>

#include <cstdint>

namespace playback {

// "0:03,4 / 0:07,2": minutes, seconds and tenths heard, of the whole; played and length in
// samples at the player's rate. The tenths follow the decimal mark of the language spoken:
// "0:03.4 / 0:07.2" in English.
QString TimeText(int64_t played, int64_t length);

} // namespace playback
