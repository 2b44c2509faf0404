#pragma once
// RTTTL in and out of the window: "&Importuj RTTTL..." and "&Eksportuj RTTTL..." in "&Plik",
// "Wklej RTTTL" (Ctrl+Shift+V) in "&Edycja". An imported tune becomes a new untitled document in
// the notation, its tempo the window's; the document goes out as RTTTL with the window's tempo.
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class TForm1;

namespace ui {

class FileDialog;

class RtttlCommands : public QObject {
    Q_OBJECT
public:
    // Adds its actions to the window's menus.
    explicit RtttlCommands(TForm1 &form);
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

    QAction *MakeAction(const QString &caption);
    // The action runs command inside the window's error guard.
    void Bind(QAction *action, std::function<void()> command);

    TForm1 &Form;
};

} // namespace ui
