#include "ui/MelodyLayout.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace ui {
namespace {

// Beyond this many lines recoloured one by one, Qt's one pass over them all is cheaper.
constexpr int RecolouredAlone = 64;

} // namespace

MelodyLayout::MelodyLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {
    // The document reports an edit before it has its layout follow it: the edit as it was,
    // before the highlighter's colours were added to it.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                edit_ = Edit{position, removed, added};
            });
}

void MelodyLayout::Install(QPlainTextEdit *editor) {
    QTextDocument *old = editor->document();
    auto *document = new QTextDocument(editor);
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    document->setDocumentLayout(new MelodyLayout(document));
    // An empty document for an empty one: nothing the editor's listeners need to hear of
    // (its textChanged would count as the user's edit).
    const QSignalBlocker quiet(editor);
    editor->setDocument(document);
}

void MelodyLayout::ColoursChanged(QTextDocument *document, int from, int to) {
    auto *layout = dynamic_cast<MelodyLayout *>(document->documentLayout());
    if (layout)
        layout->coloursOnly_ = true;
    document->markContentsDirty(from, to - from);
    if (layout)
        layout->coloursOnly_ = false;
}

void MelodyLayout::documentChanged(int from, int removed, int added) {
    const std::optional<Edit> edit = edit_;
    edit_.reset();
    const int to = from + std::max(removed, added);
    if (coloursOnly_) {
        if (!Recolour(from, to, -1, -1))
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
        return;
    }
    // An edit with the highlighter's colours added around it: the edit first, then the lines
    // only recoloured.
    if (edit && edit->position >= from && edit->position + edit->added <= from + added &&
        edit->position + edit->removed <= from + removed &&
        (edit->position != from || edit->removed != removed || edit->added != added)) {
        const QTextDocument *doc = document();
        const int first = doc->findBlock(edit->position).blockNumber();
        const int last =
            doc->findBlock(std::max(0, edit->position + edit->removed + edit->added - 1))
                .blockNumber();
        // The edited line too may have lost its layout to its new colours.
        if (first == last)
            blockBoundingRect(doc->findBlock(edit->position));
        QPlainTextDocumentLayout::documentChanged(edit->position, edit->removed, edit->added);
        if (Recolour(from, from + added, first, last))
            return;
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}

bool MelodyLayout::Recolour(int from, int to, int skipFirst, int skipLast) {
    const QTextDocument *doc = document();
    QTextBlock block = doc->findBlock(from);
    const QTextBlock end = doc->findBlock(std::max(from, to - 1));
    if (!block.isValid() || !end.isValid() ||
        end.blockNumber() - block.blockNumber() >= RecolouredAlone)
        return false;
    for (;; block = block.next()) {
        const int number = block.blockNumber();
        // Setting a line's colours drops its layout: it is laid out again here (colours do
        // not change its height), and the editor repaints it alone.
        if (number < skipFirst || number > skipLast) {
            if (block.layout()->lineCount() > 0) {
                QPlainTextDocumentLayout::documentChanged(block.position(), 0, block.length());
            } else {
                blockBoundingRect(block);
                emit updateBlock(block);
            }
        }
        if (block == end)
            break;
    }
    return true;
}

} // namespace ui
