// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/AudioOutput.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace playback {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(AudioOutput)
};

} // namespace

bool SoundModule::Load(NoSound &why) {
    if (Outputs)
        return true;
    if (!QFileInfo::exists(Path)) {
        why = {NoSound::Cause::Installation, Texts::tr("brak modułu dźwięku %1.").arg(Path)};
        return false;
    }
    QPluginLoader loader(Path);
    // Every symbol bound now: a module built against another sound library is refused here,
    // instead of ending the program at its first call into what is missing.
    loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    Outputs = qobject_cast<AudioOutputs *>(loader.instance());
    if (!Outputs)
        why = {
            NoSound::Cause::Installation,
            Texts::tr("nie można wczytać modułu dźwięku %1: %2").arg(Path, loader.errorString())};
    return Outputs != nullptr;
}

std::unique_ptr<AudioOutput> SoundModule::MakeOutput(NoSound &why) {
    return Load(why) ? Outputs->MakeOutput(why) : nullptr;
}

std::unique_ptr<AudioInput> SoundModule::MakeInput(NoSound &why) {
    return Load(why) ? Outputs->MakeInput(why) : nullptr;
}

AudioOutputs &DesktopSound() {
    // Installed, the module lies in the library folder beside the programs' folder; built, the
    // same way from where the programs were built.
    static SoundModule sound(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/" ZELVARO_AUDIO_MODULE));
    return sound;
}

} // namespace playback
