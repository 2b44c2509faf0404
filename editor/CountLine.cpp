// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CountLine.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace editor {

CountLine::CountLine(QWidget *parent) : QWidget(parent) {
    shown_.setTextFormat(Qt::PlainText);
    shown_.setPerformanceHint(QStaticText::AggressiveCaching);
}

void CountLine::setText(const QString &text) {
    if (text == text_)
        return;
    text_ = text;
    shown_.setText(text);
    shown_.prepare(QTransform(), font());
    const int width = TextWidth();
    if (width != width_) {
        width_ = width;
        updateGeometry();
    }
    setAccessibleName(text);
    update();
}

int CountLine::TextWidth() const {
    return int(std::ceil(shown_.size().width()));
}

QSize CountLine::sizeHint() const {
    return {width_, fontMetrics().height()};
}

QSize CountLine::minimumSizeHint() const {
    return sizeHint();
}

void CountLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QSizeF size = shown_.size();
    painter.drawStaticText(QPointF(0, (height() - size.height()) / 2), shown_);
}

void CountLine::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        shown_.prepare(QTransform(), font());
        width_ = TextWidth();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace editor
