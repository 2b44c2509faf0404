// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowDocument.h"

#include "platform/CodePage1250.h"
#include "platform/TextFile.h"
#include "ui/CommandHost.h"
#include "ui/Dialogs.h"
#include "ui/StatusPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace ui {

namespace {

// The texts the user reads, translated in the window's context, where the catalogs have them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MainForm)
};

// The untitled document's two names. The window has opened on "Bez Nazwy.txt", with the capital
// N of its designed caption, since its first version, while New's own step has always named
// the cleared document "Bez nazwy.txt"; both are what users see and look for in the caption
// and the save prompt, so neither is made to match the other.
const char *const StartName = QT_TRANSLATE_NOOP("MainForm", "Bez Nazwy.txt");
const char *const UntitledName = QT_TRANSLATE_NOOP("MainForm", "Bez nazwy.txt");

// Qt reads "[*]" in a title as its own modified marker; doubled, it shows as written.
QString EscapedTitle(QString title) {
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace

WindowDocument::WindowDocument(QWidget *window, QPlainTextEdit *editor, CommandHost &commands,
                               StatusPanel &status, FileDialog &open, FileDialog &saveAs,
                               Actions actions, std::function<void(const QString &path)> used)
    : window_(window), editor_(editor), commands_(commands), status_(status), open_(open),
      saveAs_(saveAs), actions_(actions), used_(std::move(used)) {}

void WindowDocument::Start(const QString &caption) {
    caption_ = caption;
    modified_ = false;
    SetCurrentFile(Texts::tr(StartName), false);
    SetCaption();
}

void WindowDocument::MarkModified() {
    // Clearing for New is no change of the document.
    if (clearingForNew_ || modified_)
        return;
    modified_ = true;
    AppendModifiedMark();
}

void WindowDocument::New() {
    if (!SaveOrDiscardChanges())
        return;
    status_.ForgetDocumentStatus();
    clearingForNew_ = true;
    editor_->clear();
    clearingForNew_ = false;
    editor_->document()->clearUndoRedoStacks();
    SetCurrentFile(Texts::tr(UntitledName), false);
    SetCaption();
}

void WindowDocument::Open() {
    const bool prompted = modified_;
    if (!SaveOrDiscardChanges())
        return;
    if (!open_.Execute())
        return;
    LoadFile(open_.FileName, prompted);
}

void WindowDocument::OpenFileNamed(const QByteArray &name) {
    const QString path = QFile::decodeName(name);
    const QByteArray bytes = QFile::encodeName(path) == name ? QByteArray() : name;
    open_.FileName = QFileInfo(path).absoluteFilePath();
    LoadFile(open_.FileName, false, bytes);
}

void WindowDocument::LoadFile(const QString &path, bool prompted, const QByteArray &bytes) {
    bool cut = false;
    const std::string utf8 = platform::LoadTextFile(
        (bytes.isEmpty() ? QFile::encodeName(path) : bytes).toStdString(), &cut);
    // The editor's line breaks are LF.
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))
                             .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text != EditorText())
        editor_->setPlainText(text);
    // A text cut at a zero byte keeps no file name, so no plain Save can shorten the file.
    if (bytes.isEmpty() || cut)
        SetCurrentFile(cut ? Texts::tr(UntitledName) : path, !cut);
    else
        NewName(QFileInfo(path).fileName());
    SetCaption();
    modified_ = false;
    status_.ForgetDocumentStatus();
    if (prompted)
        status_.ShowStatus(Texts::tr("Gotów"));
    if (bytes.isEmpty())
        used_(path);
    if (cut)
        ShowMessageBox(window_, QMessageBox::Warning, caption_,
                       Texts::tr("Plik %1 zawiera bajt zerowy: tekst za nim pominięto.\n"
                                 "Dokument otwarto bez nazwy, aby zapis nie skrócił "
                                 "pliku; zapisz go poleceniem „Zapisz Jako...”.")
                           .arg(path),
                       QMessageBox::Ok, QMessageBox::Ok);
}

void WindowDocument::Save() {
    if (!hasFile_) {
        commands_.ExecuteAction(actions_.saveAs);
        return;
    }
    platform::SaveTextFile(QFile::encodeName(name_).toStdString(),
                           EditorText().toUtf8().toStdString());
    modified_ = false;
    SetCaption();
    used_(name_);
}

void WindowDocument::SaveAsAccepted() {
    SetCurrentFile(saveAs_.FileName, true);
    commands_.ExecuteAction(actions_.save);
}

QMessageBox::StandardButton WindowDocument::AskToSave() {
    const QString text = Texts::tr("Plik %1 zmodyfikowany.\nZapisać?").arg(name_);
    const auto answer =
        ShowMessageBox(window_, QMessageBox::Warning, caption_, text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::Yes || answer == QMessageBox::No ? answer : QMessageBox::Cancel;
}

bool WindowDocument::SaveOrDiscardChanges() {
    if (!modified_)
        return true;
    switch (AskToSave()) {
    case QMessageBox::Yes:
        // A failed save throws and ends the command here; a cancelled Save As leaves the text
        // marked, and the command stops as on Cancel rather than lose what was not saved.
        commands_.ExecuteAction(actions_.save);
        return !modified_;
    case QMessageBox::No:
        DiscardChanges();
        return true;
    default:
        return false;
    }
}

void WindowDocument::NewUntitled(const QString &name) {
    commands_.ExecuteAction(actions_.newDocument);
    if (name.isEmpty())
        return;
    NewName(name);
    SetCaption();
}

void WindowDocument::NewName(const QString &name) {
    SetCurrentFile(name, false);
    // Save As offers it in the folder last chosen there.
    QString &saveAs = saveAs_.FileName;
    saveAs = saveAs.isEmpty() ? name : QFileInfo(saveAs).dir().filePath(name);
}

void WindowDocument::SetCurrentFile(const QString &name, bool hasFile) {
    name_ = name;
    hasFile_ = hasFile;
}

void WindowDocument::SetCaption() {
    window_->setWindowTitle(EscapedTitle(caption_ + QStringLiteral(" - ") + name_));
}

void WindowDocument::AppendModifiedMark() {
    window_->setWindowTitle(window_->windowTitle() + QLatin1Char('*'));
}

QString WindowDocument::EditorText() const {
    // The raw text keeps no-break spaces as they are; its paragraph and line separators are
    // the editor's line breaks.
    QString text = editor_->document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

void WindowDocument::SetText(const QString &text) {
    editor_->setPlainText(text);
}

QTextDocument *WindowDocument::Text() {
    return editor_->document();
}

void WindowDocument::MarkText(const QTextCursor &span) {
    QList<QTextEdit::ExtraSelection> marks;
    if (!span.isNull()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = span;
        QColor colour = editor_->palette().color(QPalette::Highlight);
        colour.setAlpha(96);
        mark.format.setBackground(colour);
        marks.append(mark);
    }
    editor_->setExtraSelections(marks);
}

std::string WindowDocument::CompilerText() const {
    return platform::Utf8ToCp1250(
        EditorText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8().toStdString());
}

} // namespace ui
