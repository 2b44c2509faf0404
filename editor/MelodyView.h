// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody editor showing what the ringer will make of the text while it is typed: the
// colours of MelodyHighlighter, a tip on the note under the pointer, and a line with the
// number of notes, the broken ones and the melody's length at the window's tempo.
#include "melody/MelodyScan.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QHelpEvent;
class QPlainTextEdit;
class QWidget;

namespace editor {

class CountLine;
class MelodyHighlighter;

class MelodyView : public QObject {
    Q_OBJECT
public:
    // Highlights editor's document and explains it; the line, a child of lineParent, is for
    // the window to place. tempo gives the window's tempo whenever a length is shown.
    MelodyView(QPlainTextEdit *editor, std::function<int32_t()> tempo, QWidget *lineParent);

    CountLine *Line() const { return line_; }
    MelodyHighlighter *Highlighter() const { return highlighter_; }

    // Writes the line anew for the tempo in force now. The text's changes call it, and the
    // window calls it at each change of its tempo.
    void ShowLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Summarize();
    void ShowTip(QHelpEvent *help);

    QPlainTextEdit *editor_;
    std::function<int32_t()> tempo_;
    MelodyHighlighter *highlighter_;
    CountLine *line_;
    MelodySummary summary_{};
};

} // namespace editor
