// SPDX-License-Identifier: GPL-3.0-or-later
// The programming command as the user runs it: Ctrl+D or the menu action, the real tempo dialog
// answered by typing into its field, and the virtual ringer on the port bus with the virtual
// clock, so a whole run takes milliseconds.
#include "melody/Compile.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "ringer/TSPI.h"
#include "sim/VirtualRinger.h"
#include "tests/support/AppTitle.h"
#include "tests/support/UnreachablePort.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/WhenReady.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/ObservingPort.h"
#include "tests/ui/RingerFixture.h"
#include "tests/ui/WindowChild.h"
#include "ui/Application.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using testing_support::App;
using testing_support::UnreachablePort;
using testing_support::WhenReady;

namespace {

const QString Sending = QStringLiteral("Wysyłanie dzwonka...");
const QString Verifying = QStringLiteral("Weryfikacja dzwonka...");
const QString Verified = QStringLiteral("Dzwonek przesłany");
const QString VerifyFailed = QStringLiteral("Bład weryfikacji!");
const QString NoDevice = QStringLiteral("Brak dołączonego układu!\nSprawdź kabel i zasilanie.");
const QString Failed = QStringLiteral("Błąd!");
// What the EEPROM holds before a test, so that a byte of 0xFF written shows.
constexpr uint8_t Before = 0x5A;
constexpr uint8_t WriteEepromOp = 0xC0, ReadEepromOp = 0xA0;

QByteArray Bytes(std::initializer_list<int> head, int size = 128) {
    QByteArray bytes(size, char(0xFF));
    int i = 0;
    for (int b : head)
        bytes[i++] = char(b);
    return bytes;
}

// The ringer image of a melody (code page 1250) at a tempo, as the compiler and header make it.
QByteArray Image(const QByteArray &melody, int32_t tempo) {
    TBuffer image(128);
    image.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(melody.constData()), uint32_t(melody.size()), image);
    TempoHeader(tempo, image);
    return QByteArray(reinterpret_cast<const char *>(image.Data()), 128);
}

QByteArray HeaderOf(int32_t tempo) {
    return Image(QByteArray(), tempo).left(2);
}

// n notes of varied durations and pitches, so a pair out of place shows.
QString Notes(int n) {
    const char *cycle[] = {"4c1", "8d2", "16e3", "2#f1", "32g2", "8.a3", "1-"};
    QStringList notes;
    for (int i = 0; i < n; ++i)
        notes << QString::fromLatin1(cycle[i % 7]);
    return notes.join(QLatin1Char(' '));
}

// The ringer behind a port whose accesses fail from the failAt-th on (counted from 0), or only
// that one, as a port taken away or a single failed ioctl would.
class FailingPort : public platform::PortBackend {
public:
    FailingPort(sim::VirtualRinger &ringer, int failAt, bool once)
        : ringer_(ringer), failAt_(failAt), once_(once) {}
    static QString Message(int access) {
        return QStringLiteral("Błąd portu (próba) przy dostępie %1.").arg(access);
    }
    uint8_t In(uint16_t address) override {
        Access();
        return ringer_.In(address);
    }
    void Out(uint16_t address, uint8_t value) override {
        Access();
        ringer_.Out(address, value);
    }
    int accesses = 0;

private:
    void Access() {
        const int n = accesses++;
        if (n == failAt_ || (n > failAt_ && !once_))
            throw platform::PortError(Message(n).toStdString());
    }
    sim::VirtualRinger &ringer_;
    int failAt_;
    bool once_;
};

