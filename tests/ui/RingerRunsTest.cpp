// SPDX-License-Identifier: GPL-3.0-or-later
// The window's runs without a window: RingerRuns handed stand-ins for the command gate and
// the status panel, and a programmer that reports as the test scripts it. What the panel shows
// for each phase and outcome, the boxes, the commands disabled while a run goes on, and the
// refusal of a second run.
#include "ui/RingerRuns.h"

#include "ringer/ProgressPace.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/CommandGate.h"
#include "ui/StatusPanel.h"

#include <QAction>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

using Result = programmer::RingerOutcome::Result;

namespace {

const QString Caption = QStringLiteral("Okno próbne");

// The command gate of a window: a caption, a window for the boxes, commands that are plain
// actions, and the guard.
class StandInGate : public ui::CommandGate {
public:
    QWidget window;
    int guarded = 0;

    QWidget *Window() override { return &window; }
    QString Caption() const override { return ::Caption; }
    void Guard(const std::function<void()> &command) override {
        ++guarded;
        command();
    }
    QAction *AddCommand(ui::CommandMenu, const QString &caption, const QKeySequence &,
                        std::function<void()>) override {
        return new QAction(caption, &window);
    }
    void AddSeparator(ui::CommandMenu) override {}
    void RunProgramming() override {}
};

// A status panel that notes what it is asked to show.
class StandInPanel : public ui::StatusPanel {
public:
    QStringList shown, registered;
    std::vector<int> positions;

    void ShowStatus(const QString &text) override { shown << text; }
    void ShowDocumentStatus(const QString &text) override { shown << text; }
    void ForgetDocumentStatus() override {}
    void ShowProgress(int position) override { positions.push_back(position); }
    void AddStatusTexts(const QStringList &texts) override { registered += texts; }
    void AddPanelWidget(QWidget *) override {}
};

// A programmer whose run reports at once, as the cable's does, with the outcome given; or,
// held, one that waits until the test finishes it.
class ScriptedProgrammer : public programmer::RingerSession {
public:
    programmer::RingerOutcome outcome;
    bool hold = false;

    void Write(const RingerImage &, programmer::RingerRun run) override {
        Run(std::move(run), {programmer::RingerPhase::Writing, programmer::RingerPhase::Verifying});
    }
    void Read(programmer::RingerRun run) override {
        Run(std::move(run), {programmer::RingerPhase::Reading});
    }
    void Stop() override {}
    bool Busy() const override { return held_ != nullptr; }

    void Finish() {
        auto run = std::move(held_);
        run->finished(outcome);
    }

private:
    void Run(programmer::RingerRun run, std::initializer_list<programmer::RingerPhase> phases) {
        for (const programmer::RingerPhase phase : phases) {
            run.phaseStarted(phase);
            for (int position = 1; position <= programmer::RingerSession::ProgressEnd; ++position)
                run.progressed(position);
        }
        if (hold) {
            held_ = std::make_unique<programmer::RingerRun>(std::move(run));
            return;
        }
        run.decided(outcome);
        run.finished(outcome);
    }
    std::unique_ptr<programmer::RingerRun> held_;
};

} // namespace

class RingerRunsTest : public QObject {
    Q_OBJECT

