// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ringer behind a port that notes the window's status and bar as a run goes: for the tests
// of the commands that show a run's progress.
#include "platform/PortBus.h"
#include "sim/VirtualRinger.h"
#include "tests/support/VirtualClock.h"
#include "tests/ui/WindowChild.h"
#include "ui/MainForm.h"

#include <QEvent>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QProgressBar>
#include <QString>
#include <QTimer>

// Counts the paintings of the widgets it watches; with a clock, notes when each came.
class PaintCounter : public QObject {
public:
    struct Paint {
        uint64_t atMicros;
        QString status;
        int bar;
    };
    int count = 0;
    const VirtualClock *clock = nullptr;
    // The window's status label and bar, noted with each painting when there is a clock.
    const QLabel *label = nullptr;
    const QProgressBar *bar = nullptr;
    QList<Paint> paints;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            if (clock)
                paints.append({clock->Micros(), label->text(), bar->value()});
        }
        return false;
    }
};

// The ringer, with the window's status and bar noted (when they changed) at each port write.
class ObservingPort : public platform::PortBackend {
public:
    struct Sample {
        QString status;
        int bar;
        int labelPaints, barPaints;
    };
    ObservingPort(sim::VirtualRinger &ringer, TForm1 &form, const VirtualClock &clock)
        : ringer_(ringer), label_(Child<QLabel>(form, "Label1")),
          bar_(Child<QProgressBar>(form, "ProgressBar1")) {
        label_->installEventFilter(&labelPaints_);
        bar_->installEventFilter(&barPaints_);
        barPaints_.clock = &clock;
        barPaints_.label = label_;
        barPaints_.bar = bar_;
    }
    // The bar's paintings from the first port access on.
    QList<PaintCounter::Paint> BarPaints() const { return barPaints_.paints.mid(barPaintsBefore_); }
    uint8_t In(uint16_t address) override { return ringer_.In(address); }
    void Out(uint16_t address, uint8_t value) override {
        // An event posted once the run is under way waits until it ends: the run handles none.
        if (!posted) {
            posted = true;
            barPaintsBefore_ = barPaints_.paints.size();
            QTimer::singleShot(0, &context_, [this] { handled = true; });
        }
        handledDuringRun = handledDuringRun || handled;
        const Sample now{label_->text(), bar_->value(), labelPaints_.count, barPaints_.count};
        if (samples.isEmpty() || samples.constLast().status != now.status ||
            samples.constLast().bar != now.bar)
            samples.append(now);
        ringer_.Out(address, value);
    }
    QList<Sample> samples;
    bool posted = false, handled = false, handledDuringRun = false;

private:
    QObject context_;
    sim::VirtualRinger &ringer_;
    QLabel *const label_;
    QProgressBar *const bar_;
    PaintCounter labelPaints_, barPaints_;
    qsizetype barPaintsBefore_ = 0;
};
