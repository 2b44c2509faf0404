// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/AnsweredDialogs.h"

#include <QQueue>

namespace ui::testing {
namespace {

class Answers : public DialogAnswers {
public:
    std::optional<QMessageBox::StandardButton> AnswerBox(const Box &box) override {
        if (buttons.isEmpty() && !strict)
            return std::nullopt;
        shown.append(box);
        if (!buttons.isEmpty())
            return buttons.dequeue();
        ++unexpected;
        return (box.buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    std::optional<QString> AnswerFileDialog(const QString &offered, bool again) override {
        if (fileNames.isEmpty() && !strict && !again)
            return std::nullopt;
        if (!again) {
            ++fileDialogs;
            offeredNames.append(offered);
        }
        if (fileNames.isEmpty()) {
            ++unexpected;
            return QString();
        }
        return fileNames.dequeue();
    }

    QQueue<QMessageBox::StandardButton> buttons;
    QQueue<QString> fileNames;
    QList<ShownBox> shown;
    QStringList offeredNames;
    int fileDialogs = 0;
    int unexpected = 0;
    bool strict = false;
};

Answers &Installed() {
    static Answers *const answers = [] {
        static Answers made;
        SetDialogAnswers(&made);
        return &made;
    }();
    return *answers;
}

} // namespace

void SetNextAnswer(QMessageBox::StandardButton button) {
    Installed().buttons.enqueue(button);
}
void SetNextFileName(const QString &path) {
    Installed().fileNames.enqueue(path);
}
void SetStrict(bool strict) {
    Installed().strict = strict;
}
void Reset() {
    Answers &answers = Installed();
    answers.buttons.clear();
    answers.fileNames.clear();
    answers.shown.clear();
    answers.offeredNames.clear();
    answers.fileDialogs = 0;
    answers.unexpected = 0;
}
const QList<ShownBox> &ShownBoxes() {
    return Installed().shown;
}
const QStringList &OfferedFileNames() {
    return Installed().offeredNames;
}
int FileDialogsShown() {
    return Installed().fileDialogs;
}
int Unexpected() {
    return Installed().unexpected;
}
int AnswersLeft() {
    return int(Installed().buttons.size() + Installed().fileNames.size());
}

} // namespace ui::testing
