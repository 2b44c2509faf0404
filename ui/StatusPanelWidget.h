// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's status panel: the status label beside the progress bar, under the editor. Its
// font is the designed 8 points, or smaller where the widest of the texts registered with it
// would not fit beside the bar.
#include "ui/StatusPanel.h"

#include <QFont>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QLabel;
class QMainWindow;
class QProgressBar;

namespace ui {

class StatusPanelWidget : public QWidget, public StatusPanel {
public:
    // The panel of window, whose status bar takes the widgets added beside it.
    StatusPanelWidget(QMainWindow *window, QWidget *parent);

    QLabel *Label() const { return label_; }
    QProgressBar *Bar() const { return bar_; }

    // The label and the bar are repainted at once: a run handles no events until it ends,
    // and the user must see it move.
    void ShowStatus(const QString &text) override;
    void ShowDocumentStatus(const QString &text) override;
    void ForgetDocumentStatus() override;
    void ShowProgress(int position) override;
    void AddStatusTexts(const QStringList &texts) override;
    void AddPanelWidget(QWidget *widget) override;
    // Every text registered: what the label can show.
    const QStringList &StatusTexts() const { return texts_; }

    // Fits the font to the room the label has beside the bar in the window as wide as it is
    // now: at its start, and again for each text added.
    void FitFont();

private:
    QMainWindow *window_;
    QLabel *label_;
    QProgressBar *bar_;
    QStringList texts_;          // every text the status label shows
    bool aboutDocument_ = false; // the label shows a text of ShowDocumentStatus's
    // The last fit: the font it gave and the room it had (width, height). The sizes above that
    // font's did not fit then, and with texts only added in the same room they fit still less.
    QFont fittedFont_;
    QSize fittedRoom_;
};

} // namespace ui
