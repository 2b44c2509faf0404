// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/Rtttl.h"

#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace convert {

using platform::Fill;
using platform::Translate;

namespace {

constexpr int DefaultLength = 4;
constexpr int DefaultOctave = 6;
constexpr int32_t DefaultTempo = 63;
// RTTTL octave 4 holds a4 = 440 Hz, our octave 1.
constexpr int OctaveOffset = 3;
const char *AllowedLengths() {
    return Translate("convert", "dozwolone są 1, 2, 4, 8, 16 i 32 oraz krótsze (64, 128…)");
}
const char *NoteForm() {
    return Translate("convert", "[długość] litera [#] [.] [oktawa] [.]");
}
const char *const RtttlNames[Semitones] = {"c",  "c#", "d",  "d#", "e",  "f",
                                           "f#", "g",  "g#", "a",  "a#", "b"};

using platform::IsSpace;
using platform::Quoted;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A part of the text by byte offsets.
struct Span {
    size_t begin, end;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The position of a byte as the user counts characters: from 1, a UTF-8 sequence one.
    size_t Position(size_t offset) const {
        size_t chars = 0;
        for (size_t i = 0; i < offset && i < text_.size(); ++i)
            if ((uint8_t(text_[i]) & 0xC0) != 0x80)
                ++chars;
        return chars + 1;
    }

    // The comma-separated items of a section; none when it holds nothing but spaces.
    std::vector<Span> Items(Span section) const {
        std::vector<Span> items;
        if (Compact(section).empty())
            return items;
        size_t from = section.begin;
        for (size_t i = section.begin; i <= section.end; ++i)
            if (i == section.end || text_[i] == ',') {
                items.push_back({from, i});
                from = i + 1;
            }
        return items;
    }

    // Spaces anywhere are passed over, and case does not count.
    std::string Compact(Span s) const {
        std::string out;
        for (size_t i = s.begin; i < s.end; ++i)
            if (!IsSpace(text_[i]))
                out += Lower(text_[i]);
        return out;
    }

    // The item as the user wrote it, for a message; and where it starts.
    std::string_view Written(Span s) const {
        while (s.begin < s.end && IsSpace(text_[s.begin]))
            ++s.begin;
        while (s.end > s.begin && IsSpace(text_[s.end - 1]))
            --s.end;
        return text_.substr(s.begin, s.end - s.begin);
    }
    size_t Start(Span s) const { return Position(size_t(Written(s).data() - text_.data())); }

private:
    std::string_view text_;
};

// A length as RTTTL writes it: 1 to 32 as they are; 64 and shorter (any further power of two)
// as 32, with short set. False for any other number.
bool ReadLength(const std::string &digits, int &length, bool &shorter) {
    if (digits.empty() || digits.size() > 9)
        return false;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value < 1 || (value & (value - 1)) != 0)
        return false;
    shorter = value > 32;
    length = shorter ? 32 : int(value);
    return true;
}

struct ParsedNote {
    bool pause;
    int length;
    bool shorter; // 64 or shorter, played as 32
    bool dotted;
    int semitone;
    int octave; // RTTTL octave
};

// [duration] letter [#] [.] [octave] [.], compacted. False when the note has another form;
// badLength is set when only the length is wrong.
bool ParseNote(const std::string &c, int defaultLength, bool defaultShorter, int defaultOctave,
               ParsedNote &note, std::string &badLength) {
    size_t i = 0;
    std::string digits;
    while (i < c.size() && IsDigit(c[i]))
        digits += c[i++];
    if (i == c.size())
        return false;
    static const std::string Letters = "cdefgabhp";
    static const int LetterSemitones[] = {0, 2, 4, 5, 7, 9, 11, 11, 0};
    const size_t letter = Letters.find(c[i]);
    if (letter == std::string::npos)
        return false;
    ++i;
    note.pause = c[i - 1] == 'p';
    const bool sharp = i < c.size() && c[i] == '#';
    if (sharp)
        ++i;
    note.dotted = i < c.size() && c[i] == '.';
    if (note.dotted)
        ++i;
    note.octave = defaultOctave;
    if (i < c.size() && IsDigit(c[i]))
        note.octave = c[i++] - '0';
    if (!note.dotted && i < c.size() && c[i] == '.') {
        note.dotted = true;
        ++i;
    }
    if (i != c.size())
        return false;
    if (digits.empty()) {
        note.length = defaultLength;
        note.shorter = defaultShorter;
    } else if (!ReadLength(digits, note.length, note.shorter)) {
        badLength = digits;
        return false;
    }
    // e# is f; b# (h#) is c of the octave above.
    note.semitone = LetterSemitones[letter] + (sharp && !note.pause ? 1 : 0);
    if (note.semitone == Semitones) {
        note.semitone = 0;
        ++note.octave;
    }
    return true;
}

} // namespace

