// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of text in the status bar that changes with every key: the melody's count line.
// QLabel has the status bar and the window laid out again at each new text, to follow its
// width; this line asks for that only when its width changes, and otherwise repaints itself
// alone. It looks as a label with the same text does.
#include <QStaticText>
#include <QString>
#include <QWidget>

namespace editor {

class CountLine : public QWidget {
public:
    explicit CountLine(QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The text's width in the widget's font.
    int TextWidth() const;

    QString text_;
    QStaticText shown_;
    int width_ = 0;
};

} // namespace editor
