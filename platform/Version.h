// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What --version prints, in the GNU style, the same for every program of the package: the
// package's name and version on the first line, its licence on the next.
#include <string>

namespace platform {

// "zelvaro 0.2", then the licence line and the two lines that go with it, in the language the
// messages are translated to (platform::Translate); ends with a line end.
std::string VersionText();

} // namespace platform
