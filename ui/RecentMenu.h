// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plik → "Ostatnio otwierane": the files last opened or saved (RecentFiles), newest first,
// numbered for the keyboard, and an item that clears the list. The list is read each time the
// menu opens. A file chosen opens as Open opens it, after the question about unsaved changes;
// one that is gone says so and leaves the list.
#include "ui/RecentFiles.h"

#include <QObject>

class QAction;
class QMenu;

namespace ui {

class DocumentGate;

class RecentMenu : public QObject {
    Q_OBJECT
public:
    // Fills menu (the window's submenu) from files; the window's document opens what is chosen.
    RecentMenu(QMenu *menu, DocumentGate &document, RecentFiles files);

    // A file opened or saved: first in the list.
    void Add(const QString &path);
    // The file chosen from the menu, as the menu's item runs it.
    void Open(const QString &path);

    QMenu *Menu() const { return Menu_; }

private:
    void Fill();

    QMenu *const Menu_;
    DocumentGate &Document;
    RecentFiles Files;
};

} // namespace ui
