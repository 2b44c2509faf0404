// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the tuning listens: the desktop's sound input (a microphone, or a phone's line), made by
// the same sound module as the output (playback/AudioOutput.h). Tests give the tuning inputs of
// their own.
//
// The class is all inline: the module implements it without linking the window.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace playback {

class AudioInput : public QObject {
public:
    using QObject::QObject;

    // Starts recording 44 100 Hz mono signed 16-bit samples from the default sound input. False,
    // with the reason as a short Polish phrase, when there is nothing to record from.
    virtual bool Start(QString &reason) = 0;
    // Nothing more is recorded, and no callback is called any more.
    virtual void Stop() = 0;

    // What to call, in this object's thread, with each piece recorded, and once the input went
    // away (the device or the sound server) while recording.
    void OnSamples(std::function<void(const std::vector<int16_t> &)> samples) {
        Samples = std::move(samples);
    }
    void OnLost(std::function<void()> lost) { Lost = std::move(lost); }

protected:
    // The functions called are copies: what they call may well replace them.
    void Deliver(const std::vector<int16_t> &piece) {
        if (const auto samples = Samples)
            samples(piece);
    }
    void Lose() {
        if (const auto lost = Lost)
            lost();
    }

private:
    std::function<void(const std::vector<int16_t> &)> Samples;
    std::function<void()> Lost;
};

} // namespace playback
