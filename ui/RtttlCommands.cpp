// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RtttlCommands.h"

#include "ui/StatusPanel.h"

#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"
#include "platform/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"
#include "ui/DocumentNames.h"
#include "ui/MelodyDocument.h"
#include "ui/TempoValue.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RtttlCommands)
};

} // namespace

namespace {

const char *const ImportedLead =
    QT_TRANSLATE_NOOP("RtttlCommands", "Import RTTTL zmienił melodię:");
const char *const ExportedLead =
    QT_TRANSLATE_NOOP("RtttlCommands", "Eksport RTTTL zmienił melodię:");
const char *const Exported = QT_TRANSLATE_NOOP("RtttlCommands", "Plik RTTTL zapisany");

// The document's name with .rtttl in place of .txt.
} // namespace

RtttlCommands::RtttlCommands(DocumentGate &document, StatusPanel &status, TempoValue &tempo)
    : QObject(document.Window()), Document(document), Status(status), Tempo(tempo) {
    status.AddStatusTexts({Texts::tr(Exported)});
    FileImportRtttl1 = document.AddCommand(CommandMenu::File, Texts::tr("&Importuj RTTTL..."),
                                           QKeySequence(), [this] { FileImportRtttl1Execute(); });
    FileExportRtttl1 = document.AddCommand(CommandMenu::File, Texts::tr("&Eksportuj RTTTL..."),
                                           QKeySequence(), [this] { FileExportRtttl1Execute(); });
    // Beside Ctrl+V, as desktop programs put their other kind of paste.
    EditPasteRtttl1 = document.AddCommand(CommandMenu::Edit, Texts::tr("Wklej RTTTL"),
                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                                          [this] { EditPasteRtttl1Execute(); });

    ImportDialog = std::make_unique<FileDialog>(
        document.Window(), QFileDialog::AcceptOpen,
        Texts::tr("Pliki RTTTL (*.rtttl *.rtx *.txt);;Wszystkie pliki (*)"));
    ExportDialog =
        std::make_unique<FileDialog>(document.Window(), QFileDialog::AcceptSave,
                                     Texts::tr("Pliki RTTTL (*.rtttl)"), QStringLiteral("rtttl"));
    ExportDialog->Accepts = [this](QWidget *parent, const QString &path) {
        return MayExportTo(Document, parent, path);
    };
}

RtttlCommands::~RtttlCommands() = default;

void RtttlCommands::FileImportRtttl1Execute() {
    // As Open: the question first, then the file; a file that cannot be read or a tune that
    // breaks the rules stops the command before the document changes.
    if (!Document.SaveOrDiscardChanges())
        return;
    if (!ImportDialog->Execute())
        return;
    // Read as a melody file is, within the same limit; UTF-8 or code page 1250.
    const std::string bytes =
        platform::ReadTextFileBytes(QFile::encodeName(ImportDialog->FileName).toStdString());
    OpenAsNewDocument(Document, Tempo, convert::ReadRtttl(convert::DecodeText(bytes)),
                      Texts::tr(ImportedLead));
}

void RtttlCommands::EditPasteRtttl1Execute() {
    // A clipboard that holds no tune is refused before anything is asked.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        throw convert::ConvertError(
            Texts::tr("Schowek nie zawiera tekstu: skopiuj do niego melodię RTTTL i wklej ją "
                      "jeszcze raz.")
                .toStdString());
    const convert::Melody melody = convert::ReadRtttl(text.toUtf8().toStdString());
    if (!Document.SaveOrDiscardChanges())
        return;
    OpenAsNewDocument(Document, Tempo, melody, Texts::tr(ImportedLead));
}

void RtttlCommands::FileExportRtttl1Execute() {
    // Everything that can refuse comes before the dialog: a character outside code page 1250,
    // a tempo that RTTTL cannot carry.
    // The editor's text compiled as the programming run compiles it, the notes past the 63rd
    // reported.
    convert::Melody melody = convert::ReadNotation(Document.CompilerText());
    const std::string name =
        convert::RtttlName(QFileInfo(Document.DocumentName()).fileName().toStdString());
    const std::string rtttl = convert::WriteRtttl(melody.notes, Tempo, name, melody.changes);
    ExportDialog->FileName = SuggestedFileName(Document.DocumentName(), QStringLiteral(".rtttl"));
    if (!ExportDialog->Execute())
        return;
    // Written whole or not at all.
    platform::ReplaceFile(QFile::encodeName(ExportDialog->FileName).toStdString(), rtttl + "\n");
    Status.ShowStatus(Texts::tr(Exported));
    ShowChanges(Document, melody.changes, Texts::tr(ExportedLead));
}

} // namespace ui
