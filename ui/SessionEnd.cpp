// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SessionEnd.h"

#include "ui/CommandHost.h"
#include "ui/RingerRuns.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QSessionManager>

namespace ui {

void FollowSessionEnd(QObject *window, RingerRuns &runs, const CommandHost &commands,
                      SessionEndQuery query) {
#if QT_CONFIG(sessionmanager)
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, window,
                     [&runs, &commands, query = std::move(query)](QSessionManager &manager) {
                         if (runs.Busy() || runs.Prepared()) {
                             if (commands.Depth() > 0) {
                                 manager.cancel();
                                 return;
                             }
                             // Input left out while it ends, and the question comes after it.
                             QEventLoop loop;
                             QObject::connect(&runs, &RingerRuns::BusyChanged, &loop,
                                              &QEventLoop::quit);
                             while (runs.Busy())
                                 loop.exec(QEventLoop::ExcludeUserInputEvents);
                         }
                         if (manager.allowsInteraction()) {
                             const bool mayEnd = query.mayClose();
                             manager.release();
                             if (!mayEnd)
                                 manager.cancel();
                         } else if (query.modified()) {
                             manager.cancel();
                         }
                     });
#else
    (void)window;
    (void)runs;
    (void)commands;
    (void)query;
#endif
}

} // namespace ui
