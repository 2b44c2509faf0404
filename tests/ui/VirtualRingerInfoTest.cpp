// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro-virtual's menu item that says its ringer is virtual and where its EEPROM is kept.
#include "ui/VirtualRingerInfo.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowChild.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/RingerReadback.h"

#include <QAction>
#include <QMenu>
#include <QTest>

class VirtualRingerInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(ui::InstallPolishTranslation(*qApp));
        ui::testing::SetStrict(true);
    }

    void menuItemShowsTheEepromFile() {
        ui::testing::Reset();
        const QString caption = ui::ApplicationTitle() + QStringLiteral(" (dzwonek wirtualny)");
        TForm1 form(caption);
        const QString path =
            QStringLiteral("/home/ala/.local/share/zelvaro/dzwonek-wirtualny.eeprom");
        QAction *info = ui::AddVirtualRingerInfo(form, path);
        const QList<QAction *> items = Child<QMenu>(form, "Ukad1")->actions();
        // The window's own items (programming, the read-back, then playing), a separator, the
        // new item.
        QCOMPARE(items.size(), 8);
        QCOMPARE(items[0], Child<QAction>(form, "ChipProgramEEPROM1"));
        QCOMPARE(items[1], Child<ui::RingerReadback>(form)->ChipReadEEPROM1);
        QVERIFY(items[6]->isSeparator());
        QCOMPARE(items[7], info);
        QCOMPARE(info->text(), QStringLiteral("Dzwonek &wirtualny..."));
        QVERIFY(info->isEnabled());

        ui::testing::SetNextAnswer(QMessageBox::Ok);
        info->trigger();
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const ui::testing::ShownBox box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.owner, &form);
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.text, QStringLiteral("Ten program nie łączy się z prawdziwym dzwonkiem: "
                                          "programuje dzwonek wirtualny.\nJego pamięć EEPROM jest "
                                          "zapisywana w pliku:\n") +
                               path);
    }
};

QTEST_MAIN(VirtualRingerInfoTest)
#include "VirtualRingerInfoTest.moc"
