// SPDX-License-Identifier: GPL-3.0-or-later
// The list of files last opened or saved, as the configuration file keeps it.
#include "ui/RecentFiles.h"
#include "programmer/AvrdudeSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class RecentFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString Conf() const { return dir.filePath(QStringLiteral("zelvaro/zelvaro.conf")); }
    QString File(int n) const { return dir.filePath(QStringLiteral("m%1.txt").arg(n)); }

private slots:
    void init() { QFile::remove(Conf()); }

    void newestFirstAtMostEight() {
        ui::RecentFiles recent(Conf());
        QVERIFY(recent.Files().isEmpty());
        for (int n = 1; n <= 10; ++n)
            QVERIFY(recent.Add(File(n)));
        QStringList expected;
        for (int n = 10; n > 2; --n)
            expected << File(n);
        QCOMPARE(recent.Files(), expected);
        // A file already listed moves to the front, once.
        QVERIFY(recent.Add(File(5)));
        expected.removeAll(File(5));
        expected.prepend(File(5));
        QCOMPARE(recent.Files(), expected);
        // Another window's list is the same file.
        QCOMPARE(ui::RecentFiles(Conf()).Files(), expected);
    }

    void relativePathsAreKeptAbsolute() {
        ui::RecentFiles recent(Conf());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(recent.Add(QStringLiteral("rel.txt")));
        QCOMPARE(recent.Files(), QStringList{dir.filePath(QStringLiteral("rel.txt"))});
    }

    void removeAndClear() {
        ui::RecentFiles recent(Conf());
        for (int n = 1; n <= 3; ++n)
            QVERIFY(recent.Add(File(n)));
        QVERIFY(recent.Remove(File(2)));
        QCOMPARE(recent.Files(), (QStringList{File(3), File(1)}));
        QVERIFY(recent.Clear());
        QVERIFY(recent.Files().isEmpty());
    }

    // The ringer's settings in the same file stay as they are, both ways.
    void sharesTheFileWithTheRingerSettings() {
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        settings.Avrdude.Port = QStringLiteral("/dev/ttyUSB3");
        QVERIFY(programmer::SaveRingerSettings(settings, Conf()));
        ui::RecentFiles recent(Conf());
        QVERIFY(recent.Add(File(1)));
        QCOMPARE(programmer::LoadRingerSettings(Conf()).Avrdude.Port,
                 QStringLiteral("/dev/ttyUSB3"));
        settings.Avrdude.Port = QStringLiteral("/dev/ttyUSB4");
        QVERIFY(programmer::SaveRingerSettings(settings, Conf()));
        QCOMPARE(recent.Files(), QStringList{File(1)});
        QCOMPARE(programmer::LoadRingerSettings(Conf()).Cable, programmer::RingerCable::Avrdude);
    }
};

QTEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
