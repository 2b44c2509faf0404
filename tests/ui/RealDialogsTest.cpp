// The real message boxes and file dialogs, driven from a timer while they are up.
#include "Application.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QString App = QStringLiteral("Syntezator dzwonków Zelvaro");

// Runs act on the modal widget of type W as soon as it is up, from inside its event loop.
template <class W> void WhenModal(const std::function<void(W *)> &act, bool &ran, int tries = 300) {
    QTimer::singleShot(10, [act, &ran, tries] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            ran = true;
            act(w);
        } else if (tries > 0) {
            WhenModal<W>(act, ran, tries - 1);
        }
    });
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
        QTest::keyClicks(form->Memo1, "4c2");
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
        form->FileNew1->trigger();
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
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Esc is Cancel") << 0 << false;
        QTest::newRow("close box is Cancel") << 1 << false;
        QTest::newRow("Enter is Yes") << 2 << true;
        QTest::newRow("Nie") << 3 << true;
    }
    void promptAnswers() {
        QFETCH(int, way);
        QFETCH(bool, cleared);
        QTest::keyClicks(form->Memo1, "4c2");
        if (way == 2)
            ui::testing::SetNextFileName(QString()); // Yes runs Save As; cancelled, New goes on
        bool ran = false;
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
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
                case 3:
                    box->button(QMessageBox::No)->click();
                    break;
                }
            },
            ran);
        form->FileNew1->trigger();
        QVERIFY(ran);
        QCOMPARE(form->Memo1->toPlainText(), cleared ? QString() : QStringLiteral("4c2"));
    }

    void saveAsAddsTxtAndRemembersTheName() {
        QTest::keyClicks(form->Memo1, "4c2");
        form->FileSaveAs1Dialog->Dialog->setDirectory(dir->path());
        bool ran = false;
        QString title;
        QStringList filters;
        WhenModal<QFileDialog>(
            [&](QFileDialog *d) {
                title = d->windowTitle();
                filters = d->nameFilters();
                auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QTest::keyClicks(edit, "melodia");
                QTest::keyClick(edit, Qt::Key_Return);
            },
            ran);
        form->FileSaveAs1->trigger();
        QVERIFY(ran);
        QCOMPARE(title, QStringLiteral("Zachowaj jako")); // Qt's own Polish title
        QCOMPARE(filters, QStringList{"Pliki tekstowe (*.txt)"});
        QCOMPARE(Read(QStringLiteral("melodia.txt")), QByteArray("4c2"));
        QCOMPARE(form->FileName, dir->filePath(QStringLiteral("melodia.txt")));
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
        form->FileSaveAs1->trigger();
        QVERIFY(ran);
        QCOMPARE(name, QStringLiteral("melodia.txt"));
        QCOMPARE(folder, dir->path());
    }

    void saveAsAsksBeforeOverwriting() {
        Write(QStringLiteral("old.txt"), "4c2");
        QTest::keyClicks(form->Memo1, "8d2");
        form->FileSaveAs1Dialog->Dialog->setDirectory(dir->path());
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
                auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QTest::keyClicks(edit, "old");
                QTest::keyClick(edit, Qt::Key_Return);
            },
            ran);
        form->FileSaveAs1->trigger();
        QVERIFY(asked);
        QVERIFY2(question.contains(QStringLiteral("istnieje")), qPrintable(question));
        QCOMPARE(Read(QStringLiteral("old.txt")), QByteArray("4c2"));
        QVERIFY(!form->HasFileName);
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
        form->FileOpen1->trigger();
        QVERIFY(ran);
        QCOMPARE(title, App);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(text, QStringLiteral("Nie można otworzyć pliku „") + dir->filePath("none.txt") +
                           QStringLiteral("”: nie ma takiego pliku ani folderu."));
    }

    void editorMenuSpeaksPolish() {
        std::unique_ptr<QMenu> menu(form->Memo1->createStandardContextMenu());
        QStringList texts;
        for (const QAction *a : menu->actions())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Cofnij")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("&Wklej")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(RealDialogsTest)
#include "RealDialogsTest.moc"
