// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Melody text files: 8-bit code page 1250 on disk, UTF-8 in the program; and the atomic
// replacement every saved file goes through. All of them throw FileError with a Polish message
// that names the file and the reason.
#include "platform/ErrnoReason.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The editor holds a melody of a few hundred bytes; far larger files are not melodies, and
// loading them would freeze the window.
constexpr std::size_t MaxTextFileBytes = 1024 * 1024;

// The bytes of a melody file as the window reads them: a regular file of at most
// MaxTextFileBytes. Anything else is refused, so a pipe without a writer cannot hang the caller.
std::string ReadTextFileBytes(const std::string &path);

// Everything on an open descriptor (standard input: a file, a pipe, a terminal) up to its end,
// within the same limit; messages call it standard input.
std::string ReadTextInputBytes(int fd);

// The whole file as UTF-8 text with CR LF line breaks (any line end becomes CR LF, the text
// ends at the first zero byte; *cutAtZeroByte says whether the file holds one).
std::string LoadTextFile(const std::string &path, bool *cutAtZeroByte = nullptr);

// Writes utf8Text, whose line breaks are LF, with CR LF between lines and nothing added at the
// end. Converts first, so a character that code page 1250 cannot hold writes nothing; then
// writes through ReplaceFile.
void SaveTextFile(const std::string &path, std::string_view utf8Text);

// Puts bytes into the file named path, for every save of the program: the editor, the virtual
// ringer's EEPROM, the tools. After an error the file is as it was and nothing is left behind.
// - It writes only what the user may write: a file without write permission is refused, even
//   where the folder would allow replacing it.
// - The path is followed from one folder descriptor to the next, so that the check, the copy
//   and the rename all act on the folder that was checked, whatever happens to its name.
// - A regular file is replaced through a temporary file beside it, so a reader sees the whole
//   old file or the whole new one. The new file keeps the old one's permissions, owner, group,
//   access list and extended attributes.
// - A file is written in place instead when the folder refuses new files for permission, when
//   it has other names (hard links), or when a copy could not keep all of the above; and only
//   once the new bytes are sure to fit, else it is refused. No room for a temporary file (a
//   full disk, a quota, a read-only file system) refuses the save.
// - A new file gets the user's usual mode. A device or a pipe is written, not replaced.
// - Symbolic links are followed as the kernel follows them and stay links: a link that leads
//   nowhere is refused rather than replaced by a file, and so is any link on the way that lies
//   in a sticky folder that anyone may write (/tmp) when neither the user nor the folder's
//   owner owns it.
void ReplaceFile(const std::string &path, std::string_view bytes);

// The kernel's rule for links in shared folders (fs.protected_symlinks), applied whether the
// machine enables it or not: a link is followed unless its folder is sticky and world-writable
// and the link belongs neither to user nor to the folder's owner. Resolving a link in the
// program would otherwise get round the kernel's protection.
bool MayFollowLink(uid_t user, const struct stat &link, const struct stat &folder);

} // namespace platform
