// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's sound output and input: a stream on the sound server's default sink, or from its
// default source (PulseAudio, or PipeWire through its PulseAudio service), with a connection of
// its own for each start, so that a server that went away and came back is found again at the
// next start.
//
// The server's events run on the threaded main loop's own thread; everything that touches the
// connection holds the loop's lock. The output's source is read only on that thread, and only
// between Start and Stop, which the player's thread calls; the input's pieces go to the
// tuning's thread as they come.
#include "playback/AudioOutput.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PulseOutput)
};

// The server's buffer for the stream: sound starts as soon as this much is written (at once,
// the samples are all there), so it is also about the delay between the key and the sound.
constexpr pa_usec_t BufferUSecs = 40000;

const pa_sample_spec Format{PA_SAMPLE_S16LE, uint32_t(playback::AudioOutput::SampleRate), 1};

// Calls call in receiver's thread, later, unless receiver is gone by then.
void Later(QObject *receiver, std::function<void()> call) {
    QMetaObject::invokeMethod(
        receiver,
        [alive = QPointer<QObject>(receiver), call = std::move(call)] {
            if (alive)
                call();
        },
        Qt::QueuedConnection);
}

// A connection to the sound server and the loop its events run on, with one stream: what the
// output and the input share.
class PulseClient {
protected:
    virtual ~PulseClient() = default;

    // Starts the loop and, with it locked, calls connect (the stream's own part, which calls
    // ConnectContext first); false, with the reason, after closing again.
    template <typename Connect> bool Open(QString &reason, Connect connect) {
        Close();
        Loop = pa_threaded_mainloop_new();
        if (!Loop || pa_threaded_mainloop_start(Loop) < 0) {
            reason = Texts::tr("nie można uruchomić obsługi dźwięku.");
            Close();
            return false;
        }
        pa_threaded_mainloop_lock(Loop);
        const bool started = connect();
        pa_threaded_mainloop_unlock(Loop);
        if (!started)
            Close();
        return started;
    }

    // With the loop locked: the connection, waited for until ready.
    bool ConnectContext(QString &reason) {
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(Loop);
        Context = pa_context_new(api, "Zelvaro");
        if (!Context) {
            reason = Texts::tr("nie można uruchomić obsługi dźwięku.");
            return false;
        }
        pa_context_set_state_callback(Context, &PulseClient::ContextState, this);
        if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
            !WaitContext()) {
            reason = StreamError(
                QT_TRANSLATE_NOOP("PulseOutput", "nie ma połączenia z serwerem dźwięku (%1)."));
            return false;
        }
        return true;
    }

    // With the loop locked: the connection, and in it a stream of the samples' format whose
    // state is followed; false, with the reason (refused where the format is), when either
    // fails.
    bool NewStream(const char *name, const char *refused, QString &reason) {
        if (!ConnectContext(reason))
            return false;
        Stream = pa_stream_new(Context, name, &Format, nullptr);
        if (!Stream) {
            reason = Texts::tr(refused);
            return false;
        }
        pa_stream_set_state_callback(Stream, &PulseClient::StreamState, this);
        return true;
    }

    // With the loop locked: the stream, waited for until ready.
    bool WaitStream() {
        return WaitFor([this] { return pa_stream_get_state(Stream) == PA_STREAM_READY; },
                       [this] { return PA_STREAM_IS_GOOD(pa_stream_get_state(Stream)); });
    }
    // A reason with the server's last error in place of its %1.
    QString StreamError(const char *reason) const {
        return Texts::tr(reason).arg(QString::fromUtf8(pa_strerror(pa_context_errno(Context))));
    }

    // Ends the stream and the connection, and the loop's thread with them; Closing runs first,
    // with the loop locked.
    void Close() {
        if (!Loop)
            return;
        pa_threaded_mainloop_lock(Loop);
        Active = false;
        Closing();
        if (Stream) {
            pa_stream_set_state_callback(Stream, nullptr, nullptr);
            pa_stream_set_write_callback(Stream, nullptr, nullptr);
            pa_stream_set_read_callback(Stream, nullptr, nullptr);
            pa_stream_disconnect(Stream);
            pa_stream_unref(Stream);
            Stream = nullptr;
        }
        if (Context) {
            pa_context_set_state_callback(Context, nullptr, nullptr);
            pa_context_disconnect(Context);
            pa_context_unref(Context);
            Context = nullptr;
        }
        pa_threaded_mainloop_unlock(Loop);
        pa_threaded_mainloop_stop(Loop);
        pa_threaded_mainloop_free(Loop);
        Loop = nullptr;
    }
    virtual void Closing() {}
    // From the loop's thread, once the connection or the stream failed.
    virtual void Failed() = 0;

    // From the loop's thread: end reaches receiver (this object) in its own thread, once for a
    // start, and not at all once the stream has been stopped or deleted.
    void EndLater(QObject *receiver, std::function<void()> end) {
        if (!Active)
            return;
        Active = false;
        Later(receiver, [this, end = std::move(end)] {
            if (Loop)
                end();
        });
    }

    static void StreamState(pa_stream *stream, void *data) {
        auto *self = static_cast<PulseClient *>(data);
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            self->Failed();
        pa_threaded_mainloop_signal(self->Loop, 0);
    }

    pa_threaded_mainloop *Loop = nullptr;
    pa_context *Context = nullptr;
    pa_stream *Stream = nullptr;
    bool Active = false; // between a successful start and its end, Stop or failure

