// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VirtualRingerInfo.h"

#include "ui/CommandGate.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(VirtualRingerInfo)
};

} // namespace

QString VirtualRingerText(const QString &eepromPath) {
    return Texts::tr("Ten program nie łączy się z prawdziwym dzwonkiem: programuje dzwonek "
                     "wirtualny.\nJego pamięć EEPROM jest zapisywana w pliku:\n%1")
        .arg(QDir::toNativeSeparators(eepromPath));
}

QAction *AddVirtualRingerInfo(CommandGate &window, const QString &eepromPath) {
    window.AddSeparator(CommandMenu::Ringer);
    const QString text = VirtualRingerText(eepromPath);
    return window.AddCommand(
        CommandMenu::Ringer, Texts::tr("Dzwonek &wirtualny..."), QKeySequence(), [&window, text] {
            ShowMessageBox(window.Window(), QMessageBox::Information, window.Caption(), text,
                           QMessageBox::Ok, QMessageBox::Ok);
        });
}

} // namespace ui
