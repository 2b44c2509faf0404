// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips over random images of table codes: image -> notation -> image and
// notes -> RTTTL -> image give the same bytes.
#include "convert/Rtttl.h"
#include "melody/RingerImage.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "tests/convert/ConvertTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using convert::NotePair;

namespace {

const uint8_t DurationCodes[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
const uint8_t PitchCodes[] = {0,   238, 224, 118, 112, 59, 55, 212, 200, 105, 99,  52, 49,
                              189, 94,  46,  178, 168, 88, 83, 44,  41,  158, 149, 79, 74,
                              39,  37,  141, 133, 70,  66, 35, 33,  126, 62,  31};

template <typename T, size_t N> T Pick(std::mt19937 &rng, const T (&from)[N]) {
    return from[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// A header of a tempo from 20 up, up to 63 pairs of table codes (some without a pitch when
// broken is set), 0xFF after them.
RingerImage RandomImage(std::mt19937 &rng, bool broken, int32_t &tempo) {
    tempo = std::bernoulli_distribution(0.9)(rng)
                ? std::uniform_int_distribution<int32_t>(20, 400)(rng)
                : std::uniform_int_distribution<int32_t>(401, 100000)(rng);
    TBuffer buffer(128);
    buffer.Fill(0xFF);
    TempoHeader(tempo, buffer);
    const int n = std::uniform_int_distribution<int>(0, 63)(rng);
    std::bernoulli_distribution noPitch(broken ? 0.15 : 0.0);
    for (int k = 0; k < n; ++k) {
        buffer.Item(uint32_t(2 + 2 * k)) = Pick(rng, DurationCodes);
        buffer.Item(uint32_t(3 + 2 * k)) = noPitch(rng) ? 0xFF : Pick(rng, PitchCodes);
    }
    return ToImage(std::vector<uint8_t>(buffer.Data(), buffer.Data() + 128));
}

std::string Hex(const RingerImage &image) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (const uint8_t b : image)
        s += std::string{d[b >> 4], d[b & 15], ' '};
    return s;
}

} // namespace

TEST(RoundTrip, ImageToNotationToImageGivesTheSameBytes) {
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        int32_t tempo;
        const RingerImage image = RandomImage(rng, true, tempo);
        const convert::Melody m = convert::ReadImage(image);
        ASSERT_TRUE(m.changes.empty()) << m.changes.front();
        ASSERT_TRUE(m.tempo.has_value());
        const std::string text = convert::WriteNotation(m.notes);
        SCOPED_TRACE(text);

        std::vector<uint8_t> compiled = CompileText(text);
        TBuffer header(128);
        TempoHeader(*m.tempo, header);
        compiled[0] = header.Item(0);
        compiled[1] = header.Item(1);
        ASSERT_EQ(Hex(ToImage(compiled)), Hex(image))
            << "tempo " << tempo << " read as " << *m.tempo;
        // Lines of at most 16 notes, CR LF between them and none at the end.
        size_t from = 0, lines = 0;
        while (from <= text.size()) {
            const size_t end = std::min(text.find("\r\n", from), text.size());
            const std::string line = text.substr(from, end - from);
            ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
            ASSERT_LE(CompiledNotes(line).size(), 16u) << line;
            ++lines;
            from = end + 2;
        }
        ASSERT_EQ(lines, m.notes.empty() ? 1 : (m.notes.size() + 15) / 16);
    }
}

TEST(RoundTrip, NotesToRtttlToImageGivesTheSameBytes) {
    std::mt19937 rng(12);
    for (int round = 0; round < 3000; ++round) {
        int32_t tempo;
        const RingerImage image = RandomImage(rng, round % 2 == 1, tempo);
        const auto notes = convert::NotesOf(image);
        convert::Changes changes;
        const std::string rtttl = convert::WriteRtttl(notes, tempo, "Próba", changes);
        SCOPED_TRACE(rtttl);

        // Notes without a pitch are left out, and reported by number.
        std::vector<NotePair> kept;
        std::string numbers;
        for (size_t k = 0; k < notes.size(); ++k) {
            if (notes[k].pitch != 0xFF)
                kept.push_back(notes[k]);
            else
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(k + 1);
        }
        ASSERT_EQ(changes.empty(), numbers.empty());
        if (!numbers.empty()) {
            ASSERT_EQ(changes, convert::Changes{"Nuty bez wysokości pominięte (RTTTL nie ma "
                                                "takich nut): nr " +
                                                numbers + "."});
        }

        const convert::Melody back = convert::ReadRtttl(rtttl);
        // Only a tempo outside the tempo dialog's gets a word, on what the ringer does with it.
        const std::string remark = convert::TempoRemark(tempo);
        ASSERT_EQ(back.changes, remark.empty() ? convert::Changes{} : convert::Changes{remark});
        ASSERT_EQ(back.tempo, tempo);
        ASSERT_EQ(Hex(BuildRingerImage(convert::WriteNotation(back.notes), *back.tempo)),
                  Hex(BuildRingerImage(convert::WriteNotation(kept), tempo)));
        if (numbers.empty()) {
            ASSERT_EQ(Hex(BuildRingerImage(convert::WriteNotation(back.notes), *back.tempo)),
                      Hex(image));
        }
    }
}
