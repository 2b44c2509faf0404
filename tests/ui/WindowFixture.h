#pragma once
// A fresh main window on screen and a temporary folder for its files, for each test function.
#include "platform/PortBus.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowFixture {
protected:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;

    // Call from init(): QVERIFY returns from the caller's caller only through this bool.
    bool StartWindow() {
        ui::testing::Reset();
        dir = std::make_unique<QTemporaryDir>();
        form = std::make_unique<TForm1>();
        form->show();
        return dir->isValid() && QTest::qWaitForWindowExposed(form.get());
    }
    // The program's windows as it makes them: the main window, then the dialog that edits its
    // tempo; every message box must be answered in advance. Call from init().
    bool StartProgramWindows() {
        if (!StartWindow())
            return false;
        ui::testing::SetStrict(true);
        Form1 = form.get();
        TempoDialog = new TTempoDialog(form.get(), form->Tempo, form->AppTitle);
        return true;
    }
    // Call from cleanup(), after its checks: the dialog goes with the window that owns it, and
    // the port is ppdev's again.
    void CloseProgramWindows() {
        platform::InstallPortBackend(nullptr);
        form.reset();
        Form1 = nullptr;
        TempoDialog = nullptr;
    }
    QString Path(const QString &name) const { return dir->filePath(name); }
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
