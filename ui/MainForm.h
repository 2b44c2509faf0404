#pragma once
// The main window: the melody editor, the status panel, the menu with its actions, and the
// document commands New, Open, Save, Save As and Undo with the unsaved-changes prompt.
#include "programmer/RingerSession.h"
#include "ringer/ProgressPace.h"
#include "ui/Application.h"
#include "ui/CableSession.h"
#include "ui/DocumentGate.h"
#include "ui/StatusPanel.h"
#include "ui/TempoValue.h"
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
namespace ui {
class FileDialog;
class MelodyView;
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
// document (the editor, the unsaved-changes gate, New, the error guard and the binding of a
// command), its status panel (Status()), and its ringer session (Ringer()).
class TForm1 : public QMainWindow, public ui::DocumentGate, private ui::CableSteps {
    Q_OBJECT
public:
    // designedCaption begins every caption and captions the window's boxes; the virtual
    // program's says that its ringer is virtual.
    explicit TForm1(const QString &designedCaption = ui::ApplicationTitle(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's own state, shared by its commands.
    bool Modified;        // the text changed since it was last loaded, saved, cleared or discarded
    bool HasFileName;     // the document belongs to a file the user chose
    QString FileName;     // that file's full path, or a default name while there is none
    TBuffer *Ringtone;    // owned: the 128-byte ringer image
    TSPI *Spi;            // owned: the link of the last programming run; null before the first
    ui::TempoValue Tempo; // beats per minute, with a signal at each change
    QString AppTitle;     // begins every caption; the caption of the window's boxes

    QPlainTextEdit *Memo1;
    QWidget *Panel1;
    QLabel *Label1; // the status label
    QProgressBar *ProgressBar1;
    // What the ringer will make of the text: colours, tips and a line under the status panel.
    ui::MelodyView *Melody;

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

    // The close query as the desktop session asks it before logging off: false refuses.
    bool QueryClose();

    // The window's document, as its added commands are given it.
    QWidget *Window() override { return this; }
    QString Caption() const override { return AppTitle; }
    void SetText(const QString &text) override;
    QTextDocument *Text() override;
    void MarkText(const QTextCursor &span) override;
    QString DocumentName() const override { return FileName; }
    bool HasFile() const override { return HasFileName; }
    // The editor's text as the compiler reads it: code page 1250, lines joined by CR LF. Throws
    // the file error for a character code page 1250 does not hold.
    std::string CompilerText() const override;
    // New's, Open's and the close query's way past the prompt, with its answer carried out:
    // false when the user cancelled the prompt or the save it asked for.
    bool SaveOrDiscardChanges() override;
    void NewUntitled(const QString &name = QString()) override;
    bool OpenFile(const QString &path) override;
    bool OpenFileNamed(const QByteArray &name) override;
    // Runs a command the user started; an error it throws ends it and shows the error box.
    void Guard(const std::function<void()> &command) override;
    QAction *AddCommand(ui::CommandMenu menu, const QString &caption, const QKeySequence &shortcut,
                        std::function<void()> command) override;
    void AddSeparator(ui::CommandMenu menu) override;

    // The status panel, as the commands added to the window are given it. The bar's steps
    // go on screen as Pace decides.
    ui::StatusPanel &Status();
    // What the programs' own additions are given of the window.
    ui::WindowSeams Seams();

    // The window's ringer session (its RingerRuns): the parallel cable through the window's
    // own steps, or the programmer set in its place.
    ui::WindowRingerSession &Ringer();
    // Whether a run is in progress.
    bool Busy() const;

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
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void FollowSessionEnd();
    void UpdatePasteAction(); // enabled while the clipboard holds text

    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void Memo1Change();
    void FileNew1Execute();
    void FileOpen1Execute();
    // Open's steps once it has the path; prompted: the unsaved-changes prompt came first.
    // A file read by bytes, the name's own where path cannot spell it, opens as an untitled
    // document named after path.
    void LoadFile(const QString &path, bool prompted, const QByteArray &bytes = {});
    // OpenFile's steps, the file read by bytes where they are given.
    bool OpenNamed(const QString &path, const QByteArray &bytes);
    void FileSave1Execute();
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

    // What the standard save-as action does before its accept event: the save dialog.
    void ShowSaveAsDialog();

    // The prompt before unsaved changes are lost: Yes, No or Cancel.
    QMessageBox::StandardButton AskToSave();

    // The document's name and whether a file the user chose is behind it: the one place
    // that sets them.
    void NameDocument(const QString &name, bool hasFile);
    // An untitled document named name, which Save As offers in the folder last chosen there.
    void NewName(const QString &name);
    void SetCaption();         // AppTitle + " - " + FileName, without the mark
    void AppendModifiedMark(); // "*" after the present caption
    QString EditorText() const;

    void Wait(int32_t ms);

    ui::StatusPanelWidget *Panel = nullptr; // Panel1, as the status panel
    ringer::ProgressPace Pace{[this](int position) { Status().ShowProgress(position); },
                              ui::RingerSession::ProgressEnd};
    std::unique_ptr<ui::CableSession> Cable; // the cable, the default programmer
    ui::RingerRuns *Runs; // every run, through the cable or the programmer in its place
    // The window's actions, each run inside the error guard; the window's own commands run one
    // another through them.
    ui::CommandHost *Commands;
    bool CloseWhenIdle = false; // a close came while the session was busy
    bool ClearingForNew = false;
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
