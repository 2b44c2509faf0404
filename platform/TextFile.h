#pragma once
// Melody text files: 8-bit code page 1250 on disk, UTF-8 in the program; and the atomic
// replacement every saved file goes through. All of them throw FileError with a Polish message
// that names the file and the reason.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The editor holds a melody of a few hundred bytes; far larger files are not melodies, and
// loading them would freeze the window.
// Why a file operation failed, from its errno, as a short Polish phrase for a message.
std::string ErrnoReason(int error);

constexpr std::size_t MaxTextFileBytes = 16u * 1024 * 1024;

// The whole file as UTF-8 text with CR LF line breaks (any line end becomes CR LF, the text
// ends at the first zero byte).
std::string LoadTextFile(const std::string &path);

// Writes utf8Text, whose line breaks are LF, with CR LF between lines and nothing added at the
// end. Converts first, so a character that code page 1250 cannot hold writes nothing; then
// replaces the file atomically, so a failed save leaves the old file whole. A path that is a
// symbolic link saves to the file it points to.
void SaveTextFile(const std::string &path, std::string_view utf8Text);

// Replaces the file with bytes through a temporary file beside it, so a reader sees the whole
// old file or the whole new one and a failure leaves the old file untouched and nothing behind.
// A symbolic link keeps pointing where it did and saves to its target; an existing file keeps
// its permissions (and owner, where allowed), a new one gets the user's usual mode.
void ReplaceFile(const std::string &path, std::string_view bytes);

} // namespace platform
