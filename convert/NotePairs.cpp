// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/NotePairs.h"

#include "melody/Compile.h"
#include "melody/MelodyScan.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace convert {

using platform::Fill;
using platform::Translate;

namespace {

constexpr int Lengths[] = {1, 2, 4, 8, 16, 32};
// How the notation writes a semitone: the sharp before the letter, as in "8.#f1".
const char *const SemitoneNames[Semitones] = {"c",  "#c", "d",  "#d", "e",  "f",
                                              "#f", "g",  "#g", "a",  "#a", "b"};

// The codes come from the compiler itself, so the converters cannot disagree with it.
std::vector<uint8_t> CompileNote(const std::string &text) {
    TBuffer image(128);
    image.Fill(NoCode);
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), image);
    return {image.Data(), image.Data() + 128};
}

struct Tables {
    uint8_t pitch[3][Semitones];
    uint8_t duration[6][2];
    Tables() {
        for (int o = 0; o < 3; ++o)
            for (int s = 0; s < Semitones; ++s)
                pitch[o][s] = CompileNote(std::string("4") + SemitoneNames[s] + char('1' + o))[3];
        for (int l = 0; l < 6; ++l)
            for (int dot = 0; dot < 2; ++dot)
                duration[l][dot] =
                    CompileNote(std::to_string(Lengths[l]) + (dot ? "." : "") + "c1")[2];
    }
};

const Tables &Codes() {
    static const Tables tables;
    return tables;
}

int LengthIndex(int length) {
    for (int l = 0; l < 6; ++l)
        if (Lengths[l] == length)
            return l;
    return -1;
}

std::string DurationText(const DurationOf &d) {
    return std::to_string(d.length) + (d.dotted ? "." : "");
}

std::string PitchText(const PitchOf &p) {
    return p.pause ? std::string("-") : SemitoneNames[p.semitone] + std::to_string(p.octave);
}

// The table code nearest to code, ties to the smaller one.
template <typename Accept> uint8_t Nearest(uint8_t code, Accept accept) {
    for (int distance = 1; distance < 256; ++distance) {
        if (code - distance >= 0 && accept(uint8_t(code - distance)))
            return uint8_t(code - distance);
        if (code + distance <= 255 && accept(uint8_t(code + distance)))
            return uint8_t(code + distance);
    }
    return code;
}

bool IsDuration(uint8_t code) {
    DurationOf d;
    return DecodeDuration(code, d);
}

// A tone stays a tone: a code that no note gives takes the nearest note, never the pause.
bool IsNote(uint8_t code) {
    PitchOf p;
    return code != Pause && DecodePitch(code, p);
}

std::pair<uint8_t, uint8_t> HeaderOf(int32_t tempo) {
    TBuffer header(2);
    TempoHeader(tempo, header);
    return {header.Item(0), header.Item(1)};
}

// Headers in the order that rising tempos give them: the divisor falls, the reload rises.
int HeaderKey(uint8_t divisor, uint8_t reload) {
    return (6 - divisor) * 256 + reload;
}
int HeaderKey(int32_t tempo) {
    const auto h = HeaderOf(tempo);
    return HeaderKey(h.first, h.second);
}

} // namespace

uint8_t PitchCode(int octave, int semitone) {
    return Codes().pitch[octave - 1][semitone];
}

uint8_t DurationCode(int length, bool dotted) {
    return Codes().duration[LengthIndex(length)][dotted ? 1 : 0];
}

bool DecodePitch(uint8_t code, PitchOf &pitch) {
    if (code == Pause) {
        pitch = {true, 0, 0};
        return true;
    }
    for (int o = 0; o < 3; ++o)
        for (int s = 0; s < Semitones; ++s)
            if (Codes().pitch[o][s] == code) {
                pitch = {false, o + 1, s};
                return true;
            }
    return false;
}

bool DecodeDuration(uint8_t code, DurationOf &duration) {
    // Plain first, so the thirty-second note, whose dot changes nothing, reads as plain.
    for (int dot = 0; dot < 2; ++dot)
        for (int l = 0; l < 6; ++l)
            if (Codes().duration[l][dot] == code) {
                duration = {Lengths[l], dot == 1};
                return true;
            }
    return false;
}

std::vector<NotePair> NotesOf(const RingerImage &image) {
    std::vector<NotePair> notes;
    for (size_t p = 2; p + 1 < image.size() && image[p] != NoCode; p += 2)
        notes.push_back({image[p], image[p + 1]});
    return notes;
}

