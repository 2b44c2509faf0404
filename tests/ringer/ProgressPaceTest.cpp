// SPDX-License-Identifier: GPL-3.0-or-later
// Which progress steps go on screen, on the virtual clock.
#include "ringer/ProgressPace.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgressPace, StartAndEndAlwaysAndAtMostOneShowingPer16MsBetween) {
    VirtualClock clock(0, 1);
    std::vector<int> shown;
    ringer::ProgressPace pace([&](int position) { shown.push_back(position); }, 10);
    pace.Start();
    // A step every 5 ms: shown once 16 ms have passed, that is at every fourth step.
    for (int i = 0; i < 10; ++i) {
        clock.AdvanceMs(5);
        pace.Step();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 4, 8, 10}));
    pace.Flush(); // nothing lags behind
    EXPECT_EQ(shown.size(), 4u);
}

TEST(ProgressPace, FlushShowsWhereAPhaseThatStoppedEarlyStands) {
    VirtualClock clock(0, 1);
    std::vector<int> shown;
    ringer::ProgressPace pace([&](int position) { shown.push_back(position); }, 128);
    pace.Start();
    for (int i = 0; i < 7; ++i)
        pace.Step(); // all within the first 16 ms
    EXPECT_EQ(shown, (std::vector<int>{0}));
    pace.Flush();
    EXPECT_EQ(shown, (std::vector<int>{0, 7}));
    pace.Flush(); // the screen stands where the phase does now
    EXPECT_EQ(shown, (std::vector<int>{0, 7}));
    // A new phase starts again at 0, shown at once.
    pace.Start();
    EXPECT_EQ(shown.back(), 0);
}

TEST(ProgressPace, PositionsGivenWholeAreShownAsStepsAre) {
    VirtualClock clock(0, 1);
    std::vector<int> shown;
    ringer::ProgressPace pace([&](int position) { shown.push_back(position); }, 128);
    pace.Start();
    pace.StepTo(3); // within 16 ms of the start: held back
    clock.AdvanceMs(20);
    pace.StepTo(64);
    pace.StepTo(128); // the end, at once
    EXPECT_EQ(shown, (std::vector<int>{0, 64, 128}));
    pace.Flush(); // the end was shown as it came
    EXPECT_EQ(shown, (std::vector<int>{0, 64, 128}));
}

} // namespace
