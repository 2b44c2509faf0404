// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MidiCommands.h"

#include "convert/Midi.h"
#include "platform/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"
#include "ui/DocumentNames.h"
#include "ui/MelodyDocument.h"
#include "ui/MidiPartDialog.h"
#include "ui/StatusPanel.h"
#include "ui/TempoValue.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MidiCommands)
};

// The leads of the reports of what the import and the export changed.
const char *const ImportedLead = QT_TRANSLATE_NOOP("MidiCommands", "Import MIDI zmienił melodię:");
const char *const ExportedLead = QT_TRANSLATE_NOOP("MidiCommands", "Eksport MIDI zmienił melodię:");
const char *const Exported = QT_TRANSLATE_NOOP("MidiCommands", "Plik MIDI zapisany");

} // namespace

MidiCommands::MidiCommands(DocumentGate &document, StatusPanel &status, TempoValue &tempo)
    : QObject(document.Window()), Document(document), Status(status), Tempo(tempo) {
    status.AddStatusTexts({Texts::tr(Exported)});
    FileImportMidi1 = document.AddCommand(CommandMenu::File, Texts::tr("Importuj &MIDI..."),
                                          QKeySequence(), [this] { FileImportMidi1Execute(); });
    FileExportMidi1 = document.AddCommand(CommandMenu::File, Texts::tr("E&ksportuj MIDI..."),
                                          QKeySequence(), [this] { FileExportMidi1Execute(); });
    ImportDialog = std::make_unique<FileDialog>(
        document.Window(), QFileDialog::AcceptOpen,
        Texts::tr("Pliki MIDI (*.mid *.midi *.kar);;Wszystkie pliki (*)"));
    ExportDialog =
        std::make_unique<FileDialog>(document.Window(), QFileDialog::AcceptSave,
                                     Texts::tr("Pliki MIDI (*.mid)"), QStringLiteral("mid"));
    ExportDialog->Accepts = [this](QWidget *parent, const QString &path) {
        return MayExportTo(Document, parent, path);
    };
}

MidiCommands::~MidiCommands() = default;

void MidiCommands::FileImportMidi1Execute() {
    // As the RTTTL import: the question first, then the file; a file that cannot be read or is
    // refused, or a part not chosen, stops the command before the document changes.
    if (!Document.SaveOrDiscardChanges())
        return;
    if (!ImportDialog->Execute())
        return;
    const std::string path = QFile::encodeName(ImportDialog->FileName).toStdString();
    // Read as a melody file is, within the same limit.
    convert::MidiFile file = convert::ReadMidi(platform::ReadTextFileBytes(path));
    if (file.parts.empty())
        throw convert::ConvertError(
            Texts::tr("Plik MIDI nie zawiera żadnej nuty: nie ma czego zaimportować.")
                .toStdString());
    MidiPartDialog dialog(std::move(file), ImportDialog->FileName.toStdString(), Document.Caption(),
                          Document.Window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    OpenAsNewDocument(Document, Tempo, dialog.Melody(), Texts::tr(ImportedLead));
}

void MidiCommands::FileExportMidi1Execute() {
    // Everything that can refuse comes before the dialog: a character outside code page 1250.
    // The editor's text compiled as the programming run compiles it, the notes past the 63rd
    // reported; the file is what the ringer plays of that image.
    const std::string text = Document.CompilerText();
    convert::Melody melody = convert::ReadNotation(text);
    const std::string midi = convert::WriteMidi(
        BuildRingerImage(text, Tempo), int32_t(Tempo),
        convert::MidiName(QFileInfo(Document.DocumentName()).fileName().toStdString()));
    ExportDialog->FileName = SuggestedFileName(Document.DocumentName(), QStringLiteral(".mid"));
    if (!ExportDialog->Execute())
        return;
    // Written whole or not at all.
    platform::ReplaceFile(QFile::encodeName(ExportDialog->FileName).toStdString(), midi);
    Status.ShowStatus(Texts::tr(Exported));
    ShowChanges(Document, melody.changes, Texts::tr(ExportedLead));
}

} // namespace ui
