// SPDX-License-Identifier: GPL-3.0-or-later
// The window's player with an output that records instead of sounding: what F5 plays, the
// time in the status, restart, stop, the end, a programming run stopping it, a machine without
// sound, the tempo dialog alone, the WAV export and the virtual ringer's F6, with the model's
// sound and with the bell's firmware in the simulator.
#include "ui/Playback.h"
#include "bell/BellFirmware.h"
#include "melody/RingerImage.h"
#include "melody/TBuffer.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "playback/Player.h"
#include "sound/PinSound.h"
#include "sound/RingerSound.h"
#include "sound/WavFile.h"
#include "tests/support/AppTitle.h"
#include "tests/support/WhenReady.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/RecordingOutput.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Application.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

using testing_support::App;

using testing_support::WhenReady;

namespace {

const QString NoSound = QStringLiteral("system nie ma żadnego wyjścia dźwięku.");

// The image of melody bytes (code page 1250, CR LF) at a tempo, as compiler and header make it.
RingerImage ImageOf(const QByteArray &melody, int32_t tempo) {
    return BuildRingerImage(std::string_view(melody.constData(), size_t(melody.size())), tempo);
}

QByteArray SamplesOf(const RingerImage &image) {
    const auto samples = sound::Render(image);
    return QByteArray(reinterpret_cast<const char *>(samples.data()),
                      qsizetype(samples.size() * 2));
}

// The sound libraries this process has loaded: the sound server's client and Qt's own.
QStringList SoundLibrariesMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/libpulse") || line.contains("/libQt6Multimedia"))
            found << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    found.removeDuplicates();
    return found;
}

// A port that fails at its first access, noting whether anything still played by then.
class FailingPort : public platform::PortBackend {
public:
    explicit FailingPort(Recording &recording) : rec(recording) {}
    uint8_t In(uint16_t) override { Fail(); }
    void Out(uint16_t, uint8_t) override { Fail(); }
    bool reached = false, playingThen = false;

private:
    [[noreturn]] void Fail() {
        if (!reached)
            playingThen = rec.live != nullptr;
        reached = true;
        throw platform::PortError("Nie można otworzyć portu (próba).");
    }
    Recording &rec;
};

} // namespace

class PlaybackTest : public QObject, WindowFixture {
    Q_OBJECT

    Recording rec;
    RecordingSound sound{rec};
    std::unique_ptr<QObject> pending;

