// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What zelvaro-virtual tells its user about its ringer: that it is virtual, and the file its
// EEPROM is kept in. A menu item of the window's ringer menu shows it in a box.
#include <QString>

class QAction;

namespace ui {

class CommandGate;

// The box's text for an EEPROM kept at eepromPath.
QString VirtualRingerText(const QString &eepromPath);

// Adds the item "Dzwonek wirtualny..." to the end of the window's ringer menu; it shows the box.
QAction *AddVirtualRingerInfo(CommandGate &window, const QString &eepromPath);

} // namespace ui