std::optional<int32_t> TempoOf(uint8_t divisor, uint8_t reload) {
    constexpr int32_t Lowest = 20;
    constexpr int32_t Highest = INT32_MAX;
    const int target = HeaderKey(divisor, reload);
    // Rising tempos give headers in rising key order, so each header's tempos form one range,
    // found by halving.
    const auto firstAtLeast = [](int key) {
        int32_t lo = Lowest, hi = Highest;
        if (HeaderKey(hi) < key)
            return int64_t(Highest) + 1;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (HeaderKey(mid) >= key)
                hi = mid;
            else
                lo = mid + 1;
        }
        return int64_t(lo);
    };
    const int64_t first = firstAtLeast(target);
    if (first > Highest || HeaderKey(int32_t(first)) != target)
        return std::nullopt;
    const int64_t last = firstAtLeast(target + 1) - 1;
    // A tempo the dialog takes comes back as a user would have typed it: of the header's
    // tempos from 30 to 300, a multiple of 10, else of 5 (no two of them share a header),
    // else the one nearest to the beat, as below.
    const int64_t low = std::max<int64_t>(first, DialogTempoMin);
    const int64_t high = std::min<int64_t>(last, DialogTempoMax);
    for (const int64_t step : {10, 5}) {
        const int64_t round = (low + step - 1) / step * step;
        if (low <= high && round <= high)
            return int32_t(round);
    }
    // The beat the header describes, divisor × count steps of 2.048 ms; a count of 0 is taken
    // as the half step below which the header rounds to it.
    const int count = 255 - reload;
    const double exact = 60.0 / (divisor * (count > 0 ? count : 0.5) * 0.002048);
    const double nearest = std::round(exact);
    const int64_t from = low <= high ? low : first, to = low <= high ? high : last;
    if (nearest <= double(from))
        return int32_t(from);
    if (nearest >= double(to))
        return int32_t(to);
    return int32_t(nearest);
}

Melody ReadImage(const RingerImage &image) {
    Melody melody;
    melody.tempo = TempoOf(image[0], image[1]);
    if (!melody.tempo)
        melody.changes.push_back(
            Fill(Translate("convert", "Nagłówek tempa (bajty 0 i 1: %1 %2) nie "
                                      "odpowiada żadnemu tempu od 20 w górę."),
                 {platform::HexByte(image[0]), platform::HexByte(image[1])}));
    const std::vector<NotePair> found = NotesOf(image);
    for (size_t k = 0; k < found.size(); ++k) {
        NotePair note = found[k];
        const std::string which = std::to_string(k + 1);
        if (!IsDuration(note.duration)) {
            note.duration = Nearest(note.duration, IsDuration);
            DurationOf d;
            DecodeDuration(note.duration, d);
            melody.changes.push_back(
                Fill(Translate("convert", "Nuta nr %1: kod długości %2 nie odpowiada żadnej "
                                          "długości; przyjęto najbliższą, %3 (kod %4)."),
                     {which, std::to_string(found[k].duration), DurationText(d),
                      std::to_string(note.duration)}));
        }
        PitchOf p;
        if (note.pitch != NoCode && !DecodePitch(note.pitch, p)) {
            note.pitch = Nearest(note.pitch, IsNote);
            DecodePitch(note.pitch, p);
            melody.changes.push_back(Fill(
                Translate("convert", "Nuta nr %1: kod wysokości %2 nie odpowiada żadnej nucie; "
                                     "przyjęto najbliższą, %3 (kod %4)."),
                {which, std::to_string(found[k].pitch), PitchText(p), std::to_string(note.pitch)}));
        }
        melody.notes.push_back(note);
    }
    const size_t end = 2 + 2 * found.size();
    for (size_t b = end + 1; b < image.size(); ++b)
        if (image[b] != NoCode) {
            melody.changes.push_back(
                Fill(Translate("convert", "Bajty po końcu melodii (od bajtu %1) "
                                          "pominięto; nie wszystkie mają "
                                          "wartość FF."),
                     {std::to_string(end)}));
            break;
        }
    return melody;
}

Melody ReadNotation(std::string_view text) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const uint32_t n = uint32_t(std::min<size_t>(text.size(), UINT32_MAX));
    Melody melody;
    MelodySummary summary{0, 0, 0, 0, n};
    MelodyScanner scan(bytes, n);
    for (ScannedNote note; scan.Next(note);)
        if (summary.Add(note))
            melody.notes.push_back({note.durationCode, note.pitchCode});
    if (summary.dropped > 0)
        melody.changes.push_back(DroppedNotes(summary.dropped));
    return melody;
}

