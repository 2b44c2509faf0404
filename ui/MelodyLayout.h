#pragma once

#include <QPlainTextDocumentLayout>

#include <optional>

class QPlainTextEdit;

namespace ui {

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

private:
    explicit MelodyLayout(QTextDocument *document);
    // Lays out and repaints, line by line, the lines of the span from..to outside
    // the lines from skipFirst to skipLast; false where there are too many lines for that to
    // be quicker than Qt's own way.
    bool Recolour(int from, int to, int skipFirst, int skipLast);

    struct Edit {
        int position, removed, added;
    };
    // The edit the document reported last, before it has the layout follow it.
    std::optional<Edit> edit_;
    bool coloursOnly_ = false;
};

} // namespace ui
