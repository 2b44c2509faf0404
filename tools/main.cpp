// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro-image: see ImageTool.h; all logic lives in the library so tests can call it.
#include "tools/ImageTool.h"
#include "tools/Messages.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char **argv) {
    imagetool::SetUpMessages(platform::ConfiguredLanguage());
    return imagetool::Run(std::vector<std::string>(argv, argv + argc), std::cin, std::cout,
                          std::cerr, STDIN_FILENO);
}
