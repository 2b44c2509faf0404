// SPDX-License-Identifier: GPL-3.0-or-later
// The programming command on the real port path: the window's runs go through the ppdev
// backend to the ppdev stand-in (run with LD_PRELOAD of libfakeppdev.so) and the virtual ringer
// behind it, on the real clock. The port is the run's only: other programs have it between
// runs, and one that keeps it ends the run with a message instead of a frozen window.
#include "melody/Compile.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "platform/PortBus.h"
#include "tests/support/WhenReady.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::WhenReady;

namespace {

const QString Verified = QStringLiteral("Dzwonek przesłany");
const QString Failed = QStringLiteral("Błąd!");
const QByteArray Melody("4c2 8.#f1 16- 4e2");

// The stand-in's EEPROM file after a run of Melody at tempo 125 on an erased ringer.
QByteArray ExpectedEeprom() {
    TBuffer image(128);
    image.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(Melody.constData()), uint32_t(Melody.size()), image);
    TempoHeader(125, image);
    return QByteArray(reinterpret_cast<const char *>(image.Data()), 128) +
           QByteArray(384, char(0xFF));
}

} // namespace

class PpdevRunTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QObject> pending;
    pid_t other = 0;

    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }
    int Bar() const { return Child<QProgressBar>(*form, "ProgressBar1")->value(); }

    // The counts of a stand-in's record (this program's, or the other program's).
    std::map<QString, qulonglong> Record(const QString &name = QStringLiteral("record.txt")) const {
        std::map<QString, qulonglong> counts;
        for (const QByteArray &line : Read(name).split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            bool number = false;
            const qulonglong value = fields.size() == 2 ? fields[1].toULongLong(&number) : 0;
            if (number)
                counts[QString::fromLatin1(fields[0])] = value;
        }
        return counts;
    }

    // The level of the reset line as the ringer saw it last: '1' released, '0' held in reset.
    char LastReset() const {
        char level = '?';
        for (const QByteArray &line : Read(QStringLiteral("record.txt")).split('\n'))
            if (line.startsWith("reset ") && line.size() > 6)
                level = line[6];
        return level;
    }

    // The programming command; the tempo dialog is confirmed as it comes up.
    void Program() {
        bool asked = false;
        WhenReady(pending.get(), [&asked] {
            if (!TempoDialog->isVisible())
                return false;
            asked = true;
            QTest::keyClick(TempoDialog->CSpinEdit1, Qt::Key_Return);
            return true;
        });
        Action("ChipProgramEEPROM1")->trigger();
        QVERIFY(asked);
    }

    // Another program on the port that claims it as a printer would (sleeping while it is
    // held) and keeps it holdMs; its record is other.txt. Waits until it has the port.
    void StartOtherProgram(int holdMs) {
        other = fork();
        QVERIFY(other >= 0);
        if (other == 0) {
            setenv("ZELVARO_FAKEPPDEV_RECORD", qPrintable(Path(QStringLiteral("other.txt"))), 1);
            alarm(30); // never outlives a test that failed
            freopen("/dev/null", "w", stdout);
            const QByteArray hold = QByteArray::number(holdMs);
            execl(ZELVARO_FAKEPPDEV_CLAIM, ZELVARO_FAKEPPDEV_CLAIM, hold.constData(), nullptr);
            _exit(3);
        }
        QTRY_COMPARE(Record(QStringLiteral("other.txt"))[QStringLiteral("claims")], 1ull);
    }
    int EndOtherProgram(bool kill) {
        if (kill)
            ::kill(other, SIGKILL);
        int status = -1;
        waitpid(other, &status, 0);
        other = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private slots:
    void initTestCase() {
        // Without the stand-in this would drive a real parallel port.
        QVERIFY2(dlsym(RTLD_DEFAULT, "zelvaro_fakeppdev_present"),
                 "run with LD_PRELOAD=libfakeppdev.so");
    }
    void init() {
        pending = std::make_unique<QObject>();
        QVERIFY(StartProgramWindows());
        setenv("ZELVARO_FAKEPPDEV_RECORD", qPrintable(Path(QStringLiteral("record.txt"))), 1);
        setenv("ZELVARO_FAKEPPDEV_EEPROM", qPrintable(Path(QStringLiteral("eeprom.bin"))), 1);
        setenv("ZELVARO_FAKEPPDEV_LOCK", qPrintable(Path(QStringLiteral("port.lock"))), 1);
        unsetenv("ZELVARO_FAKEPPDEV_FAULT");
        unsetenv("ZELVARO_FAKEPPDEV_RINGER");
        // The default backend: ppdev.
        platform::InstallPortBackend(nullptr);
        Memo1()->setPlainText(QString::fromLatin1(Melody));
    }
    void cleanup() {
        if (other > 0)
            EndOtherProgram(true);
        pending.reset();
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        CloseProgramWindows();
    }

    void runLeavesThePortFreeForAnotherProgram() {
        Program();
        QCOMPARE(Status(), Verified);
        QCOMPARE(Read(QStringLiteral("eeprom.bin")).toHex(' '), ExpectedEeprom().toHex(' '));
        QCOMPARE(Record()[QStringLiteral("claims")], 1ull);
        QCOMPARE(Record()[QStringLiteral("releases")], 1ull);
        // With the window still open, another program has the port at once.
        StartOtherProgram(0);
        QCOMPARE(EndOtherProgram(false), 0);
        QCOMPARE(Record(QStringLiteral("other.txt"))[QStringLiteral("claim_waits")], 0ull);
    }

    void portKeptByAnotherProgramEndsTheRunWithItsMessage() {
        StartOtherProgram(60 * 1000);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.icon, QMessageBox::Critical);
        for (const char *phrase : {"/dev/parport0", "używa go inny program", "Zamknij program"})
            QVERIFY2(box.text.contains(QString::fromUtf8(phrase)), qPrintable(box.text));
        QCOMPARE(Status(), Failed);
        QCOMPARE(Bar(), 0);
        QCOMPARE(Record()[QStringLiteral("claim_interruptions")], 1ull);
        QCOMPARE(Record()[QStringLiteral("data_writes")], 0ull);
        QVERIFY(!QFile::exists(Path(QStringLiteral("eeprom.bin"))));

        // Once the other program has let the port go, the next run has it and verifies.
        EndOtherProgram(true);
        ui::testing::Reset();
        ui::testing::SetStrict(true);
        Program();
        QCOMPARE(Status(), Verified);
        QCOMPARE(Read(QStringLiteral("eeprom.bin")).toHex(' '), ExpectedEeprom().toHex(' '));
    }

    void failedPortAccessMidRunReleasesTheResetLineAndThePort() {
        // One PPWDATA of the write phase fails (access 1000 of about 100 000).
        setenv("ZELVARO_FAKEPPDEV_FAULT", "eio1:1000", 1);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Program();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const QString text = ui::testing::ShownBoxes().constFirst().text;
        QVERIFY2(text.contains(QStringLiteral("Błąd portu równoległego /dev/parport0 podczas")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("błąd wejścia-wyjścia")), qPrintable(text));
        QCOMPARE(Status(), Failed);
        QCOMPARE(LastReset(), '1');
        QCOMPARE(Record()[QStringLiteral("releases")], 1ull);
        QCOMPARE(Record()[QStringLiteral("eeprom_writes")], 9ull);
    }
};

QTEST_MAIN(PpdevRunTest)
#include "PpdevRunTest.moc"
