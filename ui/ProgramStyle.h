// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own widget style, with one icon drawn here instead of read: the menu bar asks
// for its extension button's icon as soon as it is built, and Qt reads that icon through its
// image readers, which load every installed image-format plugin to ask about it. The first
// screen shows no image at all, so the program starts without any of them.
#include <QProxyStyle>

namespace ui {

class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Makes ProgramStyle the application's style, has its text drawn without shaping and Qt's
// painter fill on one thread of its own at most; before the first window is built.
void InstallProgramStyle();

} // namespace ui
