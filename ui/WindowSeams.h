// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programs' own additions to the window are given of it: the interfaces its units are
// given, and its player's commands, which the virtual program adds to. Nothing past them.
namespace programmer {
class WindowRingerSession;
} // namespace programmer

namespace ui {

class DocumentGate;
class Playback;
class StatusPanel;

struct WindowSeams {
    DocumentGate &document;
    StatusPanel &status;
    programmer::WindowRingerSession &ringer;
    Playback &playback;
};

} // namespace ui
