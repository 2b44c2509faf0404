// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TCSpinEdit: a one-line integer edit with up and down buttons and the arrow keys, unbounded in
// both directions over the signed 32-bit range, step 1. The text itself is free: whoever listens
// to OnChange decides what becomes of a text that is not a number.
#include <QAbstractSpinBox>

#include <cstdint>
#include <optional>

class TCSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TCSpinEdit(QWidget *parent = nullptr);

    // A signed 32-bit integer in plain decimal: an optional sign and at least one digit,
    // nothing else (no spaces, no hexadecimal, no digits of other scripts).
    static std::optional<int32_t> ReadInt(const QString &text);

    // The text as an integer; 0 while it is not one.
    int32_t Value() const;
    // Writes the plain decimal form into the text. An equal text is left as it is, so no change
    // event is raised and the caret stays where the user put it.
    void SetValue(int32_t value);

    // One step of 1 up or down, by the sign of steps, whatever the gesture asked for; steps
    // stop at the ends of the 32-bit range instead of wrapping.
    void stepBy(int steps) override;

signals:
    // After every change of the text: typing, pasting, stepping or the program's own SetValue.
    void OnChange();
    // When a key goes down, before the edit itself handles it.
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
};
