// SPDX-License-Identifier: GPL-3.0-or-later
#include "programmer/AvrdudeSettings.h"

#include "programmer/AvrdudeCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>

namespace programmer {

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

namespace {

// The values of one group as the file has them, bytes and all. QSettings reads an unquoted
// comma as a list ("usb,x", "1,5") and drops bytes that are not UTF-8; a port or a clock read
// that way names another device, or none, without a word.
QHash<QString, QByteArray> WrittenValues(const QString &path, QLatin1String group) {
    QHash<QString, QByteArray> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inGroup = false;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == '[' + QByteArray(group.data(), group.size()) + ']';
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inGroup && equals > 0)
            values.insert(QString::fromUtf8(line.left(equals).trimmed()),
                          line.mid(equals + 1).trimmed());
    }
    return values;
}

bool IsUtf8(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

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
    const QHash<QString, QByteArray> written = WrittenValues(path, QLatin1String("Avrdude"));
    ini.beginGroup(QStringLiteral("Avrdude"));
    const auto text = [&ini, &written](const char *key, const QString &fallback) {
        const QString name = QLatin1String(key);
        if (!ini.contains(name))
            return fallback;
        const QVariant value = ini.value(name);
        // Read whole: a list is a value with a comma, and bytes that are not UTF-8 stay as
        // replacement characters, which no check lets through to avrdude.
        const auto raw = written.constFind(name);
        if (raw != written.constEnd() &&
            (value.typeId() == QMetaType::QStringList || !IsUtf8(*raw)))
            return QString::fromUtf8(*raw).trimmed();
        return value.toString().trimmed();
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

} // namespace programmer
