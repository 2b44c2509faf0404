#pragma once
// "Od&czytaj dzwonek" (Ctrl+R) in "&Układ": what a ringer holds, read back into a new untitled
// document. It runs as the programming run does, on a new link with the port claimed for it,
// but without the tempo dialog and without writing: Programming Enable, then 128 Read EEPROM
// Memory instructions with the bar counting them, the reset line released on every way out.
#include "melody/RingerImage.h"

#include <QObject>

class QAction;
class TForm1;

namespace ui {

class RingerReadback : public QObject {
    Q_OBJECT
public:
    // Adds its action to the window's menu "&Układ", after the programming command.
    explicit RingerReadback(TForm1 &form);

    QAction *ChipReadEEPROM1; // "Od&czytaj dzwonek", Ctrl+R

private:
    void ChipReadEEPROM1Execute();
    void OpenReadImage(const RingerImage &image);

    TForm1 &Form;
};

} // namespace ui
