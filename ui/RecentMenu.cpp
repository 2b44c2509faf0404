// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RecentMenu.h"

#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RecentMenu)
};

} // namespace

RecentMenu::RecentMenu(QMenu *menu, DocumentGate &document, RecentFiles files)
    : QObject(menu), Menu_(menu), Document(document), Files(std::move(files)) {
    connect(menu, &QMenu::aboutToShow, this, &RecentMenu::Fill);
    Fill();
}

void RecentMenu::Add(const QString &path) {
    // The list is a convenience: a configuration file that cannot be written costs only it.
    Files.Add(path);
}

void RecentMenu::Fill() {
    Menu_->clear();
    const QStringList files = Files.Files();
    for (qsizetype k = 0; k < files.size(); ++k) {
        const QString shown = QDir::toNativeSeparators(files[k]);
        // "&1 /home/..." : the number is the item's key; a "&" in a name is shown as written.
        QAction *item = Menu_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(
            QString(shown).replace(QLatin1Char('&'), QLatin1String("&&"))));
        const QString path = files[k];
        connect(item, &QAction::triggered, this, [this, path] { Open(path); });
    }
    if (!files.isEmpty())
        Menu_->addSeparator();
    QAction *clear = Menu_->addAction(Texts::tr("&Wyczyść listę"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] { Files.Clear(); });
}

void RecentMenu::Open(const QString &path) {
    Document.Guard([&] {
        if (!QFileInfo(path).isFile()) {
            Files.Remove(path);
            ShowMessageBox(Document.Window(), QMessageBox::Warning, Document.Caption(),
                           Texts::tr("Pliku %1 już nie ma: usunięto go z listy ostatnio "
                                     "otwieranych.")
                               .arg(QDir::toNativeSeparators(path)),
                           QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        if (Document.SaveOrDiscardChanges())
            Document.OpenFile(path);
    });
}

} // namespace ui
