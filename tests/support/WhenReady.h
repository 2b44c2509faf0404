// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting on the event loop for what a test cannot wait for by blocking: a box that a run
// shows while the test is still inside the command that started it.
#include <QObject>
#include <QTimer>

#include <functional>

namespace testing_support {

// Calls act from the event loop until it reports that what it waits for was there. The calls
// still pending go with context, so a test that failed leaves none behind.
inline void WhenReady(QObject *context, const std::function<bool()> &act, int tries = 2000) {
    QTimer::singleShot(0, context, [context, act, tries] {
        if (!act() && tries > 0)
            WhenReady(context, act, tries - 1);
    });
}

} // namespace testing_support
