// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One use of the ringer's link, a programming run or a read-back: the port claimed for it, and
// on every way out the ringer's reset line released and then the port, whatever happened inside.
#include "platform/PortBus.h"
#include "ringer/TSPI.h"

namespace ringer {

struct LinkSession {
    // Claims the port; PortError when it cannot be had, before anything is sent.
    explicit LinkSession(TSPI &spi);
    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    // The normal end: releases the reset line, so that the ringer runs. A failure throws
    // PortError like any port access would.
    void End();
    // Releases the reset line if End did not, best effort: the way out of a run that already
    // failed, where a second failure would only hide the first. Then releases the port.
    ~LinkSession();

    TSPI &Spi;
    platform::PortClaim Claim;
    bool Ended = false;
};

} // namespace ringer
