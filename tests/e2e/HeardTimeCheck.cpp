// SPDX-License-Identifier: GPL-3.0-or-later
// The play time the sound module's output reports follows the sound heard through a real sound
// server (module_e2e.sh sets it up: a null sink whose monitor is the default input). Melodies are
// played while the module's input records the monitor; forty times a second the output's time is
// compared with how much of the melody the recording holds by then. The recording can only be
// behind what was heard (by its pieces and the monitor's delay), so the output's time must be
// no more than Ahead in front of it, and never behind it by more than Behind. The first play
// finds the null sink asleep in its idle period of two seconds, and its sound starts only when
// the sink wakes, as a sound card that was suspended starts late; the later ones find it awake.
//   heard-time-check MODULE
#include "playback/AudioOutput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr qint64 AheadUSecs = 200000;
constexpr qint64 BehindUSecs = 100000;
constexpr int Plays = 3;

// A tone loud from its first sample to its last, so its start is found in the recording.
std::vector<int16_t> Melody(double seconds) {
    std::vector<int16_t> samples(size_t(seconds * Rate));
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = k / 50 % 2 ? 8000 : -8000;
    return samples;
}

struct Worst {
    qint64 ahead = 0, behind = 0;
    int ticks = 0;
};

// Plays the melody once; false, with the fault printed, when the time ran ahead of the sound or
// lagged behind it.
bool PlayOnce(playback::AudioOutputs &module, const std::vector<int16_t> &melody, int play) {
    playback::NoSound why;
    std::unique_ptr<playback::AudioInput> input = module.MakeInput(why);
    if (!input || !input->Start(why.reason)) {
        std::fprintf(stderr, "no input: %s\n", qPrintable(why.reason));
        return false;
    }
    std::vector<int16_t> heard;
    QEventLoop loop;
    input->OnSamples([&heard](const std::vector<int16_t> &piece) {
        heard.insert(heard.end(), piece.begin(), piece.end());
    });
    input->OnLost([&loop] { loop.exit(1); });
    // What the monitor gave before the melody is the silence of an idle sink: counted from here.
    QTimer::singleShot(300, &loop, [&loop] { loop.exit(0); });
    loop.exec();
    const size_t before = heard.size();

    QByteArray bytes(reinterpret_cast<const char *>(melody.data()), qsizetype(melody.size() * 2));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    std::unique_ptr<playback::AudioOutput> output = module.MakeOutput(why);
    if (!output || !output->Start(&source, why.reason)) {
        std::fprintf(stderr, "no output: %s\n", qPrintable(why.reason));
        return false;
    }
    // How much of the melody the recording holds: from its first loud sample on.
    const auto recorded = [&heard, before]() -> qint64 {
        for (size_t k = before; k < heard.size(); ++k)
            if (std::abs(heard[k]) > 1000)
                return qint64(heard.size() - k) * 1000000 / Rate;
        return 0;
    };
    Worst worst;
    QElapsedTimer clock;
    clock.start();
    bool good = true;
    QTimer tick;
    tick.setInterval(25);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 shown = output->PlayedUSecs();
        const qint64 sound = recorded();
        ++worst.ticks;
        worst.ahead = std::max(worst.ahead, shown - sound);
        worst.behind = std::max(worst.behind, sound - shown);
        if (good && (shown - sound > AheadUSecs || sound - shown > BehindUSecs)) {
            std::printf("play %d, %lld ms after its start: the time says %lld ms, the recording "
                        "holds %lld ms of the melody\n",
                        play, clock.elapsed(), shown / 1000, sound / 1000);
            good = false;
        }
    });
    tick.start();
    output->OnFinished([&loop] { loop.exit(0); });
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(2); });
    const int ended = loop.exec();
    tick.stop();
    output->Stop();
    input->Stop();
    if (ended != 0) {
        std::printf("play %d did not end (%d)\n", play, ended);
        return false;
    }
    std::printf("%s: play %d, %d readings, at most %lld ms ahead of the recording and %lld ms "
                "behind it\n",
                good ? "ok" : "FAIL", play, worst.ticks, worst.ahead / 1000, worst.behind / 1000);
    return good;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: heard-time-check MODULE\n");
        return 2;
    }
    playback::SoundModule module(QString::fromLocal8Bit(argv[1]));
    const std::vector<int16_t> melody = Melody(1.5);
    int failed = 0;
    for (int play = 1; play <= Plays; ++play)
        failed += !PlayOnce(module, melody, play);
    return failed ? 1 : 0;
}
