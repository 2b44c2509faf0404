// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro-virtual: the same window with the virtual ringer on the port in place of ppdev, so
// the whole program can be tried without hardware. The ringer's EEPROM is kept in a file under
// the user's data folder and survives restarts; "Z&adzwoń" (F6) plays the melody it holds.
#include "app/Program.h"
#include "platform/PortBus.h"
#include "sim/VirtualRinger.h"
#include "ui/Application.h"
#include "ui/DocumentGate.h"
#include "ui/Playback.h"
#include "ui/VirtualRingerInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(VirtualMain)
};

QString EepromPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zelvaro/dzwonek-wirtualny.eeprom");
}

} // namespace

int main(int argc, char *argv[]) {
    sim::VirtualRinger ringer;
    QString path;
    const int result = RunProgram(
        argc, argv, [] { return ui::ApplicationTitle() + Texts::tr(" (dzwonek wirtualny)"); },
        [&] {
            path = QDir::toNativeSeparators(EepromPath());
            const std::string file = QFile::encodeName(path).toStdString();
            // A file that cannot be read stops the program here, before anything overwrites it.
            ringer.LoadEeprom(file);
            ringer.PersistTo(file, sim::VirtualRinger::SaveWhen::OnRelease);
            platform::InstallPortBackend(&ringer);
        },
        [&] { ringer.Flush(); },
        [&](const ui::WindowSeams &window) {
            // What the ringer got, heard without a ringer: its EEPROM's melody as it stands.
            window.playback.AddRingCommand([&ringer] {
                // Another window may have programmed the bell since.
                ringer.Refresh();
                RingerImage image;
                std::copy_n(ringer.EepromBytes().begin(), image.size(), image.begin());
                return image;
            });
            ui::AddVirtualRingerInfo(window.document, path);
        });
    platform::InstallPortBackend(nullptr);
    return result;
}
