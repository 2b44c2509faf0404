// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TempoValue.h"

namespace ui {

TempoValue::TempoValue(int32_t value, QObject *parent) : QObject(parent), value_(value) {}

void TempoValue::SetValue(int32_t value) {
    if (value == value_)
        return;
    value_ = value;
    emit Changed(value);
}

} // namespace ui
