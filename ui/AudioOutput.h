#pragma once
// Where the player's samples go: the desktop's default sound output through Qt Multimedia in
// the program, a recorder in tests (test machines have no sound card).
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace ui {

class AudioOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts pulling 44 100 Hz mono signed 16-bit samples from source, which stays open until
    // Stop. False, with the reason as a short Polish phrase, when there is nothing to play on.
    virtual bool Start(QIODevice *source, QString &reason) = 0;
    // Silent at once; nothing more is pulled.
    virtual void Stop() = 0;
    // How much of the source has been heard so far, in microseconds.
    virtual qint64 PlayedUSecs() const = 0;

signals:
    // The source ran out and its last sample has been heard.
    void Finished();
};

// A new output on the desktop's default sound device, as it is at this moment.
std::unique_ptr<AudioOutput> MakeAudioOutput();

namespace testing {
// MakeAudioOutput gives what make gives instead; an empty function restores the sound card.
void SetAudioOutputMaker(std::function<std::unique_ptr<AudioOutput>()> make);
} // namespace testing

} // namespace ui
