// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window fits the screen it opens on and the fonts it is shown with: rules of their
// own, kept out of the window, which only applies them.
#include <QFont>
#include <QRect>
#include <QStringList>

class QScreen;

namespace ui {

// The designed frame (place and outer size) on a screen: where it does not fit in the
// screen's free area (a small screen, or one scaled up, where 567 pixels at 96 dots per inch
// are 850 at 144), it is made smaller and moved in, so that all of the window can be seen.
// The designed frame itself without a screen.
QRect FrameOnScreen(const QRect &designed, const QScreen *screen);

// The frame of the window opened index-th beside the first (0 for the first itself): moved
// down and right by index steps, as desktops cascade new windows, and round again from the
// first one's place once it would leave the free area (a frame that fills it alternates
// between its place and one step beside it).
QRect CascadedFrame(const QRect &frame, int index, const QRect &available);
// The step: about a title bar's height.
constexpr int CascadeStep = 32;

// The font at the largest size from `from` points down to 5, in quarter points, at which
// every text is at most `width` wide and the font's line at most `height` high; 5 points
// where none is.
QFont FittingFont(QFont font, qreal from, const QStringList &texts, int width, int height);

} // namespace ui
