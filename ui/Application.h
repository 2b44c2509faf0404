#pragma once
// What the whole program shares about itself: its title and its language.
#include <QString>

class QCoreApplication;

namespace ui {

// The main window's designed caption and the caption of every box the program shows. Kept by
// the program, not given to Qt as a display name, which would be appended to every title.
QString ApplicationTitle();

// Loads Qt's Polish translation whatever the user's locale, so the buttons read Tak, Nie,
// Anuluj and the file dialogs and the editor's menu speak Polish. False if it is missing.
bool InstallPolishTranslation(QCoreApplication &application);

} // namespace ui
