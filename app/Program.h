// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both window programs do from start to end: the command line (-h, --help and --version,
// and an option neither Qt nor the program knows, answered before Qt starts, so without a
// display too; then Qt's options and the files to open), the language, the main window and
// then the tempo dialog, the message loop; exit code 0, 1 after an error that ended the
// start, 2 for an unknown option.
#include "ui/WindowSeams.h"

#include <QString>
#include <functional>

// argc and argv as main() got them; Qt takes its own options out of them. prepare runs once Qt
// is up and before the windows exist (the virtual program attaches its ringer there); created
// runs once they exist, given the window's seams, before the main window is shown and the first
// file is opened in it;
// finish runs after the loop ends. An error any of them throws is shown in an error box, and
// the program ends with status 1. The caption is asked for once the program's language is
// installed, so that it reads in that language.
int RunProgram(int &argc, char **argv, const std::function<QString()> &designedCaption,
               const std::function<void()> &prepare = {}, const std::function<void()> &finish = {},
               const std::function<void(const ui::WindowSeams &)> &created = {});
// The same with a caption given as it stands.
int RunProgram(int &argc, char **argv, const QString &designedCaption,
               const std::function<void()> &prepare = {}, const std::function<void()> &finish = {},
               const std::function<void(const ui::WindowSeams &)> &created = {});
