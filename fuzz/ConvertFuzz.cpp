// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes through the readers of RTTTL, of image files and of the notation,
// which take text from anywhere. Each either refuses with its own error or gives notes that
// survive a round trip: to the notation and its image, to RTTTL and back, with a tempo header
// from the input's first bytes.
#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"
#include "fuzz/FuzzChecks.h"

#include "melody/Compile.h"
#include "melody/RingerImage.h"
#include "melody/TBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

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

// Any tempo from 1 up: its header goes into the image unchanged, and reads back as a tempo
// with the same header.
void CheckTempo(const std::vector<convert::NotePair> &notes, int32_t tempo) {
    RingerImage image = BuildRingerImage(convert::WriteNotation(notes), tempo);
    Check(convert::NotesOf(image) == notes);
    const RingerImage built = image;
    convert::SetTempo(image, tempo);
    Check(image == built);
    const auto back = convert::TempoOf(image[0], image[1]);
    Check(!back || BuildRingerImage("", *back)[0] == image[0]);
    Check(!back || BuildRingerImage("", *back)[1] == image[1]);
    Check(convert::TempoRemark(tempo).empty() == (tempo >= 30 && tempo <= 300));
}

// Notes written as RTTTL and read back: those without a pitch are left out and reported, the
// rest come back as they were.
void CheckRtttl(const std::vector<convert::NotePair> &notes, int32_t tempo,
                const std::string &name) {
    convert::Changes changes;
    const std::string rtttl = convert::WriteRtttl(notes, tempo, name, changes);
    std::vector<convert::NotePair> pitched;
    for (const auto &n : notes)
        if (n.pitch != convert::NoCode)
            pitched.push_back(n);
    Check(changes.empty() == (pitched.size() == notes.size()));
    const convert::Melody back = convert::ReadRtttl(rtttl);
    Check(back.notes == pitched && back.tempo == tempo);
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
    // The notation: any bytes compile; the ringer's notes survive the round trips.
    const convert::Melody notation = convert::ReadNotation(bytes);
    Check(notation.notes.size() <= convert::MaxNotes && TableCodes(notation.notes));
    CheckNotation(notation.notes);
    int32_t tempo = 0;
    for (size_t k = 0; k < size && k < 4; ++k)
        tempo = int32_t(uint32_t(tempo) << 8 | data[k]);
    tempo = tempo == INT32_MIN ? 1 : tempo < 0 ? -tempo : tempo == 0 ? 1 : tempo;
    CheckTempo(notation.notes, tempo);
    const std::string name = convert::RtttlName(bytes);
    Check(name.find_first_of(":,") == std::string::npos);
    CheckRtttl(notation.notes, tempo, name);
    return 0;
}
