// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MelodyView.h"

#include "editor/CountLine.h"
#include "editor/MelodyHighlighter.h"
#include "editor/MelodyText.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

namespace editor {
MelodyView::MelodyView(QPlainTextEdit *editor, std::function<int32_t()> tempo, QWidget *lineParent)
    : QObject(editor), editor_(editor), tempo_(std::move(tempo)),
      highlighter_(new MelodyHighlighter(editor)), line_(new CountLine(lineParent)) {
    line_->setObjectName(QStringLiteral("MelodyLine"));
    editor->viewport()->installEventFilter(this);
    connect(editor->document(), &QTextDocument::contentsChanged, this, &MelodyView::Summarize);
    Summarize();
}

void MelodyView::Summarize() {
    // The highlighter has seen every changed line by now: it hears of a change first.
    summary_ = highlighter_->Summary();
    ShowLine();
}

void MelodyView::ShowLine() {
    line_->setText(DescribeMelody(summary_, tempo_()));
}

bool MelodyView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ToolTip && watched == editor_->viewport()) {
        ShowTip(static_cast<QHelpEvent *>(event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MelodyView::ShowTip(QHelpEvent *help) {
    QTextDocument *document = editor_->document();
    // The rectangle of the character at k, on its line.
    const auto glyph = [&](int k) {
        QTextCursor cursor(document);
        cursor.setPosition(k);
        const QRect left = editor_->cursorRect(cursor);
        cursor.setPosition(std::min(k + 1, document->characterCount() - 1));
        const QRect right = editor_->cursorRect(cursor);
        const int width = right.top() == left.top() ? right.left() - left.left() : 0;
        return QRect(left.left(), left.top(), width, left.height());
    };
    const QPoint pointer = help->pos();
    const QTextCursor nearest = editor_->cursorForPosition(pointer);
    // The nearest gap between characters: the pointer is on the character before or after it.
    int k = nearest.position() - (pointer.x() < editor_->cursorRect(nearest).left() ? 1 : 0);
    const QTextBlock block = nearest.block();
    const bool onCharacter = k >= block.position() && k < block.position() + block.length() - 1 &&
                             glyph(k).contains(pointer);
    const MelodyTip tip =
        onCharacter ? DescribePosition(document->toRawText(), k, tempo_()) : MelodyTip{};
    if (tip.text.isEmpty()) {
        QToolTip::hideText();
        help->ignore();
        return;
    }
    // The tip stays while the pointer is on the note it speaks of.
    const QRect first = glyph(tip.start), last = glyph(tip.end - 1);
    const QRect area = first.top() == last.top() ? first.united(last) : glyph(k);
    QToolTip::showText(help->globalPos(), tip.text, editor_->viewport(), area);
}

} // namespace editor
