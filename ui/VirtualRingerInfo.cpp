#include "ui/VirtualRingerInfo.h"

#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"

#include <QAction>
#include <QDir>

namespace ui {

QString VirtualRingerText(const QString &eepromPath) {
    return QStringLiteral("Ten program nie łączy się z prawdziwym dzwonkiem: programuje dzwonek "
                          "wirtualny.\nJego pamięć EEPROM jest zapisywana w pliku:\n") +
           QDir::toNativeSeparators(eepromPath);
}

QAction *AddVirtualRingerInfo(DocumentGate &document, const QString &eepromPath) {
    document.AddSeparator(CommandMenu::Ringer);
    const QString text = VirtualRingerText(eepromPath);
    return document.AddCommand(CommandMenu::Ringer, QStringLiteral("Dzwonek &wirtualny..."),
                               QKeySequence(), [&document, text] {
                                   ShowMessageBox(document.Window(), QMessageBox::Information,
                                                  document.Caption(), text, QMessageBox::Ok,
                                                  QMessageBox::Ok);
                               });
}

} // namespace ui
