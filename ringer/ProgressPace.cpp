// SPDX-License-Identifier: GPL-3.0-or-later
#include "ringer/ProgressPace.h"

#include "platform/Ticks.h"

#include <utility>

namespace ringer {

ProgressPace::ProgressPace(std::function<void(int)> show, int end)
    : show_(std::move(show)), end_(end) {}

void ProgressPace::Start() {
    position_ = 0;
    Show();
}

void ProgressPace::Step() {
    StepTo(position_ + 1);
}

void ProgressPace::StepTo(int position) {
    position_ = position;
    if (position_ >= end_ || int32_t(platform::TickCount() - shownAt_) >= IntervalMs)
        Show();
}

void ProgressPace::Flush() {
    if (shown_ != position_)
        Show();
}

void ProgressPace::Show() {
    show_(position_);
    shown_ = position_;
    // Read after showing, so that the interval counts from the end of the repaint.
    shownAt_ = platform::TickCount();
}

} // namespace ringer
