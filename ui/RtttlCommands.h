// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RTTTL in and out of the window: "&Importuj RTTTL..." and "&Eksportuj RTTTL..." in "&Plik",
// "Wklej RTTTL" (Ctrl+Shift+V) in "&Edycja". An imported tune becomes a new untitled document in
// the notation, its tempo the window's; the document goes out as RTTTL with the window's tempo.
#include <QObject>
#include <functional>
#include <memory>

class QAction;

namespace ui {

class DocumentGate;
class StatusPanel;
class FileDialog;
class TempoValue;

class RtttlCommands : public QObject {
    Q_OBJECT
public:
    // Adds its commands to the window's menus.
    RtttlCommands(DocumentGate &document, StatusPanel &status, TempoValue &tempo);
    ~RtttlCommands() override;

    QAction *FileImportRtttl1; // "&Importuj RTTTL..."
    QAction *FileExportRtttl1; // "&Eksportuj RTTTL..."
    QAction *EditPasteRtttl1;  // "Wklej RTTTL", Ctrl+Shift+V
    std::unique_ptr<FileDialog> ImportDialog;
    std::unique_ptr<FileDialog> ExportDialog;

private:
    void FileImportRtttl1Execute();
    void EditPasteRtttl1Execute();
    void FileExportRtttl1Execute();

    DocumentGate &Document;
    StatusPanel &Status;
    TempoValue &Tempo;
};

} // namespace ui
