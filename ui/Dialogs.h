// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes and file dialogs, thin over QMessageBox and QFileDialog. Answers
// can be installed in place of them (the tests answer them in advance).
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// A modal box owned by owner. Returns the button pressed; Esc and the close box give Cancel
// when the box has one, otherwise its only button. Details, when given, stand behind the box's
// "Szczegóły" button.
QMessageBox::StandardButton ShowMessageBox(QWidget *owner, QMessageBox::Icon icon,
                                           const QString &caption, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const QString &details = QString());

// A file dialog made anew for each question and gone after it. One kept for the window's life
// would keep its completer popup mapped, its half-typed name and its selection from one showing
// to the next; what carries over is the settings below and the path last chosen, which the next
// showing opens with (empty the first time).
class FileDialog {
public:
    FileDialog(QWidget *owner, QFileDialog::AcceptMode mode, const QString &nameFilter,
               const QString &defaultSuffix = QString());

    QString FileName; // the full path last chosen

    // Asked about the path the user accepts; false refuses it, once the user has been told why
    // in a box over parent (the dialog while it is up), and the dialog stays for another name.
    // Asked before the question about replacing an existing file. None accepts every path.
    std::function<bool(QWidget *parent, const QString &path)> Accepts;

    // Shows a dialog modally; true when the user accepted a name, which is then FileName.
    bool Execute();

private:
    QWidget *const Owner;
    const QFileDialog::AcceptMode Mode;
    const QString NameFilter;
    const QString DefaultSuffix;
};

// What answers the program's boxes and file dialogs instead of showing them. Either may
// decline (nullopt), and the box or dialog is then shown.
class DialogAnswers {
public:
    struct Box {
        QWidget *owner;
        QMessageBox::Icon icon;
        QString caption, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QString details;
    };
    virtual ~DialogAnswers() = default;
    virtual std::optional<QMessageBox::StandardButton> AnswerBox(const Box &box) = 0;
    // The path chosen; an empty one is the user cancelling. offered: the path the dialog opens
    // with, as the user would see it selected (its FileName). again: the same showing asks once
    // more, the path answered before having been refused.
    virtual std::optional<QString> AnswerFileDialog(const QString &offered, bool again) = 0;
};

// Installs answers in place of the dialogs; null shows them again. Not owned.
void SetDialogAnswers(DialogAnswers *answers);

// A file size as a file list in the program's language writes it: "1 bajt", "3 bajty",
// "12 bajtów", "1,50 KiB"; "1 byte", "12 bytes", "1.50 KiB".
QString FileSize(qint64 bytes);

} // namespace ui
