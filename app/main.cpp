// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro: the melody editor and ringer programmer, talking to the parallel port through ppdev,
// or to an ISP programmer through avrdude when the user chose one.
#include "app/Program.h"
#include "playback/AudioOutput.h"
#include "ui/Application.h"
#include "ui/DocumentGate.h"
#include "ui/FirmwareCommand.h"
#include "ui/ProgrammerCommand.h"
#include "ui/TuningCommand.h"

int main(int argc, char *argv[]) {
    return RunProgram(
        argc, argv, ui::ApplicationTitle, nullptr, nullptr, [](const ui::WindowSeams &window) {
            auto *programmer =
                new ui::ProgrammerCommand(window.document, window.status, window.ringer);
            new ui::FirmwareCommand(window.document, window.ringer, *programmer);
            new ui::TuningCommand(window.document, window.status, window.ringer, *programmer,
                                  playback::DesktopSound());
        });
}
