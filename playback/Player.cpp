// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/Player.h"

#include "playback/AudioOutput.h"

#include <QIODevice>
#include <cstring>
#include <vector>

namespace playback {

static_assert(AudioOutput::SampleRate == sound::SampleRate,
              "the outputs play the samples the ringer's sound renders");

namespace {

// The status and the highlight follow the sound this often.
constexpr int TickMs = 50;

// The rendered samples, read in place by the output that pulls them.
class SampleSource : public QIODevice {
public:
    SampleSource(std::vector<int16_t> samples, QObject *parent)
        : QIODevice(parent), Samples(std::move(samples)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return qint64(Samples.size() * sizeof(int16_t)); }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        const qint64 n = std::min(maxSize, size() - pos());
        if (n <= 0)
            return 0;
        std::memcpy(data, reinterpret_cast<const char *>(Samples.data()) + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::vector<int16_t> Samples;
};

} // namespace

Player::Player(QObject *parent) : QObject(parent), Outputs(&DesktopSound()) {
    Ticker.setInterval(TickMs);
    connect(&Ticker, &QTimer::timeout, this, &Player::Tick);
}

Player::~Player() {
    Stop();
}

bool Player::Play(const RingerImage &image, NoSound &why) {
    Stop();
    sound::Timeline timeline = sound::Schedule(image);
    std::vector<int16_t> samples = sound::Render(timeline);
    return Play(std::move(samples), std::move(timeline), why);
}

bool Player::Play(std::vector<int16_t> samples, sound::Timeline timeline, NoSound &why) {
    Stop();
    timeline.length = int64_t(samples.size());
    auto *source = new SampleSource(std::move(samples), this);
    auto output = Outputs->MakeOutput(why);
    // An output that does not start is the desktop's sound failing.
    if (!output || !output->Start(source, why.reason)) {
        if (output)
            output.release()->deleteLater();
        delete source;
        return false;
    }
    Timeline = std::move(timeline);
    Source = source;
    Output = output.release();
    Output->setParent(this);
    Output->OnFinished([this] { End(); });
    PlayedSamples = 0;
    Ticker.start();
    emit Progress();
    return true;
}

void Player::Stop() {
    if (!Output)
        return;
    Ticker.stop();
    Output->Stop();
    Output->OnFinished({});
    // A sound card's output may run its own events on the way out: never inside a command.
    Output->deleteLater();
    Output = nullptr;
    Source->close();
    Source->deleteLater();
    Source = nullptr;
    emit Stopped();
}

void Player::Tick() {
    if (!Output)
        return;
    const int64_t heard = (Output->PlayedUSecs() * sound::SampleRate + 500000) / 1000000;
    PlayedSamples = std::min(heard, Timeline.length);
    emit Progress();
}

void Player::End() {
    PlayedSamples = Timeline.length;
    Stop();
}

} // namespace playback
