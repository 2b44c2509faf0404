#pragma once
// What --version prints, in the GNU style, the same for every program of the package: the
// package's name and version on the first line, its licence on the next.

namespace platform {

// "zelvaro 0.2", then the licence line and the two lines that go with it; ends with a line end.
extern const char *const VersionText;

} // namespace platform
