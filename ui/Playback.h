// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's player: "&Odtwórz" (F5) plays the editor's melody as the ringer will play it,
// built as the programming run builds the image; "&Zatrzymaj" (Shift+F5) stops it; "Te&mpo..."
// (Ctrl+T) shows the tempo dialog alone, so the tempo can be tried without programming; and
// "Eksportuj WA&V..." writes the same sound to a file. While a melody plays the window goes on
// taking input, the status label shows the time and the editor marks the note now playing.
#include "sound/RingerSound.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <memory>

class QAction;

namespace bell {
class BellRun;
} // namespace bell

namespace playback {
struct NoSound;
class Player;
} // namespace playback

namespace ui {

class DocumentGate;
class FileDialog;
class StatusPanel;
class TempoValue;

class Playback : public QObject {
    Q_OBJECT
public:
    // Adds its commands to the window's menus "&Układ" and "&Plik".
    // askTempo shows the window's tempo dialog, the programming run's, which edits tempo.
    Playback(DocumentGate &document, StatusPanel &status, TempoValue &tempo,
             std::function<void()> askTempo);
    ~Playback() override;

    QAction *ChipPlay1;      // "&Odtwórz", F5
    QAction *ChipStop1;      // "&Zatrzymaj", Shift+F5; enabled while something plays
    QAction *ChipTempo1;     // "Te&mpo...", Ctrl+T
    QAction *FileExportWav1; // "Eksportuj WA&V..."
    playback::Player *Player1;
    // The virtual bell's firmware run, once "Zadzwoń" is added.
    bell::BellRun *Bell1 = nullptr;
    // The status while the bell's firmware runs in the simulator, before it sounds.
    static const char *const Simulating;
    // The status once the sound is saved to a file.
    static const char *const Exported;
    std::unique_ptr<FileDialog> ExportDialog;

    // Ends what plays; nothing when nothing does.
    void Stop();

    // "Z&adzwoń" (F6) in "&Układ": plays the image that eeprom gives as it
    // stands, for the virtual ringer, whose EEPROM holds what a real ringer would have got.
    QAction *AddRingCommand(std::function<RingerImage()> eeprom);

private:
    void ChipPlay1Execute();
    void ChipTempo1Execute();
    void FileExportWav1Execute();

    // The image the programming run would write for the editor's text and the window's tempo.
    RingerImage EditorImage() const;
    // markNotes: the image is the editor's, so its notes can be marked in the text.
    void PlayImage(const RingerImage &image, bool markNotes);
    // Starts what play starts (false, with the reason, when nothing plays) and shows it playing,
    // its notes at spans in the text; false after telling the user that there is no sound.
    bool PlaySamples(const std::function<bool(playback::NoSound &)> &play,
                     const QList<QTextCursor> &spans = {});
    void ShowProgress();
    void ShowStopped();
    // Marks note `note` (from 0) of the text as it was when playing began, or none for -1. The
    // mark lies over the text, not in it: the document, its undo and its modified state stay
    // the user's.
    void MarkNote(int note);

    DocumentGate &Document;
    StatusPanel &Status;
    TempoValue &Tempo;
    std::function<void()> AskTempo;
    // Where each note of the melody playing stands in the editor: cursors move with the text,
    // so typing while it plays leaves each mark on its own note. Empty when nothing is marked.
    QList<QTextCursor> NoteSpans;
    int MarkedNote = -1;
};

} // namespace ui
