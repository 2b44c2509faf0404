#include "ui/Application.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

QString ApplicationTitle() {
    return QStringLiteral("Syntezator dzwonków Zelvaro");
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

} // namespace

bool InstallTranslation(QCoreApplication &application, platform::Language language) {
    for (QTranslator *translator :
         application.findChildren<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly))
        delete translator; // which removes it
    platform::SetSpokenLanguage(language);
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
