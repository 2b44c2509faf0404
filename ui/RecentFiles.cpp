// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ui {

namespace {

const QString Key = QStringLiteral("Window/RecentFiles");

} // namespace

RecentFiles::RecentFiles(QString settingsPath) : SettingsPath(std::move(settingsPath)) {}

QStringList RecentFiles::Files() const {
    if (!QFileInfo(SettingsPath).isFile())
        return {};
    const QSettings ini(SettingsPath, QSettings::IniFormat);
    QStringList files = ini.value(Key).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, Max);
}

bool RecentFiles::Add(const QString &path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(file);
    files.prepend(file);
    return Save(files.mid(0, Max));
}

bool RecentFiles::Remove(const QString &path) {
    QStringList files = Files();
    files.removeAll(path);
    return Save(files);
}

bool RecentFiles::Clear() {
    return Save({});
}

bool RecentFiles::Save(const QStringList &files) const {
    QDir().mkpath(QFileInfo(SettingsPath).absolutePath());
    QSettings ini(SettingsPath, QSettings::IniFormat);
    if (files.isEmpty())
        ini.remove(Key);
    else
        ini.setValue(Key, files);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace ui
