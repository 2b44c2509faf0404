// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the whole program shares about itself: its title and its language.
#include "platform/Language.h"

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace ui {

// The main window's designed caption and the caption of every box the program shows. Kept by
// the program, not given to Qt as a display name, which would be appended to every title.
QString ApplicationTitle();

// The program's version, as the build names it ("0.2").
QString ProgramVersion();

// The text of Pomoc → "O programie...": the program's name and version, what it does, and its
// licence.
QString AboutText();

// The language the window speaks: [Window] Language in the configuration file (pl or en), or
// else the desktop's, as platform::ChooseLanguage reads it.
platform::Language ProgramLanguage();

// The numbers' and dates' form for the language: Poland's for Polish; for English the
// system's own when it is an English locale, else the United States'.
QLocale LanguageLocale(platform::Language language);

// The locale of the language installed last: Polish's until a translation is installed, as
// the program's own texts are.
QLocale ProgramLocale();

// Installs the program's texts and Qt's own (buttons, file dialogs, the editor's menu) in the
// language, and makes its locale the default, so that numbers read as the texts do. Polish
// is the program's own language: its translation holds only the plural forms, and Qt's texts
// come from qtbase_pl. False if a translation is missing.
bool InstallTranslation(QCoreApplication &application, platform::Language language);

// The Polish translation whatever the user's locale, so the buttons read Tak, Nie, Anuluj.
bool InstallPolishTranslation(QCoreApplication &application);

} // namespace ui