void SetTempo(RingerImage &image, int32_t tempo) {
    std::tie(image[0], image[1]) = HeaderOf(tempo);
}

std::string WriteNotation(const std::vector<NotePair> &notes) {
    constexpr size_t PerLine = 16;
    std::string text;
    for (size_t k = 0; k < notes.size(); ++k) {
        if (k > 0) {
            if (k % PerLine == 0)
                text += "\r\n";
            else if (notes[k - 1].pitch != NoCode) // a note without a pitch ends with its space
                text += ' ';
        }
        DurationOf d{};
        DecodeDuration(notes[k].duration, d);
        text += DurationText(d);
        PitchOf p{};
        if (notes[k].pitch == NoCode) {
            // The space keeps the duration apart from whatever follows, which the compiler
            // would otherwise try to read as its pitch.
            text += ' ';
        } else {
            DecodePitch(notes[k].pitch, p);
            text += PitchText(p);
        }
    }
    return text;
}

std::string TempoRemark(int32_t tempo) {
    if (tempo <= 0 || (tempo >= DialogTempoMin && tempo <= DialogTempoMax))
        return {};
    const std::string which =
        Fill(Translate("convert", "Tempo %1 leży poza zakresem okna tempa (od 30 do 300), które go "
                                  "nie przyjmie"),
             {std::to_string(tempo)});
    const double beat = BeatMilliseconds(tempo);
    if (beat <= 0) {
        const auto header = HeaderOf(tempo);
        return which + Fill(Translate("convert", "; jest za szybkie dla dzwonka: nagłówek %1 %2 "
                                                 "daje uderzenie 0 ms, więc dzwonek nie zagra "
                                                 "żadnej nuty."),
                            {platform::HexByte(header.first), platform::HexByte(header.second)});
    }
    // The beat in tenths of a millisecond, with the language's decimal mark: a comma in Polish.
    const long tenths = std::lround(beat * 10);
    const std::string ms = Fill(Translate("convert", "%1,%2 ms"),
                                {std::to_string(tenths / 10), std::to_string(tenths % 10)});
    const std::string played = std::to_string(std::lround(60000.0 / beat));
    // Below 20 even the slowest header is faster than the tempo.
    if (tempo < 20)
        return which + Fill(Translate("convert", "; jest wolniejsze, niż dzwonek potrafi zagrać: "
                                                 "zagra je najwolniej, jak potrafi, z ćwierćnutą "
                                                 "%1 (około %2 na minutę)."),
                            {ms, played});
    return which + Fill(Translate("convert", "; dzwonek zagra je z ćwierćnutą %1 (około %2 na "
                                             "minutę)."),
                        {ms, played});
}

std::string DroppedNotes(size_t dropped) {
    return Fill(Translate("convert", "Nuty po 63. pominięte (dzwonek mieści 63 nuty): %1."),
                {std::to_string(dropped)});
}

int ChooseOctaveShift(const std::vector<int> &octaves) {
    int best = 0;
    size_t bestOutside = SIZE_MAX;
    for (int size = 0; size <= 12; ++size)
        for (const int s : {-size, size}) {
            size_t outside = 0;
            for (const int octave : octaves)
                if (octave + s < 1 || octave + s > 3)
                    ++outside;
            if (outside < bestOutside) {
                best = s;
                bestOutside = outside;
            }
        }
    return best;
}

std::string ShiftedByOctaves(int shift) {
    if (shift == 0)
        return {};
    return Fill(shift > 0 ? Translate("convert", "Melodia przesunięta o %1 w górę, aby zmieściła "
                                                 "się w oktawach 1–3 dzwonka.")
                          : Translate("convert", "Melodia przesunięta o %1 w dół, aby zmieściła "
                                                 "się w oktawach 1–3 dzwonka."),
                {Counted(size_t(std::abs(shift)), Translate("convert", "oktawę"),
                         Translate("convert", "oktawy"), Translate("convert", "oktaw"))});
}

std::string MovedToNearestOctave(size_t moved) {
    return Fill(Translate("convert", "Nuty, które i tak wychodziły poza oktawy 1–3, przeniesione "
                                     "o całe oktawy do najbliższej z nich: %1."),
                {std::to_string(moved)});
}

std::string Counted(size_t n, const char *one, const char *few, const char *many) {
    return std::to_string(n) + " " + platform::PolishPlural(n, one, few, many);
}

} // namespace convert
