#include "ui/VirtualRingerInfo.h"

#include "ui/CommandGate.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QDir>

namespace ui {

QString VirtualRingerText(const QString &eepromPath) {
    return QStringLiteral("Ten program nie łączy się z prawdziwym dzwonkiem: programuje dzwonek "
                          "wirtualny.\nJego pamięć EEPROM jest zapisywana w pliku:\n") +
           QDir::toNativeSeparators(eepromPath);
}

QAction *AddVirtualRingerInfo(CommandGate &window, const QString &eepromPath) {
    window.AddSeparator(CommandMenu::Ringer);
    const QString text = VirtualRingerText(eepromPath);
    return window.AddCommand(CommandMenu::Ringer, QStringLiteral("Dzwonek &wirtualny..."),
                             QKeySequence(), [&window, text] {
                                 ShowMessageBox(window.Window(), QMessageBox::Information,
                                                window.Caption(), text, QMessageBox::Ok,
                                                QMessageBox::Ok);
                             });
}

} // namespace ui
