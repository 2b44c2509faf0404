// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one Polish phrase for each errno, for every message that gives a system's
// reason: files, standard input, the parallel port.
#include <string>

namespace platform {

// Why an operation failed, from its errno, as a short Polish phrase for a message.
std::string ErrnoReason(int error);

} // namespace platform
