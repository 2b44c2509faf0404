// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's document: the editor's text as a file's, its name and whether a file the user
// chose is behind it, the modified mark in the caption, the unsaved-changes prompt, and the
// bodies of New, Open, Save and Save As. One owner of the document's identity: SetCurrentFile
// names it, and nothing else does.
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QWidget;

namespace ui {

class CommandHost;
class FileDialog;
class StatusPanel;

class WindowDocument {
public:
    // The window's own actions the document's commands run one another through.
    struct Actions {
        QAction *newDocument; // New
        QAction *save;        // Save
        QAction *saveAs;      // Save As, with its dialog
    };
    // window is captioned caption + " - " + the document's name and owns the boxes; editor
    // holds the text; open and saveAs are the window's file dialogs; used is told of each file
    // opened into the document or saved from it.
    WindowDocument(QWidget *window, QPlainTextEdit *editor, CommandHost &commands,
                   StatusPanel &status, FileDialog &open, FileDialog &saveAs, Actions actions,
                   std::function<void(const QString &path)> used);

    // The window's start: an unmodified document, named as the window has always opened.
    void Start(const QString &caption);

    // The text changed since it was last loaded, saved, cleared or discarded.
    bool Modified() const { return modified_; }
    // The document belongs to a file the user chose.
    bool HasFile() const { return hasFile_; }
    // That file's full path, or a default name while there is none.
    QString Name() const { return name_; }

    // The editor's text changed: the first change marks the document and its caption.
    void MarkModified();
    // The changes given up: the document counts as unmodified, its caption as it is.
    void DiscardChanges() { modified_ = false; }

    // The commands' bodies, run through the window's actions.
    void New();
    void Open();
    void Save();
    // Save As once its dialog has been accepted.
    void SaveAsAccepted();

    // The prompt before unsaved changes are lost, with its answer carried out: false when the
    // user cancelled it or the save it asked for. A failed save throws.
    bool SaveOrDiscardChanges();
    // An empty untitled document through New, named name when one is given.
    void NewUntitled(const QString &name);
    // The file named by name's bytes opened as Open opens the file its dialog returns; the
    // next Open dialog starts from it. A name that is not in the system's encoding has no
    // QString that names the same file: the file is read by its bytes, and its document stays
    // untitled, named after it, so that a save does not write another file under the name
    // shown. Call inside the error guard.
    void OpenFileNamed(const QByteArray &name);

    void SetText(const QString &text);
    QTextDocument *Text();
    void MarkText(const QTextCursor &span);
    // The editor's text as the compiler reads it: code page 1250, lines joined by CR LF.
    std::string CompilerText() const;

private:
    QWidget *window_;
    QPlainTextEdit *editor_;
    CommandHost &commands_;
    StatusPanel &status_;
    FileDialog &open_;
    FileDialog &saveAs_;
    Actions actions_;
    std::function<void(const QString &path)> used_;
    QString caption_; // begins every caption; the caption of the document's boxes
    bool modified_ = false;
    bool hasFile_ = false;
    QString name_;
    bool clearingForNew_ = false;

    // Open's steps once it has the path; prompted: the unsaved-changes prompt came first. A
    // file read by bytes, the name's own where path cannot spell it, opens as an untitled
    // document named after path.
    void LoadFile(const QString &path, bool prompted, const QByteArray &bytes = {});
    // An untitled document named name, which Save As offers in the folder last chosen there.
    void NewName(const QString &name);
    // The prompt before unsaved changes are lost: Yes, No or Cancel.
    QMessageBox::StandardButton AskToSave();
    // The document's name and whether a file the user chose is behind it: the one place that
    // sets them. The caption follows at SetCaption, which a Save As calls only once the file
    // is written.
    void SetCurrentFile(const QString &name, bool hasFile);
    void SetCaption();         // caption + " - " + the name, without the mark
    void AppendModifiedMark(); // "*" after the present caption
    QString EditorText() const;
};

} // namespace ui
