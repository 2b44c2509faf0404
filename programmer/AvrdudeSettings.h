// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which way the window reaches the ringer, kept in the user's configuration folder as an INI
// file: $XDG_CONFIG_HOME/zelvaro/zelvaro.conf, by default ~/.config/zelvaro/zelvaro.conf.
//   [Ringer]  Cable = parallel | avrdude      (missing: parallel)
//   [Avrdude] Program, Programmer, Port, Part, Baud, BitClock   (BitClock empty: avrdude's own)
// Other tools and the tests read and write these names, so they stay as they are. A missing or
// unreadable file is the parallel cable with the defaults below. The same file keeps the
// window's own [Window] Language = pl | en (platform/Language.h) and RecentFiles (RecentFiles.h).
#include <QString>

namespace programmer {

enum class RingerCable { Parallel, Avrdude };

struct AvrdudeSettings {
    QString Program = QStringLiteral("avrdude"); // a name on PATH or a path
    QString Programmer = QStringLiteral("usbasp");
    QString Port = QStringLiteral("usb");
    QString Part = QStringLiteral("t2313");
    QString Baud;     // empty: the programmer's own
    QString BitClock; // the ISP clock period (-B); empty: avrdude's default

    bool operator==(const AvrdudeSettings &other) const;
};

struct RingerSettings {
    RingerCable Cable = RingerCable::Parallel;
    AvrdudeSettings Avrdude = DefaultAvrdude();

    // The defaults for a new user: a USBasp with an ISP clock slow enough for the ringer's
    // 1 MHz (avrdude's own suits targets of 4 MHz and more).
    static AvrdudeSettings DefaultAvrdude();
};

// The file's path, from $XDG_CONFIG_HOME (when absolute) or ~/.config.
QString RingerSettingsPath();

RingerSettings LoadRingerSettings(const QString &path = RingerSettingsPath());
// Writes the file, creating its folder; false when it could not be written.
bool SaveRingerSettings(const RingerSettings &settings, const QString &path = RingerSettingsPath());

} // namespace programmer
