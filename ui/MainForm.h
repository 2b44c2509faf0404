#pragma once
// The main window: the melody editor, the status panel, the menu with its actions, and the
// document commands New, Open, Save, Save As and Undo with the unsaved-changes prompt.
#include "ringer/ProgressPace.h"
#include "ui/Application.h"

#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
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
class Playback;
class RingerReadback;
class RtttlCommands;
class WindowSteps;
} // namespace ui

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // designedCaption begins every caption and captions the window's boxes; the virtual
    // program's says that its ringer is virtual.
    explicit TForm1(const QString &designedCaption = ui::ApplicationTitle(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's own state, shared by its commands.
    bool Modified;     // the text changed since it was last loaded, saved, cleared or discarded
    bool HasFileName;  // the document belongs to a file the user chose
    QString FileName;  // that file's full path, or a default name while there is none
    TBuffer *Ringtone; // owned: the 128-byte ringer image
    TSPI *Spi;         // owned: the link of the last programming run; null before the first
    int32_t Tempo;     // beats per minute
    QString AppTitle;  // begins every caption; the caption of the window's boxes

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

    std::unique_ptr<ui::FileDialog> OpenDialog1;
    std::unique_ptr<ui::FileDialog> FileSaveAs1Dialog;
    ui::RtttlCommands *RtttlCommands;   // RTTTL in and out: import, paste, export
    ui::RingerReadback *RingerReadback; // what a ringer holds, read into a new document
    ui::Playback *Playback;             // the player's commands, menu items and status

    // The close query as the desktop session asks it before logging off: false refuses.
    bool QueryClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ui::WindowSteps; // the added commands take the window's own steps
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
    void FileSave1Execute();
    void FileSaveAs1Accept();
    void EditUndo1Execute();
    void EditRedo1Execute();
    void ChipProgramEEPROM1Execute();

    // Runs use on a new link in Spi with the port claimed for it. On every way out the ringer's
    // reset line is released and then the port; a use that fails on the way ends with the
    // status "Błąd!" before its error is shown. The programming run is one use.
    void OnRingerLink(const std::function<void()> &use);
    // The ringer's programming steps, on Spi, with the window's Wait and progress bar.
    int EnterProgramming();
    void WriteRingtone(TBuffer &image);
    bool VerifyRingtone(TBuffer &image);
    // The status label and the bar are repainted at once: a run handles no events until it
    // ends, and the user must see it move. The bar's steps go on screen as Pace decides.
    void ShowStatus(const QString &text);
    // The status panel's font, as large as the designed 8 points or smaller, so that every
    // status text fits beside the bar.
    void FitStatusFont();
    void ShowProgress(int position);
    void StepProgress();

    // What the standard save-as action does before its accept event: the save dialog.
    void ShowSaveAsDialog();

    using Handler = void (TForm1::*)();
    // The action runs handler when the user starts it, inside the error guard.
    void Bind(QAction *action, Handler handler);
    // One command running another's action, as its menu item would but without a guard of
    // its own: an error ends both commands.
    void ExecuteAction(QAction *action);
    // Runs a command the user started; an error it throws ends it and shows the error box.
    void Guard(const std::function<void()> &command);
    void ShowError(const QString &message);

    // The prompt before unsaved changes are lost: Yes, No or Cancel.
    QMessageBox::StandardButton AskToSave();
    // New's, Open's and the close query's way past the prompt, with its answer carried out:
    // false when the user cancelled the prompt or the save it asked for.
    bool SaveOrDiscardChanges();

    void SetCaption();         // AppTitle + " - " + FileName, without the mark
    void AppendModifiedMark(); // "*" after the present caption
    QString EditorText() const;
    // The editor's text as the compiler reads it: code page 1250, lines joined by CR LF. Throws
    // the file error for a character code page 1250 does not hold.
    std::string CompilerText() const;

    void Wait(int32_t ms);

    ringer::ProgressPace Pace{[this](int position) { ShowProgress(position); }, 128};
    QHash<QAction *, Handler> Handlers;
    bool ClearingForNew = false;
    bool Placed = false;
};

// The main window, created first by the program.
extern TForm1 *Form1;
