// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RingerReadback.h"

#include "convert/NotePairs.h"
#include "programmer/RingerSession.h"
#include "ui/DocumentGate.h"
#include "ui/MelodyDocument.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>
#include <utility>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RingerReadback)
};

} // namespace

namespace {
const char *const ReadBack = QT_TRANSLATE_NOOP("RingerReadback", "Dzwonek odczytany");
const char *const Blank = QT_TRANSLATE_NOOP("RingerReadback", "Dzwonek bez melodii");
} // namespace

RingerReadback::RingerReadback(DocumentGate &document, StatusPanel &status,
                               programmer::WindowRingerSession &ringer, TempoValue &tempo)
    : QObject(document.Window()), Document(document), Status(status), Ringer(ringer), Tempo(tempo) {
    ChipReadEEPROM1 = document.AddCommand(CommandMenu::RingerRun, Texts::tr("Od&czytaj dzwonek"),
                                          QKeySequence(Qt::CTRL | Qt::Key_R),
                                          [this] { ChipReadEEPROM1Execute(); });
    ringer.AddRingerCommand(ChipReadEEPROM1);
    status.AddStatusTexts({Texts::tr(ReadBack), Texts::tr(Blank)});
}

void RingerReadback::ChipReadEEPROM1Execute() {
    // The document gives way to what the ringer holds: the same question as New first.
    if (!Document.SaveOrDiscardChanges())
        return;
    const auto preparation = Ringer.PrepareRun();
    programmer::RingerRun run;
    run.finished = [this](const programmer::RingerOutcome &outcome) {
        if (outcome.result == programmer::RingerOutcome::Result::Read)
            OpenReadImage(outcome.image);
    };
    Ringer.Read(std::move(run));
}

void RingerReadback::OpenReadImage(const RingerImage &image) {
    // A programmer that reports later leaves the window taking input meanwhile: what was typed
    // since the question is asked about again.
    if (!Document.SaveOrDiscardChanges())
        return;
    // The ringer runs again by now; the document opens after the link is gone.
    convert::Melody melody = convert::ReadImage(image);
    // An erased ringer: nothing to report about a melody that is not there.
    const bool blank = melody.notes.empty();
    if (blank)
        melody.changes.clear();
    // Told about the new document, which the next one clears.
    OpenAsNewDocument(Document, Tempo, melody, Texts::tr("Odczyt dzwonka zmienił melodię:"),
                      [&] { Status.ShowDocumentStatus(Texts::tr(blank ? Blank : ReadBack)); });
}

} // namespace ui
