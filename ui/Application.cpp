// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Application.h"

#include "platform/Translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Application)
};

} // namespace

QString ApplicationTitle() {
    return Texts::tr("Syntezator dzwonków Zelvaro");
}

QString ProgramVersion() {
    return QStringLiteral(ZELVARO_VERSION);
}

QString AboutText() {
    return Texts::tr("%1\nwersja %2\n\nPisanie melodii dla dzwonka na mikrokontrolerze AVR i "
                     "programowanie ich w jego pamięci EEPROM, przez kabel na porcie równoległym "
                     "albo programatorem avrdude.\n\nLicencja: GPL-3.0-or-later (GNU General "
                     "Public License, wersja 3 albo późniejsza).")
        .arg(ApplicationTitle(), ProgramVersion());
}

platform::Language ProgramLanguage() {
    return platform::ConfiguredLanguage();
}

QLocale LanguageLocale(platform::Language language) {
    if (language == platform::Language::Polish)
        return QLocale(QLocale::Polish, QLocale::Poland);
    const QLocale system = QLocale::system();
    return system.language() == QLocale::English ? system
                                                 : QLocale(QLocale::English, QLocale::UnitedStates);
}

namespace {

// The name of the translators installed here, which the next call takes away.
const QString TranslatorName = QStringLiteral("zelvaro-language");

bool Install(QCoreApplication &application, const QString &name, const QString &folder) {
    auto *translator = new QTranslator(&application);
    translator->setObjectName(TranslatorName);
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// The libraries' messages through Qt's translators, as the window's own texts are. Each
// translation is kept for the program's life, as platform::Translate promises, per language.
const char *LookUpLibraryText(const char *context, const char *text) {
    static std::mutex mutex;
    static std::map<std::tuple<platform::Language, std::string, std::string>, QByteArray> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    QByteArray &translation = kept[{platform::SpokenLanguage(), context, text}];
    if (translation.isNull())
        translation = QCoreApplication::translate(context, text).toUtf8();
    return translation.constData();
}

} // namespace

bool InstallTranslation(QCoreApplication &application, platform::Language language) {
    for (QTranslator *translator :
         application.findChildren<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly))
        delete translator; // which removes it
    platform::SetSpokenLanguage(language);
    platform::SetTextLookup(LookUpLibraryText);
    QLocale::setDefault(LanguageLocale(language));
    const QString code = QString::fromLatin1(platform::LanguageCode(language));
    bool installed =
        Install(application, QStringLiteral("zelvaro_") + code, QStringLiteral(":/i18n"));
    // Qt's texts are English already; its Polish comes from the system's Qt translations.
    if (language == platform::Language::Polish)
        installed = Install(application, QStringLiteral("qtbase_pl"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                    installed;
    return installed;
}

QLocale ProgramLocale() {
    return LanguageLocale(platform::SpokenLanguage());
}

bool InstallPolishTranslation(QCoreApplication &application) {
    return InstallTranslation(application, platform::Language::Polish);
}

} // namespace ui
