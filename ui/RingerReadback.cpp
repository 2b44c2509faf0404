#include "ui/RingerReadback.h"

#include "convert/NotePairs.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/MelodyDocument.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <utility>

namespace ui {

RingerReadback::RingerReadback(TForm1 &form) : QObject(&form), Form(form) {
    ChipReadEEPROM1 = new QAction(QStringLiteral("Od&czytaj dzwonek"), Form.ActionList1);
    ChipReadEEPROM1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Form.addAction(ChipReadEEPROM1);
    connect(ChipReadEEPROM1, &QAction::triggered, this,
            [this] { WindowSteps::Guard(Form, [this] { ChipReadEEPROM1Execute(); }); });
    Form.AddRingerCommand(ChipReadEEPROM1);
    const QList<QAction *> items = Form.Ukad1->actions();
    Form.Ukad1->insertAction(items.value(items.indexOf(Form.ChipProgramEEPROM1) + 1),
                             ChipReadEEPROM1);
}

void RingerReadback::ChipReadEEPROM1Execute() {
    // The document gives way to what the ringer holds: the same question as New first.
    if (!WindowSteps::SaveOrDiscardChanges(Form))
        return;
    Form.PrepareRun();
    ui::RingerRun run;
    run.finished = [this](const RingerOutcome &outcome) {
        if (outcome.result == RingerOutcome::Result::Read)
            OpenReadImage(outcome.image);
    };
    Form.Read(std::move(run));
}

void RingerReadback::OpenReadImage(const RingerImage &image) {
    // A programmer that reports later leaves the window taking input meanwhile: what was typed
    // since the question is asked about again.
    if (!WindowSteps::SaveOrDiscardChanges(Form))
        return;
    // The ringer runs again by now; the document opens after the link is gone.
    convert::Melody melody = convert::ReadImage(image);
    if (melody.notes.empty()) {
        // An erased ringer: nothing to report about a melody that is not there.
        melody.changes.clear();
        WindowSteps::ShowStatus(Form, QStringLiteral("Dzwonek bez melodii"));
    } else {
        WindowSteps::ShowStatus(Form, QStringLiteral("Dzwonek odczytany"));
    }
    OpenAsNewDocument(Form, melody, QStringLiteral("Odczyt dzwonka zmienił melodię:"));
}

} // namespace ui
