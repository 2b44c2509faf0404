// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio output that records instead of sounding: a test pulls the samples as a sound card
// would, and sees what was played, when it was stopped, or refuses as a machine without sound.
#include "playback/AudioOutput.h"
#include "sound/RingerSound.h"

#include <QByteArray>
#include <QIODevice>
#include <QPointer>
#include <memory>

class RecordingOutput;

// What every output made by RecordingSound did. The outputs themselves go with the player.
struct Recording {
    QString refuse; // not empty: every start fails with this reason
    int starts = 0, refusals = 0, stops = 0;
    QByteArray pulled;              // the bytes pulled since the last start
    QPointer<RecordingOutput> live; // the output last started, while it plays
};

class RecordingOutput : public playback::AudioOutput {
public:
    explicit RecordingOutput(Recording &recording) : rec(recording) {}

    bool Start(QIODevice *source, QString &reason) override {
        if (!rec.refuse.isEmpty()) {
            ++rec.refusals;
            reason = rec.refuse;
            return false;
        }
        ++rec.starts;
        rec.pulled.clear();
        rec.live = this;
        src = source;
        return true;
    }
    void Stop() override {
        ++rec.stops;
        src = nullptr;
        if (rec.live == this)
            rec.live = nullptr;
    }
    // Pulled counts as heard at once.
    qint64 PlayedUSecs() const override { return pulledSamples * 1000000 / sound::SampleRate; }

    // Takes the next samples; once the source is used up, the last of it has been heard.
    void Pull(qint64 samples) {
        const QByteArray got = src->read(samples * 2);
        rec.pulled += got;
        pulledSamples += got.size() / 2;
        if (src->atEnd())
            Finish();
    }

private:
    Recording &rec;
    QIODevice *src = nullptr;
    qint64 pulledSamples = 0;
};

// Outputs that record into recording, for a player to play on (Player::PlayOn).
class RecordingSound : public playback::AudioOutputs {
public:
    explicit RecordingSound(Recording &recording) : rec(recording) {}
    std::unique_ptr<playback::AudioOutput> MakeOutput(playback::NoSound &) override {
        return std::make_unique<RecordingOutput>(rec);
    }

private:
    Recording &rec;
};
