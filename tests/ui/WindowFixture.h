// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh main window on screen and a temporary folder for its files, for each test function.
#include "platform/PortBus.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowChild.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

// The marks of the tables of what the user answers: a prompt's buttons as a column holds them,
// a prompt or file dialog that must not come up, a file that is not there.
using Button = QMessageBox::StandardButton;
constexpr int NoPrompt = QMessageBox::NoButton;
constexpr int Yes = QMessageBox::Yes, No = QMessageBox::No, Cancel = QMessageBox::Cancel;
inline const QByteArray Missing("<missing>");
// A file dialog that must not come up; an empty name is the user cancelling it.
inline const QString NoDialog = QStringLiteral("<no dialog>");
// Code page 1250 has no bell: a save of this text fails before anything is written.
inline const QString Unsavable = QStringLiteral(" \U0001F514");

class WindowFixture {
protected:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;

    // Call from init(): QVERIFY returns from the caller's caller only through this bool.
    bool StartWindow() { return Show(std::make_unique<TForm1>()); }
    // The program's windows as it makes them (CreateForms): the main window, then the dialog
    // that edits its tempo; every message box must be answered in advance. Call from init().
    bool StartProgramWindows() {
        ui::testing::Reset();
        CreateForms(ui::ApplicationTitle());
        if (!Show(std::unique_ptr<TForm1>(Form1)))
            return false;
        ui::testing::SetStrict(true);
        return true;
    }
    // Call from cleanup(), after its checks: the dialog goes with the window that owns it, and
    // the port is ppdev's again.
    void CloseProgramWindows() {
        platform::InstallPortBackend(nullptr);
        // A test that destroyed the window itself took the dialog with it.
        if (!form.release())
            Form1 = nullptr;
        DestroyForms();
    }
    bool Show(std::unique_ptr<TForm1> made) {
        ui::testing::Reset();
        dir = std::make_unique<QTemporaryDir>();
        form = std::move(made);
        form->show();
        return dir->isValid() && QTest::qWaitForWindowExposed(form.get());
    }
    QString Caption() const { return form->windowHandle()->title(); }
    // The window's editor, and its action by the name the window gives it.
    QPlainTextEdit *Memo1() const { return Child<QPlainTextEdit>(*form, "Memo1"); }
    QAction *Action(const char *name) const { return Child<QAction>(*form, name); }
    QString Text() const { return Memo1()->toPlainText(); }
    // Typed at the end of the editor's text.
    void Type(const QString &text) {
        Memo1()->moveCursor(QTextCursor::End);
        Memo1()->insertPlainText(text);
    }
    // The window's caption for the document name, with mark after it.
    static QString Title(const QString &name, const QString &mark = QString()) {
        return ui::ApplicationTitle() + QStringLiteral(" - ") + name + mark;
    }
    // The error box last shown: over the window, with the program's caption, saying part.
    void CheckErrorBox(const QString &part) {
        QVERIFY(!ui::testing::ShownBoxes().isEmpty());
        const auto box = ui::testing::ShownBoxes().constLast();
        QCOMPARE(box.caption, ui::ApplicationTitle());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.owner, form.get());
        QVERIFY2(box.text.contains(part), qPrintable(box.text));
    }
    // The first box shown: the unsaved-changes prompt about fileName.
    void CheckPrompt(const QString &fileName) {
        QVERIFY(!ui::testing::ShownBoxes().isEmpty());
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.text,
                 QStringLiteral("Plik ") + fileName + QStringLiteral(" zmodyfikowany.\nZapisać?"));
        QCOMPARE(box.caption, ui::ApplicationTitle());
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
        QCOMPARE(box.owner, form.get());
    }
    QString Path(const QString &name) const { return dir->filePath(name); }
    // The document as the user leaves it unmodified: text opened from a file of its own, past
    // no prompt. False when it could not be opened.
    bool OpenText(const QString &text) {
        Write(QStringLiteral("opened.txt"), text.toUtf8());
        return form->OpenFile(Path(QStringLiteral("opened.txt")));
    }
    void Write(const QString &name, const QByteArray &bytes) const {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray Read(const QString &name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
