// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFit.h"

#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace ui {

QRect FrameOnScreen(const QRect &designed, const QScreen *screen) {
    if (!screen)
        return designed;
    const QRect area = screen->availableGeometry();
    const QSize size = designed.size().boundedTo(area.size());
    return {QPoint(std::clamp(designed.left(), area.left(), area.right() + 1 - size.width()),
                   std::clamp(designed.top(), area.top(), area.bottom() + 1 - size.height())),
            size};
}

QFont FittingFont(QFont font, qreal from, const QStringList &texts, int width, int height) {
    for (qreal points = from; points >= 5; points -= 0.25) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        if (widest <= width && metrics.height() <= height)
            break;
    }
    return font;
}

QRect CascadedFrame(const QRect &frame, int index, const QRect &available) {
    // The places that keep the whole frame in the free area, its own among them; past them the
    // cascade starts again where the first window is, as desktops do. Two at least: a window
    // that fills the screen still shows the one behind it by a step.
    const int room =
        std::min(available.right() - frame.right(), available.bottom() - frame.bottom());
    const int places = std::max(2, std::max(0, room) / CascadeStep + 1);
    const int steps = std::max(0, index) % places;
    return frame.translated(steps * CascadeStep, steps * CascadeStep);
}

} // namespace ui
