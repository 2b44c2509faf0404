// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window as the commands added to it are given it: the owner of their boxes, its caption
// theirs, the error guard every command the user starts runs inside, a place in its menus, and
// its own programming command to run from inside another.
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace ui {

// Where in the window's menus a command goes: "&Plik" among the ways of opening and saving
// (before the separator above "&Wyjście"); the end of "&Edycja"; in "&Układ" among the commands
// that reach the ringer (after the programming command and those added so far) or at its end;
// or in no menu (a shortcut of the window only).
enum class CommandMenu { File, Edit, RingerRun, Ringer, None };

class CommandGate {
public:
    virtual ~CommandGate() = default;

    // The window: the owner of a command's boxes and dialogs, its caption theirs.
    virtual QWidget *Window() = 0;
    virtual QString Caption() const = 0;
    // Runs command; an error it throws ends it and shows the error box.
    virtual void Guard(const std::function<void()> &command) = 0;
    // A command of the window: an action among the window's in menu, its shortcut the window's,
    // that runs command inside the guard when the user starts it.
    virtual QAction *AddCommand(CommandMenu menu, const QString &caption,
                                const QKeySequence &shortcut, std::function<void()> command) = 0;
    // A separator at the place the next command added to menu goes.
    virtual void AddSeparator(CommandMenu menu) = 0;
    // The programming command's own steps (the editor's text, the tempo dialog, the write), run
    // from inside another command, without a guard of their own: an error ends both.
    virtual void RunProgramming() = 0;
};

} // namespace ui
