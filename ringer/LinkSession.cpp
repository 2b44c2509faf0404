// SPDX-License-Identifier: GPL-3.0-or-later
#include "ringer/LinkSession.h"

namespace ringer {

LinkSession::LinkSession(TSPI &spi) : Spi(spi) {}

void LinkSession::End() {
    Spi.SetReset(true);
    Ended = true;
}

LinkSession::~LinkSession() {
    if (Ended)
        return;
    try {
        Spi.SetReset(true);
    } catch (...) {
    }
    // Claim's destructor releases the port after this.
}

} // namespace ringer