private:
    // The loop's events, until ready() or, false, until good() no longer holds.
    template <typename Ready, typename Good> bool WaitFor(Ready ready, Good good) {
        for (;;) {
            if (ready())
                return true;
            if (!good())
                return false;
            pa_threaded_mainloop_wait(Loop);
        }
    }
    bool WaitContext() {
        return WaitFor([this] { return pa_context_get_state(Context) == PA_CONTEXT_READY; },
                       [this] { return PA_CONTEXT_IS_GOOD(pa_context_get_state(Context)); });
    }
    static void ContextState(pa_context *context, void *data) {
        auto *self = static_cast<PulseClient *>(data);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            self->Failed();
        pa_threaded_mainloop_signal(self->Loop, 0);
    }
};

class PulseOutput : public playback::AudioOutput, PulseClient {
public:
    ~PulseOutput() override { Close(); }

    bool Start(QIODevice *source, QString &reason) override {
        return Open(reason, [&] { return Connect(source, reason); });
    }

    void Stop() override { Close(); }

    qint64 PlayedUSecs() const override {
        if (!Loop)
            return Heard;
        pa_threaded_mainloop_lock(Loop);
        if (Stream) {
            HearNow();
            AskTiming();
        }
        pa_threaded_mainloop_unlock(Loop);
        return Heard;
    }

private:
    // With the loop locked: the connection, then the stream, each waited for until ready.
    bool Connect(QIODevice *source, QString &reason) {
        // Playing from here on: the stream may take all of a short melody while it is waited
        // for, and its end must not be missed.
        Active = true;
        if (!NewStream(
                "Melodia",
                QT_TRANSLATE_NOOP("PulseOutput",
                                  "serwer dźwięku nie odtwarza dźwięku 44 100 Hz, mono, 16 bitów."),
                reason))
            return false;
        Source = source;
        pa_stream_set_write_callback(Stream, &PulseOutput::Writable, this);
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(BufferUSecs, &Format));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        const auto flags =
            pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(Stream, nullptr, &buffer, flags, nullptr, nullptr) < 0 ||
            !WaitStream()) {
            reason = StreamError(
                QT_TRANSLATE_NOOP("PulseOutput", "nie można otworzyć wyjścia dźwięku (%1)."));
            return false;
        }
        return true;
    }

    void Closing() override {
        if (Stream)
            HearNow();
        if (Timing) {
            pa_operation_cancel(Timing);
            pa_operation_unref(Timing);
            Timing = nullptr;
        }
        Source = nullptr;
    }

    // With the loop locked: Heard brought up to the sample heard now, from the server's last
    // timing. The server had read so much of the stream when it took it, and its sink still held
    // sink_usec of that, not yet heard; from then on the sound went on only while the server
    // said it was playing. A sink that was asleep (a suspended card, an idle null sink) holds a
    // stream's first samples for as long as it takes to wake: the time stays at their start
    // until they are heard, instead of running ahead of a sound that has not begun. It never goes
    // back: a later timing a little behind the guess holds it until the sound catches up.
    void HearNow() const {
        const pa_timing_info *timing = pa_stream_get_timing_info(Stream);
        if (!timing || timing->read_index_corrupt || timing->read_index < 0)
            return;
        qint64 heard = qint64(pa_bytes_to_usec(uint64_t(timing->read_index), &Format)) -
                       qint64(timing->sink_usec);
        if (timing->playing)
            heard += qint64(pa_timeval_age(&timing->timestamp));
        if (timing->write_index >= 0)
            heard =
                std::min(heard, qint64(pa_bytes_to_usec(uint64_t(timing->write_index), &Format)));
        Heard = std::max(Heard, heard);
    }
    // With the loop locked: a fresh timing asked of the server, unless one is on its way or the
    // last is recent. The library's own updates come ever more seldom, up to seconds apart, too
    // seldom to see at once that a sink which was asleep has started.
    void AskTiming() const {
        if (Timing) {
            if (pa_operation_get_state(Timing) == PA_OPERATION_RUNNING)
                return;
            pa_operation_unref(Timing);
            Timing = nullptr;
        }
        const pa_timing_info *timing = pa_stream_get_timing_info(Stream);
        if (timing && pa_timeval_age(&timing->timestamp) < TimingUSecs)
            return;
        Timing = pa_stream_update_timing_info(Stream, nullptr, nullptr);
    }
    void Failed() override { FinishLater(); }
    // The end reaches the player in its own thread.
    void FinishLater() {
        EndLater(this, [this] { Finish(); });
    }

    // The server wants more: as much of the source as it takes, and once the source is used
    // up, a drain whose end is the melody's end.
    static void Writable(pa_stream *stream, size_t bytes, void *data) {
        auto *self = static_cast<PulseOutput *>(data);
        while (bytes > 0 && self->Source && !self->Source->atEnd()) {
            void *buffer = nullptr;
            size_t n = bytes;
            if (pa_stream_begin_write(stream, &buffer, &n) < 0 || !buffer)
                return;
            const qint64 got =
                self->Source->read(static_cast<char *>(buffer), qint64(n & ~size_t(1)));
            if (got <= 0) {
                pa_stream_cancel_write(stream);
                break;
            }
            pa_stream_write(stream, buffer, size_t(got), nullptr, 0, PA_SEEK_RELATIVE);
            bytes -= size_t(got);
        }
        if (self->Source && self->Source->atEnd() && !self->Draining) {
            self->Draining = true;
            pa_operation *drain = pa_stream_drain(stream, &PulseOutput::Drained, self);
            if (drain)
                pa_operation_unref(drain);
        }
    }
    static void Drained(pa_stream *, int, void *data) {
        static_cast<PulseOutput *>(data)->FinishLater();
    }

    // A timing this old is asked for afresh when the time is read.
    static constexpr pa_usec_t TimingUSecs = 50000;

    QIODevice *Source = nullptr;
    bool Draining = false; // the source is all written
    mutable qint64 Heard = 0;
    mutable pa_operation *Timing = nullptr; // the timing asked for, until it came
};

