// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ringer session with a programmer that reports from the event loop, as one run
// in another process does: the status texts and the bar follow its reports, the commands that
// touch the ringer wait while it runs, a failure's box carries its details, a read image opens
// as a new document, and a close asked for meanwhile waits for the run's end.
#include "programmer/RingerSession.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/RingerReadback.h"
#include "ui/TempoDialog1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using testing_support::App;

namespace {

using Result = programmer::RingerOutcome::Result;

// A programmer whose run goes on only when the test says so: each Advance is one report,
// delivered from the event loop as a process's output would be.
class LaterProgrammer : public programmer::RingerSession {
public:
    void Write(const RingerImage &image, programmer::RingerRun run) override {
        written = image;
        Begin(std::move(run));
    }
    void Read(programmer::RingerRun run) override { Begin(std::move(run)); }
    void Stop() override { stopAsked = true; }
    bool Busy() const override { return running; }

    // The next report, from the event loop.
    void Later(std::function<void(programmer::RingerRun &)> report) {
        QTimer::singleShot(0, &context, [this, report] { report(run_); });
    }
    void Finish(const programmer::RingerOutcome &outcome) {
        Later([this, outcome](programmer::RingerRun &run) {
            running = false;
            run.finished(outcome);
        });
    }

    std::optional<RingerImage> written;
    bool running = false, stopAsked = false;
    int starts = 0;

private:
    void Begin(programmer::RingerRun run) {
        ++starts;
        running = true;
        run_ = std::move(run);
    }
    programmer::RingerRun run_;
    QObject context;
};

} // namespace

class RingerSessionTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<LaterProgrammer> programmer;

    QString Status() const { return Child<QLabel>(*form, "Label1")->text(); }
    int Bar() const { return Child<QProgressBar>(*form, "ProgressBar1")->value(); }
    QList<bool> RingerCommandsEnabled() const {
        return {Action("ChipProgramEEPROM1")->isEnabled(),
                Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->isEnabled()};
    }
    // Ctrl+D with the tempo dialog confirmed as it stands.
    void Program() {
        QTimer::singleShot(0, form.get(), [] {
            if (TempoDialog->isVisible())
                TempoDialog->OK1->trigger();
        });
        Action("ChipProgramEEPROM1")->trigger();
    }

private slots:
    void initTestCase() { QVERIFY(ui::InstallPolishTranslation(*qApp)); }
    void init() {
        QVERIFY(StartProgramWindows());
        programmer = std::make_unique<LaterProgrammer>();
        form->Ringer().SetProgrammer(programmer.get());
    }
    void cleanup() {
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        form->Ringer().SetProgrammer(nullptr);
        CloseProgramWindows();
        programmer.reset();
    }

    void writeFollowsTheProgrammersReports() {
        Memo1()->setPlainText(QStringLiteral("4c2"));
        Program();
        // The command has returned; the run goes on.
        QVERIFY(programmer->written.has_value());
        QCOMPARE(programmer->written->at(0), uint8_t(0x01));
        QVERIFY(form->Busy());
        QCOMPARE(RingerCommandsEnabled(), (QList<bool>{false, false}));
        // A second start while it runs starts nothing.
        Action("ChipProgramEEPROM1")->trigger();
        Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        QCOMPARE(programmer->starts, 1);

        programmer->Later(
            [](programmer::RingerRun &run) { run.phaseStarted(programmer::RingerPhase::Writing); });
        QTRY_COMPARE(Status(), QStringLiteral("Wysyłanie dzwonka..."));
        programmer->Later([](programmer::RingerRun &run) { run.progressed(128); });
        QTRY_COMPARE(Bar(), 128);
        programmer->Later([](programmer::RingerRun &run) {
            run.phaseStarted(programmer::RingerPhase::Verifying);
        });
        QTRY_COMPARE(Status(), QStringLiteral("Weryfikacja dzwonka..."));
        QCOMPARE(Bar(), 0);
        programmer->Later([](programmer::RingerRun &run) { run.progressed(64); });
        QTRY_COMPARE(Bar(), 64);
        programmer::RingerOutcome outcome;
        outcome.result = Result::VerifyFailed;
        programmer->Finish(outcome);
        QTRY_COMPARE(Status(), QStringLiteral("Bład weryfikacji!"));
        QVERIFY(!form->Busy());
        QCOMPARE(RingerCommandsEnabled(), (QList<bool>{true, true}));
        QVERIFY(ui::testing::ShownBoxes().isEmpty());
    }

    void failureShowsItsMessageAndDetails_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("icon");
        QTest::newRow("failed") << int(Result::Failed) << int(QMessageBox::Critical);
        QTest::newRow("no device") << int(Result::NoDevice) << int(QMessageBox::Warning);
        QTest::newRow("stopped") << int(Result::Stopped) << int(QMessageBox::Warning);
    }
    void failureShowsItsMessageAndDetails() {
        QFETCH(int, result);
        QFETCH(int, icon);
        Program();
        programmer::RingerOutcome outcome;
        outcome.result = Result(result);
        outcome.message = QStringLiteral("Programator nie odpowiada.");
        outcome.details = QStringLiteral("avrdude: ser_recv(): programmer is not responding");
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        programmer->Finish(outcome);
        QTRY_COMPARE(ui::testing::ShownBoxes().size(), 1);
        const auto box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.text, outcome.message);
        QCOMPARE(box.details, outcome.details);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.caption, App);
        QCOMPARE(box.owner, form.get());
        QCOMPARE(Status(), QStringLiteral("Błąd!"));
        QVERIFY(!form->Busy());
    }

    void stopReachesTheProgrammer() {
        Program();
        form->Ringer().Stop();
        QVERIFY(programmer->stopAsked);
        programmer::RingerOutcome outcome;
        outcome.result = Result::Stopped;
        programmer->Finish(outcome);
        QTRY_VERIFY(!form->Busy());
        QCOMPARE(Status(), QStringLiteral("Błąd!"));
    }

    void readImageOpensAsANewDocument() {
        Child<ui::RingerReadback>(*form)->ChipReadEEPROM1->trigger();
        QVERIFY(form->Busy());
        // Typed while the read goes on: asked about before the ringer's melody replaces it.
        QTest::keyClicks(Memo1(), QStringLiteral("8d1"));
        programmer::RingerOutcome outcome;
        outcome.result = Result::Read;
        outcome.image.fill(0xFF);
        outcome.image[0] = 0x01;
        outcome.image[1] = 0x15; // 125 a minute
        outcome.image[2] = 0x08;
        outcome.image[3] = 0x76; // 4c2
        ui::testing::SetNextAnswer(QMessageBox::No);
        programmer->Finish(outcome);
        QTRY_COMPARE(Status(), QStringLiteral("Dzwonek odczytany"));
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(Memo1()->toPlainText(), QStringLiteral("4c2"));
        QVERIFY(!form->HasFile());
    }

    void closeWaitsForTheRunsEnd() {
        Program();
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        programmer::RingerOutcome outcome;
        outcome.result = Result::Written;
        programmer->Finish(outcome);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(Status(), QStringLiteral("Dzwonek przesłany"));
    }
};

QTEST_MAIN(RingerSessionTest)
#include "RingerSessionTest.moc"
