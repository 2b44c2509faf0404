// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MIDI files in and out of the window: "Importuj &MIDI..." and "E&ksportuj MIDI..." in "&Plik".
// An imported part becomes a new untitled document in the notation, its tempo the window's; the
// document goes out as what the ringer plays, at the window's tempo.
#include "ui/Dialogs.h"

#include <QObject>
#include <memory>

class QAction;

namespace ui {

class DocumentGate;
class StatusPanel;
class TempoValue;

class MidiCommands : public QObject {
    Q_OBJECT
public:
    // Adds its commands to the window's menus.
    MidiCommands(DocumentGate &document, StatusPanel &status, TempoValue &tempo);
    ~MidiCommands() override;

    QAction *FileImportMidi1; // "Importuj MIDI..."
    QAction *FileExportMidi1; // "Eksportuj MIDI..."
    std::unique_ptr<FileDialog> ImportDialog;
    std::unique_ptr<FileDialog> ExportDialog;

private:
    void FileImportMidi1Execute();
    void FileExportMidi1Execute();

    DocumentGate &Document;
    StatusPanel &Status;
    TempoValue &Tempo;
};

} // namespace ui
