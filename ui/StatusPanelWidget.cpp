// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StatusPanelWidget.h"

#include "ui/WindowFit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(StatusPanelWidget)
};

} // namespace

StatusPanelWidget::StatusPanelWidget(QMainWindow *window, QWidget *parent)
    : QWidget(parent), window_(window) {
    setFixedHeight(17);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_ = new QLabel(Texts::tr("Otwórz plik"), this);
    row->addWidget(label_, 1);
    bar_ = new QProgressBar(this);
    bar_->setFixedSize(481, 17);
    bar_->setRange(0, 128);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    row->addWidget(bar_);
}

void StatusPanelWidget::FitFont() {
    // The panel was laid out for an 8-point font; fonts differ in width, so the size comes
    // from the widest status text and the room the label has beside the bar at the window's
    // designed width, made smaller in quarter points until it fits.
    const int room = window_->width() - bar_->width();
    const QFont current = font();
    const bool sameRoom = fittedRoom_ == QSize(room, height()) && current == fittedFont_;
    setFont(FittingFont(current, sameRoom ? current.pointSizeF() : 8, texts_, room, height()));
    fittedFont_ = font();
    fittedRoom_ = QSize(room, height());
}

void StatusPanelWidget::AddPanelWidget(QWidget *widget) {
    window_->statusBar()->addPermanentWidget(widget);
}

void StatusPanelWidget::AddStatusTexts(const QStringList &texts) {
    texts_ += texts;
    FitFont();
}

void StatusPanelWidget::ShowStatus(const QString &text) {
    aboutDocument_ = false;
    label_->setText(text);
    label_->repaint();
}

void StatusPanelWidget::ShowDocumentStatus(const QString &text) {
    ShowStatus(text);
    aboutDocument_ = true;
}

void StatusPanelWidget::ForgetDocumentStatus() {
    if (!aboutDocument_)
        return;
    ShowStatus(QString());
    ShowProgress(0);
}

void StatusPanelWidget::ShowProgress(int position) {
    // The bar repaints itself in setValue when its picture changes enough (at 0 and at its
    // end, for one); held back there, so that each showing paints it once.
    bar_->setUpdatesEnabled(false);
    bar_->setValue(position);
    bar_->setUpdatesEnabled(true);
    bar_->repaint();
}

} // namespace ui
