// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands: each an action of the window's, its shortcut the window's, run inside
// the error guard when the user starts it. An error a command throws ends it and shows the
// error box; the window hears when the outermost command under way has returned.
#include "ui/DocumentGate.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace ui {

// What the error box says of an error that ended a command.
QString ErrorMessage(const std::exception_ptr &error);

// The window's menus that commands are added to, and what places them there.
struct CommandMenus {
    QMenu *file;
    QAction *fileEnd; // "&Wyjście": added commands go before the separator above it
    QMenu *edit;
    QMenu *ringer;
    // Whether an action is one of the commands that touch the ringer.
    std::function<bool(QAction *)> ringerCommand;
};

class CommandHost : public QObject {
public:
    // window holds the actions and owns the error box, captioned caption(); ended is called
    // each time the outermost command returns.
    CommandHost(QWidget *window, std::function<QString()> caption, std::function<void()> ended);

    // Every action of the window's, in the order made.
    QActionGroup *Actions() const { return actions_; }
    // An action of the window's, its shortcut the window's.
    QAction *NewAction(const QString &caption, const QKeySequence &shortcut);
    // The action runs command when the user starts it, inside the guard.
    void Bind(QAction *action, std::function<void()> command);
    // One of the window's own commands, which run one another through their actions.
    void BindOwn(QAction *action, std::function<void()> command);
    // One command running another's own action, as its menu item would but without a guard
    // of its own: an error ends both commands.
    void ExecuteAction(QAction *action);
    // Runs command; an error it throws ends it and shows the error box.
    void Guard(const std::function<void()> &command);

    void SetMenus(CommandMenus menus) { menus_ = std::move(menus); }
    // A command bound under the guard, placed in menu as CommandMenu says.
    QAction *AddCommand(CommandMenu menu, const QString &caption, const QKeySequence &shortcut,
                        std::function<void()> command);
    // A separator at the place the next command added to menu goes.
    void AddSeparator(CommandMenu menu);
    // Commands under way, one inside another's nested loop counted too.
    int Depth() const { return depth_; }

private:
    QWidget *window_;
    std::function<QString()> caption_;
    std::function<void()> ended_;
    QActionGroup *actions_;
    QHash<QAction *, std::function<void()>> own_;
    int depth_ = 0;
    CommandMenus menus_{};

    // Where a command added to menu goes: before the action returned, or at the end for null.
    QMenu *MenuOf(CommandMenu menu, QAction **before) const;
};

} // namespace ui
