#include "programmer/AvrdudeSettings.h"

#include "programmer/AvrdudeCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ui {

bool AvrdudeSettings::operator==(const AvrdudeSettings &other) const {
    return Program == other.Program && Programmer == other.Programmer && Port == other.Port &&
           Part == other.Part && Baud == other.Baud && BitClock == other.BitClock;
}

AvrdudeSettings RingerSettings::DefaultAvrdude() {
    AvrdudeSettings defaults;
    defaults.BitClock = SuggestedProgrammer(defaults.Programmer).BitClock;
    return defaults;
}

QString RingerSettingsPath() {
    // The XDG rule: a relative $XDG_CONFIG_HOME is ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/zelvaro/zelvaro.conf");
}

RingerSettings LoadRingerSettings(const QString &path) {
    RingerSettings settings;
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return settings;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return settings;
    const QString cable = ini.value(QStringLiteral("Ringer/Cable")).toString().trimmed();
    if (cable.compare(QLatin1String("avrdude"), Qt::CaseInsensitive) == 0)
        settings.Cable = RingerCable::Avrdude;

    AvrdudeSettings &avrdude = settings.Avrdude;
    ini.beginGroup(QStringLiteral("Avrdude"));
    const auto text = [&ini](const char *key, const QString &fallback) {
        const QString name = QLatin1String(key);
        return ini.contains(name) ? ini.value(name).toString().trimmed() : fallback;
    };
    avrdude.Program = text("Program", avrdude.Program);
    if (avrdude.Program.isEmpty())
        avrdude.Program = AvrdudeSettings().Program;
    avrdude.Programmer = text("Programmer", avrdude.Programmer);
    const ProgrammerNote note = SuggestedProgrammer(avrdude.Programmer);
    // A programmer named without the rest gets what suits it, not what suits the default one.
    avrdude.Port = text("Port", note.Port);
    avrdude.Part = text("Part", avrdude.Part);
    if (avrdude.Part.isEmpty())
        avrdude.Part = AvrdudeSettings().Part;
    avrdude.Baud = text("Baud", note.Baud);
    avrdude.BitClock = text("BitClock", note.BitClock);
    ini.endGroup();
    return settings;
}

bool SaveRingerSettings(const RingerSettings &settings, const QString &path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Ringer/Cable"), settings.Cable == RingerCable::Avrdude
                                                     ? QStringLiteral("avrdude")
                                                     : QStringLiteral("parallel"));
    const AvrdudeSettings &avrdude = settings.Avrdude;
    ini.beginGroup(QStringLiteral("Avrdude"));
    ini.setValue(QStringLiteral("Program"), avrdude.Program);
    ini.setValue(QStringLiteral("Programmer"), avrdude.Programmer);
    ini.setValue(QStringLiteral("Port"), avrdude.Port);
    ini.setValue(QStringLiteral("Part"), avrdude.Part);
    ini.setValue(QStringLiteral("Baud"), avrdude.Baud);
    ini.setValue(QStringLiteral("BitClock"), avrdude.BitClock);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace ui
