// The desktop's sound output: a stream on the sound server's default sink (PulseAudio, or
// PipeWire through its PulseAudio service), with a connection of its own for each start, so
// that a server that went away and came back is found again at the next start.
//
// The server's events run on the threaded main loop's own thread; everything that touches the
// connection holds the loop's lock. The source is read only on that thread, and only between
// Start and Stop, which the player's thread calls.
#include "playback/AudioOutput.h"

#include <QIODevice>
#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

namespace {

// The server's buffer for the stream: sound starts as soon as this much is written (at once,
// the samples are all there), so it is also about the delay between the key and the sound.
constexpr pa_usec_t BufferUSecs = 40000;

class PulseOutput : public ui::AudioOutput {
public:
    ~PulseOutput() override { Close(); }

    bool Start(QIODevice *source, QString &reason) override {
        Close();
        Loop = pa_threaded_mainloop_new();
        if (!Loop || pa_threaded_mainloop_start(Loop) < 0) {
            reason = QStringLiteral("nie można uruchomić obsługi dźwięku.");
            Close();
            return false;
        }
        pa_threaded_mainloop_lock(Loop);
        const bool started = Connect(source, reason);
        pa_threaded_mainloop_unlock(Loop);
        if (!started)
            Close();
        return started;
    }

    void Stop() override { Close(); }

    qint64 PlayedUSecs() const override {
        if (!Loop)
            return Heard;
        pa_threaded_mainloop_lock(Loop);
        pa_usec_t usecs = 0;
        if (Stream && pa_stream_get_time(Stream, &usecs) == 0)
            Heard = qint64(usecs);
        pa_threaded_mainloop_unlock(Loop);
        return Heard;
    }

private:
    // With the loop locked: the connection, then the stream, each waited for until ready.
    bool Connect(QIODevice *source, QString &reason) {
        // Playing from here on: the stream may take all of a short melody while it is waited
        // for, and its end must not be missed.
        Playing = true;
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(Loop);
        Context = pa_context_new(api, "Zelvaro");
        if (!Context) {
            reason = QStringLiteral("nie można uruchomić obsługi dźwięku.");
            return false;
        }
        pa_context_set_state_callback(Context, &PulseOutput::ContextState, this);
        if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
            !WaitContext()) {
            reason = QStringLiteral("nie ma połączenia z serwerem dźwięku (%1).")
                         .arg(QString::fromUtf8(pa_strerror(pa_context_errno(Context))));
            return false;
        }
        const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(ui::AudioOutput::SampleRate), 1};
        Stream = pa_stream_new(Context, "Melodia", &spec, nullptr);
        if (!Stream) {
            reason =
                QStringLiteral("serwer dźwięku nie odtwarza dźwięku 44 100 Hz, mono, 16 bitów.");
            return false;
        }
        Source = source;
        pa_stream_set_state_callback(Stream, &PulseOutput::StreamState, this);
        pa_stream_set_write_callback(Stream, &PulseOutput::Writable, this);
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(BufferUSecs, &spec));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        const auto flags = pa_stream_flags_t(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(Stream, nullptr, &buffer, flags, nullptr, nullptr) < 0 ||
            !WaitStream()) {
            reason = QStringLiteral("nie można otworzyć wyjścia dźwięku (%1).")
                         .arg(QString::fromUtf8(pa_strerror(pa_context_errno(Context))));
            return false;
        }
        return true;
    }

    bool WaitContext() {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(Context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state))
                return false;
            pa_threaded_mainloop_wait(Loop);
        }
    }
    bool WaitStream() {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(Stream);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                return false;
            pa_threaded_mainloop_wait(Loop);
        }
    }

    // Ends the stream and the connection, and the loop's thread with them.
    void Close() {
        if (!Loop)
            return;
        pa_threaded_mainloop_lock(Loop);
        Playing = false;
        if (Stream) {
            pa_usec_t usecs = 0;
            if (pa_stream_get_time(Stream, &usecs) == 0)
                Heard = qint64(usecs);
            pa_stream_set_state_callback(Stream, nullptr, nullptr);
            pa_stream_set_write_callback(Stream, nullptr, nullptr);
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
        Source = nullptr;
        pa_threaded_mainloop_unlock(Loop);
        pa_threaded_mainloop_stop(Loop);
        pa_threaded_mainloop_free(Loop);
        Loop = nullptr;
    }

    // From the loop's thread: the end reaches the player in its own thread, and not at all
    // once the output has been stopped or deleted.
    void FinishLater() {
        if (!Playing)
            return;
        Playing = false;
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<PulseOutput>(this)] {
                if (self && self->Loop)
                    self->Finish();
            },
            Qt::QueuedConnection);
    }

    static void ContextState(pa_context *context, void *data) {
        auto *self = static_cast<PulseOutput *>(data);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            self->FinishLater();
        pa_threaded_mainloop_signal(self->Loop, 0);
    }
    static void StreamState(pa_stream *stream, void *data) {
        auto *self = static_cast<PulseOutput *>(data);
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            self->FinishLater();
        pa_threaded_mainloop_signal(self->Loop, 0);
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

    pa_threaded_mainloop *Loop = nullptr;
    pa_context *Context = nullptr;
    pa_stream *Stream = nullptr;
    QIODevice *Source = nullptr;
    bool Playing = false;  // between a successful start and its end, Stop or failure
    bool Draining = false; // the source is all written
    mutable qint64 Heard = 0;
};

class PulseModule : public QObject, public ui::AudioOutputs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "zelvaro.AudioOutputs/2")
    Q_INTERFACES(ui::AudioOutputs)

public:
    std::unique_ptr<ui::AudioOutput> MakeOutput(ui::NoSound &) override {
        return std::make_unique<PulseOutput>();
    }
};

} // namespace

#include "PulseOutput.moc"
