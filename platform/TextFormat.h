#pragma once
// The line-end rule of melody text files, on 8-bit text: what the editor holds is what the
// compiler sees, so the window and the command-line tool read files the same way.
#include <string>
#include <string_view>

namespace platform {

// Every CR LF pair, and every CR or LF that is not part of one, becomes one CR LF; the text
// ends at the first zero byte.
std::string ToCrLfText(std::string_view fileBytes);

} // namespace platform
