// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Od&czytaj dzwonek" (Ctrl+R) in "&Układ": what a ringer holds, read back into a new untitled
// document. It runs through the window's ringer session as the programming run does, but
// without the tempo dialog and without writing: the read with the bar counting its bytes, the
// ringer let go on every way out.
#include "melody/RingerImage.h"

#include <QObject>

class QAction;

namespace programmer {
class WindowRingerSession;
} // namespace programmer

namespace ui {

class DocumentGate;
class StatusPanel;
class TempoValue;

class RingerReadback : public QObject {
    Q_OBJECT
public:
    // Adds its command to the window's "&Układ", after the programming command.
    RingerReadback(DocumentGate &document, StatusPanel &status,
                   programmer::WindowRingerSession &ringer, TempoValue &tempo);

    QAction *ChipReadEEPROM1; // "Od&czytaj dzwonek", Ctrl+R

private:
    void ChipReadEEPROM1Execute();
    void OpenReadImage(const RingerImage &image);

    DocumentGate &Document;
    StatusPanel &Status;
    programmer::WindowRingerSession &Ringer;
    TempoValue &Tempo;
};

} // namespace ui
