// SPDX-License-Identifier: GPL-3.0-or-later
// "Od&czytaj dzwonek" against the virtual ringer and the virtual clock: a programmed melody read
// back into a new untitled document, a blank ringer, no ringer with the reset line released
// only after the warning, and the gate that New has.
#include "editor/CountLine.h"
#include "editor/MelodyView.h"
#include "melody/Compile.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "sim/VirtualRinger.h"
#include "tests/support/AppTitle.h"
#include "tests/support/UnreachablePort.h"
#include "tests/support/VirtualClock.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/ObservingPort.h"
#include "tests/ui/RingerFixture.h"
#include "tests/ui/WindowChild.h"
#include "ui/Application.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/RingerReadback.h"
#include "ui/RtttlCommands.h"
#include "ui/TempoDialog1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using testing_support::App;
using testing_support::UnreachablePort;

namespace {

const QString Reading = QStringLiteral("Odczytywanie dzwonka...");
const QString ReadBackDone = QStringLiteral("Dzwonek odczytany");
const QString Blank = QStringLiteral("Dzwonek bez melodii");
const QString NoDevice = QStringLiteral("Brak dołączonego układu!\nSprawdź kabel i zasilanie.");
const QString Failed = QStringLiteral("Błąd!");
constexpr uint8_t ReadEepromOp = 0xA0, WriteEepromOp = 0xC0;

QByteArray Image(const QByteArray &melody, int32_t tempo) {
    TBuffer image(128);
    image.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(melody.constData()), uint32_t(melody.size()), image);
    TempoHeader(tempo, image);
    return QByteArray(reinterpret_cast<const char *>(image.Data()), 128);
}

} // namespace

