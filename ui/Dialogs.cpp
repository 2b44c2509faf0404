// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Dialogs.h"

#include "ui/Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>

namespace ui {
namespace {

DialogAnswers *Installed = nullptr;

// Without a window manager nobody gives the keyboard back when a modal box or dialog closes:
// the window it came from takes it, or its shortcuts stay dead until the user clicks it. With
// one, the window is active already and this changes nothing.
void ReturnKeyboard(QWidget *owner) {
    if (owner && owner->window()->isVisible() && !owner->window()->isActiveWindow())
        owner->window()->activateWindow();
}

// A line of a box's text that is a command to type into a shell, as the fuse's avrdude command.
bool IsCommandLine(const QString &line) {
    return line.startsWith(QLatin1String("avrdude "));
}

// Wrapped as the rest of the text, a command breaks at any space or hyphen, "-U" on one line and
// its operation on the next; no-break spaces would hold it but would reach a shell pasted into
// as no spaces. A command is a paragraph of its own that keeps its line, with its own spaces;
// every other line wraps as it always has.
QString BoxText(const QString &text, Qt::TextFormat &format) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    format = Qt::AutoText;
    if (Qt::mightBeRichText(text) || std::none_of(lines.begin(), lines.end(), IsCommandLine))
        return text;
    format = Qt::RichText;
    QString html;
    for (const QString &line : lines)
        html += (IsCommandLine(line) ? QLatin1String("<p style=\"margin:0; white-space:pre\">")
                                     : QLatin1String("<p style=\"margin:0\">")) +
                (line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) +
                QLatin1String("</p>");
    return html;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget *owner, QMessageBox::Icon icon,
                                           const QString &caption, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const QString &details) {
    if (Installed)
        if (const auto answer =
                Installed->AnswerBox({owner, icon, caption, text, buttons, defaultButton, details}))
            return *answer;
    Qt::TextFormat format = Qt::AutoText;
    const QString shown = BoxText(text, format);
    QMessageBox box(icon, caption, shown, buttons, owner);
    box.setTextFormat(format);
    box.setDefaultButton(defaultButton);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
    ReturnKeyboard(owner);
    // A box closed without a button gives its escape button; -1 only if it had none.
    const auto clicked = box.standardButton(box.clickedButton());
    if (clicked != QMessageBox::NoButton)
        return clicked;
    return (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::NoButton;
}

namespace {

// Qt's file model writes sizes and dates in the desktop's locale, English wherever the desktop
// is not set to Polish; the dialog's lists show them in the dialog's own locale instead.
class FileColumnsInDialogLocale : public QIdentityProxyModel {
public:
    explicit FileColumnsInDialogLocale(QFileDialog *dialog)
        : QIdentityProxyModel(dialog), Dialog(dialog) {}

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == SizeColumn && !files->isDir(source))
                return FileSize(files->size(source));
            if (index.column() == DateColumn)
                return Dialog->locale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int SizeColumn = 1, DateColumn = 3; // QFileSystemModel's columns
    const QFileDialog *const Dialog;
};

// A file dialog that asks its Accepts before it takes the chosen file, and stays up when refused.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget *owner,
                      const std::function<bool(QWidget *, const QString &)> &accepts)
        : QFileDialog(owner), Accepts(accepts) {}

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        // A folder typed in the name field is where the dialog goes next, not a choice.
        if (Accepts && !files.isEmpty() && !QFileInfo(files.constFirst()).isDir() &&
            !Accepts(this, files.constFirst()))
            return;
        QFileDialog::accept();
    }

private:
    const std::function<bool(QWidget *, const QString &)> Accepts;
};

} // namespace

QString FileSize(qint64 bytes) {
    const QLocale locale = ProgramLocale();
    if (bytes < 0 || bytes >= 1024)
        return locale.formattedDataSize(bytes);
    // Qt's Polish data has one word for every count ("12 bajty"); the language has three.
    return QCoreApplication::translate("ui::FileDialog", "%n bajtów", nullptr, int(bytes));
}

FileDialog::FileDialog(QWidget *owner, QFileDialog::AcceptMode mode, const QString &nameFilter,
                       const QString &defaultSuffix)
    : Owner(owner), Mode(mode), NameFilter(nameFilter), DefaultSuffix(defaultSuffix) {}

bool FileDialog::Execute() {
    if (Installed)
        if (auto path = Installed->AnswerFileDialog(FileName, false)) {
            // A refused name leaves the dialog up: the next answer is the user's next choice.
            while (!path->isEmpty() && Accepts && !Accepts(Owner, *path))
                if (!(path = Installed->AnswerFileDialog(FileName, true)))
                    return false;
            if (path->isEmpty())
                return false;
            FileName = *path;
            return true;
        }
    CheckedFileDialog dialog(Owner, Accepts);
    // Qt's own dialog everywhere: it speaks the program's language on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(ProgramLocale());
    dialog.setProxyModel(new FileColumnsInDialogLocale(&dialog));
    // The dialog measures its columns by English samples ("128.88 GB", "10/29/81 02:02PM"),
    // too narrow for "26 bajtów" or a Polish date: those columns follow their texts.
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        for (const int column : {1, 2, 3})
            files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    dialog.setAcceptMode(Mode);
    dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(NameFilter);
    dialog.setDefaultSuffix(DefaultSuffix);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ReturnKeyboard(Owner);
    if (!accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

void SetDialogAnswers(DialogAnswers *answers) {
    Installed = answers;
}

} // namespace ui
