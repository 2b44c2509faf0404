// SPDX-License-Identifier: GPL-3.0-or-later
// A sound module that names a function no library defines, as a module built against another
// version of its sound library does. It implements the interface, so only the dynamic linker
// can tell that it cannot work.
#include "playback/AudioOutput.h"

#include <QObject>

extern "C" void zelvaro_sound_symbol_nobody_defines();

namespace {

class BrokenModule : public QObject, public playback::AudioOutputs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "zelvaro.AudioOutputs/1")
    Q_INTERFACES(playback::AudioOutputs)

public:
    std::unique_ptr<playback::AudioOutput> MakeOutput(playback::NoSound &) override {
        zelvaro_sound_symbol_nobody_defines();
        return nullptr;
    }
};

} // namespace

#include "BrokenSoundModule.moc"
