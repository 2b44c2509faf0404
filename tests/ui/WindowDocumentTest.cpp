// SPDX-License-Identifier: GPL-3.0-or-later
// The window's document without the window: WindowDocument over a plain editor, handed a
// command host, a stand-in status panel and answered file dialogs. The document's two untitled
// names, its caption with the mark, the prompt's answers carried out, and Save As naming it.
#include "ui/WindowDocument.h"

#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/CommandHost.h"
#include "ui/Dialogs.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testing_support::App;

namespace {

// A status panel that notes what it is asked to show.
class StandInPanel : public ui::StatusPanel {
public:
    QStringList shown;
    int forgotten = 0;

    void ShowStatus(const QString &text) override { shown << text; }
    void ShowDocumentStatus(const QString &text) override { shown << text; }
    void ForgetDocumentStatus() override { ++forgotten; }
    void ShowProgress(int) override {}
    void AddStatusTexts(const QStringList &) override {}
    void AddPanelWidget(QWidget *) override {}
};

} // namespace

class WindowDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    QPlainTextEdit *editor = nullptr;
    ui::CommandHost *commands = nullptr;
    StandInPanel panel;
    QStringList used; // the files the document told of
    std::unique_ptr<ui::FileDialog> open, saveAs;
    std::unique_ptr<ui::WindowDocument> document;
    QTemporaryDir dir;

    QString Caption() const { return window->windowTitle(); }
    QString Path(const QString &name) const { return dir.filePath(name); }

private slots:
    void init() {
        ui::testing::Reset();
        ui::testing::SetStrict(true);
        panel.shown.clear();
        panel.forgotten = 0;
        used.clear();
        window = std::make_unique<QWidget>();
        editor = new QPlainTextEdit(window.get());
        commands = new ui::CommandHost(
            window.get(), [] { return App; }, [] {});
        const auto action = [this] { return commands->NewAction(QString(), QKeySequence()); };
        const ui::WindowDocument::Actions actions{action(), action(), action()};
        open = std::make_unique<ui::FileDialog>(window.get(), QFileDialog::AcceptOpen, QString());
        saveAs = std::make_unique<ui::FileDialog>(window.get(), QFileDialog::AcceptSave, QString(),
                                                  QStringLiteral("txt"));
        document = std::make_unique<ui::WindowDocument>(
            window.get(), editor, *commands, panel, *open, *saveAs, actions,
            [this](const QString &path) { used << path; });
        commands->BindOwn(actions.newDocument, [this] { document->New(); });
        commands->BindOwn(actions.save, [this] { document->Save(); });
        commands->BindOwn(actions.saveAs, [this] {
            if (saveAs->Execute())
                document->SaveAsAccepted();
        });
        connect(editor, &QPlainTextEdit::textChanged, editor, [this] { document->MarkModified(); });
        document->Start(App);
    }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        document.reset();
        window.reset();
    }

    // The window has always opened on "Bez Nazwy.txt" and New has always named the cleared
    // document "Bez nazwy.txt"; the first change marks the caption once.
    void startAndNewNameTheUntitledDocumentEachTheirWay() {
        QCOMPARE(document->Name(), QStringLiteral("Bez Nazwy.txt"));
        QCOMPARE(Caption(), App + QStringLiteral(" - Bez Nazwy.txt"));
        QVERIFY(!document->HasFile());
        QVERIFY(!document->Modified());
        editor->insertPlainText(QStringLiteral("4c2"));
        editor->insertPlainText(QStringLiteral(" 4d2"));
        QVERIFY(document->Modified());
        QCOMPARE(Caption(), App + QStringLiteral(" - Bez Nazwy.txt*"));
        ui::testing::SetNextAnswer(QMessageBox::No);
        commands->Guard([this] { document->New(); });
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes()[0].text,
                 QStringLiteral("Plik Bez Nazwy.txt zmodyfikowany.\nZapisać?"));
        QCOMPARE(editor->toPlainText(), QString());
        QCOMPARE(document->Name(), QStringLiteral("Bez nazwy.txt"));
        QCOMPARE(Caption(), App + QStringLiteral(" - Bez nazwy.txt"));
        QVERIFY(!document->Modified()); // clearing for New is no change
        QCOMPARE(panel.forgotten, 1);   // what the panel told of the old document goes with it
    }

    // Yes saves through Save As, which names the document after the file it wrote; a name
    // given to a new untitled document is the one Save As then offers, in its last folder.
    void yesSavesAsAndNamesTheDocument() {
        editor->insertPlainText(QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::Yes);
        ui::testing::SetNextFileName(Path(QStringLiteral("tune.txt")));
        bool through = false;
        commands->Guard([&] { through = document->SaveOrDiscardChanges(); });
        QVERIFY(through);
        QFile saved(Path(QStringLiteral("tune.txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("4c2"));
        QCOMPARE(document->Name(), Path(QStringLiteral("tune.txt")));
        QVERIFY(document->HasFile());
        QCOMPARE(Caption(), App + QStringLiteral(" - ") + Path(QStringLiteral("tune.txt")));
        QCOMPARE(used, QStringList{Path(QStringLiteral("tune.txt"))});
        commands->Guard([this] { document->NewUntitled(QStringLiteral("Wlazł kotek.txt")); });
        QCOMPARE(document->Name(), QStringLiteral("Wlazł kotek.txt"));
        QVERIFY(!document->HasFile());
        QCOMPARE(saveAs->FileName, Path(QStringLiteral("Wlazł kotek.txt")));
    }

    // An Open after the prompt puts "Gotów" back on the status panel; one without it leaves
    // the panel alone. Cancel keeps the text and its name.
    void openAfterThePromptShowsReady() {
        QFile file(Path(QStringLiteral("old.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("4e2\r\n4f2");
        file.close();
        editor->insertPlainText(QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::Cancel);
        commands->Guard([this] { document->Open(); });
        QCOMPARE(document->Name(), QStringLiteral("Bez Nazwy.txt"));
        QVERIFY(document->Modified());
        QCOMPARE(panel.forgotten, 0); // a cancelled Open keeps the document and its status
        ui::testing::SetNextAnswer(QMessageBox::No);
        ui::testing::SetNextFileName(file.fileName());
        commands->Guard([this] { document->Open(); });
        QCOMPARE(editor->toPlainText(), QStringLiteral("4e2\n4f2"));
        QCOMPARE(document->Name(), file.fileName());
        QVERIFY(!document->Modified());
        QCOMPARE(panel.shown, QStringList{QStringLiteral("Gotów")});
        commands->Guard([this] {
            document->OpenFileNamed(QFile::encodeName(Path(QStringLiteral("old.txt"))));
        });
        QCOMPARE(panel.shown, QStringList{QStringLiteral("Gotów")});
        QCOMPARE(panel.forgotten, 2);
        QCOMPARE(open->FileName, file.fileName());
        QCOMPARE(used, QStringList({file.fileName(), file.fileName()}));
    }
};

QTEST_MAIN(WindowDocumentTest)
#include "WindowDocumentTest.moc"
