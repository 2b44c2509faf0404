// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/Midi.h"

#include "platform/TextFormat.h"
#include "platform/Translate.h"
#include "sound/RingerSound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <queue>

namespace convert {
namespace {

using platform::Fill;
using platform::Translate;

// The ringer's octave 1 starts at middle c.
constexpr int FirstKey = 60;
// Lengths in thirty-seconds, the ringer's unit: 32, 16, 16., 8, 8., ... 1, 1. (no dotted 32nd).
constexpr int UnitLengths[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
constexpr int LongestUnits = 48;
// A silence after a note that is shorter than this part of the note is how the note was
// played (the ringer itself is silent for the last tenth of each note), not a pause.
constexpr double ArticulationShare = 1.0 / 8;
// A note moved by less than this (in microseconds) is moved by nothing an ear hears.
constexpr double AudibleShift = 10000;
constexpr int TicksPerQuarter = 480;
constexpr int TicksPerUnit = TicksPerQuarter / 8;
// A square wave, as the ringer's speaker plays, in General MIDI: "Lead 1 (square)".
constexpr uint8_t SquareLead = 80;
constexpr uint8_t Velocity = 100;

// Two lengths count as equally near a time within a hundredth of a thirty-second, so that a
// time halfway between them, written to a file and read back a hair longer or shorter, still
// takes the shorter one.
constexpr double AsNear = 0.01;

// The length that is nearest to units, the shorter of two as near; 0 and below give 0 (or 1
// for a note, which the line must keep).
int NearestLength(double units, bool note) {
    int best = note ? 1 : 0;
    for (const int l : UnitLengths)
        if (std::fabs(l - units) < std::fabs(best - units) - AsNear)
            best = l;
    return best;
}

// The whole number of thirty-seconds nearest to units, the smaller of two as near as
// NearestLength takes them; 0 and below give 0.
int NearestUnits(double units) {
    if (units <= 0)
        return 0;
    const double whole = std::floor(units);
    return int(units - whole > 0.5 + AsNear / 2 ? whole + 1 : whole);
}

uint8_t UnitCode(int units) {
    const bool dotted = units % 3 == 0;
    return DurationCode(32 / (dotted ? units / 3 * 2 : units), dotted);
}

struct Segment {
    double start, end;
    int key;
};

// The highest sounding note at each moment: a new segment where it changes, or where its key
// is struck again. Notes struck under a higher one, or cut by one, are counted in hidden.
std::vector<Segment> TopLine(const std::vector<MidiNote> &notes, size_t &hidden) {
    using End = std::pair<double, int>;
    std::priority_queue<End, std::vector<End>, std::greater<End>> ends;
    std::array<int, MidiKeys> sounding{};
    std::vector<Segment> line;
    std::vector<int> struck;
    int top = -1;
    size_t next = 0;
    const auto skipSilent = [&] {
        while (next < notes.size() && !(notes[next].end > notes[next].start))
            ++next;
    };
    skipSilent();
    while (next < notes.size() || !ends.empty()) {
        const double t =
            next < notes.size() && (ends.empty() || notes[next].start < ends.top().first)
                ? notes[next].start
                : ends.top().first;
        // A key released and struck at one moment is struck again.
        while (!ends.empty() && ends.top().first <= t) {
            --sounding[size_t(ends.top().second)];
            ends.pop();
        }
        struck.clear();
        for (; next < notes.size() && notes[next].start <= t; ++next, skipSilent()) {
            ++sounding[size_t(notes[next].key)];
            ends.push({notes[next].end, notes[next].key});
            struck.push_back(notes[next].key);
        }
        int now = MidiKeys - 1;
        while (now >= 0 && sounding[size_t(now)] == 0)
            --now;
        bool restruck = false;
        for (const int k : struck) {
            hidden += k < now ? 1 : 0;
            restruck = restruck || k == now;
        }
        if (top >= 0 && now > top && sounding[size_t(top)] > 0)
            ++hidden;
        if (now != top || restruck) {
            if (!line.empty() && top >= 0)
                line.back().end = t;
            if (now >= 0)
                line.push_back({t, t, now});
            top = now;
        }
    }
    return line;
}

// A note too short for the ringer to play (under half a thirty-second) that runs straight into
// the next is how that one began: a chord struck from its lowest note up, a grace note.
std::vector<Segment> Onsets(const std::vector<Segment> &line, double unit) {
    std::vector<Segment> onsets;
    for (Segment s : line) {
        if (!onsets.empty() && onsets.back().end == s.start &&
            onsets.back().end - onsets.back().start < unit / 2) {
            s.start = onsets.back().start;
            onsets.pop_back();
        }
        onsets.push_back(s);
    }
    return onsets;
}

// A note or a pause of the line, in microseconds from the file's start.
struct Item {
    double start, end;
    int key; // -1 for a pause
    size_t lineNote;
};

std::vector<Item> Items(const std::vector<Segment> &line, double unit) {
    std::vector<Item> items;
    for (size_t k = 0; k < line.size(); ++k) {
        const Segment &s = line[k];
        if (k + 1 == line.size()) {
            items.push_back({s.start, s.end, s.key, k});
            break;
        }
        const double next = line[k + 1].start;
        const double silence = next - s.end;
        if (silence < unit / 2 || silence < (s.end - s.start) * ArticulationShare) {
            items.push_back({s.start, next, s.key, k});
        } else {
            items.push_back({s.start, s.end, s.key, k});
            items.push_back({s.end, next, -1, k});
        }
    }
    return items;
}

// "1 nuta", "2 nuty", "5 nut" in the installed language.
std::string CountedNotes(size_t n) {
    return Counted(n, Translate("convert", "nuta"), Translate("convert", "nuty"),
                   Translate("convert", "nut"));
}

std::string Milliseconds(double micros) {
    return std::to_string(std::llround(micros / 1000)) + " ms";
}

void Big(std::string &out, uint32_t value, int size) {
    for (int k = size - 1; k >= 0; --k)
        out += char(value >> (8 * k) & 0xFF);
}

void Number(std::string &out, uint32_t value) {
    char bytes[5];
    int n = 0;
    do {
        bytes[n++] = char(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    while (n > 1)
        out += char(bytes[--n] | 0x80);
    out += bytes[0];
}

int NearestKey(uint8_t pitch) {
    const double key = 69 + 12 * std::log2(sound::PitchHz(pitch) / 440.0);
    return int(std::clamp<long>(std::lround(key), 0, MidiKeys - 1));
}

} // namespace

std::string MidiName(std::string_view fileName) {
    std::string_view base = fileName.substr(fileName.rfind('/') + 1);
    const size_t dot = base.rfind('.');
    return std::string(dot != std::string_view::npos && dot > 0 ? base.substr(0, dot) : base);
}

std::string KeyName(int key) {
    static const char *const Names[Semitones] = {"c",  "c#", "d",  "d#", "e",  "f",
                                                 "f#", "g",  "g#", "a",  "a#", "b"};
    return Names[key % Semitones] + std::to_string(key / Semitones - 1);
}

std::string DescribePart(const MidiPart &part) {
    const std::string track = std::to_string(part.track);
    std::string s = part.name.empty()
                        ? Fill(Translate("convert", "ścieżka %1"), {track})
                        : Fill(Translate("convert", "ścieżka %1 „%2”"), {track, part.name});
    s += Fill(Translate("convert", ", kanał %1"), {std::to_string(part.channel)});
    if (part.drums())
        s += Translate("convert", " (perkusja)");
    if (!part.instrument.empty())
        s += ", " + part.instrument;
    return s + Fill(Translate("convert", ": %1, od %2 do %3"),
                    {CountedNotes(part.notes.size()), KeyName(part.lowest), KeyName(part.highest)});
}

MidiMelody ReadMidiPart(const MidiFile &file, size_t partIndex, std::string_view fileName) {
    const MidiPart &part = file.parts.at(partIndex);
    MidiMelody result;
    Melody &melody = result.melody;
    melody.name = file.title.empty() ? MidiName(fileName) : file.title;
    const double quarter = file.tempos.empty() ? DefaultMicrosPerQuarter : file.tempos.front();
    const int32_t tempo = int32_t(std::max(1.0, std::round(60e6 / quarter)));
    melody.tempo = tempo;
    Changes &changes = melody.changes;
    changes.push_back(
        Fill(Translate("convert", "Zaimportowano partię: %1."), {DescribePart(part)}));
    changes.push_back(
        file.tempos.empty()
            ? Translate("convert",
                        "Plik nie podaje tempa: przyjęto 120, domyślne tempo plików MIDI.")
            : Fill(Translate("convert", "Tempo: %1 na minutę, pierwsze tempo pliku."),
                   {Counted(size_t(tempo), Translate("convert", "ćwierćnuta"),
                            Translate("convert", "ćwierćnuty"),
                            Translate("convert", "ćwierćnut"))}));
    if (file.tempos.size() > 1)
        changes.push_back(
            Fill(Translate("convert", "Plik zmienia tempo %1; melodia ma jedno tempo, "
                                      "%2, a nuty trwają tyle, ile w pliku."),
                 {Counted(file.tempos.size() - 1, Translate("convert", "raz"),
                          Translate("convert", "razy"), Translate("convert", "razy")),
                  std::to_string(tempo)}));

    size_t hidden = 0;
    // A thirty-second of the melody's tempo, in microseconds.
    const double unit = 60e6 / tempo / 8;
    const std::vector<Segment> line = Onsets(TopLine(part.notes, hidden), unit);
    const double origin = line.empty() ? 0 : line.front().start;
    if (origin >= unit / 2)
        changes.push_back(Fill(Translate("convert", "Cisza przed pierwszą nutą (%1) pominięta."),
                               {Milliseconds(origin)}));
    for (const Segment &s : line)
        result.line.push_back(
            {(s.start - origin) / 1000, (s.end - origin) / 1000, s.key, -1, false});

    // Each length rounded from where the line has got to, so that what one note gains the next
    // gives back and the melody keeps the file's time.
    std::vector<int> keys; // per pair, -1 for a pause
    int64_t at = 0;
    size_t rounded = 0, capped = 0, dropped = 0;
    double largest = 0;
    const std::vector<Item> items = Items(line, unit);
    for (const Item &item : items) {
        if (keys.size() == MaxNotes) {
            dropped += item.key >= 0 ? 1 : 0;
            continue;
        }
        const double from = (item.start - origin) / unit, to = (item.end - origin) / unit;
        // Far past any length: only whether it is longer than the longest matters.
        const double left = std::min(to - double(at), 1e6);
        if (item.key >= 0) {
            const int units = NearestLength(left, true);
            const bool tooLong = left - LongestUnits >= 0.5;
            // Where a note starts is where the ear places it; where it ends is how it is played
            // (and the ringer silences each note's last tenth anyway).
            const double shift = std::fabs(double(at) - from);
            if (shift * unit >= AudibleShift) {
                ++rounded;
                largest = std::max(largest, shift * unit);
            }
            capped += tooLong ? 1 : 0;
            keys.push_back(item.key);
            melody.notes.push_back({UnitCode(units), Pause});
            result.line[item.lineNote].played = item.key;
            at += units;
            if (!tooLong)
                continue;
        }
        // A pause, or what a note longer than the longest leaves: the time to fill, to the
        // nearest thirty-second, in as few pauses as make exactly that, longest first. Exactly:
        // a silence a single length does not fit ("16.- 4-", exported) would otherwise move
        // the next note.
        for (int rest = NearestUnits(std::min(to - double(at), 1e6));
             rest > 0 && keys.size() < MaxNotes;) {
            const int units = *std::find_if(std::rbegin(UnitLengths), std::rend(UnitLengths),
                                            [rest](int l) { return l <= rest; });
            keys.push_back(-1);
            melody.notes.push_back({UnitCode(units), Pause});
            at += units;
            rest -= units;
        }
    }

    std::vector<int> octaves;
    for (const int k : keys)
        if (k >= 0)
            octaves.push_back(k / Semitones - FirstKey / Semitones + 1);
    const int shift = ChooseOctaveShift(octaves);
    size_t moved = 0;
    for (size_t p = 0; p < keys.size(); ++p) {
        if (keys[p] < 0)
            continue;
        const int octave = keys[p] / Semitones - FirstKey / Semitones + 1 + shift;
        const int ours = std::clamp(octave, 1, 3);
        moved += ours != octave ? 1 : 0;
        melody.notes[p].pitch = PitchCode(ours, keys[p] % Semitones);
    }
    for (LineNote &n : result.line)
        if (n.played >= 0) {
            const int octave = n.key / Semitones - FirstKey / Semitones + 1 + shift;
            const int ours = std::clamp(octave, 1, 3);
            n.folded = ours != octave;
            n.played = (ours - 1) * Semitones + FirstKey + n.key % Semitones;
        }

    if (shift != 0)
        changes.push_back(ShiftedByOctaves(shift));
    if (moved > 0)
        changes.push_back(MovedToNearestOctave(moved));
    if (rounded > 0)
        changes.push_back(Fill(Translate("convert", "Długości zaokrąglone do długości dzwonka (od "
                                                    "trzydziestodwójki do całej nuty z kropką): "
                                                    "%1, najwięcej o %2."),
                               {CountedNotes(rounded), Milliseconds(largest)}));
    if (capped > 0)
        changes.push_back(Fill(Translate("convert", "Nuty dłuższe niż cała nuta z kropką skrócone "
                                                    "do niej, resztę wypełnia pauza: %1."),
                               {std::to_string(capped)}));
    if (hidden > 0)
        changes.push_back(Fill(Translate("convert", "Z nut granych naraz zostaje najwyższa; nuty "
                                                    "pominięte albo skrócone przez wyższe: %1."),
                               {std::to_string(hidden)}));
    if (part.drums())
        changes.push_back(Translate("convert", "Kanał 10 to perkusja: wysokość jej nut oznacza "
                                               "instrument, nie dźwięk, więc z tej partii zostaje "
                                               "rytm."));
    if (dropped > 0)
        changes.push_back(DroppedNotes(dropped));
    if (const std::string remark = TempoRemark(tempo); !remark.empty())
        changes.push_back(remark);
    return result;
}

std::string WriteMidi(const RingerImage &image, std::optional<int32_t> tempo,
                      std::string_view name) {
    const std::vector<sound::TimedNote> schedule = sound::TimerSchedule(image);
    // Counts of the ringer's clock in a thirty-second, and the beat they make.
    const int64_t unit = int64_t(image[0]) * (255 - int64_t(image[1]));
    const int64_t beat = unit > 0 ? unit * 8 * sound::CountMicroseconds : DefaultMicrosPerQuarter;
    const int64_t micros = tempo && *tempo > 0 ? std::llround(60e6 / *tempo) : beat;
    std::string track;
    const auto meta = [&](uint8_t type, std::string_view data) {
        track += '\0';
        track += '\xFF';
        track += char(type);
        Number(track, uint32_t(data.size()));
        track += data;
    };
    meta(0x03, name);
    std::string quarter;
    Big(quarter, uint32_t(std::clamp<int64_t>(micros, 1, 0xFFFFFF)), 3);
    meta(0x51, quarter);
    meta(0x58, std::string_view("\x04\x02\x18\x08", 4));
    track += std::string("\0\xC0", 2) + char(SquareLead);
    // Every moment on the quarter's grid from the melody's start, so rounding never adds up.
    const auto ticks = [&](int64_t counts) {
        return (2 * counts * TicksPerUnit + unit) / (2 * unit);
    };
    int64_t now = 0;
    const auto event = [&](int64_t at, uint8_t status, int key, uint8_t velocity) {
        Number(track, uint32_t(at - now));
        now = at;
        track += char(status);
        track += char(key);
        track += char(velocity);
    };
    for (const sound::TimedNote &n : schedule) {
        if (n.pitch == Pause || n.soundEnd <= n.start)
            continue;
        const int key = NearestKey(n.pitch);
        event(ticks(n.start), 0x90, key, Velocity);
        event(ticks(n.soundEnd), 0x80, key, 0x40);
    }
    Number(track, uint32_t((schedule.empty() ? now : ticks(schedule.back().end)) - now));
    track += std::string("\xFF\x2F\0", 3);

    std::string file = "MThd";
    Big(file, 6, 4);
    Big(file, 0, 2); // one track
    Big(file, 1, 2);
    Big(file, TicksPerQuarter, 2);
    file += "MTrk";
    Big(file, uint32_t(track.size()), 4);
    return file + track;
}

} // namespace convert
