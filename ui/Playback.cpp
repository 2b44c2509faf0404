#include "ui/Playback.h"

#include "melody/RingerImage.h"
#include "platform/TextFile.h"
#include "sound/WavFile.h"
#include "ui/BellFirmware.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/MelodyDocument.h"
#include "ui/MelodyHighlighter.h"
#include "ui/Player.h"
#include "ui/TempoDialog1.h"
#include "ui/WindowSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace ui {

namespace {

// The document's name with .wav in place of .txt.
QString WavName(QString name) {
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return name + QStringLiteral(".wav");
}

} // namespace

Playback::Playback(TForm1 &form) : QObject(&form), Player1(new Player(this)), Form(form) {
    ChipPlay1 = MakeAction(QStringLiteral("&Odtwórz"), QKeySequence(Qt::Key_F5));
    ChipStop1 = MakeAction(QStringLiteral("&Zatrzymaj"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    ChipTempo1 = MakeAction(QStringLiteral("Te&mpo..."), QKeySequence(Qt::CTRL | Qt::Key_T));
    FileExportWav1 = MakeAction(QStringLiteral("Eksportuj WA&V..."), QKeySequence());
    ChipStop1->setEnabled(false);

    Bind(ChipPlay1, [this] { ChipPlay1Execute(); });
    Bind(ChipStop1, [this] { Stop(); });
    Bind(ChipTempo1, [this] { ChipTempo1Execute(); });
    Bind(FileExportWav1, [this] { FileExportWav1Execute(); });
    connect(Player1, &Player::Progress, this, &Playback::ShowProgress);
    connect(Player1, &Player::Stopped, this, &Playback::ShowStopped);

    Form.Ukad1->addSeparator();
    Form.Ukad1->addActions({ChipPlay1, ChipStop1, ChipTempo1});
    // Last of the ways of saving, before the separator above "&Wyjście".
    const QList<QAction *> items = Form.File1->actions();
    Form.File1->insertAction(items.value(items.indexOf(Form.FileExit1) - 1), FileExportWav1);

    ExportDialog = std::make_unique<FileDialog>(&Form, QFileDialog::AcceptSave,
                                                QStringLiteral("Pliki dźwiękowe (*.wav)"),
                                                QStringLiteral("wav"));
    ExportDialog->Accepts = [this](QWidget *parent, const QString &path) {
        return MayExportTo(Form, parent, path);
    };
}

Playback::~Playback() = default;

void Playback::Stop() {
    if (Bell1)
        Bell1->Cancel();
    Player1->Stop();
}

QAction *Playback::AddRingCommand(std::function<RingerImage()> eeprom) {
    QAction *ring = MakeAction(QStringLiteral("Z&adzwoń"), QKeySequence(Qt::Key_F6));
    Form.Ukad1->addAction(ring);
    // The bell rings with its own firmware in the simulator where that is built; elsewhere the
    // model's sound plays. The stored image need not be the editor's melody: nothing is marked.
    Bell1 = new BellRun(this);
    connect(Bell1, &BellRun::Rang, this, [this](std::vector<int16_t> samples) {
        PlaySamples([&](QString &reason) {
            return Player1->Play(std::move(samples), sound::Timeline(), reason);
        });
    });
    connect(Bell1, &BellRun::Failed, this, [this](const QString &reason) {
        ShowMessageBox(&Form, QMessageBox::Warning, Form.AppTitle, reason, QMessageBox::Ok,
                       QMessageBox::Ok);
    });
    Bind(ring, [this, eeprom] {
        const RingerImage image = eeprom();
        if (!Bell1->Start(image))
            PlayImage(image, false);
    });
    return ring;
}

void Playback::ChipPlay1Execute() {
    PlayImage(EditorImage(), true);
}

void Playback::ChipTempo1Execute() {
    // The same dialog as the programming run's, editing the same tempo.
    if (TempoDialog)
        TempoDialog->exec();
}

void Playback::FileExportWav1Execute() {
    const RingerImage image = EditorImage();
    ExportDialog->FileName = WavName(Form.FileName);
    if (!ExportDialog->Execute())
        return;
    // Written whole or not at all.
    platform::ReplaceFile(QFile::encodeName(ExportDialog->FileName).toStdString(),
                          sound::WavFile(sound::Render(image)));
}

RingerImage Playback::EditorImage() const {
    const std::string text = WindowSteps::CompilerText(Form);
    return BuildRingerImage(text, Form.Tempo);
}

void Playback::PlayImage(const RingerImage &image, bool markNotes) {
    QList<QTextCursor> spans;
    if (markNotes) {
        // Note k of the text is pair k of the image compiled from it.
        QTextDocument *document = Form.Memo1->document();
        for (const ScannedNote &note : ScanText(document->toRawText())) {
            QTextCursor span(document);
            span.setPosition(int(note.start));
            span.setPosition(int(note.end), QTextCursor::KeepAnchor);
            spans.append(span);
        }
    }
    PlaySamples([&](QString &reason) { return Player1->Play(image, reason); }, spans);
}

bool Playback::PlaySamples(const std::function<bool(QString &)> &play,
                           const QList<QTextCursor> &spans) {
    QString reason;
    if (!play(reason)) {
        ShowMessageBox(&Form, QMessageBox::Warning, Form.AppTitle,
                       QStringLiteral("Brak urządzenia dźwiękowego: ") + reason, QMessageBox::Ok,
                       QMessageBox::Ok);
        return false;
    }
    NoteSpans = spans;
    ChipStop1->setEnabled(true);
    ShowProgress();
    return true;
}

void Playback::ShowProgress() {
    Form.Label1->setText(Player::TimeText(Player1->Played(), Player1->Length()));
    MarkNote(Player1->Note());
}

void Playback::ShowStopped() {
    ChipStop1->setEnabled(false);
    Form.Label1->setText(QString());
    NoteSpans.clear();
    MarkNote(-1);
}

void Playback::MarkNote(int note) {
    if (note >= NoteSpans.size() || (note >= 0 && !NoteSpans[note].hasSelection()))
        note = -1; // not the editor's melody, or the note has been deleted
    if (note == MarkedNote)
        return;
    MarkedNote = note;
    QList<QTextEdit::ExtraSelection> marks;
    if (note >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = NoteSpans[note];
        // The selection's colour, lightened so that the note's own colours still show.
        QColor colour = Form.Memo1->palette().color(QPalette::Highlight);
        colour.setAlpha(96);
        mark.format.setBackground(colour);
        marks.append(mark);
    }
    Form.Memo1->setExtraSelections(marks);
}

QAction *Playback::MakeAction(const QString &caption, const QKeySequence &shortcut) {
    auto *action = new QAction(caption, Form.ActionList1);
    action->setShortcut(shortcut);
    Form.addAction(action);
    return action;
}

void Playback::Bind(QAction *action, std::function<void()> command) {
    connect(action, &QAction::triggered, this,
            [this, command] { WindowSteps::Guard(Form, command); });
}

} // namespace ui
