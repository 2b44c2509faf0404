// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QThreadPool>
#include <QWidget>

namespace ui {

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The button shows only when the menus do not fit: a "»" pointing at the rest.
    QPixmap chevrons(16, 16);
    chevrons.fill(Qt::transparent);
    QPainter painter(&chevrons);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen((widget ? widget->palette() : QApplication::palette()).windowText(), 1.5));
    for (const int x : {4, 9}) {
        const QPointF tip(x + 3.5, 8);
        painter.drawLine(QPointF(x, 4.5), tip);
        painter.drawLine(QPointF(x, 11.5), tip);
    }
    return QIcon(chevrons);
}

void InstallProgramStyle() {
    QApplication::setStyle(new ProgramStyle);
    // Text is drawn as the designed window's bitmap font drew it, each character by its glyph
    // and advance. The program's texts and the notation are Latin letters, digits and signs,
    // which need no shaping (Qt still shapes a script that does), and shaping them was most of
    // the time the window spent laying out its menus and status texts before it showed, and
    // much of a key's time in the editor, where Qt shapes each coloured piece of a line.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
    // Qt's raster painter hands every fill of more than about a hundred rows to the threads
    // of the global pool, in slices, and waits for them: the editor's tall scroll bar, on
    // every paint of it, starting a dozen threads at the window's first paint. At this
    // window's sizes the hand-overs cost more than the fills. One thread takes them all,
    // started now, while the window is being built.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->start([] {});
}

} // namespace ui
