// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's boxes and file dialogs answered in advance, so most window tests never wait on a
// modal loop. The first use installs these answers in place of the dialogs; a box or dialog
// without an answer given is shown as the program shows it, unless strict.
#include "ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ui::testing {

using ShownBox = DialogAnswers::Box;

// The next box is not shown: it is recorded and answered with button.
void SetNextAnswer(QMessageBox::StandardButton button);
// The next file dialog is not shown and returns path; an empty path is the user cancelling.
void SetNextFileName(const QString &path);
// While strict, a box or dialog without an answer given is not shown either: it is recorded
// as unexpected and cancelled, so a faulty test fails instead of waiting forever.
void SetStrict(bool strict);
// Forgets the answers not used, the boxes recorded and the count of unexpected ones.
void Reset();

const QList<ShownBox> &ShownBoxes();
// The path each answered file dialog opened with, in the order they came up.
const QStringList &OfferedFileNames();
int FileDialogsShown();
int Unexpected();
int AnswersLeft();

} // namespace ui::testing
