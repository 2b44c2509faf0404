// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's log-off asks the window's close query too, and the query's refusal cancels the
// log-off. A run of the window's is seen through first: one reporting from the event loop is
// waited for, and one holding the thread below the call refuses the log-off rather than let it
// cut the run or ask in the middle of it.
#include <functional>

class QObject;

namespace ui {

class CommandHost;
class RingerRuns;

struct SessionEndQuery {
    std::function<bool()> mayClose; // the close query, asked with the user
    std::function<bool()> modified; // whether a log-off without a question would lose changes
};

// Follows the session's end for window, from now on.
void FollowSessionEnd(QObject *window, RingerRuns &runs, const CommandHost &commands,
                      SessionEndQuery query);

} // namespace ui