Melody ReadRtttl(std::string_view text) {
    const Reader r(text);
    std::vector<size_t> colons;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ':')
            colons.push_back(i);
    if (colons.empty() || colons.size() > 2)
        throw ConvertError(Translate(
            "convert", "Tekst RTTTL musi mieć postać nazwa:ustawienia:nuty albo ustawienia:nuty."));
    const size_t settingsBegin = colons.size() == 2 ? colons[0] + 1 : 0;
    const Span settings{settingsBegin, colons.back()};
    const Span notesPart{colons.back() + 1, text.size()};

    int defaultLength = DefaultLength;
    bool defaultShorter = false;
    int defaultOctave = DefaultOctave;
    int32_t tempo = DefaultTempo;
    const auto items = r.Items(settings);
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string c = r.Compact(items[k]);
        // Built only for a message: the position counts characters from the text's start, and
        // counting it for every setting would make a long text take quadratic time.
        const auto setting = [&] {
            return Fill(Translate("convert", "%1 (pozycja %2)"),
                        {Quoted(r.Written(items[k])), std::to_string(r.Start(items[k]))});
        };
        const size_t eq = c.find('=');
        if (eq == std::string::npos || eq == 0)
            throw ConvertError(
                Fill(Translate("convert", "Ustawienie nr %1 %2 nie ma postaci klucz=wartość."),
                     {std::to_string(k + 1), setting()}));
        const std::string key = c.substr(0, eq), value = c.substr(eq + 1);
        if (key == "d") {
            if (!ReadLength(value, defaultLength, defaultShorter))
                throw ConvertError(
                    Fill(Translate("convert", "Ustawienie %1: długości %2 nie ma w RTTTL; %3."),
                         {setting(), Quoted(value), AllowedLengths()}));
        } else if (key == "o") {
            if (value.size() != 1 || !IsDigit(value[0]))
                throw ConvertError(Fill(
                    Translate("convert", "Ustawienie %1: oktawa musi być jedną cyfrą od 0 do 9."),
                    {setting()}));
            defaultOctave = value[0] - '0';
        } else if (key == "b") {
            const bool digits = !value.empty() && value.size() <= 10 &&
                                std::all_of(value.begin(), value.end(), IsDigit);
            const long long b = digits ? std::strtoll(value.c_str(), nullptr, 10) : 0;
            if (b < 1 || b > INT32_MAX)
                throw ConvertError(
                    Fill(Translate("convert",
                                   "Ustawienie %1: tempo musi być dodatnią liczbą całkowitą."),
                         {setting()}));
            tempo = int32_t(b);
        }
        // Other keys are passed over.
    }

    std::vector<ParsedNote> notes;
    const auto noteItems = r.Items(notesPart);
    for (size_t k = 0; k < noteItems.size(); ++k) {
        ParsedNote note{};
        std::string badLength;
        if (ParseNote(r.Compact(noteItems[k]), defaultLength, defaultShorter, defaultOctave, note,
                      badLength))
            notes.push_back(note);
        else {
            const std::string which = Fill(Translate("convert", "Nuta nr %1 %2 (pozycja %3)"),
                                           {std::to_string(k + 1), Quoted(r.Written(noteItems[k])),
                                            std::to_string(r.Start(noteItems[k]))});
            if (!badLength.empty())
                throw ConvertError(Fill(Translate("convert", "%1: długości %2 nie ma w RTTTL; %3."),
                                        {which, badLength, AllowedLengths()}));
            throw ConvertError(Fill(Translate("convert", "%1 nie ma postaci nuty RTTTL: %2."),
                                    {which, NoteForm()}));
        }
    }

    Melody melody;
    melody.tempo = tempo;
    if (colons.size() == 2)
        melody.name = r.Written({0, colons[0]});
    const size_t dropped = notes.size() > MaxNotes ? notes.size() - MaxNotes : 0;
    notes.resize(notes.size() - dropped);
    std::vector<int> octaves;
    for (const ParsedNote &n : notes)
        if (!n.pause)
            octaves.push_back(n.octave - OctaveOffset);
    const int shift = ChooseOctaveShift(octaves);
    size_t moved = 0, shorter = 0, dotsLost = 0;
    for (const ParsedNote &n : notes) {
        int ours = n.octave - OctaveOffset + shift;
        if (!n.pause && (ours < 1 || ours > 3)) {
            ours = std::clamp(ours, 1, 3);
            ++moved;
        }
        shorter += n.shorter ? 1 : 0;
        dotsLost += n.dotted && n.length == 32 ? 1 : 0;
        melody.notes.push_back(
            {DurationCode(n.length, n.dotted), n.pause ? Pause : PitchCode(ours, n.semitone)});
    }
    if (shift != 0)
        melody.changes.push_back(ShiftedByOctaves(shift));
    if (moved > 0)
        melody.changes.push_back(MovedToNearestOctave(moved));
    if (shorter > 0)
        melody.changes.push_back(Fill(Translate("convert", "Nuty krótsze niż trzydziestodwójka "
                                                           "zagrane jako trzydziestodwójki: %1."),
                                      {std::to_string(shorter)}));
    if (dotsLost > 0)
        melody.changes.push_back(
            Fill(Translate("convert", "Trzydziestodwójki z kropką zagrane bez kropki (dzwonek nie "
                                      "gra trzydziestodwójek z kropką): %1."),
                 {std::to_string(dotsLost)}));
    if (dropped > 0)
        melody.changes.push_back(DroppedNotes(dropped));
    if (const std::string remark = TempoRemark(tempo); !remark.empty())
        melody.changes.push_back(remark);
    return melody;
}