// The tuning's input: a recording stream from the default source, each piece the server gives
// handed to the input's thread.
class PulseInput : public playback::AudioInput, PulseClient {
public:
    ~PulseInput() override { Close(); }

    bool Start(QString &reason) override {
        return Open(reason, [&] { return Connect(reason); });
    }
    void Stop() override { Close(); }

private:
    // Pieces of about a twentieth of a second.
    static constexpr pa_usec_t PieceUSecs = 50000;

    bool Connect(QString &reason) {
        Active = true;
        if (!NewStream(
                "Dzwonek",
                QT_TRANSLATE_NOOP("PulseOutput",
                                  "serwer dźwięku nie nagrywa dźwięku 44 100 Hz, mono, 16 bitów."),
                reason))
            return false;
        pa_stream_set_read_callback(Stream, &PulseInput::Readable, this);
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = buffer.prebuf = buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(pa_usec_to_bytes(PieceUSecs, &Format));
        if (pa_stream_connect_record(Stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY) < 0 ||
            !WaitStream()) {
            reason = StreamError(
                QT_TRANSLATE_NOOP("PulseOutput", "nie można otworzyć wejścia dźwięku (%1)."));
            return false;
        }
        return true;
    }

    // The loss reaches the tuning in its own thread.
    void Failed() override {
        EndLater(this, [this] { Lose(); });
    }

    static void Readable(pa_stream *stream, size_t, void *data) {
        auto *self = static_cast<PulseInput *>(data);
        std::vector<int16_t> piece;
        while (pa_stream_readable_size(stream) > 0) {
            const void *bytes = nullptr;
            size_t n = 0;
            if (pa_stream_peek(stream, &bytes, &n) < 0 || n == 0)
                break;
            const size_t at = piece.size();
            piece.resize(at + n / 2); // a hole in the recording (no bytes) is silence
            if (bytes)
                std::memcpy(piece.data() + at, bytes, n / 2 * 2);
            pa_stream_drop(stream);
        }
        if (piece.empty() || !self->Active)
            return;
        Later(self, [self, piece = std::move(piece)] {
            if (self->Loop)
                self->Deliver(piece);
        });
    }
};

class PulseModule : public QObject, public playback::AudioOutputs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "zelvaro.AudioOutputs/3")
    Q_INTERFACES(playback::AudioOutputs)

public:
    std::unique_ptr<playback::AudioOutput> MakeOutput(playback::NoSound &) override {
        return std::make_unique<PulseOutput>();
    }
    std::unique_ptr<playback::AudioInput> MakeInput(playback::NoSound &) override {
        return std::make_unique<PulseInput>();
    }
};

} // namespace

#include "PulseOutput.moc"
