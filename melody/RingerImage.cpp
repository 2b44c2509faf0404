// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/RingerImage.h"

#include "melody/Compile.h"
#include "melody/TempoHeader.h"
#include "platform/PlatformError.h"
#include "platform/Translate.h"

#include <cstring>

RingerImage BuildRingerImage(std::string_view text, int32_t tempo) {
    // The compiler counts in 32 bits and its scratch copy needs one byte more than the text.
    if (text.size() >= UINT32_MAX)
        throw platform::PlatformError(
            platform::Translate("melody", "Melodia jest za długa: ponad 4 GiB tekstu."));
    TBuffer ringtone(RingerImage().size());
    ringtone.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), ringtone);
    TempoHeader(tempo, ringtone);
    RingerImage image;
    std::memcpy(image.data(), ringtone.Data(), image.size());
    return image;
}
