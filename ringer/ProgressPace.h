// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a run's progress goes on screen. Showing it (a repaint of the window's bar) costs about
// half a millisecond, which the verification, having no waits, would add for every one of its
// steps. So a phase's start and end are always shown, and a step in between when IntervalMs
// have passed since the last showing: the bar still moves about 60 times a second.
#include <cstdint>
#include <functional>

namespace ringer {

class ProgressPace {
public:
    static constexpr int32_t IntervalMs = 16;

    // show puts a position on screen; end is the position at which a phase ends.
    ProgressPace(std::function<void(int)> show, int end);

    // A phase begins at position 0, shown at once.
    void Start();
    // One step on; shown when the end is reached or IntervalMs have passed since the last
    // showing (on the millisecond tick counter).
    void Step();
    // On to position, for a run whose progress comes as positions (a programmer's own count);
    // shown as Step shows.
    void StepTo(int position);
    // Shows the position if the screen lags behind it: the end of a phase that stopped early.
    void Flush();

private:
    void Show();

    std::function<void(int)> show_;
    int end_;
    int position_ = 0;
    int shown_ = 0;
    uint32_t shownAt_ = 0;
};

} // namespace ringer
