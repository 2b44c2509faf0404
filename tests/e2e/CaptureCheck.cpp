// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module's input through a real sound server: tones rendered off true pitch (0.5 %,
// 2 %, 10 %), with a piezo's loud third harmonic and noise, are played by the module's own output
// into a null sink while its input records the sink's monitor (module_e2e.sh sets the server
// up); each recording's frequency, measured as the tuning measures it, is the tone's within
// 0.1 %.
//   capture-check MODULE
#include "playback/AudioOutput.h"
#include "tuning/Calibration.h"
#include "tuning/ToneFrequency.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

std::vector<int16_t> Tone(double hz, double seconds) {
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 1500);
    std::vector<int16_t> samples(size_t(seconds * Rate));
    for (size_t k = 0; k < samples.size(); ++k) {
        const double cycles = hz * double(k) / Rate;
        const double v = (cycles - std::floor(cycles) < 0.5 ? 3000 : -3000) +
                         6000 * std::sin(2 * Pi * 3 * cycles) + noise(random);
        samples[k] = int16_t(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    return samples;
}

// Plays the samples on the module's output while its input records; what it heard.
std::vector<int16_t> PlayAndRecord(playback::AudioOutputs &module,
                                   const std::vector<int16_t> &tone) {
    playback::NoSound why;
    QString &reason = why.reason;
    std::unique_ptr<playback::AudioInput> input = module.MakeInput(why);
    std::vector<int16_t> heard;
    QEventLoop loop;
    if (!input || !input->Start(reason)) {
        std::fprintf(stderr, "no input: %s\n", qPrintable(reason));
        return heard;
    }
    input->OnSamples([&heard](const std::vector<int16_t> &piece) {
        heard.insert(heard.end(), piece.begin(), piece.end());
    });
    input->OnLost([&loop] { loop.exit(1); });
    QByteArray bytes(reinterpret_cast<const char *>(tone.data()), qsizetype(tone.size() * 2));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    std::unique_ptr<playback::AudioOutput> output = module.MakeOutput(why);
    if (!output || !output->Start(&source, reason)) {
        std::fprintf(stderr, "no output: %s\n", qPrintable(reason));
        return {};
    }
    // A little after the end, for the monitor to pass on the last of it.
    output->OnFinished([&loop] { QTimer::singleShot(300, &loop, [&loop] { loop.exit(0); }); });
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(2); });
    const int ended = loop.exec();
    output->Stop();
    input->Stop();
    if (ended != 0)
        std::fprintf(stderr, "the play did not end (%d)\n", ended);
    return ended == 0 ? heard : std::vector<int16_t>{};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture-check MODULE\n");
        return 2;
    }
    playback::SoundModule module(QString::fromLocal8Bit(argv[1]));
    const tuning::ToneSearch search{tuning::ReferenceHz * 0.8, tuning::ReferenceHz * 1.2, Rate};
    int failed = 0;
    for (const double off : {0.005, -0.02, 0.10}) {
        const double hz = tuning::ReferenceHz * (1 + off);
        const std::vector<int16_t> heard = PlayAndRecord(module, Tone(hz, 2.5));
        // The two seconds the tuning listens to, from where the tone is heard.
        size_t from = 0;
        while (from < heard.size() && std::abs(heard[from]) < 1000)
            ++from;
        const size_t length = std::min(heard.size() - from, size_t(2 * Rate));
        const std::vector<int16_t> listened(heard.begin() + long(from),
                                            heard.begin() + long(from + length));
        const std::optional<double> measured = tuning::ToneFrequency(listened, search);
        const bool good =
            length >= size_t(Rate) && measured && std::abs(*measured - hz) < 0.001 * hz;
        std::printf("%s: %.3f Hz played, %zu samples heard, %s measured\n", good ? "ok" : "FAIL",
                    hz, length,
                    measured ? qPrintable(QString::number(*measured, 'f', 3)) : "nothing");
        failed += !good;
    }
    return failed ? 1 : 0;
}
