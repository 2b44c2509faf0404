// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MelodyLayout.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace editor {
namespace {

// Beyond this many lines recoloured one by one, Qt's one pass over them all is cheaper.
constexpr int RecolouredAlone = 64;
// The lines that keep their shaped glyphs: the edited line, the cut's and the lines around
// them, and a few more.
constexpr size_t GlyphsKept = 16;
// Beyond this many separate bands in one repaint, the editor's one pass is cheaper.
constexpr int PaintedApart = 8;

// The region's rectangles gathered into bands that do not touch one another from above or
// below, top to bottom.
QList<QRect> BandsOf(const QRegion &region) {
    QList<QRect> bands;
    for (const QRect &r : region) {
        if (!bands.isEmpty() && r.top() <= bands.last().bottom() + 1)
            bands.last() |= r;
        else
            bands.append(r);
    }
    return bands;
}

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
    auto *layout = static_cast<MelodyLayout *>(document->documentLayout());
    layout->editor_ = editor;
    editor->viewport()->installEventFilter(layout);
}

bool MelodyLayout::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Paint || paintingBand_)
        return false;
    const QList<QRect> bands = BandsOf(static_cast<QPaintEvent *>(event)->region());
    if (bands.size() < 2 || bands.size() > PaintedApart)
        return false;
    paintingBand_ = true;
    for (const QRect &band : bands) {
        // The editor draws the lines the band touches, and the line that ends where it begins
        // and the one that begins where it ends too.
        const QTextBlock top = editor_->cursorForPosition(band.topLeft()).block();
        const QTextBlock bottom = editor_->cursorForPosition(band.bottomLeft()).block();
        KeepGlyphs(top.previous());
        for (QTextBlock b = top; b.isValid(); b = b.next()) {
            KeepGlyphs(b);
            if (b == bottom)
                break;
        }
        KeepGlyphs(bottom.next());
        QPaintEvent part(band);
        QCoreApplication::sendEvent(watched, &part);
    }
    paintingBand_ = false;
    return true;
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
    Follow(from, removed, added, edit);
    blockCount_ = document()->blockCount();
}

void MelodyLayout::Follow(int from, int removed, int added, const std::optional<Edit> &edit) {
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
        const QTextBlock edited = doc->findBlock(edit->position);
        const int first = edited.blockNumber();
        const int last =
            doc->findBlock(std::max(0, edit->position + edit->removed + edit->added - 1))
                .blockNumber();
        if (first == last)
            KeepGlyphs(edited);
        if (first != last || !LayOutEditedLine(edited))
            QPlainTextDocumentLayout::documentChanged(edit->position, edit->removed, edit->added);
        if (Recolour(from, from + added, first, last))
            return;
    }
    const QTextBlock edited = document()->findBlock(from);
    if (edit && edited == document()->findBlock(std::max(0, from + added - 1)))
        KeepGlyphs(edited);
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}

bool MelodyLayout::LayOutEditedLine(const QTextBlock &block) {
    const int lines = block.lineCount();
    // The edited line's new colours have dropped its layout (else Qt lays it out once
    // anyway); its number of lines before the edit is still the block's.
    if (block.layout()->lineCount() > 0 || document()->blockCount() != blockCount_)
        return false;
    blockBoundingRect(block);
    if (block.lineCount() != lines)
        return false;
    emit updateBlock(block);
    return true;
}

void MelodyLayout::KeepGlyphs(const QTextBlock &block) {
    if (!block.isValid())
        return;
    const auto kept = std::find(keptGlyphs_.begin(), keptGlyphs_.end(), block.blockNumber());
    if (kept != keptGlyphs_.end())
        keptGlyphs_.erase(kept);
    keptGlyphs_.push_back(block.blockNumber());
    block.layout()->setCacheEnabled(true);
    if (keptGlyphs_.size() > GlyphsKept) {
        const QTextBlock oldest = document()->findBlockByNumber(keptGlyphs_.front());
        keptGlyphs_.pop_front();
        if (oldest.isValid())
            oldest.layout()->setCacheEnabled(false);
    }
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
            KeepGlyphs(block);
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

} // namespace editor
