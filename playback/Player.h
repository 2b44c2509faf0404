// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player: an image rendered whole as the ringer plays it, then pulled by an audio output
// while the window goes on taking input. It knows nothing of the window; the window's commands
// (Playback) start and stop it and show where it is.
#include "sound/RingerSound.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

class QIODevice;

namespace playback {

struct NoSound;

class AudioOutput;
class AudioOutputs;

class Player : public QObject {
    Q_OBJECT
public:
    // Plays on the desktop's sound (DesktopSound).
    explicit Player(QObject *parent = nullptr);
    ~Player() override;

    // Plays on the outputs that outputs makes from the next start on; outputs must outlive
    // the player.
    void PlayOn(AudioOutputs &outputs) { Outputs = &outputs; }

    // Plays the image from its start, in place of whatever plays now. False, with why, when
    // there is no sound output; nothing plays then. Throws platform::PlatformError for an image
    // too long to render.
    bool Play(const RingerImage &image, NoSound &why);
    // Plays samples rendered elsewhere (the bell's firmware in the simulator), timeline saying
    // where the notes are; as Play otherwise.
    bool Play(std::vector<int16_t> samples, sound::Timeline timeline, NoSound &why);
    // Ends what plays; nothing when nothing does.
    void Stop();

    // While playing: what has been heard, in samples, and the note now playing (its pair from
    // 0; -1 before the first note and after the last).
    int64_t Played() const { return PlayedSamples; }
    int Note() const { return Timeline.NoteAt(PlayedSamples); }
    int64_t Length() const { return Timeline.length; }

signals:
    // Where the playing has got to, a few times a second.
    void Progress();
    // Playing ended: stopped, replaced by a new start, or at the end of the melody.
    void Stopped();

private:
    void Tick();
    void End();

    AudioOutputs *Outputs;
    sound::Timeline Timeline;
    QIODevice *Source = nullptr; // owns the rendered samples
    AudioOutput *Output = nullptr;
    int64_t PlayedSamples = 0;
    QTimer Ticker;
};

} // namespace playback
