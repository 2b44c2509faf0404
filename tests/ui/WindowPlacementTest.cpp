// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens on a screen of 1366 x 768 pixels at 144 dots per inch, which Qt scales
// by 1.5 to 911 x 512: the designed place and size, moved and made smaller into the screen.
#include "tests/ui/WindowChild.h"
#include "ui/MainForm.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <memory>

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithinTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area, QRect(0, 0, 911, 512));
        auto form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The left edge and the width fit as designed; the height is the screen's, from its top.
        QCOMPARE(form->frameGeometry(), QRect(304, 0, 602, 512));
        // The status panel at the bottom is on the screen.
        const QRect panel(Child<QWidget>(*form, "Panel1")->mapToGlobal(QPoint(0, 0)),
                          Child<QWidget>(*form, "Panel1")->size());
        QVERIFY2(area.contains(panel), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(panel.x())
                                                      .arg(panel.y())
                                                      .arg(panel.width())
                                                      .arg(panel.height())));
        QVERIFY(Child<QPlainTextEdit>(*form, "Memo1")->height() > 0);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