class ReadbackCommandTest : public QObject, RingerFixture {
    Q_OBJECT

    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }
    void Hold(const QByteArray &image) {
        for (int a = 0; a < image.size(); ++a)
            ringer->SetEeprom(uint32_t(a), uint8_t(image[a]));
    }
    QByteArray Eeprom() const {
        return QByteArray(reinterpret_cast<const char *>(ringer->EepromBytes().data()), 512);
    }
    // Runs the command as the user does and checks what every read-back leaves behind: no
    // write, the ringer released and out of programming mode.
    void ReadBack(bool byKey = false) {
        const QByteArray before = Eeprom();
        if (byKey)
            QTest::keyClick(Memo1(), Qt::Key_R, Qt::ControlModifier);
        else
            Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        QCOMPARE(Record().Count(WriteEepromOp), 0u);
        QCOMPARE(Record().eepromWrites, 0u);
        QCOMPARE(Eeprom(), before);
        QVERIFY(!ringer->InProgrammingMode());
        if (!Record().resetEdges.empty())
            QVERIFY(Record().resetEdges.back().level);
    }

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() { QVERIFY(StartWithRinger()); }
    void cleanup() { StopWithRinger(); }

    void programmedMelodyIsReadBack_data() {
        QTest::addColumn<QByteArray>("melody");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("notation");
        QTest::newRow("Ctrl+R, notes without pitch")
            << QByteArray("4c2 8.#f1 16- 4 c2 32b3") << 140 << true
            << QStringLiteral("4c2 8.#f1 16- 4 2 32b3");
        // 63 notes, 16 a line.
        QStringList notes, lines;
        for (int k = 0; k < 63; ++k)
            notes << (k % 2 ? QStringLiteral("8d3") : QStringLiteral("16.#g1"));
        for (int line = 0; line < 4; ++line)
            lines << notes.mid(line * 16, 16).join(' ');
        QTest::newRow("63 notes") << notes.join(' ').toLatin1() << 180 << false << lines.join('\n');
    }
    void programmedMelodyIsReadBack() {
        QFETCH(QByteArray, melody);
        QFETCH(int, tempo);
        QFETCH(bool, byKey);
        QFETCH(QString, notation);
        const QByteArray image = Image(melody, tempo);
        Hold(image);
        ReadBack(byKey);
        QCOMPARE(Status(), ReadBackDone);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->value(), 128);
        QCOMPARE(Text(), notation);
        // The text compiles to exactly the image's notes, and the tempo gives its header.
        const QByteArray compiled = Text().replace('\n', QStringLiteral("\r\n")).toLatin1();
        QCOMPARE(Image(compiled, form->Tempo()), image);
        QCOMPARE(form->Tempo(), tempo);
        QCOMPARE(TempoDialog->CSpinEdit1->text(), QString::number(tempo));
        QVERIFY(Child<editor::MelodyView>(*form)->Line()->text().contains(
            QStringLiteral("przy %1/min").arg(tempo)));
        QCOMPARE(Caption(), App + QStringLiteral(" - Bez nazwy.txt*"));
        QVERIFY(!form->HasFile());
        QVERIFY(ui::testing::ShownBoxes().isEmpty());
        QCOMPARE(Record().Count(ReadEepromOp), 128u);
        QCOMPARE(Record().resetPulses, 1u);
        QVERIFY(Record().timingFaults.empty());
    }

    void statusAndBarDuringTheReadBack() {
        ObservingPort port(*ringer, *form, *clock);
        platform::InstallPortBackend(&port);
        Hold(Image("4c2", 125));
        ReadBack();
        platform::InstallPortBackend(ringer.get());
        QStringList statuses;
        QList<int> bars;
        for (const auto &s : port.samples) {
            if (statuses.isEmpty() || statuses.constLast() != s.status)
                statuses << s.status;
            bars << s.bar;
        }
        QCOMPARE(statuses, (QStringList{QString(), Reading}));
        QCOMPARE(bars.constFirst(), 0);
        QCOMPARE(bars.constLast(), 128);
        QVERIFY(std::is_sorted(bars.begin(), bars.end()));
        QCOMPARE(Status(), ReadBackDone);
    }

    // What the status told of the read-back document goes with it: the next document the window
    // takes clears the text and the bar. Save As keeps the document, and its status; an Open
    // that began with the question says "Gotów" as it always does.
    void theNextDocumentClearsTheReadBackStatus_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("status");
        QTest::newRow("New") << QStringLiteral("new") << QString();
        QTest::newRow("Open after the question")
            << QStringLiteral("open") << QStringLiteral("Gotów");
        QTest::newRow("Open of a saved read-back") << QStringLiteral("save, open") << QString();
        QTest::newRow("RTTTL import") << QStringLiteral("import") << QString();
    }
    void theNextDocumentClearsTheReadBackStatus() {
        QFETCH(QString, next);
        QFETCH(QString, status);
        Write(QStringLiteral("inna.txt"), "8d1");
        Write(QStringLiteral("inna.rtttl"), "Inna:d=8,o=5,b=125:d");
        Hold(Image("4c2", 125));
        ReadBack();
        if (next.startsWith(QStringLiteral("save"))) {
            ui::testing::SetNextFileName(Path(QStringLiteral("odczyt.txt")));
            Action("FileSaveAs1")->trigger();
            QCOMPARE(Status(), ReadBackDone);
            QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->value(), 128);
        } else {
            ui::testing::SetNextAnswer(QMessageBox::No); // the read-back is not kept
        }
        if (next == QStringLiteral("new")) {
            Action("FileNew1")->trigger();
        } else if (next.endsWith(QStringLiteral("open"))) {
            ui::testing::SetNextFileName(Path(QStringLiteral("inna.txt")));
            Action("FileOpen1")->trigger();
        } else {
            ui::testing::SetNextFileName(Path(QStringLiteral("inna.rtttl")));
            Child<ui::RtttlCommands>(*form)->FileImportRtttl1->trigger();
        }
        QVERIFY(Text() != QStringLiteral("4c2"));
        QCOMPARE(Status(), status);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->value(), 0);
    }

    void blankRingerGivesAnEmptyDocument() {
        QTest::keyClicks(Memo1(), QStringLiteral("4c2"));
        ui::testing::SetNextAnswer(QMessageBox::No);
        ReadBack();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1); // the question only, no report
        QCOMPARE(Text(), QString());
        QCOMPARE(Status(), Blank);
        QCOMPARE(form->Tempo(), 125);
        QVERIFY(!form->Modified());
        QCOMPARE(Caption(), App + QStringLiteral(" - Bez nazwy.txt"));
        QCOMPARE(Record().Count(ReadEepromOp), 128u);
    }

    void codesThatNoNoteGivesAreReported() {
        QByteArray image = Image("4c2 4d2", 125);
        image[3] = char(117);
        // Divisor 2 with a count that divisor 1 would hold: no tempo gives it.
        image[0] = char(2);
        image[1] = char(200);
        Hold(image);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        ReadBack();
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.caption, App);
        QCOMPARE(box.text,
                 QStringLiteral("Odczyt dzwonka zmienił melodię:\n"
                                "• Nagłówek tempa (bajty 0 i 1: 02 C8) nie odpowiada żadnemu "
                                "tempu od 20 w górę.\n"
                                "• Nuta nr 1: kod wysokości 117 nie odpowiada żadnej nucie; "
                                "przyjęto najbliższą, c2 (kod 118)."));
        QCOMPARE(Text(), QStringLiteral("4c2 4d2"));
        QCOMPARE(form->Tempo(), 125); // no tempo in the header: the window's stays
        QCOMPARE(Status(), ReadBackDone);
    }

    void noRingerWarnsWithTheResetHeldUntilTheBoxIsGone() {
        ringer->SetNoDevice(false);
        Memo1()->setPlainText(QStringLiteral("4c2"));
        const QString caption = Caption();
        ui::testing::SetStrict(false);
        ui::testing::SetNextAnswer(QMessageBox::No);
        bool boxShown = false, heldInReset = false;
        size_t edgesAtBox = 0;
        QString boxText;
        QTimer::singleShot(0, pending.get(), [&] {
            std::function<void()> look;
            look = [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    QTimer::singleShot(0, pending.get(), look);
                    return;
                }
                boxShown = true;
                boxText = box->text();
                heldInReset = !Record().resetEdges.empty() && !Record().resetEdges.back().level;
                edgesAtBox = Record().resetEdges.size();
                box->button(QMessageBox::Ok)->click();
            };
            look();
        });
        ReadBack();
        QVERIFY(boxShown);
        QCOMPARE(boxText, NoDevice);
        QVERIFY(heldInReset);
        QCOMPARE(Record().resetEdges.size(), edgesAtBox + 1);
        QCOMPARE(Status(), Failed);
        QCOMPARE(Child<QProgressBar>(*form, "ProgressBar1")->value(), 0);
        QCOMPARE(Record().Count(ReadEepromOp), 0u);
        // Past the question the document stays as it was, as after a cancelled Open.
        QCOMPARE(Text(), QStringLiteral("4c2"));
        QCOMPARE(Caption(), caption);
    }

    void cancelledQuestionTouchesNoPort() {
        Hold(Image("4c2", 125));
        QTest::keyClicks(Memo1(), QStringLiteral("8d1"));
        ui::testing::SetNextAnswer(QMessageBox::Cancel);
        ReadBack();
        QCOMPARE(Record().dataWrites, 0u);
        QCOMPARE(Text(), QStringLiteral("8d1"));
        QVERIFY(form->Modified());
        QCOMPARE(Status(), QStringLiteral("Otwórz plik"));
    }

    void unreachablePortEndsWithItsError() {
        UnreachablePort port;
        platform::InstallPortBackend(&port);
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        platform::InstallPortBackend(ringer.get());
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().constFirst().text,
                 QString::fromUtf8(UnreachablePort::Message));
        QCOMPARE(ui::testing::ShownBoxes().constFirst().icon, QMessageBox::Critical);
        QCOMPARE(Status(), Failed);
        QCOMPARE(Text(), QString());
    }
};

QTEST_MAIN(ReadbackCommandTest)
#include "ReadbackCommandTest.moc"
