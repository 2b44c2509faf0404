// SPDX-License-Identifier: GPL-3.0-or-later
// What every desktop program of the platform has, on the window: the quit keys through the
// close query, Help with About and About Qt, and the recent files under Plik.
#include "programmer/AvrdudeSettings.h"
#include "tests/ui/WindowFixture.h"
#include "ui/RecentMenu.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

class DesktopHabitsTest : public QObject, WindowFixture {
    Q_OBJECT

    // The recent files as the submenu shows them when it opens: each item's text.
    QStringList RecentItems() {
        emit Child<QMenu>(*form, "FileRecent1")->aboutToShow();
        QStringList items;
        for (const QAction *a : Child<QMenu>(*form, "FileRecent1")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    }
    QAction *RecentItem(int index) {
        emit Child<QMenu>(*form, "FileRecent1")->aboutToShow();
        return Child<QMenu>(*form, "FileRecent1")->actions().value(index);
    }
    void SaveAs(const QString &name) {
        ui::testing::SetNextFileName(Path(name));
        Action("FileSaveAs1")->trigger();
    }

private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        ui::testing::SetStrict(true);
    }
    void init() {
        // The list lives in the configuration file: a fresh one for each test function.
        QFile::remove(programmer::RingerSettingsPath());
        QVERIFY(StartWindow());
    }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        form.reset();
    }

    // Alt+F4, the platform's quit keys and Wyjście all ask the close query: Cancel keeps the
    // window and its text, No closes it.
    void quitKeysAskTheCloseQuery_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
        // Ctrl+Q where the platform names no quit keys (the offscreen platform names none).
        for (const QKeySequence &keys :
             {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)})
            if (!quit.contains(keys))
                quit << keys;
        for (const QKeySequence &keys : quit) {
            const QByteArray name = keys.toString(QKeySequence::PortableText).toUtf8();
            QTest::newRow((name + " Cancel").constData()) << keys << Cancel << false;
            QTest::newRow((name + " No").constData()) << keys << No << true;
        }
    }
    void quitKeysAskTheCloseQuery() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QVERIFY(Action("FileExit1")->shortcuts().contains(keys));
        Type(QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(Button(answer));
        QTest::keySequence(form.get(), keys);
        CheckPrompt(QStringLiteral("Bez Nazwy.txt"));
        QTRY_COMPARE(form->isVisible(), !closes);
        QCOMPARE(Text(), QStringLiteral("4c2"));
    }

    // Further windows step down and right from the first, and start again from its place
    // before they would leave the screen's free area.
    void cascadedFrames_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("topLeft");
        const int s = ui::CascadeStep;
        // The designed frame on a 1024 x 768 free area: room for two steps below it.
        QTest::newRow("first") << 0 << QPoint(304, 120);
        QTest::newRow("second") << 1 << QPoint(304 + s, 120 + s);
        QTest::newRow("third") << 2 << QPoint(304 + 2 * s, 120 + 2 * s);
        QTest::newRow("fourth, round again") << 3 << QPoint(304, 120);
        QTest::newRow("fifth") << 4 << QPoint(304 + s, 120 + s);
    }
    void cascadedFrames() {
        QFETCH(int, index);
        QFETCH(QPoint, topLeft);
        const QRect designed(304, 120, 602, 567);
        const QRect frame = ui::CascadedFrame(designed, index, QRect(0, 0, 1024, 768));
        QCOMPARE(frame.topLeft(), topLeft);
        QCOMPARE(frame.size(), designed.size());
        // A frame that fills the free area alternates with one step beside it.
        const int step = index % 2 * ui::CascadeStep;
        QCOMPARE(ui::CascadedFrame(QRect(0, 0, 1024, 768), index, QRect(0, 0, 1024, 768)),
                 QRect(step, step, 1024, 768));
    }

    void aboutNamesTheProgramItsVersionAndLicence() {
        QVERIFY(Child<QMenu>(*form, "Help1")->actions().contains(Action("HelpAbout1")));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Action("HelpAbout1")->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.caption, ui::ApplicationTitle());
        QCOMPARE(box.owner, form.get());
        QVERIFY2(box.text.startsWith(ui::ApplicationTitle() +
                                     QStringLiteral("\nwersja " ZELVARO_VERSION "\n")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("EEPROM")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(box.text));
    }

    // Qt's own box names the Qt version.
    void aboutQtIsQtsOwn() {
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->done(0);
            }
        });
        Action("HelpAboutQt1")->trigger();
        QVERIFY2(shown.contains(QString::fromLatin1(qVersion())), qPrintable(shown));
    }

    // Opened and saved files come first, newest first; a missing one chosen says so and leaves
    // the list; the list can be cleared.
    void recentFiles() {
        QCOMPARE(RecentItems(), QStringList{QStringLiteral("&Wyczyść listę")});
        QVERIFY(!RecentItem(0)->isEnabled());
        Write(QStringLiteral("a.txt"), "4c2");
        form->OpenFile(Path(QStringLiteral("a.txt")));
        SaveAs(QStringLiteral("b.txt"));
        QCOMPARE(RecentItems(),
                 (QStringList{QStringLiteral("&1 ") + Path(QStringLiteral("b.txt")),
                              QStringLiteral("&2 ") + Path(QStringLiteral("a.txt")),
                              QStringLiteral("-"), QStringLiteral("&Wyczyść listę")}));
        // Chosen, a listed file opens as Open opens it.
        RecentItem(1)->trigger();
        QCOMPARE(Caption(), Title(Path(QStringLiteral("a.txt"))));
        QCOMPARE(RecentItems().first(), QStringLiteral("&1 ") + Path(QStringLiteral("a.txt")));
        // Gone, it is said and dropped.
        QVERIFY(QFile::remove(Path(QStringLiteral("b.txt"))));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        RecentItem(1)->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().constFirst().text,
                 QStringLiteral("Pliku %1 już nie ma: usunięto go z listy ostatnio otwieranych.")
                     .arg(Path(QStringLiteral("b.txt"))));
        QCOMPARE(Caption(), Title(Path(QStringLiteral("a.txt"))));
        QCOMPARE(RecentItems().size(), 3);
        // Another window of the program sees the same list.
        TForm1 other;
        emit Child<QMenu>(other, "FileRecent1")->aboutToShow();
        QCOMPARE(Child<QMenu>(other, "FileRecent1")->actions().first()->text(),
                 RecentItems().first());
        // Cleared, only the disabled item is left.
        RecentItem(2)->trigger();
        QCOMPARE(RecentItems(), QStringList{QStringLiteral("&Wyczyść listę")});
    }

    // A recent file chosen over unsaved changes asks first; Cancel opens nothing.
    void recentFileAsksAboutUnsavedChanges() {
        Write(QStringLiteral("a.txt"), "4c2");
        form->OpenFile(Path(QStringLiteral("a.txt")));
        Action("FileNew1")->trigger();
        Type(QStringLiteral("8d1"));
        ui::testing::SetNextAnswer(QMessageBox::Cancel);
        RecentItem(0)->trigger();
        CheckPrompt(QStringLiteral("Bez nazwy.txt"));
        QCOMPARE(Text(), QStringLiteral("8d1"));
    }
};

QTEST_MAIN(DesktopHabitsTest)
#include "DesktopHabitsTest.moc"
