// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's status panel as the commands added to the window are given it: the status label
// beside the progress bar, under the editor.
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

class StatusPanel {
public:
    virtual ~StatusPanel() = default;

    // The status label's text, painted at once: a command that holds the thread until it ends
    // still shows it.
    virtual void ShowStatus(const QString &text) = 0;
    // As ShowStatus, for a text about the document the window has now: the next document the
    // window takes (New, Open, an import) clears it and the bar with it.
    virtual void ShowDocumentStatus(const QString &text) = 0;
    // For the next document: the label and the bar cleared when they still tell about the one
    // before; any other text stays.
    virtual void ForgetDocumentStatus() = 0;
    // The progress bar at position, from 0 to a run's end (RingerSession::ProgressEnd), painted
    // at once as the label is.
    virtual void ShowProgress(int position) = 0;
    // The texts a command puts on the panel. The panel's font is the designed 8 points, or
    // smaller where the widest text of all would not fit beside the bar.
    virtual void AddStatusTexts(const QStringList &texts) = 0;
    // A widget of a command's beside the panel, at the window's bottom edge.
    virtual void AddPanelWidget(QWidget *widget) = 0;
};

} // namespace ui
