// libFuzzer target: any bytes through the readers of RTTTL and of image files, which take text
// from anywhere. Each either refuses with its own error or gives notes that survive a round trip.
#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"

#include "melody/Compile.h"
#include "melody/TBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool TableCodes(const std::vector<convert::NotePair> &notes) {
    for (const auto &n : notes) {
        convert::DurationOf d;
        convert::PitchOf p;
        if (!convert::DecodeDuration(n.duration, d) ||
            (n.pitch != convert::NoCode && !convert::DecodePitch(n.pitch, p)))
            return false;
    }
    return true;
}

// The notation written for the notes compiles to exactly them.
void CheckNotation(const std::vector<convert::NotePair> &notes) {
    const std::string text = convert::WriteNotation(notes);
    TBuffer image(128);
    image.Fill(0xFF);
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
    RingerImage bytes;
    std::copy(image.Data(), image.Data() + 128, bytes.begin());
    Check(convert::NotesOf(bytes) == notes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    convert::Sniff(bytes);

    try {
        const convert::Melody m = convert::ReadRtttl(convert::DecodeText(bytes));
        Check(m.tempo.has_value() && *m.tempo >= 1);
        Check(m.notes.size() <= convert::MaxNotes && TableCodes(m.notes));
        CheckNotation(m.notes);
        convert::Changes changes;
        const convert::Melody back =
            convert::ReadRtttl(convert::WriteRtttl(m.notes, *m.tempo, "x", changes));
        const std::string remark = convert::TempoRemark(*m.tempo);
        Check(changes.empty() &&
              back.changes == (remark.empty() ? convert::Changes{} : convert::Changes{remark}));
        Check(back.notes == m.notes && back.tempo == m.tempo);
    } catch (const convert::ConvertError &) {
    }

    try {
        const RingerImage image = convert::ReadImageFile(bytes, convert::SniffImage(bytes));
        const convert::Melody m = convert::ReadImage(image);
        Check(m.notes.size() <= convert::MaxNotes && TableCodes(m.notes));
        CheckNotation(m.notes);
    } catch (const convert::ConvertError &) {
    }
    return 0;
}
