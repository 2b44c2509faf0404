// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

#include <deque>
#include <optional>

class QPlainTextEdit;

namespace editor {

// The editor's layout, which lays out and repaints only the lines a change of colours
// touches. Qt's own takes a change's removed and added lengths together for the lines it
// reaches, and setting a line's colours counts as all of the line removed and added again:
// the change reaches into the next line, and the editor repaints its whole view, every line
// shaped and drawn again, on each key. Here an edit is laid out as the editor lays it out
// without colours, and each line whose colours alone changed is laid out and repainted by
// itself.
class MelodyLayout : public QPlainTextDocumentLayout {
public:
    // Gives the editor a document of its own laid out by this layout; the editor must still
    // be empty.
    static void Install(QPlainTextEdit *editor);

    // Tells the editor that the lines of the span from..to (whole lines) have new colours
    // and the same text: the highlighter's way of saying it, in place of markContentsDirty.
    static void ColoursChanged(QTextDocument *document, int from, int to);

protected:
    void documentChanged(int from, int removed, int added) override;
    // Paints the editor's view one band of its repainted region at a time: the editor draws
    // every line from the region's top to its bottom, so the edited line and the cut's line
    // several lines below it would have every line between them shaped and drawn again,
    // all of it clipped away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MelodyLayout(QTextDocument *document);
    // Lays out and repaints, line by line, the lines of the span from..to outside
    // the lines from skipFirst to skipLast; false where there are too many lines for that to
    // be quicker than Qt's own way.
    bool Recolour(int from, int to, int skipFirst, int skipLast);
    // Lays out again the one line an edit changed, whose new colours have dropped its
    // layout, as Qt would; false where the line's height changed or lines were added or
    // removed, which Qt's own way handles.
    bool LayOutEditedLine(const QTextBlock &block);
    // Keeps the shaped glyphs of a line that is laid out or painted again and again (the
    // edited line, the cut's, the lines next to a repainted one, which the editor draws too)
    // from its layout to its painting and to the cursor's place in it; Qt drops them after
    // each layout and each painting and shapes the line again for each. A few lines keep
    // them, the latest; a line that stops keeping them drops them at its next layout or
    // painting. Lines are known by their numbers: a cursor cannot be made or dropped while
    // the document reports a change.
    void KeepGlyphs(const QTextBlock &block);

    struct Edit {
        int position, removed, added;
    };
    // Has the layout follow a change of the document: the edit in it and the lines only
    // recoloured around it.
    void Follow(int from, int removed, int added, const std::optional<Edit> &edit);
    // The edit the document reported last, before it has the layout follow it.
    std::optional<Edit> edit_;
    bool coloursOnly_ = false;
    int blockCount_ = 1; // the document's lines as of the last change followed
    bool paintingBand_ = false;
    std::deque<int> keptGlyphs_;
    QPlainTextEdit *editor_ = nullptr;
};

} // namespace editor
