#include "ui/AudioOutput.h"

#include "sound/RingerSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

namespace ui {

namespace {

std::function<std::unique_ptr<AudioOutput>()> &Maker() {
    static std::function<std::unique_ptr<AudioOutput>()> make;
    return make;
}

QAudioFormat RingerFormat() {
    QAudioFormat format;
    format.setSampleRate(sound::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The default output through a QAudioSink that pulls from the source.
class SpeakerOutput : public AudioOutput {
public:
    bool Start(QIODevice *source, QString &reason) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            reason = QStringLiteral("system nie ma żadnego wyjścia dźwięku.");
            return false;
        }
        const QAudioFormat format = RingerFormat();
        if (!device.isFormatSupported(format)) {
            reason = QStringLiteral("wyjście „%1” nie odtwarza dźwięku 44 100 Hz, mono, 16 bitów.")
                         .arg(device.description());
            return false;
        }
        Sink = new QAudioSink(device, format, this);
        connect(Sink, &QAudioSink::stateChanged, this, &SpeakerOutput::SinkStateChanged);
        Source = source;
        Sink->start(source);
        if (Sink->error() != QAudio::NoError || Sink->state() == QAudio::StoppedState) {
            reason = QStringLiteral("nie można otworzyć wyjścia „%1”.").arg(device.description());
            Stop();
            return false;
        }
        Drain.setInterval(20);
        connect(&Drain, &QTimer::timeout, this, &SpeakerOutput::CheckDrained);
        return true;
    }

    void Stop() override {
        Drain.stop();
        Source = nullptr;
        if (Sink)
            Sink->stop();
    }

    qint64 PlayedUSecs() const override { return Sink ? Sink->processedUSecs() : 0; }

private:
    // The sink goes idle when the source runs out, while its buffer still holds the last
    // tenth of a second or so: the end comes once that has been heard too. A sink that stops
    // on its own (the device or the sound server went away) ends the playing there.
    void SinkStateChanged(QAudio::State state) {
        if (!Source)
            return;
        if (state == QAudio::IdleState && Sink->error() == QAudio::NoError && Source->atEnd() &&
            !Drain.isActive()) {
            SinceIdle.start();
            Drain.start();
        } else if (state == QAudio::StoppedState && Sink->error() != QAudio::NoError) {
            Drain.stop();
            emit Finished();
        }
    }
    void CheckDrained() {
        const qint64 sourceUSecs = Source ? Source->size() / 2 * 1000000 / sound::SampleRate : 0;
        // Should the sink stop counting, its buffer's length is the longest wait.
        const qint64 bufferMs = Sink->bufferSize() / 2 * 1000 / sound::SampleRate;
        if (PlayedUSecs() >= sourceUSecs || SinceIdle.elapsed() > bufferMs + 500) {
            Drain.stop();
            emit Finished();
        }
    }

    QAudioSink *Sink = nullptr;
    QIODevice *Source = nullptr;
    QTimer Drain;
    QElapsedTimer SinceIdle;
};

} // namespace

std::unique_ptr<AudioOutput> MakeAudioOutput() {
    if (Maker())
        return Maker()();
    return std::make_unique<SpeakerOutput>();
}

namespace testing {
void SetAudioOutputMaker(std::function<std::unique_ptr<AudioOutput>()> make) {
    Maker() = std::move(make);
}
} // namespace testing

} // namespace ui
