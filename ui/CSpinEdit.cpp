// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CSpinEdit.h"

#include "platform/TextFormat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
} // namespace

TCSpinEdit::TCSpinEdit(QWidget *parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TCSpinEdit::OnChange);
}

std::optional<int32_t> TCSpinEdit::ReadInt(const QString &text) {
    // Any character outside ASCII is no digit, whatever its UTF-8 bytes.
    return platform::ParseInt32(text.toStdString());
}

int32_t TCSpinEdit::Value() const {
    return ReadInt(lineEdit()->text()).value_or(0);
}

void TCSpinEdit::SetValue(int32_t value) {
    const QString text = QString::number(value);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void TCSpinEdit::stepBy(int steps) {
    // Step 1 for every gesture: Qt asks for ten at Page Up, Page Down and Ctrl with the wheel.
    steps = (steps > 0) - (steps < 0);
    SetValue(static_cast<int32_t>(std::clamp(int64_t{Value()} + steps, kMin, kMax)));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled TCSpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    const int32_t value = Value();
    StepEnabled enabled = StepNone;
    if (value < kMax)
        enabled |= StepUpEnabled;
    if (value > kMin)
        enabled |= StepDownEnabled;
    return enabled;
}

// Every text is let through; the owner's change handler puts a wrong one right at once.
QValidator::State TCSpinEdit::validate(QString &, int &) const {
    return QValidator::Acceptable;
}

void TCSpinEdit::keyPressEvent(QKeyEvent *event) {
    emit OnKeyDown(event->key(), event->modifiers());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QAbstractSpinBox::keyPressEvent(event);
    // The edit ends the Enter here: passed up, a dialog would press its default button too.
    if (enter)
        event->accept();
}
