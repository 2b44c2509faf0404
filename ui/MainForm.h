// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the melody editor, the status panel, the menu with its actions, the commands
// New, Open, Save, Save As (their bodies its WindowDocument's), Undo and Redo, and the
// programming command's steps on the parallel cable.
#include "programmer/RingerSession.h"
#include "ringer/ProgressPace.h"
#include "ui/Application.h"
#include "ui/CableSession.h"
#include "ui/CommandHost.h"
#include "ui/DocumentGate.h"
#include "ui/RingerRuns.h"
#include "ui/StatusPanel.h"
#include "ui/StatusPanelWidget.h"
#include "ui/TempoValue.h"
#include "ui/WindowDocument.h"
#include "ui/WindowSeams.h"

#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class TBuffer;
class TSPI;
namespace editor {
class MelodyView;
} // namespace editor
namespace ui {
class FileDialog;
class MidiCommands;
class Playback;
class RingerReadback;
class RingerRuns;
class CommandHost;
class RecentMenu;
class RtttlCommands;
class StatusPanelWidget;
} // namespace ui

// The window gives the commands added to it what they need of it through three interfaces: its
// document (the text, the unsaved-changes gate, New, the error guard and the binding of a
// command), its status panel (Status()), and its ringer session (Ringer()). Its widgets, actions
// and units are its own; its widgets, actions and menus carry their members' names as their
// objectNames.
class TForm1 : public QMainWindow, public ui::DocumentGate, private ui::CableSteps {
    Q_OBJECT
public:
    // designedCaption begins every caption and captions the window's boxes; the virtual
    // program's says that its ringer is virtual.
    explicit TForm1(const QString &designedCaption = ui::ApplicationTitle(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // The close query as the desktop session asks it before logging off: false refuses.
    bool QueryClose();

    // The window's document, as its added commands are given it (its WindowDocument).
    QWidget *Window() override { return this; }
    QString Caption() const override { return AppTitle; }
    void SetText(const QString &text) override { Document->SetText(text); }
    QTextDocument *Text() override { return Document->Text(); }
    void MarkText(const QTextCursor &span) override { Document->MarkText(span); }
    QString DocumentName() const override { return Document->Name(); }
    bool HasFile() const override { return Document->HasFile(); }
    // The editor's text as the compiler reads it: code page 1250, lines joined by CR LF. Throws
    // the file error for a character code page 1250 does not hold.
    std::string CompilerText() const override { return Document->CompilerText(); }
    // New's, Open's and the close query's way past the prompt, with its answer carried out:
    // false when the user cancelled the prompt or the save it asked for.
    bool SaveOrDiscardChanges() override { return Document->SaveOrDiscardChanges(); }
    void NewUntitled(const QString &name = QString()) override { Document->NewUntitled(name); }
    bool OpenFile(const QString &path) override;
    bool OpenFileNamed(const QByteArray &name) override;
    // The text changed since it was last loaded, saved, cleared or discarded.
    bool Modified() const { return Document->Modified(); }
    // Beats per minute, with a signal at each change.
    ui::TempoValue &Tempo() { return MelodyTempo; }
    // The window's command gate, its CommandHost: the error guard and the commands added to
    // its menus; the programming command run through its action.
    void Guard(const std::function<void()> &command) override { Commands->Guard(command); }
    QAction *AddCommand(ui::CommandMenu menu, const QString &caption, const QKeySequence &shortcut,
                        std::function<void()> command) override {
        return Commands->AddCommand(menu, caption, shortcut, std::move(command));
    }
    void AddSeparator(ui::CommandMenu menu) override { Commands->AddSeparator(menu); }
    void RunProgramming() override { Commands->ExecuteAction(ChipProgramEEPROM1); }

    // The status panel, as the commands added to the window are given it. The bar's steps
    // go on screen as Pace decides.
    ui::StatusPanel &Status() { return *Panel; }
    // What the programs' own additions are given of the window.
    ui::WindowSeams Seams();

    // The window's ringer session (its RingerRuns): the parallel cable through the window's
    // own steps, or the programmer set in its place.
    programmer::WindowRingerSession &Ringer() { return *Runs; }
    // Whether a run is in progress.
    bool Busy() const { return Runs->Busy(); }
    // What the cable's programming runs leave in the window, for looking at only: the 128-byte
    // image the last one built (its notes are there even when the run was refused at the
    // tempo, before its header), and its link, made anew for each run and null before the
    // first.
    const TBuffer *LastImage() const { return Ringtone; }
    const TSPI *LastLink() const { return Spi; }

signals:
    // A run began (true) or ended (false).
    void RingerBusyChanged(bool busy);
    // A file opened into the window or saved from it.
    void FileUsed(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TBuffer *Ringtone; // owned: the 128-byte ringer image
    TSPI *Spi;         // owned: the link of the last programming run; null before the first
    ui::TempoValue MelodyTempo; // Tempo()
    QString AppTitle;           // begins every caption; the caption of the window's boxes
    // The text as the document of a file: its name, the modified mark, New, Open, Save.
    std::unique_ptr<ui::WindowDocument> Document;

    QPlainTextEdit *Memo1;
    QWidget *Panel1;
    QLabel *Label1; // the status label
    QProgressBar *ProgressBar1;
    // What the ringer will make of the text: colours, tips and a line under the status panel.
    editor::MelodyView *Melody;

    QActionGroup *ActionList1;
    QAction *FileNew1;
    QAction *FileOpen1;
    QAction *FileSave1;
    QAction *FileSaveAs1;
    QAction *FileExit1;
    QAction *EditUndo1;
    QAction *EditRedo1; // "Ponów", the platform's keys for redo
    QAction *EditCut1;
    QAction *EditCopy1;
    QAction *EditPaste1;
    QAction *EditSelectAll1;
    QAction *ChipProgramEEPROM1;

    QMenuBar *MainMenu1;
    QMenu *File1;
    QMenu *Edit1;
    QMenu *Ukad1;
    QMenu *FileRecent1; // "Ostatnio otwierane"
    QMenu *Help1;       // "Pomoc"
    QAction *HelpAbout1;
    QAction *HelpAboutQt1;

    std::unique_ptr<ui::FileDialog> OpenDialog1;
    std::unique_ptr<ui::FileDialog> FileSaveAs1Dialog;
    ui::RtttlCommands *RtttlCommands;   // RTTTL in and out: import, paste, export
    ui::MidiCommands *MidiCommands;     // MIDI files in and out: import with a preview, export
    ui::RingerReadback *RingerReadback; // what a ringer holds, read into a new document
    ui::Playback *Playback;             // the player's commands, menu items and status
    ui::RecentMenu *Recent = nullptr;   // Plik → "Ostatnio otwierane"

    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void NameChildren();
    void UpdatePasteAction(); // enabled while the clipboard holds text

    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void Memo1Change();
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSave1Execute();
    // What the standard save-as action does before its accept event: the save dialog.
    void ShowSaveAsDialog();
    void FileSaveAs1Accept();
    void EditUndo1Execute();
    void EditRedo1Execute();
    void ChipProgramEEPROM1Execute();

    // The end of a command: a close that came while it prepared or ran the ringer is carried
    // out, unless a run goes on.
    void EndCommand();

    // The parallel cable's steps (CableSession): each run on a new link in Spi, the image
    // built in Ringtone.
    TSPI &NewLink() override;
    TBuffer &Image() override;
    bool EnterRinger() override;
    // The ringer's programming steps, on Spi, with the window's Wait; each byte is a step of
    // the cable run's progress.
    int EnterProgramming();
    void WriteRingtone(TBuffer &image) override;
    bool VerifyRingtone(TBuffer &image) override;
    void ReadRingtone(TBuffer &image) override;

    void Wait(int32_t ms);

    ui::StatusPanelWidget *Panel = nullptr; // Panel1, as the status panel
    ringer::ProgressPace Pace{[this](int position) { Status().ShowProgress(position); },
                              programmer::RingerSession::ProgressEnd};
    std::unique_ptr<ui::CableSession> Cable; // the cable, the default programmer
    ui::RingerRuns *Runs; // every run, through the cable or the programmer in its place
    // The window's actions, each run inside the error guard; the window's own commands run one
    // another through them.
    ui::CommandHost *Commands;
    bool CloseWhenIdle = false; // a close came while the session was busy
    bool Placed = false;
};

// The main window, created first by the program.
extern TForm1 *Form1;

// The program's two forms as it makes them: the main window Form1, then the tempo dialog
// TempoDialog, hidden until a command shows it, which edits Form1's tempo (Form1's child, it
// goes with it).
// The window's seams are returned, for the program's additions to it.
ui::WindowSeams CreateForms(const QString &designedCaption);
// Destroys both and clears Form1 and TempoDialog.
void DestroyForms();
