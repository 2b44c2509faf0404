#include "melody/RingerImage.h"

#include "melody/Compile.h"
#include "melody/TempoHeader.h"

#include <cstring>

RingerImage BuildRingerImage(const uint8_t *text, uint32_t n, int32_t tempo) {
    TBuffer ringtone(RingerImage().size());
    ringtone.Fill(0xFF);
    Compile(text, n, ringtone);
    TempoHeader(tempo, ringtone);
    RingerImage image;
    std::memcpy(image.data(), ringtone.Data(), image.size());
    return image;
}
