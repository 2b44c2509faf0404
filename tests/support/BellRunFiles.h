// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bell's firmware run on a simulator host and a firmware of a test's choosing, in place of
// the ones found beside the program.
#include "bell/BellFirmware.h"

#include <QString>

class BellRunFiles {
public:
    static void Use(ui::BellRun &run, const QString &host, const QString &firmware) {
        run.Host = host;
        run.Firmware = firmware;
    }
};
