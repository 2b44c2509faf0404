// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours in the melody editor showing what the ringer will make of each character, read by
// the compiler's own scan (MelodyScanner), one line at a time.
#include <QObject>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include "editor/MelodyText.h"

#include <QTextBlock>

#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace editor {

struct MelodyTotals;

// Each line keeps what it holds of its own (its notes, broken ones, length) and the document
// keeps the sums, both updated in the lines an edit touches. A line's state says only whether
// the cut after the 63rd note lies after it, in it or before it: an edit colours the lines it
// touched and, when it moved the cut, the lines from the old cut's to the new one's. The
// colours are set on each line as a few ranges, not character by character. A change of many
// lines (a file opened, a long paste) is counted at once, but coloured at once only at its
// start and end, where the editor shows it; the lines between are coloured in slices while
// the window is idle.
class MelodyHighlighter : public QObject {
    Q_OBJECT
public:
    enum Kind {
        Duration, // the duration of a note with a pitch
        Pitch,    // its pitch
        Pause,    // the pause sign in its place
        Broken,   // a duration whose pitch could not be read: the ringer gets pitch byte 0xFF
        Ignored,  // text the compiler passes over
        Dropped,  // everything after the 63rd note
        KindCount
    };

    // Highlights the editor's document, in colours of the editor's palette; a new palette
    // (a change of theme) colours it again.
    explicit MelodyHighlighter(QPlainTextEdit *editor);
    ~MelodyHighlighter() override;

    QTextCharFormat Format(Kind kind) const { return formats_[kind]; }

    // What the ringer gets of the whole text, from what the lines were last highlighted with;
    // positions (the cut) are the document's. It reads the lines up to the cut only.
    MelodySummary Summary() const;

    // Colours the whole text again. Only formats change: the document's listeners hear of no
    // edit.
    void Rehighlight();

protected:
    // Colours one line from its text and the lines before it, and keeps its counts and state.
    virtual void HighlightLine(QTextBlock block);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TakeColours();
    QTextDocument *document() const;
    void Changed(int position, int removed, int added);
    // After an edit before the cut: the lines from the old cut's to the new one's again.
    void CheckCut();
    // Every line from first to last, then on while the lines' states change.
    void HighlightLines(QTextBlock first, const QTextBlock &last);
    // Colours the lines from first to last later, while the window is idle.
    void ColourLater(const QTextBlock &first, const QTextBlock &last);
    void ColourSlice();
    void MarkDirty(const QTextBlock &block);
    // Notes before block, as far as the ringer's 63.
    uint32_t NotesBefore(const QTextBlock &block);
    bool AllHighlighted() const;
    // The line where the 63rd note stands, with the notes before it; no line when there are
    // fewer notes.
    QTextBlock FindCut(uint32_t &before) const;

    QPlainTextEdit *editor_;
    QTextCharFormat formats_[KindCount];
    std::string bytes_;
    std::vector<ScannedNote> notes_;
    QList<QTextLayout::FormatRange> ranges_;
    std::shared_ptr<MelodyTotals> totals_;
    // The line last highlighted in this pass and the notes up to its end: the next line's
    // count, while the pass runs on from line to line.
    QTextBlock last_;
    uint32_t notesThrough_ = 0;
    bool lastValid_ = false;
    // Where the cut's line starts (-1 for none) and the notes before it; as they were before
    // the edit that CheckCut is to look at.
    int cutStart_ = -1;
    uint32_t cutBefore_ = 0;
    int oldCutStart_ = -1;
    uint32_t oldCutBefore_ = 0;
    bool cutToCheck_ = false;
    // The span of text whose colours a pass changed, for the editor to lay out again.
    int dirtyFrom_ = -1;
    int dirtyTo_ = -1;
    // Whether HighlightLine sets the line's colours or only counts it.
    bool colour_ = true;
    // The lines still to be coloured (their first and last line's starts), and the timer
    // that colours them.
    QTextCursor pendingFrom_;
    QTextCursor pendingTo_;
    QTimer idle_;
};

} // namespace editor
