#include "ui/RingerReadback.h"

#include "convert/NotePairs.h"
#include "melody/TBuffer.h"
#include "ringer/RingerProtocol.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/MelodyDocument.h"
#include "ui/Playback.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <cstring>

namespace ui {

RingerReadback::RingerReadback(TForm1 &form) : QObject(&form), Form(form) {
    ChipReadEEPROM1 = new QAction(QStringLiteral("Od&czytaj dzwonek"), Form.ActionList1);
    ChipReadEEPROM1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Form.addAction(ChipReadEEPROM1);
    connect(ChipReadEEPROM1, &QAction::triggered, this,
            [this] { WindowSteps::Guard(Form, [this] { ChipReadEEPROM1Execute(); }); });
    const QList<QAction *> items = Form.Ukad1->actions();
    Form.Ukad1->insertAction(items.value(items.indexOf(Form.ChipProgramEEPROM1) + 1),
                             ChipReadEEPROM1);
}

void RingerReadback::ChipReadEEPROM1Execute() {
    // The document gives way to what the ringer holds: the same question as New first.
    if (!WindowSteps::SaveOrDiscardChanges(Form))
        return;
    // Like a programming run, the read-back holds the thread until it ends.
    Form.Playback->Stop();
    ringer::ProgressPace &pace = WindowSteps::Pace(Form);
    pace.Start();
    WindowSteps::ShowStatus(Form, QString());
    TBuffer read(RingerImage().size());
    read.Fill(convert::NoCode);
    bool answered = false;
    WindowSteps::OnRingerLink(Form, [&] {
        if (WindowSteps::EnterProgramming(Form) != ringer::EnableEcho) {
            // The ringer stays held in reset while the box is up, as in a programming run.
            ShowMessageBox(&Form, QMessageBox::Warning, Form.AppTitle,
                           QStringLiteral("Brak dołączonego układu!\nSprawdź kabel i zasilanie."),
                           QMessageBox::Ok, QMessageBox::Ok);
            WindowSteps::ShowStatus(Form, QStringLiteral("Błąd!"));
            return;
        }
        WindowSteps::ShowStatus(Form, QStringLiteral("Odczytywanie dzwonka..."));
        pace.Start();
        ringer::ReadRingtone(*Form.Spi, read, [&pace] { pace.Step(); });
        pace.Flush();
        answered = true;
    });
    if (!answered)
        return;

    // The ringer runs again by now; the document opens after the link is gone.
    RingerImage image;
    std::memcpy(image.data(), read.Data(), image.size());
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
