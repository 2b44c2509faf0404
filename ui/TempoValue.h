// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's tempo in beats per minute: one value with a change signal. The tempo dialog's
// field, the melody's line under the editor and the commands that build an image all follow it,
// so a tempo set anywhere (the dialog, an imported tune, a ringer read back) shows everywhere.
#include <QObject>

#include <cstdint>

namespace ui {

class TempoValue : public QObject {
    Q_OBJECT
public:
    explicit TempoValue(int32_t value, QObject *parent = nullptr);

    int32_t Value() const { return value_; }
    // Changed follows when the value differs from the one held.
    void SetValue(int32_t value);

    // Read and written as the plain integer it stands for.
    operator int32_t() const { return value_; }
    TempoValue &operator=(int32_t value) {
        SetValue(value);
        return *this;
    }

signals:
    void Changed(int32_t value);

private:
    int32_t value_;
};

} // namespace ui
