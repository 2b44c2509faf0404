// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choice of what to import of a MIDI file: its parts that hold notes, one a line, the one a
// user most likely wants chosen; and under them a small piano roll of what the ringer will play
// of the chosen part, the notes past the 63rd and those moved to another octave marked.
#include "convert/Midi.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;

namespace ui {

// Pitch over time: each note of a line as a bar at the key the ringer plays (at the file's key
// for a note past the 63rd, which it does not play), the ringer's three octaves shaded.
class MidiPreview : public QWidget {
    Q_OBJECT
public:
    explicit MidiPreview(QWidget *parent = nullptr);

    void SetLine(std::vector<convert::LineNote> line);
    const std::vector<convert::LineNote> &Line() const { return Notes; }
    // Where the note is drawn, and in which colour.
    QRectF NoteRect(const convert::LineNote &note) const;
    static QColor NoteColor(const convert::LineNote &note);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static int DrawnKey(const convert::LineNote &note);
    std::vector<convert::LineNote> Notes;
    int Lowest = 60, Highest = 95; // keys shown
    double Length = 1;             // milliseconds shown
};

class MidiPartDialog : public QDialog {
    Q_OBJECT
public:
    // fileName: the file's path, which names the document when the file has no title.
    MidiPartDialog(convert::MidiFile file, const std::string &fileName, const QString &caption,
                   QWidget *parent);
    ~MidiPartDialog() override;

    // The chosen part as a melody, with its report.
    const convert::Melody &Melody() const { return Chosen.melody; }

    QListWidget *Parts;
    MidiPreview *Preview;
    QLabel *Summary; // what the ringer gets of the chosen part

private:
    void PartChosen(int row);

    const convert::MidiFile File;
    const std::string FileName;
    convert::MidiMelody Chosen;
};

} // namespace ui
