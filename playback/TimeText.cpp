// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TimeText.h"

#include "platform/Language.h"
#include "sound/RingerSound.h"

namespace playback {

QString TimeText(int64_t played, int64_t length) {
    const QChar mark = platform::SpokenLanguage() == platform::Language::Polish ? QLatin1Char(',')
                                                                                : QLatin1Char('.');
    const auto clock = [mark](int64_t tenths) {
        return QStringLiteral("%1:%2%3%4")
            .arg(tenths / 600)
            .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
            .arg(mark)
            .arg(tenths % 10);
    };
    // The time heard is cut to tenths, the whole rounded as the editor's count line rounds it;
    // so the one never passes the other.
    const int64_t heard = played * 10 / sound::SampleRate;
    const int64_t whole = (length * 10 + sound::SampleRate / 2) / sound::SampleRate;
    return clock(heard) + QStringLiteral(" / ") + clock(whole);
}

} // namespace playback
