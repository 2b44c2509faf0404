// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandHost.h"

#include "platform/PlatformError.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include <new>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandHost)
};

} // namespace

QString ErrorMessage(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::PlatformError &e) {
        return QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        return Texts::tr("Za mało pamięci.");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return Texts::tr("Nieoczekiwany błąd.");
    }
}

CommandHost::CommandHost(QWidget *window, std::function<QString()> caption,
                         std::function<void()> ended)
    : QObject(window), window_(window), caption_(std::move(caption)), ended_(std::move(ended)),
      actions_(new QActionGroup(window)) {
    actions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

QAction *CommandHost::NewAction(const QString &caption, const QKeySequence &shortcut) {
    auto *action = new QAction(caption, actions_);
    action->setShortcut(shortcut);
    window_->addAction(action);
    return action;
}

void CommandHost::Bind(QAction *action, std::function<void()> command) {
    connect(action, &QAction::triggered, this,
            [this, command = std::move(command)] { Guard(command); });
}

void CommandHost::BindOwn(QAction *action, std::function<void()> command) {
    own_.insert(action, command);
    Bind(action, std::move(command));
}

void CommandHost::ExecuteAction(QAction *action) {
    const auto command = own_.value(action);
    if (command && action->isEnabled())
        command();
}

void CommandHost::Guard(const std::function<void()> &command) {
    ++depth_;
    try {
        command();
    } catch (...) {
        ShowMessageBox(window_, QMessageBox::Critical, caption_(),
                       ErrorMessage(std::current_exception()), QMessageBox::Ok, QMessageBox::Ok);
    }
    if (--depth_ == 0 && ended_)
        ended_();
}

QMenu *CommandHost::MenuOf(CommandMenu menu, QAction **before) const {
    *before = nullptr;
    switch (menu) {
    case CommandMenu::File: {
        // Beside the other ways of opening and saving, before the separator above "&Wyjście".
        const QList<QAction *> items = menus_.file->actions();
        *before = items.value(items.indexOf(menus_.fileEnd) - 1);
        return menus_.file;
    }
    case CommandMenu::Edit:
        return menus_.edit;
    case CommandMenu::RingerRun: {
        // After the last of the commands that touch the ringer.
        const QList<QAction *> items = menus_.ringer->actions();
        qsizetype last = -1;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (menus_.ringerCommand(items[i]))
                last = i;
        *before = items.value(last + 1);
        return menus_.ringer;
    }
    case CommandMenu::Ringer:
        return menus_.ringer;
    case CommandMenu::None:
        break;
    }
    return nullptr;
}

QAction *CommandHost::AddCommand(CommandMenu menu, const QString &caption,
                                 const QKeySequence &shortcut, std::function<void()> command) {
    QAction *action = NewAction(caption, shortcut);
    Bind(action, std::move(command));
    QAction *before = nullptr;
    if (QMenu *place = MenuOf(menu, &before))
        place->insertAction(before, action);
    return action;
}

void CommandHost::AddSeparator(CommandMenu menu) {
    QAction *before = nullptr;
    if (QMenu *place = MenuOf(menu, &before))
        place->insertSeparator(before);
}

} // namespace ui