    ui::Playback &Playback() const { return *Child<ui::Playback>(*form); }
    // The text of the note marked in the editor as playing, or "-" when none is.
    QString Marked() const {
        const auto marks = Memo1()->extraSelections();
        return marks.isEmpty() ? QStringLiteral("-") : marks.constFirst().cursor.selectedText();
    }
    int MarkedAt() const {
        const auto marks = Memo1()->extraSelections();
        return marks.isEmpty() ? -1 : marks.constFirst().cursor.selectionStart();
    }
    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Memo1(), Qt::Key(key), modifiers);
    }
    // The tempo dialog, once it is up, gets text typed and Enter; seen is set then.
    void AnswerTempo(const QString &text, bool &seen) {
        WhenReady(pending.get(), [text, &seen] {
            if (!TempoDialog->isVisible())
                return false;
            seen = true;
            QTest::keyClick(TempoDialog->CSpinEdit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(TempoDialog->CSpinEdit1, text);
            QTest::keyClick(TempoDialog->CSpinEdit1, Qt::Key_Return);
            return true;
        });
    }

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() {
        rec = Recording();
        pending = std::make_unique<QObject>();
        QVERIFY(StartProgramWindows());
        Playback().Player1->PlayOn(sound);
    }
    void cleanup() {
        pending.reset();
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        CloseProgramWindows();
    }

    // F5 plays the image the programming run would build: the editor's lines joined by CR LF,
    // code page 1250, the window's tempo, which Ctrl+T sets through the same dialog.
    void playsTheImageTheRunWouldProgram() {
        Memo1()->setPlainText(QStringLiteral("4c2 8.#f1\n16- 4\nc2 ą2 8a1"));
        const QByteArray bytes("4c2 8.#f1\r\n16- 4\r\nc2 \xB9"
                               "2 8a1");
        Press(Qt::Key_F5);
        QCOMPARE(rec.starts, 1);
        QVERIFY(rec.live);
        QVERIFY(Playback().ChipStop1->isEnabled());
        rec.live->Pull(1 << 20);
        QCOMPARE(rec.pulled, SamplesOf(ImageOf(bytes, 125)));
        QCOMPARE(rec.stops, 1); // the end

        bool seen = false;
        AnswerTempo(QStringLiteral("200"), seen);
        Press(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(seen);
        QVERIFY(!TempoDialog->isVisible());
        QCOMPARE(form->Tempo(), 200);
        // The offscreen platform leaves the closed dialog active; a desktop gives the window back.
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        Press(Qt::Key_F5);
        QVERIFY(rec.live);
        rec.live->Pull(1 << 20);
        QCOMPARE(rec.pulled, SamplesOf(ImageOf(bytes, 200)));
        // Playing changed neither the document nor the programming run's image.
        QVERIFY(form->Modified());
    }

    // The status shows the time heard of the whole and the editor marks the note playing,
    // while the user goes on typing; the end empties the status and takes the mark away.
    void statusAndMarkFollowTheSoundUntilTheEnd() {
        // Three quarters at tempo 125: 3 × 21 134.13 samples, 1.44 s. "a:" holds no note.
        Memo1()->setPlainText(QStringLiteral("a: 4c1\n4d1 4e1"));
        Press(Qt::Key_F5);
        QCOMPARE(Status(), QStringLiteral("0:00,0 / 0:01,4"));
        QCOMPARE(Marked(), QStringLiteral("4c1"));
        QCOMPARE(MarkedAt(), 3);
        RecordingOutput *out = rec.live;
        out->Pull(sound::SampleRate / 2);
        QTRY_COMPARE(Status(), QStringLiteral("0:00,5 / 0:01,4"));
        QCOMPARE(Playback().Player1->Note(), 1);
        QCOMPARE(Marked(), QStringLiteral("4d1"));
        QCOMPARE(MarkedAt(), 7);

        // Typing before the note playing moves the mark with its note; the sound goes on.
        Memo1()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(Memo1(), "8g1 ");
        QCOMPARE(Memo1()->toPlainText(), QStringLiteral("8g1 a: 4c1\n4d1 4e1"));
        QCOMPARE(rec.live, out);
        QCOMPARE(Marked(), QStringLiteral("4d1"));
        QCOMPARE(MarkedAt(), 11);
        out->Pull(sound::SampleRate / 2);
        QTRY_COMPARE(Marked(), QStringLiteral("4e1"));

        out->Pull(sound::SampleRate);
        QCOMPARE(Status(), QString());
        QCOMPARE(Marked(), QStringLiteral("-"));
        QVERIFY(!rec.live);
        QVERIFY(!Playback().ChipStop1->isEnabled());
        QCOMPARE(rec.stops, 1);
    }

    // The mark changes neither the document nor its undo history.
    void markIsNoEdit() {
        QVERIFY(OpenText(QStringLiteral("4c1 4d1")));
        const int undoSteps = Memo1()->document()->availableUndoSteps();
        const QString caption = form->windowTitle();
        Press(Qt::Key_F5);
        QCOMPARE(Marked(), QStringLiteral("4c1"));
        rec.live->Pull(30000);
        QTRY_COMPARE(Marked(), QStringLiteral("4d1"));
        Press(Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(Marked(), QStringLiteral("-"));
        QVERIFY(!form->Modified());
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(Memo1()->document()->availableUndoSteps(), undoSteps);
    }

    void f5RestartsAndShiftF5Stops() {
        Memo1()->setPlainText(QStringLiteral("4c1 4d1"));
        const QByteArray whole = SamplesOf(ImageOf("4c1 4d1", 125));
        QVERIFY(!Playback().ChipStop1->isEnabled()); // nothing plays yet
        Press(Qt::Key_F5);
        RecordingOutput *first = rec.live;
        first->Pull(30000);
        Press(Qt::Key_F5);
        QCOMPARE(rec.starts, 2);
        QCOMPARE(rec.stops, 1);
        QVERIFY(rec.live && rec.live != first);
        QCOMPARE(Status(), QStringLiteral("0:00,0 / 0:01,0")); // 0.958 s
        rec.live->Pull(1000);
        QCOMPARE(rec.pulled, whole.left(2000)); // from the start again

        Press(Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(rec.stops, 2);
        QVERIFY(!rec.live);
        QCOMPARE(Status(), QString());
        QVERIFY(!Playback().ChipStop1->isEnabled());
        Press(Qt::Key_F5, Qt::ShiftModifier); // nothing plays: nothing to stop
        QCOMPARE(rec.stops, 2);
    }

    void closingTheWindowEndsTheSound() {
        Memo1()->setPlainText(QStringLiteral("1c1"));
        Press(Qt::Key_F5);
        QVERIFY(rec.live);
        form.reset();
        QCOMPARE(rec.stops, 1);
        QVERIFY(!rec.live);
    }

    // Ctrl+D stops playback before it builds the image; the run then goes on as ever, here
    // to a port that cannot be reached.
    void programmingRunStopsPlaybackFirst() {
        FailingPort port(rec);
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2 8d1"));
        Press(Qt::Key_F5);
        QVERIFY(rec.live);
        bool seen = false, playingAtTempo = true;
        WhenReady(pending.get(), [&] {
            if (TempoDialog->isVisible())
                playingAtTempo = rec.live != nullptr;
            return TempoDialog->isVisible();
        });
        AnswerTempo(QStringLiteral("125"), seen);
        ui::testing::SetNextAnswer(QMessageBox::Ok); // the port's error box
        Press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(seen);
        QVERIFY(!playingAtTempo);
        QVERIFY(port.reached);
        QVERIFY(!port.playingThen);
        QCOMPARE(rec.stops, 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(form->LastImage()->Bytes), 8),
                 QByteArray("\x01\x15\x08\x76\x04\xD4\xFF\xFF", 8));
    }

    // Reading a ringer back holds the thread as a programming run does: playback stops first.
    void readBackStopsPlaybackFirst() {
        FailingPort port(rec);
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2 8d1"));
        Press(Qt::Key_F5);
        QVERIFY(rec.live);
        ui::testing::SetNextAnswer(QMessageBox::No); // the unsaved text: discard it
        ui::testing::SetNextAnswer(QMessageBox::Ok); // the port's error box
        Press(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(port.reached);
        QVERIFY(!port.playingThen);
        QCOMPARE(rec.stops, 1);
    }

    // With no sound output F5 says so once, and nothing else changes.
    void noSoundOutputIsOneBox() {
        rec.refuse = NoSound;
        Memo1()->setPlainText(QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Press(Qt::Key_F5);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        // The reason, then what to do: the sound server, or the export to a file.
        QCOMPARE(box.text, QStringLiteral("Brak urządzenia dźwiękowego: ") + NoSound +
                               "\nUruchom serwer dźwięku pulpitu (PulseAudio albo PipeWire) lub "
                               "wybierz wyjście dźwięku i spróbuj ponownie.\nDźwięk można też "
                               "zapisać do pliku: Plik → „Eksportuj WAV...”.");
        QCOMPARE(box.caption, App);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.owner, form.get());
        QCOMPARE(rec.refusals, 1);
        QCOMPARE(Status(), QStringLiteral("Otwórz plik"));
        QVERIFY(!Playback().ChipStop1->isEnabled());

        // Typing, the export and a second F5 (with its one box) all go on working.
        Memo1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Memo1(), " 8d1");
        QCOMPARE(Memo1()->toPlainText(), QStringLiteral("4c2 8d1"));
        ui::testing::SetNextFileName(Path(QStringLiteral("bez-dzwieku.wav")));
        Playback().FileExportWav1->trigger();
        QCOMPARE(Read(QStringLiteral("bez-dzwieku.wav")).size(),
                 44 + SamplesOf(ImageOf("4c2 8d1", 125)).size());
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Press(Qt::Key_F5);
        QCOMPARE(ui::testing::ShownBoxes().size(), 2);
        QCOMPARE(rec.starts, 0);
    }

    // The sound output is a module loaded at the first play: the window comes up without any
    // sound library; without the module F5 is the one box, and the window goes on working.
    void soundModuleIsLoadedAtTheFirstPlay() {
        QVERIFY2(SoundLibrariesMapped().isEmpty(), qPrintable(SoundLibrariesMapped().join(' ')));
        Memo1()->setPlainText(QStringLiteral("4c2"));
        const QString nowhere = Path(QStringLiteral("brak/zelvaro-audio.so"));
        playback::SoundModule missing(nowhere);
        Playback().Player1->PlayOn(missing);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Press(Qt::Key_F5);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().constLast().text,
                 QStringLiteral("Brak urządzenia dźwiękowego: brak modułu dźwięku %1.\nZainstaluj "
                                "program ponownie.\nDźwięk można też zapisać do pliku: Plik → "
                                "„Eksportuj WAV...”.")
                     .arg(nowhere));
        QVERIFY(!Playback().ChipStop1->isEnabled());
        QVERIFY(SoundLibrariesMapped().isEmpty());

        // The built module, with no sound server to reach: loaded now, it says why it cannot
        // play, at once.
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + Path("brak-serwera")));
        playback::SoundModule module(QStringLiteral(ZELVARO_AUDIO_MODULE_FILE));
        Playback().Player1->PlayOn(module);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Press(Qt::Key_F5);
        qunsetenv("PULSE_SERVER");
        Playback().Player1->PlayOn(sound);
        QCOMPARE(ui::testing::ShownBoxes().size(), 2);
        const QString text = ui::testing::ShownBoxes().constLast().text;
        QVERIFY2(text.startsWith(QStringLiteral(
                     "Brak urządzenia dźwiękowego: nie ma połączenia z serwerem dźwięku (")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nUruchom serwer dźwięku")), qPrintable(text));
        QVERIFY(!SoundLibrariesMapped().isEmpty());
        QVERIFY(!Playback().ChipStop1->isEnabled());
    }

    // A module that loads but names a function nowhere defined is refused when it is loaded,
    // in the same box, rather than ending the program at the call, with the text unsaved.
    void brokenSoundModuleIsALoadError() {
        Memo1()->setPlainText(QStringLiteral("4c2"));
        playback::SoundModule broken(QStringLiteral(ZELVARO_BROKEN_SOUND_MODULE));
        Playback().Player1->PlayOn(broken);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Press(Qt::Key_F5);
        Playback().Player1->PlayOn(sound);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const QString text = ui::testing::ShownBoxes().constLast().text;
        QVERIFY2(text.startsWith(QStringLiteral("Brak urządzenia dźwiękowego: nie można wczytać "
                                                "modułu dźwięku ") +
                                 QStringLiteral(ZELVARO_BROKEN_SOUND_MODULE)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("zelvaro_sound_symbol_nobody_defines")),
                 qPrintable(text));
        QVERIFY(!Playback().ChipStop1->isEnabled());
        QCOMPARE(Memo1()->toPlainText(), QStringLiteral("4c2"));
    }

    // The save dialog offers the document's name with .wav; the file is the WAV of the sound.
    void exportWritesTheSoundAsWav() {
        Write(QStringLiteral("oda.txt"), "4c2 8.#f1\r\n16-");
        ui::testing::SetNextFileName(Path(QStringLiteral("oda.txt")));
        Action("FileOpen1")->trigger();
        form->Tempo() = 150;
        ui::testing::SetStrict(false);
        bool ran = false;
        QString offered, folder;
        QStringList filters;
        WhenReady(pending.get(), [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return false;
            ran = true;
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            offered = edit->text();
            folder = d->directory().absolutePath();
            filters = d->nameFilters();
            edit->clear();
            QTest::keyClicks(edit, "dzwonek");
            QTest::keyClick(edit, Qt::Key_Return);
            return true;
        });
        Playback().FileExportWav1->trigger();
        QVERIFY(ran);
        QCOMPARE(offered, QStringLiteral("oda.wav"));
        QCOMPARE(folder, dir->path());
        QCOMPARE(filters, QStringList{"Pliki dźwiękowe (*.wav)"});
        const auto samples = sound::Render(ImageOf("4c2 8.#f1\r\n16-", 150));
        QCOMPARE(Read(QStringLiteral("dzwonek.wav")),
                 QByteArray::fromStdString(sound::WavFile(samples)));
        QCOMPARE(rec.starts, 0); // exporting plays nothing
        QCOMPARE(Status(), QStringLiteral("Plik WAV zapisany"));
    }

    // A file that cannot be written shows the error and leaves nothing behind.
    void exportFailureLeavesNoFile() {
        Memo1()->setPlainText(QStringLiteral("4c2"));
        Write(QStringLiteral("stary.wav"), "stary");
        const QString unreachable = Path(QStringLiteral("brak/dzwonek.wav"));
        ui::testing::SetNextFileName(unreachable);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Playback().FileExportWav1->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QVERIFY2(ui::testing::ShownBoxes().constFirst().text.contains(unreachable),
                 qPrintable(ui::testing::ShownBoxes().constFirst().text));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stary.wav"});
    }

    // F6 of the virtual ringer plays the image as it stands, whatever the editor holds.
    void ringPlaysTheStoredImage() {
        RingerImage eeprom;
        eeprom.fill(0xFF);
        const uint8_t stored[] = {2, 109, 8, 141, 4, 0, 2, 255};
        std::memcpy(eeprom.data(), stored, sizeof stored);
        QAction *ring = Playback().AddRingCommand([&eeprom] { return eeprom; });
        QCOMPARE(ring->text(), QStringLiteral("Z&adzwoń"));
        QCOMPARE(Child<QMenu>(*form, "Ukad1")->actions().constLast(), ring);
        QCOMPARE(ring->shortcut(), QKeySequence(Qt::Key_F6));
        Memo1()->setPlainText(QStringLiteral("1c1"));
        Press(Qt::Key_F6);
        QVERIFY(rec.live);
        QCOMPARE(Marked(), QStringLiteral("-")); // the stored image is not the editor's text
        rec.live->Pull(1 << 20);
        QCOMPARE(rec.pulled, SamplesOf(eeprom));
        QCOMPARE(Status(), QString());
    }

    // The simulated bell takes its time before it sounds: the status says it runs, and the
    // player's stop ends it. Its pin's edges are taken as they come, lines cut across reads
    // included, and sound as the pin model makes them.
    void simulatedBellShowsAndStops() {
        RingerImage eeprom = ImageOf("4c1", 100);
        Playback().AddRingCommand([&eeprom] { return eeprom; });
        Write(QStringLiteral("hanging-host"), "#!/bin/sh\nexec sleep 30\n");
        Write(QStringLiteral("edges-host"),
              "#!/bin/sh\ncat >/dev/null\nprintf 'edge 5000 1\\nedge 6'\nsleep 0.2\n"
              "printf '000 0\\nedge 7000 1\\nsl'\nsleep 0.2\nprintf 'eep 9000\\n'\n");
        for (const char *name : {"hanging-host", "edges-host"})
            QFile::setPermissions(Path(QString::fromLatin1(name)),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Playback().Bell1->SetFiles(Path(QStringLiteral("hanging-host")), Path("bell.elf"));
        Press(Qt::Key_F6);
        QCOMPARE(Status(), QStringLiteral("Symulacja dzwonka..."));
        QVERIFY(Playback().ChipStop1->isEnabled());
        Press(Qt::Key_F5, Qt::ShiftModifier);
        QVERIFY(!Playback().Bell1->Running());
        QVERIFY(!Playback().ChipStop1->isEnabled());
        QCOMPARE(Status(), QString());

        Playback().Bell1->SetFiles(Path(QStringLiteral("edges-host")), Path("bell.elf"));
        QSignalSpy rang(Playback().Bell1, &bell::BellRun::Rang);
        Press(Qt::Key_F6);
        QVERIFY(rang.wait(10000));
        sound::PinSound pin(1000);
        pin.Edge(5000, 1);
        pin.Edge(6000, 0);
        pin.Edge(7000, 1);
        QCOMPARE(rang[0][0].value<std::vector<int16_t>>(), pin.Finish(9000));
        QVERIFY(!Playback().Bell1->Running());
    }

#ifdef ZELVARO_BELL_SIM
    void ringRingsWithTheFirmware() {
        // c1 for a quarter, a pause of an eighth, a1 for a quarter, at tempo 100.
        const RingerImage eeprom = ImageOf("4c1 8- 4a1", 100);
        Playback().AddRingCommand([&eeprom] { return eeprom; });
        Playback().Bell1->SetFiles(QStringLiteral(ZELVARO_BELL_SIM),
                                   QStringLiteral(ZELVARO_BELL_ELF));
        Press(Qt::Key_F6);
        QTRY_VERIFY(rec.live);
        rec.live->Pull(1 << 22);
        const auto *f = reinterpret_cast<const int16_t *>(rec.pulled.constData());
        const qsizetype n = rec.pulled.size() / 2;
        // The model's notes, moved by the firmware's start: the first loud sample, 5 to 10 ms
        // after the press (the firmware's debounce; the model's sound starts at once).
        qsizetype start = 0;
        while (start < n && std::abs(f[start]) < sound::Amplitude / 2)
            ++start;
        QVERIFY(start >= sound::SampleRate / 200 && start <= sound::SampleRate / 100);
        const sound::Timeline t = sound::Schedule(eeprom);
        QVERIFY(n >= start + t.length && n <= start + t.length + sound::SampleRate / 10);
        // Each note's middle at its pitch, the pause's middle silent.
        const auto hz = [&](const sound::PlayedNote &note) {
            const qsizetype a = start + (3 * note.start + note.soundEnd) / 4,
                            b = start + (note.start + 3 * note.soundEnd) / 4;
            int changes = 0;
            for (qsizetype k = a + 1; k < b; ++k)
                changes += (f[k] > 0) != (f[k - 1] > 0);
            return changes / 2.0 / (double(b - a) / sound::SampleRate);
        };
        QVERIFY(std::abs(hz(t.notes[0]) - 261.5) < 3);
        QVERIFY(std::abs(hz(t.notes[2]) - 440.1) < 5);
        const qsizetype pause = start + (t.notes[1].start + t.notes[1].end) / 2;
        for (qsizetype k = pause - 200; k < pause + 200; ++k)
            QVERIFY2(std::abs(f[k]) < sound::Amplitude / 50, qPrintable(QString::number(k)));
    }

    void bellRunSaysWhyItDidNotRing() {
        bell::BellRun bell;
        // No host or firmware: nothing starts, and F6 falls back on the model's sound.
        bell.SetFiles(QString(), QString());
        RingerImage image;
        image.fill(0xFF);
        QVERIFY(!bell.Start(image));
        // A firmware the host cannot load: the host's own sentence.
        bell.SetFiles(QStringLiteral(ZELVARO_BELL_SIM), QStringLiteral("/nonexistent/bell.elf"));
        QSignalSpy failed(&bell, &bell::BellRun::Failed);
        QSignalSpy rang(&bell, &bell::BellRun::Rang);
        QVERIFY(bell.Start(image));
        QVERIFY(failed.wait(10000));
        QVERIFY2(failed[0][0].toString().contains(QStringLiteral("firmware")),
                 qPrintable(failed[0][0].toString()));
        QCOMPARE(rang.size(), 0);
    }
#endif
};

QTEST_MAIN(PlaybackTest)
#include "PlaybackTest.moc"
