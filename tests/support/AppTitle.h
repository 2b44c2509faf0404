// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's title as the window's caption and every box show it: written out here, not
// taken from the program, so a changed title fails the tests.
#include <QString>

namespace testing_support {

inline const QString App = QStringLiteral("Syntezator dzwonków Zelvaro");

} // namespace testing_support
