#include "platform/TextFormat.h"

namespace platform {

std::string ToCrLfText(std::string_view fileBytes) {
    std::string text;
    text.reserve(fileBytes.size() + fileBytes.size() / 16);
    for (size_t i = 0; i < fileBytes.size(); ++i) {
        const char c = fileBytes[i];
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace platform
