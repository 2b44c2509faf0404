// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the player's samples go. The desktop's sound output lives in a module of its own
// (audio/), loaded at the first play: the window starts without any sound library, and works
// without the module, which only playing needs. Tests give the player outputs of their own.
//
// The classes here are all inline: the module implements them without linking the window.
#include "playback/AudioInput.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

class QIODevice;

namespace playback {

// Why a play found nothing to play on, and whose it is to mend: the sound module missing or
// broken is the installation's; anything else (no sound server, no output) the desktop's.
struct NoSound {
    enum class Cause { Installation, Desktop };
    Cause cause = Cause::Desktop;
    QString reason; // a short phrase in the program's language
};

class AudioOutput : public QObject {
public:
    using QObject::QObject;

    // The samples' rate, the ringer's sound's (sound::SampleRate).
    static constexpr int SampleRate = 44100;

    // Starts pulling 44 100 Hz mono signed 16-bit samples from source, which stays open until
    // Stop. False, with the reason as a short Polish phrase, when there is nothing to play on.
    virtual bool Start(QIODevice *source, QString &reason) = 0;
    // Silent at once; nothing more is pulled, and finished is not called any more.
    virtual void Stop() = 0;
    // How much of the source has been heard so far, in microseconds.
    virtual qint64 PlayedUSecs() const = 0;

    // What to call, in this object's thread, once the source ran out and its last sample has
    // been heard, or the sound went away (the device or the sound server) while playing.
    void OnFinished(std::function<void()> finished) { Finished = std::move(finished); }

protected:
    // The function called is a copy: what it calls may well replace it.
    void Finish() {
        if (const auto finished = Finished)
            finished();
    }

private:
    std::function<void()> Finished;
};

// Makes the outputs a player plays on, and the inputs the tuning listens on.
class AudioOutputs {
public:
    virtual ~AudioOutputs() = default;
    // A new output on the default sound device as it is at this moment; null, with why, when
    // there is none to be had.
    virtual std::unique_ptr<AudioOutput> MakeOutput(NoSound &why) = 0;
    // The same for an input on the default sound input; the outputs that only play have none.
    virtual std::unique_ptr<AudioInput> MakeInput(NoSound &why) {
        why = {NoSound::Cause::Desktop,
               QCoreApplication::translate("AudioOutput", "nie ma wejścia dźwięku.")};
        return nullptr;
    }
};

// The desktop's sound: the outputs of the sound module at path, loaded at the first
// MakeOutput. A module that cannot be loaded gives no output, and is tried again next time.
class SoundModule : public AudioOutputs {
public:
    explicit SoundModule(QString path) : Path(std::move(path)) {}
    std::unique_ptr<AudioOutput> MakeOutput(NoSound &why) override;
    std::unique_ptr<AudioInput> MakeInput(NoSound &why) override;

private:
    bool Load(NoSound &why);

    QString Path;
    AudioOutputs *Outputs = nullptr; // the module's, while loaded (it is never unloaded)
};

// The installed sound module, found beside the programs as they are installed or built.
AudioOutputs &DesktopSound();

} // namespace playback

// The interface the sound module's plugin object implements.
Q_DECLARE_INTERFACE(playback::AudioOutputs, "zelvaro.AudioOutputs/3")
