// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Playback.h"

#include "bell/BellFirmware.h"
#include "editor/MelodyText.h"
#include "melody/RingerImage.h"
#include "platform/TextFile.h"
#include "playback/AudioOutput.h"
#include "playback/Player.h"
#include "playback/TimeText.h"
#include "sound/WavFile.h"
#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"
#include "ui/DocumentNames.h"
#include "ui/MelodyDocument.h"
#include "ui/StatusPanel.h"
#include "ui/TempoValue.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <QWidget>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Playback)
};

} // namespace

namespace {

// What the user can do about a play that found no sound: mend the installation, or the
// desktop's sound. The WAV export works either way.
QString NoSoundAdvice(const playback::NoSound &why) {
    const QString what = why.cause == playback::NoSound::Cause::Installation
                             ? Texts::tr("Zainstaluj program ponownie.")
                             : Texts::tr("Uruchom serwer dźwięku pulpitu (PulseAudio albo "
                                         "PipeWire) lub wybierz wyjście dźwięku i spróbuj "
                                         "ponownie.");
    return QLatin1Char('\n') + what +
           Texts::tr("\nDźwięk można też zapisać do pliku: Plik → „Eksportuj WAV...”.");
}

} // namespace

const char *const Playback::Simulating = QT_TRANSLATE_NOOP("Playback", "Symulacja dzwonka...");
const char *const Playback::Exported = QT_TRANSLATE_NOOP("Playback", "Plik WAV zapisany");

Playback::Playback(DocumentGate &document, StatusPanel &status, TempoValue &tempo,
                   std::function<void()> askTempo)
    : QObject(document.Window()), Player1(new playback::Player(this)), Document(document),
      Status(status), Tempo(tempo), AskTempo(std::move(askTempo)) {
    document.AddSeparator(CommandMenu::Ringer);
    ChipPlay1 = document.AddCommand(CommandMenu::Ringer, Texts::tr("&Odtwórz"),
                                    QKeySequence(Qt::Key_F5), [this] { ChipPlay1Execute(); });
    ChipStop1 = document.AddCommand(CommandMenu::Ringer, Texts::tr("&Zatrzymaj"),
                                    QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { Stop(); });
    ChipTempo1 =
        document.AddCommand(CommandMenu::Ringer, Texts::tr("Te&mpo..."),
                            QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ChipTempo1Execute(); });
    FileExportWav1 = document.AddCommand(CommandMenu::File, Texts::tr("Eksportuj WA&V..."),
                                         QKeySequence(), [this] { FileExportWav1Execute(); });
    ChipStop1->setEnabled(false);
    connect(Player1, &playback::Player::Progress, this, &Playback::ShowProgress);
    connect(Player1, &playback::Player::Stopped, this, &Playback::ShowStopped);
    // The slowest melodies take minutes of two digits.
    status.AddStatusTexts({QStringLiteral("12:36,0 / 12:36,0"), Texts::tr(Exported)});

    ExportDialog =
        std::make_unique<FileDialog>(document.Window(), QFileDialog::AcceptSave,
                                     Texts::tr("Pliki dźwiękowe (*.wav)"), QStringLiteral("wav"));
    ExportDialog->Accepts = [this](QWidget *parent, const QString &path) {
        return MayExportTo(Document, parent, path);
    };
}

Playback::~Playback() = default;

void Playback::Stop() {
    if (Bell1 && Bell1->Running()) {
        Bell1->Cancel();
        ShowStopped();
    }
    Player1->Stop();
}

QAction *Playback::AddRingCommand(std::function<RingerImage()> eeprom) {
    // The bell rings with its own firmware in the simulator where that is built; elsewhere the
    // model's sound plays. The stored image need not be the editor's melody: nothing is marked.
    Bell1 = new bell::BellRun(this);
    Status.AddStatusTexts({Texts::tr(Simulating)});
    connect(Bell1, &bell::BellRun::Rang, this, [this](std::vector<int16_t> samples) {
        PlaySamples([&](playback::NoSound &why) {
            return Player1->Play(std::move(samples), sound::Timeline(), why);
        });
    });
    connect(Bell1, &bell::BellRun::Failed, this, [this](const QString &reason) {
        ShowStopped();
        ShowMessageBox(Document.Window(), QMessageBox::Warning, Document.Caption(), reason,
                       QMessageBox::Ok, QMessageBox::Ok);
    });
    return Document.AddCommand(CommandMenu::Ringer, Texts::tr("Z&adzwoń"), QKeySequence(Qt::Key_F6),
                               [this, eeprom] {
                                   const RingerImage image = eeprom();
                                   if (!Bell1->Start(image))
                                       return PlayImage(image, false);
                                   // The simulation takes a while before the bell sounds;
                                   // the player's stop ends it too.
                                   Player1->Stop();
                                   ChipStop1->setEnabled(true);
                                   Status.ShowStatus(Texts::tr(Simulating));
                               });
}

void Playback::ChipPlay1Execute() {
    PlayImage(EditorImage(), true);
}

void Playback::ChipTempo1Execute() {
    // The same dialog as the programming run's, editing the same tempo.
    AskTempo();
}

void Playback::FileExportWav1Execute() {
    const RingerImage image = EditorImage();
    ExportDialog->FileName = SuggestedFileName(Document.DocumentName(), QStringLiteral(".wav"));
    if (!ExportDialog->Execute())
        return;
    // Written whole or not at all.
    platform::ReplaceFile(QFile::encodeName(ExportDialog->FileName).toStdString(),
                          sound::WavFile(sound::Render(image)));
    Status.ShowStatus(Texts::tr(Exported));
}

RingerImage Playback::EditorImage() const {
    return BuildRingerImage(Document.CompilerText(), Tempo);
}

void Playback::PlayImage(const RingerImage &image, bool markNotes) {
    QList<QTextCursor> spans;
    if (markNotes) {
        // Note k of the text is pair k of the image compiled from it.
        QTextDocument *document = Document.Text();
        for (const ScannedNote &note : editor::ScanText(document->toRawText())) {
            QTextCursor span(document);
            span.setPosition(int(note.start));
            span.setPosition(int(note.end), QTextCursor::KeepAnchor);
            spans.append(span);
        }
    }
    PlaySamples([&](playback::NoSound &why) { return Player1->Play(image, why); }, spans);
}

bool Playback::PlaySamples(const std::function<bool(playback::NoSound &)> &play,
                           const QList<QTextCursor> &spans) {
    playback::NoSound why;
    if (!play(why)) {
        ShowMessageBox(Document.Window(), QMessageBox::Warning, Document.Caption(),
                       Texts::tr("Brak urządzenia dźwiękowego: %1").arg(why.reason) +
                           NoSoundAdvice(why),
                       QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    NoteSpans = spans;
    ChipStop1->setEnabled(true);
    ShowProgress();
    return true;
}

void Playback::ShowProgress() {
    Status.ShowStatus(playback::TimeText(Player1->Played(), Player1->Length()));
    MarkNote(Player1->Note());
}

void Playback::ShowStopped() {
    ChipStop1->setEnabled(false);
    Status.ShowStatus(QString());
    NoteSpans.clear();
    MarkNote(-1);
}

void Playback::MarkNote(int note) {
    if (note >= NoteSpans.size() || (note >= 0 && !NoteSpans[note].hasSelection()))
        note = -1; // not the editor's melody, or the note has been deleted
    if (note == MarkedNote)
        return;
    MarkedNote = note;
    Document.MarkText(note >= 0 ? NoteSpans[note] : QTextCursor());
}

} // namespace ui
