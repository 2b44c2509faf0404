// SPDX-License-Identifier: GPL-3.0-or-later
// A programming run through avrdude against the programmer emulator on a pseudo-terminal, two
// ways in the same run, with the same arguments:
//   alone   avrdude started as from the command line (posix_spawn, output to /dev/null), the
//           reference
//   window  the window's own path: the main window with the avrdude session as its programmer,
//           its Write from the programming command's image to the outcome shown, with the
//           process, the output read and parsed, the status and bar repainted on the offscreen
//           platform
// window reports vs_alone_pct, its mean against alone's; the goal is within 5 %.
#include "melody/RingerImage.h"
#include "programmer/AvrdudeCommand.h"
#include "programmer/AvrdudeSession.h"
#include "tests/support/Stk500Emulator.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

testing_support::Stk500Emulator &Emulator() {
    static testing_support::Stk500Emulator emulator;
    return emulator;
}

programmer::AvrdudeSettings Settings() {
    programmer::AvrdudeSettings settings;
    settings.Programmer = QStringLiteral("stk500v1");
    settings.Port = QString::fromStdString(Emulator().Port());
    settings.Baud = QStringLiteral("19200");
    settings.BitClock.clear();
    return settings;
}

RingerImage Image() {
    return BuildRingerImage("4c2 8d2 8e2 4f2 2g2 4a2 4h2 1c3", 125);
}

double AloneSeconds = 0;

void BM_AvrdudeRun_alone(benchmark::State &state) {
    QTemporaryFile file;
    const RingerImage image = Image();
    if (!file.open() || file.write(reinterpret_cast<const char *>(image.data()), 128) != 128 ||
        !file.flush()) {
        state.SkipWithError("temporary file");
        return;
    }
    const QStringList arguments =
        programmer::AvrdudeArguments(Settings(), {programmer::EepromWrite(file.fileName())});
    std::vector<std::string> words{"avrdude"};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "avrdude", &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("avrdude failed");
            break;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&actions);
    AloneSeconds = state.iterations() ? total / double(state.iterations()) : 0;
}
BENCHMARK(BM_AvrdudeRun_alone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AvrdudeRun_window(benchmark::State &state) {
    TForm1 form;
    form.show();
    programmer::AvrdudeSession session;
    session.SetSettings(Settings());
    form.Ringer().SetProgrammer(&session);
    const RingerImage image = Image();
    double total = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool written = false;
        programmer::RingerRun run;
        run.finished = [&](const programmer::RingerOutcome &outcome) {
            written = outcome.result == programmer::RingerOutcome::Result::Written;
            loop.quit();
        };
        const auto start = Clock::now();
        form.Ringer().Write(image, run);
        if (form.Busy())
            loop.exec();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!written) {
            state.SkipWithError("run failed");
            break;
        }
    }
    form.Ringer().SetProgrammer(nullptr);
    const double mean = state.iterations() ? total / double(state.iterations()) : 0;
    if (AloneSeconds > 0)
        state.counters["vs_alone_pct"] = (mean / AloneSeconds - 1) * 100;
}
BENCHMARK(BM_AvrdudeRun_window)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
