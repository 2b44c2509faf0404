#include "ui/RtttlCommands.h"

#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"
#include "platform/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/MelodyDocument.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace ui {

namespace {

const QString ImportedLead = QStringLiteral("Import RTTTL zmienił melodię:");
const QString ExportedLead = QStringLiteral("Eksport RTTTL zmienił melodię:");

// The document's name with .rtttl in place of .txt.
QString RtttlFileName(QString name) {
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return name + QStringLiteral(".rtttl");
}

// The editor's text compiled as the programming run compiles it, the notes past the 63rd
// reported.
convert::Melody EditorMelody(const TForm1 &form) {
    return convert::ReadNotation(WindowSteps::CompilerText(form));
}

} // namespace

RtttlCommands::RtttlCommands(TForm1 &form) : QObject(&form), Form(form) {
    FileImportRtttl1 = MakeAction(QStringLiteral("&Importuj RTTTL..."));
    FileExportRtttl1 = MakeAction(QStringLiteral("&Eksportuj RTTTL..."));
    EditPasteRtttl1 = MakeAction(QStringLiteral("Wklej RTTTL"));
    // Beside Ctrl+V, as desktop programs put their other kind of paste.
    EditPasteRtttl1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    Bind(FileImportRtttl1, [this] { FileImportRtttl1Execute(); });
    Bind(FileExportRtttl1, [this] { FileExportRtttl1Execute(); });
    Bind(EditPasteRtttl1, [this] { EditPasteRtttl1Execute(); });

    // Beside the other ways of opening and saving, before the separator above "&Wyjście".
    const QList<QAction *> items = Form.File1->actions();
    QAction *const after = items.value(items.indexOf(Form.FileSaveAs1) + 1);
    Form.File1->insertActions(after, {FileImportRtttl1, FileExportRtttl1});
    Form.Edit1->addAction(EditPasteRtttl1);

    ImportDialog = std::make_unique<FileDialog>(
        &Form, QFileDialog::AcceptOpen,
        QStringLiteral("Pliki RTTTL (*.rtttl *.rtx *.txt);;Wszystkie pliki (*)"));
    ExportDialog = std::make_unique<FileDialog>(&Form, QFileDialog::AcceptSave,
                                                QStringLiteral("Pliki RTTTL (*.rtttl)"),
                                                QStringLiteral("rtttl"));
    ExportDialog->Accepts = [this](QWidget *parent, const QString &path) {
        return MayExportTo(Form, parent, path);
    };
}

RtttlCommands::~RtttlCommands() = default;

void RtttlCommands::FileImportRtttl1Execute() {
    // As Open: the question first, then the file; a file that cannot be read or a tune that
    // breaks the rules stops the command before the document changes.
    if (!WindowSteps::SaveOrDiscardChanges(Form))
        return;
    if (!ImportDialog->Execute())
        return;
    // Read as a melody file is, within the same limit; UTF-8 or code page 1250.
    const std::string bytes =
        platform::ReadTextFileBytes(QFile::encodeName(ImportDialog->FileName).toStdString());
    OpenAsNewDocument(Form, convert::ReadRtttl(convert::DecodeText(bytes)), ImportedLead);
}

void RtttlCommands::EditPasteRtttl1Execute() {
    // A clipboard that holds no tune is refused before anything is asked.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        throw convert::ConvertError(
            "Schowek nie zawiera tekstu: skopiuj do niego melodię RTTTL i wklej ją jeszcze raz.");
    const convert::Melody melody = convert::ReadRtttl(text.toUtf8().toStdString());
    if (!WindowSteps::SaveOrDiscardChanges(Form))
        return;
    OpenAsNewDocument(Form, melody, ImportedLead);
}

void RtttlCommands::FileExportRtttl1Execute() {
    // Everything that can refuse comes before the dialog: a character outside code page 1250,
    // a tempo that RTTTL cannot carry.
    convert::Melody melody = EditorMelody(Form);
    const std::string name = convert::RtttlName(QFileInfo(Form.FileName).fileName().toStdString());
    const std::string rtttl = convert::WriteRtttl(melody.notes, Form.Tempo, name, melody.changes);
    ExportDialog->FileName = RtttlFileName(Form.FileName);
    if (!ExportDialog->Execute())
        return;
    // Written whole or not at all.
    platform::ReplaceFile(QFile::encodeName(ExportDialog->FileName).toStdString(), rtttl + "\n");
    ShowChanges(Form, melody.changes, ExportedLead);
}

QAction *RtttlCommands::MakeAction(const QString &caption) {
    auto *action = new QAction(caption, Form.ActionList1);
    Form.addAction(action);
    return action;
}

void RtttlCommands::Bind(QAction *action, std::function<void()> command) {
    connect(action, &QAction::triggered, this,
            [this, command] { WindowSteps::Guard(Form, command); });
}

} // namespace ui