    StandInGate gate;
    StandInPanel panel;
    ScriptedProgrammer cable;
    std::unique_ptr<ringer::ProgressPace> pace;
    std::unique_ptr<ui::RingerRuns> runs;
    int ended = 0, stops = 0;

private slots:
    void init() {
        ui::testing::Reset();
        ui::testing::SetStrict(true);
        panel = StandInPanel();
        cable = ScriptedProgrammer();
        ended = stops = gate.guarded = 0;
        pace = std::make_unique<ringer::ProgressPace>(
            [this](int position) { panel.ShowProgress(position); },
            programmer::RingerSession::ProgressEnd);
        ui::RingerRuns::Window window;
        window.stopPlaying = [this] { ++stops; };
        window.ended = [this] { ++ended; };
        runs = std::make_unique<ui::RingerRuns>(gate, panel, *pace, cable, std::move(window));
    }
    void cleanup() {
        runs.reset();
        QCOMPARE(ui::testing::Unexpected(), 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
    }

    // Each text the runs show is registered with the panel, so its font fits them all.
    void registersEveryTextItShows() {
        QCOMPARE(panel.registered,
                 (QStringList{"Wysyłanie dzwonka...", "Weryfikacja dzwonka...", "Dzwonek przesłany",
                              "Bład weryfikacji!", "Błąd!", "Odczytywanie dzwonka..."}));
    }

    void aWriteShowsItsPhasesAndOutcome_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("icon"); // of the box; NoIcon for none
        QTest::newRow("written") << int(Result::Written) << QString() << "Dzwonek przesłany"
                                 << int(QMessageBox::NoIcon);
        QTest::newRow("verify failed") << int(Result::VerifyFailed) << QString()
                                       << "Bład weryfikacji!" << int(QMessageBox::NoIcon);
        QTest::newRow("no device, box shown by the session")
            << int(Result::NoDevice) << QString() << "Błąd!" << int(QMessageBox::NoIcon);
        QTest::newRow("failed") << int(Result::Failed) << "Port zajęty."
                                << "Błąd!" << int(QMessageBox::Critical);
        QTest::newRow("stopped") << int(Result::Stopped) << "Przerwano."
                                 << "Błąd!" << int(QMessageBox::Warning);
    }
    void aWriteShowsItsPhasesAndOutcome() {
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(int, icon);
        cable.outcome.result = Result(result);
        cable.outcome.message = message;
        cable.outcome.details = QStringLiteral("wyjście programatora");
        if (icon != QMessageBox::NoIcon)
            ui::testing::SetNextAnswer(QMessageBox::Ok);
        int finished = 0;
        programmer::RingerRun run;
        run.finished = [&](const programmer::RingerOutcome &outcome) {
            ++finished;
            QCOMPARE(int(outcome.result), result);
        };
        {
            const auto preparation = runs->PrepareRun();
            QCOMPARE(stops, 1); // what plays stops before the run
            QVERIFY(runs->Prepared());
            runs->Write(RingerImage{}, run);
            QVERIFY(!runs->Prepared());
        }
        QVERIFY(!runs->Busy());
        QCOMPARE(finished, 1);
        QCOMPARE(ended, 1);
        QCOMPARE(gate.guarded, 1); // the caller's finished runs inside the guard
        // The outcome's status as soon as it is decided; a failure says it again at the end.
        QStringList shown;
        for (const QString &text : panel.shown)
            if (shown.isEmpty() || shown.constLast() != text)
                shown << text;
        QCOMPARE(shown, (QStringList{QString(), "Wysyłanie dzwonka...", "Weryfikacja dzwonka...",
                                     status}));
        // Each phase's start and end are shown, whatever the pace spares between them.
        QCOMPARE(panel.positions.front(), 0);
        QCOMPARE(panel.positions.back(), programmer::RingerSession::ProgressEnd);
        QCOMPARE(std::count(panel.positions.begin(), panel.positions.end(), 0), 3);
        const auto &boxes = ui::testing::ShownBoxes();
        QCOMPARE(boxes.size(), icon == QMessageBox::NoIcon ? 0 : 1);
        if (!boxes.isEmpty()) {
            QCOMPARE(int(boxes.first().icon), icon);
            QCOMPARE(boxes.first().caption, Caption);
            QCOMPARE(boxes.first().text, message);
            QCOMPARE(boxes.first().details, QStringLiteral("wyjście programatora"));
            QCOMPARE(boxes.first().owner, &gate.window);
        }
    }

    // A command that prepared a run and ends without one (refused, or failed on the way) no
    // longer holds a close of the window back.
    void aPreparationWithoutARunEndsWithIt() {
        {
            const auto preparation = runs->PrepareRun();
            QVERIFY(runs->Prepared());
            QCOMPARE(panel.shown, QStringList{QString()});
        }
        QVERIFY(!runs->Prepared());
        QVERIFY(!runs->Busy());
    }

    void aReadShowsItsPhaseAndLeavesTheOutcomeToTheReader() {
        cable.outcome.result = Result::Read;
        runs->Read({});
        QCOMPARE(panel.shown, (QStringList{"Odczytywanie dzwonka..."}));
    }

    // While a run goes on, the ringer commands are disabled and a second run is refused in a
    // box, its caller told; the end enables them again.
    void aRunInProgressDisablesTheCommandsAndRefusesAnother() {
        QAction command(QStringLiteral("Zaprogramuj"));
        runs->AddRingerCommand(&command);
        QVERIFY(runs->IsRingerCommand(&command));
        QList<bool> busy;
        runs->FollowBusy([&](bool now) { busy << now; });
        cable.hold = true;
        cable.outcome.result = Result::Written;
        runs->Write(RingerImage{}, {});
        QVERIFY(runs->Busy());
        QVERIFY(!command.isEnabled());

        ui::testing::SetNextAnswer(QMessageBox::Ok);
        QString refusal;
        programmer::RingerRun second;
        second.finished = [&](const programmer::RingerOutcome &outcome) {
            refusal = outcome.message;
        };
        runs->Read(second);
        QCOMPARE(refusal, programmer::RingerBusyMessage());
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        QCOMPARE(ui::testing::ShownBoxes().first().text, programmer::RingerBusyMessage());

        cable.Finish();
        QVERIFY(!runs->Busy());
        QVERIFY(command.isEnabled());
        QCOMPARE(busy, (QList<bool>{true, false}));
    }
};

QTEST_MAIN(RingerRunsTest)
#include "RingerRunsTest.moc"
