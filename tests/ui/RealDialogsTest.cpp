// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes and file dialogs, driven from a timer while they are up.
#include "programmer/AvrdudeCommand.h"
#include "programmer/AvrdudeSettings.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/Playback.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

using testing_support::App;

namespace {

// Runs act on the modal widget of type W as soon as it is up, from inside its event loop. The
// watch ends when act has run or after tries looks; over, when given, is set then, so a test
// that expects no such widget waits for the watch's end, not for a time of its own.
template <class W>
void WhenModal(const std::function<void(W *)> &act, bool &ran, int tries = 300,
               bool *over = nullptr) {
    QTimer::singleShot(10, [act, &ran, tries, over] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            ran = true;
            act(w);
            if (over)
                *over = true;
        } else if (tries > 0) {
            WhenModal<W>(act, ran, tries - 1, over);
        } else if (over) {
            *over = true;
        }
    });
}

// Keys sent where the keyboard sends them: to the popup while one is up, else to the focus.
void UserPresses(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}
void UserTypes(const QString &text) {
    QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}

// A user types once the dialog has put the keyboard focus in its name field.
bool NameFieldFocused(QFileDialog *dialog) {
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return QTest::qWaitFor([edit] { return edit && QApplication::focusWidget() == edit; });
}

QStringList ButtonTexts(const QMessageBox *box) {
    QStringList texts;
    for (const QAbstractButton *b : box->buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

class RealDialogsTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() { QVERIFY(StartWindow()); }
    void cleanup() {
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        form.reset();
    }

    void promptIsPolishWarningOwnedByTheWindow() {
        QTest::keyClicks(Memo1(), "4c2");
        bool ran = false;
        QString title, text, defaultButton;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget *owner = nullptr;
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                owner = box->parentWidget();
                buttons = ButtonTexts(box);
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                box->reject();
            },
            ran);
        Action("FileNew1")->trigger();
        QVERIFY(ran);
        QCOMPARE(title, App);
        QCOMPARE(text, QStringLiteral("Plik Bez Nazwy.txt zmodyfikowany.\nZapisać?"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(owner, form.get());
        QCOMPARE(buttons, (QStringList{"&Nie", "&Tak", "Anuluj"}));
        QCOMPARE(defaultButton, QStringLiteral("&Tak"));
    }

    void promptAnswers_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Esc is Cancel") << 0 << false << false;
        QTest::newRow("close box is Cancel") << 1 << false << false;
        // Yes runs Save As; cancelled there, the command stops as on Cancel.
        QTest::newRow("Enter is Yes, Esc in the save dialog") << 2 << false << false;
        QTest::newRow("Open: Enter is Yes, Esc in the save dialog") << 2 << true << false;
        QTest::newRow("Nie") << 3 << false << true;
    }
    void promptAnswers() {
        QFETCH(int, way);
        QFETCH(bool, open);
        QFETCH(bool, cleared);
        QTest::keyClicks(Memo1(), "4c2");
        bool ran = false, saveDialog = false, laterDialog = false, laterWatched = false;
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                switch (way) {
                case 0:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case 1:
                    box->close();
                    break;
                case 2:
                    WhenModal<QFileDialog>(
                        [&](QFileDialog *d) {
                            QVERIFY(NameFieldFocused(d));
                            UserPresses(Qt::Key_Escape);
                            // Open's own dialog must not follow.
                            WhenModal<QFileDialog>([](QFileDialog *d) { d->reject(); }, laterDialog,
                                                   30, &laterWatched);
                        },
                        saveDialog);
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
                case 3:
                    box->button(QMessageBox::No)->click();
                    break;
                }
            },
            ran);
        (open ? Action("FileOpen1") : Action("FileNew1"))->trigger();
        QVERIFY(ran);
        QCOMPARE(saveDialog, way == 2);
        // Open's dialog is watched for from the save dialog's answer.
        if (saveDialog)
            QVERIFY(QTest::qWaitFor([&laterWatched] { return laterWatched; }));
        QVERIFY(!laterDialog);
        QCOMPARE(Memo1()->toPlainText(), cleared ? QString() : QStringLiteral("4c2"));
        QCOMPARE(form->Modified(), !cleared);
        QCOMPARE(form->windowHandle()->title().endsWith(QLatin1Char('*')), !cleared);
    }

    void saveAsAddsTxtAndRemembersTheName() {
        QTest::keyClicks(Memo1(), "4c2");
        bool ran = false;
        QString title;
        QStringList filters;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                title = d->windowTitle();
                filters = d->nameFilters();
                QVERIFY(NameFieldFocused(d));
                UserTypes(Path("melodia"));
                UserPresses(Qt::Key_Return);
            },
            ran);
        Action("FileSaveAs1")->trigger();
        QVERIFY(ran);
        QCOMPARE(title, QStringLiteral("Zachowaj jako")); // Qt's own Polish title
        QCOMPARE(filters, QStringList{"Pliki tekstowe (*.txt)"});
        QCOMPARE(Read(QStringLiteral("melodia.txt")), QByteArray("4c2"));
        QCOMPARE(form->DocumentName(), dir->filePath(QStringLiteral("melodia.txt")));
        QCOMPARE(form->windowHandle()->title(), App + " - " + dir->filePath("melodia.txt"));

        ran = false;
        QString name, folder;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
                folder = d->directory().absolutePath();
                d->reject();
            },
            ran);
        Action("FileSaveAs1")->trigger();
        QVERIFY(ran);
        QCOMPARE(name, QStringLiteral("melodia.txt"));
        QCOMPARE(folder, dir->path());
    }

    // The real dialog twice in a row, each time an absolute path typed as a user types it,
    // with the name completer's popup showing when Enter goes down: each time the typed path
    // is the one chosen, and no popup is left behind to swallow the next keys.
    void typedPathWithThePopupUpTwice_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("Otwórz") << false << QStringList{"mel1.txt", "mel2.txt"}
                                << QStringList{"mel1.txt", "mel2.txt"};
        QTest::newRow("Zapisz jako")
            << true << QStringList{"me", "m"} << QStringList{"me.txt", "m.txt"};
    }
    void typedPathWithThePopupUpTwice() {
        QFETCH(bool, save);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, chosen);
        Write(QStringLiteral("mel1.txt"), "4c2");
        Write(QStringLiteral("mel2.txt"), "8d2");
        QAction *command = save ? Action("FileSaveAs1") : Action("FileOpen1");
        for (int i = 0; i < typed.size(); ++i) {
            bool ran = false, popup = false, boxes = false, boxesWatched = false;
            QString boxText;
            WhenModal<QFileDialog>(
                [&](QFileDialog *d) {
                    QVERIFY(NameFieldFocused(d));
                    // Keys go where the keyboard sends them: to the popup while it is up.
                    UserTypes(Path(typed[i]));
                    popup = QTest::qWaitFor([] { return QApplication::activePopupWidget(); });
                    UserPresses(Qt::Key_Return);
                    // A wrong path would bring up an error box: note it and close it.
                    WhenModal<QMessageBox>(
                        [&](QMessageBox *box) {
                            boxText = box->text();
                            box->reject();
                        },
                        boxes, 30, &boxesWatched);
                },
                ran);
            command->trigger();
            QVERIFY(ran);
            QVERIFY2(popup, "the completer's popup never showed");
            QVERIFY(QTest::qWaitFor([&boxesWatched] { return boxesWatched; }));
            QVERIFY2(!boxes, qPrintable(boxText));
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            QCOMPARE(form->DocumentName(), Path(chosen[i]));
            QCOMPARE(form->HasFile(), true);
            if (save)
                QCOMPARE(Read(chosen[i]), QByteArray());
            else
                QCOMPARE(Memo1()->toPlainText(), QString::fromLatin1(Read(chosen[i])));
        }
        // The next keys reach the editor.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        UserTypes(QStringLiteral("#"));
        QVERIFY(Memo1()->toPlainText().contains(QLatin1Char('#')));
    }

    // The export's real dialog refuses the document's own file before Qt asks about replacing
    // it, and stays up for another name.
    void exportDialogRefusesTheDocumentsFile() {
        Write(QStringLiteral("m.txt"), "4c2");
        ui::testing::SetNextFileName(Path("m.txt"));
        Action("FileOpen1")->trigger();
        QCOMPARE(form->DocumentName(), Path("m.txt"));
        bool ran = false, boxed = false, overDialog = false, stillUp = false;
        QString boxText;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                QVERIFY(NameFieldFocused(d));
                UserTypes(Path("m.txt"));
                WhenModal<QMessageBox>(
                    [&](QMessageBox *box) {
                        boxText = box->text();
                        overDialog = box->parentWidget() == d;
                        QTest::keyClick(box, Qt::Key_Return);
                        stillUp = QTest::qWaitFor([d] {
                            return QApplication::activeModalWidget() == d && d->isVisible();
                        });
                        d->reject();
                    },
                    boxed);
                UserPresses(Qt::Key_Return);
            },
            ran);
        Child<ui::Playback>(*form)->FileExportWav1->trigger();
        QVERIFY(ran);
        QVERIFY(boxed);
        QVERIFY2(boxText.startsWith(QStringLiteral("Plik ") + Path("m.txt") +
                                    QStringLiteral(" to plik otwartego dokumentu")),
                 qPrintable(boxText));
        QVERIFY(overDialog);
        QVERIFY(stillUp);
        QCOMPARE(Read(QStringLiteral("m.txt")), QByteArray("4c2"));
    }

    // The file list writes sizes and dates in Polish, whatever the desktop's language.
    void fileListSpeaksPolish() {
        Write(QStringLiteral("mel1.txt"), "4c2");
        QDir().mkdir(Path("folder"));
        QString size, date, folderSize;
        bool ran = false;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
                QVERIFY(view && NameFieldFocused(d));
                UserTypes(Path(QString()));
                UserPresses(Qt::Key_Return); // into the temporary folder
                const auto row = [view](const QString &name) {
                    QAbstractItemModel *model = view->model();
                    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                        const QModelIndex i = model->index(r, 0, view->rootIndex());
                        if (i.data().toString() == name)
                            return i;
                    }
                    return QModelIndex();
                };
                QVERIFY(QTest::qWaitFor([&] { return row("mel1.txt").isValid(); }));
                size = row("mel1.txt").siblingAtColumn(1).data().toString();
                date = row("mel1.txt").siblingAtColumn(3).data().toString();
                folderSize = row("folder").siblingAtColumn(1).data().toString();
                d->reject();
            },
            ran);
        Action("FileOpen1")->trigger();
        QVERIFY(ran);
        QCOMPARE(size, QStringLiteral("3 bajty"));
        QCOMPARE(folderSize, QString());
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        QCOMPARE(date, polish.toString(QFileInfo(Path("mel1.txt")).lastModified(),
                                       QStringLiteral("d.MM.yyyy HH:mm")));
    }

    // The Polish sizes, types and dates are longer than the English ones the dialog measures its
    // columns by: each column is as wide as its texts, none is cut short.
    void fileListColumnsFitTheirTexts() {
        Write(QStringLiteral("mel1.txt"), QByteArray(26, '4'));
        QList<int> room, needed;
        bool ran = false;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
                QVERIFY(view && NameFieldFocused(d));
                UserTypes(Path(QString()));
                UserPresses(Qt::Key_Return);
                QVERIFY(QTest::qWaitFor([view] {
                    return view->model()->rowCount(view->rootIndex()) == 1 &&
                           !view->model()->index(0, 1, view->rootIndex()).data().isNull();
                }));
                // The list lays its columns out after its rows come: measured until they fit,
                // or until the wait gives up and the sizes below show by how much.
                (void)QTest::qWaitFor([&] {
                    room.clear();
                    needed.clear();
                    for (int column = 1; column <= 3; ++column) {
                        room << view->header()->sectionSize(column);
                        needed << static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
                    }
                    for (int k = 0; k < 3; ++k)
                        if (needed[k] > room[k])
                            return false;
                    return true;
                });
                d->reject();
            },
            ran);
        Action("FileOpen1")->trigger();
        QVERIFY(ran);
        QCOMPARE(room.size(), 3);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(needed[k] <= room[k], qPrintable(QStringLiteral("kolumna %1: %2 px w %3")
                                                          .arg(k + 1)
                                                          .arg(needed[k])
                                                          .arg(room[k])));
    }

    void polishFileSize_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << qint64(0) << "0 bajtów";
        QTest::newRow("1") << qint64(1) << "1 bajt";
        QTest::newRow("2") << qint64(2) << "2 bajty";
        QTest::newRow("4") << qint64(4) << "4 bajty";
        QTest::newRow("5") << qint64(5) << "5 bajtów";
        QTest::newRow("11") << qint64(11) << "11 bajtów";
        QTest::newRow("12") << qint64(12) << "12 bajtów";
        QTest::newRow("14") << qint64(14) << "14 bajtów";
        QTest::newRow("21") << qint64(21) << "21 bajtów";
        QTest::newRow("22") << qint64(22) << "22 bajty";
        QTest::newRow("112") << qint64(112) << "112 bajtów";
        QTest::newRow("1023") << qint64(1023) << "1023 bajty";
        QTest::newRow("1536") << qint64(1536) << "1,50 KiB";
        QTest::newRow("3 MiB") << qint64(3) * 1024 * 1024 << "3,00 MiB";
    }
    void polishFileSize() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ui::FileSize(bytes), shown);
    }

    void saveAsAsksBeforeOverwriting() {
        Write(QStringLiteral("old.txt"), "4c2");
        QTest::keyClicks(Memo1(), "8d2");
        bool ran = false, asked = false;
        QString question;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                WhenModal<QMessageBox>(
                    [&](QMessageBox *box) {
                        question = box->text();
                        box->button(QMessageBox::No)->click();
                        // The save dialog is up again; give up.
                        WhenModal<QFileDialog>([](QFileDialog *again) { again->reject(); }, ran);
                    },
                    asked);
                QVERIFY(NameFieldFocused(d));
                UserTypes(Path("old"));
                UserPresses(Qt::Key_Return);
            },
            ran);
        Action("FileSaveAs1")->trigger();
        QVERIFY(asked);
        QVERIFY2(question.contains(QStringLiteral("istnieje")), qPrintable(question));
        QCOMPARE(Read(QStringLiteral("old.txt")), QByteArray("4c2"));
        QVERIFY(!form->HasFile());
    }

    void errorBoxIsCaptionedWithTheTitle() {
        ui::testing::SetNextFileName(dir->filePath(QStringLiteral("none.txt")));
        bool ran = false;
        QString title, text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = ButtonTexts(box);
                QTest::keyClick(box, Qt::Key_Return);
            },
            ran);
        Action("FileOpen1")->trigger();
        QVERIFY(ran);
        QCOMPARE(title, App);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(text, QStringLiteral("Nie można otworzyć pliku „") + dir->filePath("none.txt") +
                           QStringLiteral("”: nie ma takiego pliku ani folderu."));
    }

    // The fuse command the box gives is typed or pasted into a shell: however narrow the box,
    // it stays one line (never "-U" on one and its operation on the next), and what the box
    // holds reads back with plain spaces, as the shell needs them.
    void aCommandInABoxIsNeverBroken() {
        const QString message = programmer::LowFuseProblem(
            QStringLiteral("0x62"), programmer::RingerSettings::DefaultAvrdude());
        const QString command = message.section(QLatin1Char('\n'), -1);
        QVERIFY2(command.startsWith("avrdude ") && command.endsWith(" -U lfuse:w:0x64:m"),
                 qPrintable(command));
        bool ran = false;
        QStringList lines;
        QString copied;
        WhenModal<QMessageBox>(
            [&](QMessageBox *box) {
                const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                QTextDocument shown;
                if (label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                    shown.setHtml(label->text());
                else
                    shown.setPlainText(label->text());
                shown.setDefaultFont(label->font());
                shown.setTextWidth(label->fontMetrics().horizontalAdvance(command) / 3);
                (void)shown.size();
                for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
                    for (int i = 0; i < block.layout()->lineCount(); ++i) {
                        const QTextLine line = block.layout()->lineAt(i);
                        lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
                    }
                copied = shown.toRawText();
                QTest::keyClick(box, Qt::Key_Return);
            },
            ran);
        ui::ShowMessageBox(form.get(), QMessageBox::Warning, App, message, QMessageBox::Ok,
                           QMessageBox::Ok);
        QVERIFY(ran);
        QVERIFY2(lines.contains(command), qPrintable(lines.join('\n')));
        QVERIFY2(copied.contains(command), qPrintable(copied));
        // The rest wraps as before.
        QVERIFY2(lines.size() > message.count('\n') + 1, qPrintable(lines.join('\n')));
    }

    void editorMenuSpeaksPolish() {
        std::unique_ptr<QMenu> menu(Memo1()->createStandardContextMenu());
        QStringList texts;
        for (const QAction *a : menu->actions())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Cofnij")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("&Wklej")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(RealDialogsTest)
#include "RealDialogsTest.moc"
