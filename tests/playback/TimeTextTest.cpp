// SPDX-License-Identifier: GPL-3.0-or-later
// The time text of the status panel while a melody plays, without a window.
#include "playback/TimeText.h"

#include <QTest>

class TimeTextTest : public QObject {
    Q_OBJECT

private slots:
    void timeText_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << qint64(44100 * 72 / 10) << "0:00,0 / 0:07,2";
        // The time heard is cut to tenths, the whole rounded: the one never passes the other.
        QTest::newRow("3.49 s of 7.25")
            << qint64(44100 * 349 / 100) << qint64(44100 * 725 / 100) << "0:03,4 / 0:07,3";
        QTest::newRow("the end of 7.64")
            << qint64(44100 * 764 / 100) << qint64(44100 * 764 / 100) << "0:07,6 / 0:07,6";
        QTest::newRow("minutes") << qint64(44100 * 61) << qint64(44100 * 1185)
                                 << "1:01,0 / 19:45,0";
    }
    void timeText() {
        QFETCH(qint64, played);
        QFETCH(qint64, length);
        QFETCH(QString, text);
        QCOMPARE(playback::TimeText(played, length), text);
    }
};

QTEST_GUILESS_MAIN(TimeTextTest)
#include "TimeTextTest.moc"
