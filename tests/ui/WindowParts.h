// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's widgets, actions and units, which it keeps to itself: its tests reach them
// here, as the user's clicks and keys would, where a seam gives them no way.
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <memory>

class WindowParts {
public:
    explicit WindowParts(const TForm1 &form) : form_(form) {}

    QPlainTextEdit *Memo1() const { return form_.Memo1; }
    QWidget *Panel1() const { return form_.Panel1; }
    QLabel *Label1() const { return form_.Label1; }
    QProgressBar *ProgressBar1() const { return form_.ProgressBar1; }
    ui::MelodyView *Melody() const { return form_.Melody; }

    QActionGroup *ActionList1() const { return form_.ActionList1; }
    QAction *FileNew1() const { return form_.FileNew1; }
    QAction *FileOpen1() const { return form_.FileOpen1; }
    QAction *FileSave1() const { return form_.FileSave1; }
    QAction *FileSaveAs1() const { return form_.FileSaveAs1; }
    QAction *FileExit1() const { return form_.FileExit1; }
    QAction *EditUndo1() const { return form_.EditUndo1; }
    QAction *EditRedo1() const { return form_.EditRedo1; }
    QAction *EditCut1() const { return form_.EditCut1; }
    QAction *EditCopy1() const { return form_.EditCopy1; }
    QAction *EditPaste1() const { return form_.EditPaste1; }
    QAction *EditSelectAll1() const { return form_.EditSelectAll1; }
    QAction *ChipProgramEEPROM1() const { return form_.ChipProgramEEPROM1; }

    QMenuBar *MainMenu1() const { return form_.MainMenu1; }
    QMenu *File1() const { return form_.File1; }
    QMenu *Edit1() const { return form_.Edit1; }
    QMenu *Ukad1() const { return form_.Ukad1; }
    QMenu *FileRecent1() const { return form_.FileRecent1; }
    QMenu *Help1() const { return form_.Help1; }
    QAction *HelpAbout1() const { return form_.HelpAbout1; }
    QAction *HelpAboutQt1() const { return form_.HelpAboutQt1; }
    ui::RecentMenu *Recent() const { return form_.Recent; }

    ui::FileDialog *OpenDialog1() const { return form_.OpenDialog1.get(); }
    ui::FileDialog *FileSaveAs1Dialog() const { return form_.FileSaveAs1Dialog.get(); }
    ui::RtttlCommands *RtttlCommands() const { return form_.RtttlCommands; }
    ui::MidiCommands *MidiCommands() const { return form_.MidiCommands; }
    ui::RingerReadback *RingerReadback() const { return form_.RingerReadback; }
    ui::Playback *Playback() const { return form_.Playback; }
    ui::WindowDocument *Document() const { return form_.Document.get(); }

    // The last programming run's image and link; the link is null before the first run.
    TBuffer *Ringtone() const { return form_.Ringtone; }
    TSPI *Spi() const { return form_.Spi; }

private:
    const TForm1 &form_;
};

inline WindowParts Parts(const TForm1 &form) {
    return WindowParts(form);
}
inline WindowParts Parts(const TForm1 *form) {
    return WindowParts(*form);
}
inline WindowParts Parts(const std::unique_ptr<TForm1> &form) {
    return WindowParts(*form);
}
