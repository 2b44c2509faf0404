// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's document as the commands that work on it are given it: its text (set, read,
// marked; never the editor itself) and its file's name, the unsaved-changes gate a command passes
// before the document gives way, and New's own steps. Such a command is one of the window's, and
// is given the window's command gate with it.
#include "ui/CommandGate.h"

#include <QString>
#include <string>

class QTextCursor;
class QTextDocument;

namespace ui {

class DocumentGate : public CommandGate {
public:
    // The editor's text replaced by text; the change marks the document modified, as typing
    // would.
    virtual void SetText(const QString &text) = 0;
    // The editor's text, for cursors that keep to it as it is edited; not for editing.
    virtual QTextDocument *Text() = 0;
    // Shows span marked in the selection's colour, lightened so that the text's own colours
    // still show; a null cursor clears the mark.
    virtual void MarkText(const QTextCursor &span) = 0;
    // The document's name: its file's full path, or the default name of an untitled document.
    virtual QString DocumentName() const = 0;
    // Whether the document belongs to a file the user chose.
    virtual bool HasFile() const = 0;
    // The editor's text as the compiler reads it: code page 1250, lines joined by CR LF. Throws
    // the file error for a character code page 1250 does not hold.
    virtual std::string CompilerText() const = 0;

    // The prompt before unsaved changes are lost, with its answer carried out: false when the
    // user cancelled it or the save it asked for. A failed save throws: the command ends.
    virtual bool SaveOrDiscardChanges() = 0;
    // A file named on the program's command line or chosen from the recent files: opened as
    // Open opens the file its dialog returns, inside the error guard; the next Open dialog
    // starts from it. False when it could not be opened (the error box has said why).
    virtual bool OpenFile(const QString &path) = 0;
    // The same for a name given as its bytes, as the command line gives it: a name that is not
    // in the system's encoding is read by its bytes, its document untitled and named after it.
    virtual bool OpenFileNamed(const QByteArray &name) = 0;
    // New's own steps, once the gate has let the command through: an empty untitled document,
    // named name when one is given (the caption, Save As in its last folder and the exports
    // then offer it), otherwise New's default name.
    virtual void NewUntitled(const QString &name = QString()) = 0;
};

} // namespace ui
