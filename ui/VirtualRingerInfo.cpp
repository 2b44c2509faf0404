#include "ui/VirtualRingerInfo.h"

#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace ui {

QString VirtualRingerText(const QString &eepromPath) {
    return QStringLiteral("Ten program nie łączy się z prawdziwym dzwonkiem: programuje dzwonek "
                          "wirtualny.\nJego pamięć EEPROM jest zapisywana w pliku:\n") +
           QDir::toNativeSeparators(eepromPath);
}

QAction *AddVirtualRingerInfo(TForm1 &form, const QString &eepromPath) {
    form.Ukad1->addSeparator();
    QAction *info = form.Ukad1->addAction(QStringLiteral("Dzwonek &wirtualny..."));
    const QString text = VirtualRingerText(eepromPath);
    QObject::connect(info, &QAction::triggered, &form, [&form, text] {
        ShowMessageBox(&form, QMessageBox::Information, form.AppTitle, text, QMessageBox::Ok,
                       QMessageBox::Ok);
    });
    return info;
}

} // namespace ui
