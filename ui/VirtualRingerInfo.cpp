#include "ui/VirtualRingerInfo.h"

#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"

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

QAction *AddVirtualRingerInfo(DocumentGate &document, const QString &eepromPath) {
    document.AddSeparator(CommandMenu::Ringer);
    const QString text = VirtualRingerText(eepromPath);
    return document.AddCommand(
        CommandMenu::Ringer, Texts::tr("Dzwonek &wirtualny..."), QKeySequence(), [&document, text] {
            ShowMessageBox(document.Window(), QMessageBox::Information, document.Caption(), text,
                           QMessageBox::Ok, QMessageBox::Ok);
        });
}

} // namespace ui
