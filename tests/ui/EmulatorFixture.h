// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows with avrdude as the programmer, run for real against the programmer
// emulator on a pseudo-terminal: the settings in a configuration folder of the test's own, and
// the programmer command that reads them, for each test function.
#include "tests/support/Stk500Emulator.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ProgrammerCommand.h"

#include <QByteArray>
#include <QDir>
#include <QLabel>
#include <memory>

class EmulatorFixture : public WindowFixture {
protected:
    std::unique_ptr<testing_support::Stk500Emulator> emulator;
    ui::ProgrammerCommand *command = nullptr;

    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }

    // The settings file: the cable chosen, and avrdude's programmer on port.
    void WriteSettings(const QString &cable, const QString &port) {
        QDir().mkpath(Path("config/zelvaro"));
        Write("config/zelvaro/zelvaro.conf",
              QStringLiteral("[Ringer]\nCable=%1\n[Avrdude]\nProgrammer=stk500v1\nPort=%2\n"
                             "Part=t2313\nBaud=19200\nBitClock=\n")
                  .arg(cable, port)
                  .toUtf8());
    }

    // Call from initTestCase().
    void KeepConfigHome() { savedConfigHome = qgetenv("XDG_CONFIG_HOME"); }
    // Call from init(): the windows, the emulator, avrdude chosen on its port, and the
    // programmer command.
    bool StartWithEmulator() {
        if (!StartProgramWindows())
            return false;
        emulator = std::make_unique<testing_support::Stk500Emulator>();
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        WriteSettings(QStringLiteral("avrdude"), QString::fromStdString(emulator->Port()));
        command = new ui::ProgrammerCommand(*form, form->Status(), form->Ringer());
        return true;
    }
    // Call from cleanup(), after its checks.
    void EndWithEmulator() {
        CloseProgramWindows();
        emulator.reset();
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

private:
    QByteArray savedConfigHome;
};
