#pragma once
// What zelvaro-virtual tells its user about its ringer: that it is virtual, and the file its
// EEPROM is kept in. A menu item of the window's ringer menu shows it in a box.
#include <QString>

class QAction;
class TForm1;

namespace ui {

// The box's text for an EEPROM kept at eepromPath.
QString VirtualRingerText(const QString &eepromPath);

// Adds the item "Dzwonek wirtualny..." to the ringer menu of form; it shows the box.
QAction *AddVirtualRingerInfo(TForm1 &form, const QString &eepromPath);

} // namespace ui