std::string RtttlName(std::string_view documentName) {
    std::string_view base = documentName.substr(documentName.rfind('/') + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    std::string name;
    for (const char c : base)
        if (c != ':' && c != ',')
            name += c;
    return name;
}

std::string WriteRtttl(const std::vector<NotePair> &notes, int32_t tempo, std::string_view name,
                       Changes &changes) {
    if (tempo < 1)
        throw ConvertError(
            Fill(Translate("convert", "Tempo %1 nie da się zapisać w RTTTL: musi być dodatnie."),
                 {std::to_string(tempo)}));
    struct Kept {
        DurationOf duration;
        PitchOf pitch;
    };
    std::vector<Kept> kept;
    std::string leftOut;
    for (size_t k = 0; k < notes.size(); ++k) {
        Kept n{};
        if (notes[k].pitch != NoCode && DecodeDuration(notes[k].duration, n.duration) &&
            DecodePitch(notes[k].pitch, n.pitch))
            kept.push_back(n);
        else
            leftOut += (leftOut.empty() ? "" : ", ") + std::to_string(k + 1);
    }
    if (!leftOut.empty())
        changes.push_back(Fill(
            Translate("convert", "Nuty bez wysokości pominięte (RTTTL nie ma takich nut): nr %1."),
            {leftOut}));

    // The most frequent length and octave, the smaller number among equally frequent ones.
    int lengthCount[33] = {}, octaveCount[4] = {};
    for (const Kept &n : kept) {
        ++lengthCount[n.duration.length];
        if (!n.pitch.pause)
            ++octaveCount[n.pitch.octave];
    }
    int d = DefaultLength, o = 2;
    for (int l = 1, most = 0; l <= 32; l *= 2)
        if (lengthCount[l] > most) {
            most = lengthCount[l];
            d = l;
        }
    for (int oct = 1, most = 0; oct <= 3; ++oct)
        if (octaveCount[oct] > most) {
            most = octaveCount[oct];
            o = oct;
        }

    std::string text = std::string(name) + ":d=" + std::to_string(d) +
                       ",o=" + std::to_string(o + OctaveOffset) + ",b=" + std::to_string(tempo) +
                       ":";
    for (size_t k = 0; k < kept.size(); ++k) {
        const Kept &n = kept[k];
        if (k > 0)
            text += ',';
        if (n.duration.length != d)
            text += std::to_string(n.duration.length);
        if (n.pitch.pause) {
            text += 'p';
        } else {
            text += RtttlNames[n.pitch.semitone];
            if (n.pitch.octave != o)
                text += std::to_string(n.pitch.octave + OctaveOffset);
        }
        if (n.duration.dotted)
            text += '.';
    }
    return text;
}

} // namespace convert