// The ringer behind a port that, at the run's first access, asks the window to close and to
// start the programming command again, as a window manager's close and a key would.
class ReenteringPort : public platform::PortBackend {
public:
    ReenteringPort(sim::VirtualRinger &ringer, TForm1 &form) : ringer_(ringer), form_(form) {}
    uint8_t In(uint16_t address) override { return ringer_.In(address); }
    void Out(uint16_t address, uint8_t value) override {
        if (!asked) {
            asked = true;
            closedInRun = form_.close();
            Child<QAction>(form_, "ChipProgramEEPROM1")->trigger();
            visibleInRun = form_.isVisible();
        }
        ringer_.Out(address, value);
    }
    bool asked = false, closedInRun = true, visibleInRun = false;

private:
    sim::VirtualRinger &ringer_;
    TForm1 &form_;
};

// Port accesses of a run: 2 reset writes and 4 bytes of 25 accesses for Programming Enable,
// then 100 for each write or read instruction.
constexpr int EnableAccesses = 2 + 4 * 25, InstructionAccesses = 4 * 25;

} // namespace

class ProgramCommandTest : public QObject, RingerFixture {
    Q_OBJECT

    // What the tempo dialog showed when it came up, and whether it did.
    bool asked = false;
    QString shownTempo;

    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }
    int Bar() const { return Child<QProgressBar>(*form, "ProgressBar1")->value(); }
    QByteArray Eeprom(int from = 0, int size = 128) const {
        return QByteArray(reinterpret_cast<const char *>(ringer->EepromBytes().data()) + from,
                          size);
    }
    QByteArray Ringtone() const {
        return QByteArray(reinterpret_cast<const char *>(form->LastImage()->Bytes), 128);
    }
    static void TypeTempo(TTempoDialog *dialog, const QString &text) {
        QTest::keyClick(dialog->CSpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->CSpinEdit1, text);
    }
    static void PressEnter(TTempoDialog *dialog) {
        QTest::keyClick(dialog->CSpinEdit1, Qt::Key_Return);
    }
    // Acts on the tempo dialog once the run has shown it, from inside its modal loop.
    void WhenTempoAsked(const std::function<void(TTempoDialog *)> &act) {
        asked = false;
        shownTempo.clear();
        WhenReady(pending.get(), [this, act] {
            if (!TempoDialog->isVisible())
                return false;
            asked = true;
            shownTempo = TempoDialog->CSpinEdit1->text();
            act(TempoDialog);
            return true;
        });
    }
    // The tempo as the field shows it, confirmed with Enter.
    void KeepTempo() {
        WhenTempoAsked([](TTempoDialog *d) { PressEnter(d); });
    }

    // Starts the command as the user does (the menu action, or Ctrl+D in the editor) and checks
    // that the run left the document as it was.
    void Program(bool byKey = false) {
        const QString text = Text(), caption = Caption();
        const bool modified = form->Modified();
        if (byKey)
            QTest::keyClick(Memo1(), Qt::Key_D, Qt::ControlModifier);
        else
            Action("ChipProgramEEPROM1")->trigger();
        QVERIFY(asked);
        QVERIFY(!TempoDialog->isVisible());
        QCOMPARE(Text(), text);
        QCOMPARE(form->Modified(), modified);
        QCOMPARE(Caption(), caption);
    }
    void CheckReleased() {
        QVERIFY(!Record().resetEdges.empty());
        QVERIFY(Record().resetEdges.back().level);
        QVERIFY(!ringer->InProgrammingMode());
    }
    void CheckBox(const QString &text, QMessageBox::Icon icon) {
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, App);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.owner, form.get());
    }

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() { QVERIFY(StartWithRinger(Before)); }
    void cleanup() { StopWithRinger(); }

    void completeRun_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("typed melody, Ctrl+D")
            << "4c2 8.#f1 16-" << true << Bytes({0x01, 0x15, 0x08, 0x76, 0x06, 0xA8, 0x02, 0x00});
        QTest::newRow("empty editor") << QString() << false << Bytes({0x01, 0x15});
        // 63 pairs fill bytes 2 to 127; the rest is left out.
        QTest::newRow("70 notes") << Notes(70) << false << Image(Notes(63).toLatin1(), 125);
    }
    void completeRun() {
        QFETCH(QString, melody);
        QFETCH(bool, byKey);
        QFETCH(QByteArray, image);
        if (byKey) {
            QTest::keyClicks(Memo1(), melody);
            // Where the desktop binds Ctrl+D to deleting the next character, it must not.
            Memo1()->moveCursor(QTextCursor::Start);
        } else if (!melody.isEmpty())
            Memo1()->setPlainText(melody);
        KeepTempo();
        Program(byKey);
        QCOMPARE(shownTempo, QStringLiteral("125")); // the first showing
        QCOMPARE(Status(), Verified);
        QCOMPARE(Bar(), 128);
        QCOMPARE(Eeprom().toHex(' '), image.toHex(' '));
        QCOMPARE(Eeprom(128, 128), QByteArray(128, char(Before)));
        QCOMPARE(Ringtone(), image);
        QCOMPARE(Record().eepromWrites, 128u);
        QCOMPARE(Record().Count(WriteEepromOp), 128u);
        QCOMPARE(Record().Count(ReadEepromOp), 128u);
        QVERIFY(Record().timingFaults.empty());
        QVERIFY(form->LastLink() != nullptr);
        CheckReleased();
    }

    void tempoDialogAnswers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("300, Enter closes") << "300" << false << false << 300 << HeaderOf(300);
        QTest::newRow("301, Enter warns; then 200")
            << "301" << false << true << 200 << HeaderOf(200);
        // The close box checks nothing; 22 is beyond what OK accepts.
        QTest::newRow("22, close box") << "22" << true << false << 22 << QByteArray("\x06\x21");
    }
    void tempoDialogAnswers() {
        QFETCH(QString, typed);
        QFETCH(bool, closeBox);
        QFETCH(bool, warned);
        QFETCH(int, tempo);
        QFETCH(QByteArray, header);
        const QByteArray melody("4c2 8.#f1 16-");
        Memo1()->setPlainText(QString::fromLatin1(melody));
        int32_t tempoAtWarning = 0;
        bool openAfterWarning = false;
        WhenTempoAsked([&](TTempoDialog *d) {
            TypeTempo(d, typed);
            if (closeBox) {
                d->close();
                return;
            }
            if (warned)
                ui::testing::SetNextAnswer(QMessageBox::Ok);
            PressEnter(d);
            if (warned) {
                openAfterWarning = d->isVisible();
                tempoAtWarning = form->Tempo();
                TypeTempo(d, QString::number(tempo));
                PressEnter(d);
            }
        });
        Program();
        QCOMPARE(shownTempo, QStringLiteral("125"));
        const auto &boxes = ui::testing::ShownBoxes();
        QCOMPARE(boxes.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(tempoAtWarning, 301);
            QCOMPARE(boxes[0].text,
                     QStringLiteral("Tempo musi zawiera się w granicy\nod 30 do 300"));
            QCOMPARE(boxes[0].caption, App);
            QCOMPARE(boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(boxes[0].owner, TempoDialog);
            QVERIFY(openAfterWarning);
        }
        QCOMPARE(form->Tempo(), tempo);
        QCOMPARE(Status(), Verified);
        QCOMPARE(Eeprom().left(2).toHex(' '), header.toHex(' '));
        QCOMPARE(Eeprom(), Image(melody, tempo));
        CheckReleased();
    }

    void noRinger_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("nothing on the cable, BUSY low") << 0;
        QTest::newRow("nothing on the cable, BUSY high") << 1;
        QTest::newRow("echo a byte late") << 2;
    }
    void noRinger() {
        QFETCH(int, fault);
        if (fault == 2)
            ringer->SetEchoByte(4);
        else
            ringer->SetNoDevice(fault == 1);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        // The real box, answered while it is up; the ringer is looked at from there.
        ui::testing::SetStrict(false);
        bool boxShown = false, heldInReset = false;
        size_t edgesAtBox = 0;
        uint32_t answeredAt = 0;
        QString boxText, boxTitle, statusAtBox;
        QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
        QWidget *boxOwner = nullptr;
        WhenTempoAsked([&](TTempoDialog *d) {
            WhenReady(pending.get(), [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return false;
                boxShown = true;
                boxText = box->text();
                boxTitle = box->windowTitle();
                boxIcon = box->icon();
                boxOwner = box->parentWidget();
                statusAtBox = Status();
                const auto &edges = Record().resetEdges;
                heldInReset = !edges.empty() && !edges.back().level;
                edgesAtBox = edges.size();
                answeredAt = clock->Now();
                box->button(QMessageBox::Ok)->click();
                return true;
            });
            PressEnter(d);
        });
        Program();
        QVERIFY(boxShown);
        QCOMPARE(boxText, NoDevice);
        QCOMPARE(boxTitle, App);
        QCOMPARE(boxIcon, QMessageBox::Warning);
        QCOMPARE(boxOwner, form.get());
        QCOMPARE(statusAtBox, QString());
        QVERIFY(heldInReset);
        // One edge since the box: the reset line rising after it was answered.
        QCOMPARE(Record().resetEdges.size(), edgesAtBox + 1);
        QVERIFY(Record().resetEdges.back().level);
        QVERIFY(Record().resetEdges.back().atMs >= answeredAt);
        QCOMPARE(Status(), Failed);
        QCOMPARE(Bar(), 0);
        QCOMPARE(Record().eepromWrites, 0u);
        QCOMPARE(Record().Count(WriteEepromOp), 0u);
        QCOMPARE(Eeprom(), QByteArray(128, char(Before)));
    }

    void stuckCellEndsVerificationAtItsAddress() {
        ringer->SetStuckCell(10, 0x00); // the image has 0xFF there
        Memo1()->setPlainText(QStringLiteral("4c2 8.#f1 16-"));
        KeepTempo();
        Program();
        QCOMPARE(Status(), VerifyFailed);
        QCOMPARE(Bar(), 10);
        QCOMPARE(Record().Count(WriteEepromOp), 128u); // all written; only the check failed
        QCOMPARE(Record().Count(ReadEepromOp), 11u);
        QVERIFY(ui::testing::ShownBoxes().isEmpty());
        CheckReleased();
    }

    void tempoZeroByTheCloseBox_data() {
        QTest::addColumn<bool>("afterRun");
        QTest::newRow("first run") << false;
        QTest::newRow("after a run") << true;
    }
    void tempoZeroByTheCloseBox() {
        QFETCH(bool, afterRun);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        if (afterRun) {
            KeepTempo();
            Program();
            QCOMPARE(Status(), Verified);
        }
        const TSPI *const link = form->LastLink();
        QCOMPARE(link != nullptr, afterRun);
        const uint64_t writes = Record().dataWrites, reads = Record().statusReads;
        const QByteArray eeprom = Eeprom();
        QString expected;
        try {
            HeaderOf(0);
        } catch (const platform::ArithmeticError &e) {
            expected = QString::fromUtf8(e.what());
        }
        QVERIFY(!expected.isEmpty());
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        WhenTempoAsked([](TTempoDialog *d) {
            TypeTempo(d, QStringLiteral("0"));
            d->close();
        });
        Program();
        CheckBox(expected, QMessageBox::Critical);
        QCOMPARE(form->Tempo(), 0);
        QCOMPARE(Status(), QString());
        QCOMPARE(Bar(), 0);
        QCOMPARE(form->LastLink(), link);
        QCOMPARE(Record().dataWrites, writes);
        QCOMPARE(Record().statusReads, reads);
        QCOMPARE(Eeprom(), eeprom);
        // The new notes are in the image; the header was never written.
        QCOMPARE(Ringtone().mid(2), Image("4c2", 125).mid(2));
        QCOMPARE(Ringtone().left(2), QByteArray(2, char(0xFF)));
    }

    void secondRunLeavesOnlyItsMelody() {
        Memo1()->setPlainText(Notes(40));
        KeepTempo();
        Program();
        QCOMPARE(Status(), Verified);
        const TSPI *const first = form->LastLink();
        Memo1()->setPlainText(QStringLiteral("4c2"));
        KeepTempo();
        Program();
        QCOMPARE(Status(), Verified);
        QCOMPARE(Eeprom().toHex(' '), Image("4c2", 125).toHex(' '));
        // The new link is made before the old one goes, so the two cannot share an address.
        QVERIFY(form->LastLink() != nullptr);
        QVERIFY(form->LastLink() != first);
    }

    void statusAndBarMoveDuringTheRun() {
        ObservingPort port(*ringer, *form, *clock);
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        KeepTempo();
        Program();
        platform::InstallPortBackend(ringer.get());
        QCOMPARE(Status(), Verified);
        QStringList statuses;
        QHash<QString, QList<int>> bars;
        for (const auto &s : port.samples) {
            if (statuses.isEmpty() || statuses.constLast() != s.status)
                statuses << s.status;
            bars[s.status] << s.bar;
        }
        QCOMPARE(statuses, (QStringList{QString(), Sending, Verifying, Verified}));
        QCOMPARE(bars[Verified], QList<int>{128});
        // Each change was painted before the next byte went out, not only when the run ended.
        for (qsizetype i = 1; i < port.samples.size(); ++i) {
            const auto &was = port.samples[i - 1], &now = port.samples[i];
            if (now.status != was.status)
                QVERIFY2(now.labelPaints > was.labelPaints, qPrintable(now.status));
            if (now.bar != was.bar)
                QVERIFY2(now.barPaints > was.barPaints, qPrintable(QString::number(now.bar)));
        }

        // The bar's paintings in each phase: the start at 0 and the end at 128 always, one
        // painting for each, and in between at most one per 16 ms, the bar moving each time.
        // Here a byte of the verification takes 3.4 ms of the virtual clock, so there it shows
        // about every other step; a write's step comes every 25.6 ms, so nearly each one shows.
        QHash<QString, QList<PaintCounter::Paint>> phases;
        for (const auto &paint : port.BarPaints())
            phases[paint.status] << paint;
        for (const QString &phase : {Sending, Verifying}) {
            const auto &paints = phases[phase];
            QVERIFY2(paints.size() >= 2, qPrintable(phase));
            QCOMPARE(paints.constFirst().bar, 0);
            QCOMPARE(paints.constLast().bar, 128);
            for (qsizetype i = 1; i < paints.size(); ++i) {
                const QString where =
                    phase + QStringLiteral(" at ") + QString::number(paints[i].bar);
                QVERIFY2(paints[i].bar > paints[i - 1].bar, qPrintable(where));
                if (paints[i].bar < 128)
                    QVERIFY2(paints[i].atMicros - paints[i - 1].atMicros >= 15000,
                             qPrintable(where));
            }
        }
        QVERIFY2(phases[Sending].size() >= 120,
                 qPrintable(QString::number(phases[Sending].size())));
        QVERIFY2(phases[Verifying].size() < 80,
                 qPrintable(QString::number(phases[Verifying].size())));
        QVERIFY2(phases[Verifying].size() > 50,
                 qPrintable(QString::number(phases[Verifying].size())));
        QVERIFY(port.posted);
        QVERIFY(!port.handledDuringRun);
        QTRY_VERIFY(port.handled);
    }

    void closeAndCommandsWaitForTheRunsEnd() {
        ReenteringPort port(*ringer, *form);
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        int tempoShowings = 0;
        WhenTempoAsked([&](TTempoDialog *d) {
            ++tempoShowings;
            PressEnter(d);
        });
        Action("ChipProgramEEPROM1")->trigger();
        platform::InstallPortBackend(ringer.get());
        QVERIFY(port.asked);
        QVERIFY(!port.closedInRun);
        QVERIFY(port.visibleInRun);
        QCOMPARE(tempoShowings, 1);
        QCOMPARE(Record().Count(WriteEepromOp), 128u);
        QCOMPARE(Status(), Verified);
        // The close comes once the run has ended, with its question about the edited text.
        ui::testing::SetNextAnswer(QMessageBox::No);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
    }

    void characterOutsideTheCodePageRefusesTheRunBeforeTheTempo_data() {
        QTest::addColumn<bool>("afterRun");
        QTest::newRow("first run") << false;
        QTest::newRow("after a verified run") << true;
    }
    void characterOutsideTheCodePageRefusesTheRunBeforeTheTempo() {
        QFETCH(bool, afterRun);
        if (afterRun) {
            Memo1()->setPlainText(QStringLiteral("4c2"));
            KeepTempo();
            Program();
            QCOMPARE(Status(), Verified);
            QCOMPARE(Bar(), 128);
            ringer->ClearRecord();
        }
        // The compiler reads code page 1250; a character it cannot hold is named, not dropped.
        Memo1()->setPlainText(QStringLiteral("4c2 \u266A 8d1"));
        const QString text = Text(), caption = Caption();
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Action("ChipProgramEEPROM1")->trigger();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.caption, App);
        QVERIFY2(box.text.contains(QStringLiteral("U+266A")), qPrintable(box.text));
        QVERIFY(!TempoDialog->isVisible());
        QCOMPARE(form->Tempo(), 125);
        QCOMPARE(Record().dataWrites, 0u);
        QCOMPARE(form->LastLink() == nullptr, !afterRun);
        QCOMPARE(Text(), text);
        QCOMPARE(Caption(), caption);
        // Nothing of an earlier run's outcome stands beside the refusal.
        QCOMPARE(Status(), QString());
        QCOMPARE(Bar(), 0);
    }

    void unreachablePortEndsTheRunWithItsError() {
        UnreachablePort port;
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        KeepTempo();
        Program();
        platform::InstallPortBackend(ringer.get());
        CheckBox(QString::fromUtf8(UnreachablePort::Message), QMessageBox::Critical);
        // The first access failed; only the release of the reset line was tried after it.
        QCOMPARE(port.accesses, 2);
        QCOMPARE(Status(), Failed);
        QCOMPARE(Bar(), 0);
        QCOMPARE(Record().dataWrites, 0u);
    }

    void portFailureMidRunEndsWithTheResetLineReleased_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("once");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("released");
        // One failed access while the 31st byte is written: the release works.
        QTest::newRow("one failure, write phase")
            << EnableAccesses + 30 * InstructionAccesses + 50 << true << 30 << true;
        // The port is gone while the 61st byte is read back: the release fails as well, and
        // the first failure is the one the user reads.
        QTest::newRow("port gone, verification")
            << EnableAccesses + 128 * InstructionAccesses + 60 * InstructionAccesses + 10 << false
            << 60 << false;
    }
    void portFailureMidRunEndsWithTheResetLineReleased() {
        QFETCH(int, failAt);
        QFETCH(bool, once);
        QFETCH(int, bar);
        QFETCH(bool, released);
        FailingPort port(*ringer, failAt, once);
        platform::InstallPortBackend(&port);
        Memo1()->setPlainText(QStringLiteral("4c2 8.#f1 16-"));
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        KeepTempo();
        Program();
        platform::InstallPortBackend(ringer.get());
        CheckBox(FailingPort::Message(failAt), QMessageBox::Critical);
        QCOMPARE(Status(), Failed);
        QCOMPARE(Bar(), bar);
        QCOMPARE(port.accesses, failAt + 2);
        if (released)
            CheckReleased();
        else
            QVERIFY(ringer->InProgrammingMode());
    }
};

QTEST_MAIN(ProgramCommandTest)
#include "ProgramCommandTest.moc"
