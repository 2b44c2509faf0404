// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files last opened or saved, newest first, as Plik → "Ostatnio otwierane" lists them: at
// most eight, kept in the configuration file (AvrdudeSettings.h names it) as
//   [Window]  RecentFiles = path, path, ...
// Read from the file each time, so that every window of the program shows the same list.
#include <QString>
#include <QStringList>

namespace ui {

class RecentFiles {
public:
    static constexpr int Max = 8;

    explicit RecentFiles(QString settingsPath);

    // The list as the file keeps it, newest first.
    QStringList Files() const;
    // The file, made absolute, to the front; the oldest beyond eight falls off. False when the
    // configuration file could not be written.
    bool Add(const QString &path);
    bool Remove(const QString &path);
    bool Clear();

private:
    bool Save(const QStringList &files) const;

    const QString SettingsPath;
};

} // namespace ui
