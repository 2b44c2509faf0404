#pragma once
// Colours in the melody editor showing what the ringer will make of each character, read by
// the compiler's own scan (MelodyScanner), one line at a time.
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "melody/MelodyScan.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace ui {

// The editor's text as the scan reads it: one byte per UTF-16 unit, ASCII as it is and every
// other unit 0x80. Positions stay the editor's, and the notes are those of the compiler's
// code page 1250 text: no byte above 127, and no line break, is part of the notation.
void ScanBytes(QStringView text, std::string &bytes);

// The first `limit` notes of the editor's text (its toPlainText() or the document's
// toRawText()), with their positions in it: entry k is the note of image bytes 2k + 2 and
// 2k + 3, and its text runs from cursor position start to end.
std::vector<ScannedNote> ScanText(QStringView text, uint32_t limit = MaxNotePairs);

class MelodyHighlighter : public QSyntaxHighlighter {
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

    QTextCharFormat Format(Kind kind) const { return formats_[kind]; }

    // What the ringer gets of the whole text, from what the lines were last highlighted with;
    // positions (the cut) are the document's.
    MelodySummary Summary() const;

    // Colours the whole text again. Use it rather than rehighlight(), which tells the document's
    // listeners that its contents changed: the window would take that for typing.
    void Rehighlight();

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TakeColours();

    QPlainTextEdit *editor_;
    QTextCharFormat formats_[KindCount];
    std::string bytes_;
};

} // namespace ui
