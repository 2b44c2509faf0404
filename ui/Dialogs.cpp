#include "Dialogs.h"

#include <QQueue>

namespace ui {
namespace {

struct TestAnswers {
    QQueue<QMessageBox::StandardButton> buttons;
    QQueue<QString> fileNames;
    QList<testing::ShownBox> shown;
    int fileDialogs = 0;
    int unexpected = 0;
    bool strict = false;
};

TestAnswers &Answers() {
    static TestAnswers answers;
    return answers;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget *owner, QMessageBox::Icon icon,
                                           const QString &caption, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    TestAnswers &answers = Answers();
    if (!answers.buttons.isEmpty() || answers.strict) {
        answers.shown.append({owner, icon, caption, text, buttons, defaultButton});
        if (!answers.buttons.isEmpty())
            return answers.buttons.dequeue();
        ++answers.unexpected;
        return (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    box.exec();
    // A box closed without a button gives its escape button; -1 only if it had none.
    const auto clicked = box.standardButton(box.clickedButton());
    if (clicked != QMessageBox::NoButton)
        return clicked;
    return (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::NoButton;
}

FileDialog::FileDialog(QWidget *owner, QFileDialog::AcceptMode mode)
    : Dialog(new QFileDialog(owner)) {
    // Qt's own dialog everywhere: it speaks the program's Polish on every desktop.
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    Dialog->setAcceptMode(mode);
    Dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
}

bool FileDialog::Execute() {
    TestAnswers &answers = Answers();
    if (!answers.fileNames.isEmpty() || answers.strict) {
        ++answers.fileDialogs;
        if (answers.fileNames.isEmpty()) {
            ++answers.unexpected;
            return false;
        }
        const QString path = answers.fileNames.dequeue();
        if (path.isEmpty())
            return false;
        FileName = path;
        return true;
    }
    if (!FileName.isEmpty())
        Dialog->selectFile(FileName);
    if (Dialog->exec() != QDialog::Accepted || Dialog->selectedFiles().isEmpty())
        return false;
    FileName = Dialog->selectedFiles().constFirst();
    return true;
}

namespace testing {

void SetNextAnswer(QMessageBox::StandardButton button) {
    Answers().buttons.enqueue(button);
}
void SetNextFileName(const QString &path) {
    Answers().fileNames.enqueue(path);
}
void SetStrict(bool strict) {
    Answers().strict = strict;
}
void Reset() {
    const bool strict = Answers().strict;
    Answers() = TestAnswers();
    Answers().strict = strict;
}
const QList<ShownBox> &ShownBoxes() {
    return Answers().shown;
}
int FileDialogsShown() {
    return Answers().fileDialogs;
}
int Unexpected() {
    return Answers().unexpected;
}
int AnswersLeft() {
    return int(Answers().buttons.size() + Answers().fileNames.size());
}

} // namespace testing
} // namespace ui
