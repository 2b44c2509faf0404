// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/MidiFile.h"

#include "convert/ImageFiles.h"
#include "platform/TextFormat.h"
#include "platform/Translate.h"

#include <algorithm>
#include <array>

namespace convert {
namespace {

using platform::Fill;
using platform::Translate;

// Names are shown in a list and become a document's name: a line of this many characters is
// plenty, and a longer one is no name a user gave.
constexpr size_t MaxNameCharacters = 100;
constexpr int Channels = 16;

[[noreturn]] void Damaged(size_t offset, const std::string &reason) {
    throw ConvertError(Fill(Translate("convert", "Plik MIDI, bajt %1: %2; nic nie zaimportowano."),
                            {std::to_string(offset), reason}));
}

std::string Bytes(size_t n) {
    return Counted(n, Translate("convert", "bajt"), Translate("convert", "bajty"),
                   Translate("convert", "bajtów"));
}

// A name as the file has it (any encoding), as UTF-8 text of one line.
std::string NameOf(std::string_view bytes) {
    std::string text = DecodeText(bytes);
    for (char &c : text)
        if (uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
    size_t characters = 0, end = 0;
    for (; end < text.size(); ++end)
        if ((uint8_t(text[end]) & 0xC0) != 0x80 && characters++ == MaxNameCharacters)
            break;
    text.resize(end);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct TickNote {
    int64_t start, end; // end -1 while it sounds
    int key;
};

struct TempoEvent {
    int64_t tick;
    uint32_t micros;
};

// What one track gives, in ticks.
struct TrackParts {
    std::array<int, Channels> partOf; // index into parts, -1 for none yet
    std::array<int, Channels> program;
    std::string name, instrument;
    bool named = false, instrumentNamed = false;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    uint32_t Big(size_t at, int size) const {
        uint32_t v = 0;
        for (int k = 0; k < size; ++k)
            v = v << 8 | uint8_t(bytes_[at + size_t(k)]);
        return v;
    }

    void Track(size_t from, size_t end, size_t number) {
        at_ = from;
        end_ = end;
        TrackParts track;
        track.partOf.fill(-1);
        track.program.fill(-1);
        int64_t tick = 0;
        uint8_t running = 0;
        while (at_ < end_) {
            tick += Number();
            Need(1);
            uint8_t status = uint8_t(bytes_[at_]);
            if (status >= 0x80) {
                ++at_;
            } else if (running == 0) {
                Damaged(at_, Fill(Translate("convert", "bajt danych %1 bez bajtu stanu przed nim"),
                                  {platform::HexByte(status)}));
            } else {
                status = running;
            }
            if (status < 0xF0) {
                running = status;
                ChannelEvent(status, tick, number, track);
            } else if (status == 0xF0 || status == 0xF7) {
                // System exclusive: the bell has no use for it.
                Skip(Length());
            } else if (status == 0xFF) {
                Need(1);
                const uint8_t type = uint8_t(bytes_[at_++]);
                const size_t length = Length();
                if (type == 0x2F)
                    break; // the end of the track: anything after it is no part of it
                Meta(type, at_, length, tick, track);
                Skip(length);
            } else {
                Damaged(at_ - 1,
                        Fill(Translate("convert", "bajt stanu %1 nie może wystąpić w pliku MIDI"),
                             {platform::HexByte(status)}));
            }
        }
        // A note still sounding at the end of its track ends there.
        for (const size_t open : touched_) {
            for (size_t k = opened_[open].first; k < opened_[open].second.size(); ++k)
                notes_[openPart_[open]][opened_[open].second[k]].end = tick;
            opened_[open] = {};
        }
        touched_.clear();
        for (int ch = 0; ch < Channels; ++ch)
            if (track.partOf[size_t(ch)] >= 0) {
                MidiPart &part = parts_[size_t(track.partOf[size_t(ch)])];
                part.name = track.name;
                part.instrument = track.instrumentNamed ? track.instrument
                                  : track.program[size_t(ch)] >= 0
                                      ? Fill(Translate("convert", "program %1"),
                                             {std::to_string(track.program[size_t(ch)] + 1)})
                                      : std::string();
            }
        if (number == 1)
            title_ = track.name;
    }

    std::vector<MidiPart> &Parts() { return parts_; }
    std::vector<std::vector<TickNote>> &Notes() { return notes_; }
    std::vector<TempoEvent> &Tempos() { return tempos_; }
    const std::string &Title() const { return title_; }
    int numerator = 0, denominator = 0;

private:
    void Need(size_t n) const {
        if (n > end_ - at_)
            Damaged(at_, Translate("convert", "zdarzenie sięga poza koniec ścieżki"));
    }
    void Skip(size_t n) {
        Need(n);
        at_ += n;
    }
    // A variable-length number: seven bits a byte, at most four bytes.
    uint32_t Number() {
        const size_t from = at_;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            Need(1);
            const uint8_t b = uint8_t(bytes_[at_++]);
            v = v << 7 | (b & 0x7F);
            if ((b & 0x80) == 0)
                return v;
        }
        Damaged(from, Translate("convert", "liczba o zmiennej długości ma ponad 4 bajty"));
    }
    size_t Length() {
        const size_t from = at_;
        const size_t length = Number();
        if (length > end_ - at_)
            Damaged(from,
                    Fill(Translate("convert", "długość zdarzenia (%1) sięga poza koniec ścieżki"),
                         {Bytes(length)}));
        return length;
    }
    uint8_t Data() {
        Need(1);
        const uint8_t b = uint8_t(bytes_[at_]);
        if (b >= 0x80)
            Damaged(at_, Fill(Translate("convert", "bajt danych %1 ma ustawiony najwyższy bit"),
                              {platform::HexByte(b)}));
        ++at_;
        return b;
    }

    void ChannelEvent(uint8_t status, int64_t tick, size_t number, TrackParts &track) {
        const int kind = status >> 4, channel = status & 0x0F;
        const uint8_t first = Data();
        const uint8_t second = kind == 0xC || kind == 0xD ? 0 : Data();
        if (kind == 0xC && track.program[size_t(channel)] < 0)
            track.program[size_t(channel)] = first;
        const size_t open = size_t(channel) * MidiKeys + first;
        if (kind == 0x9 && second > 0) {
            int &part = track.partOf[size_t(channel)];
            if (part < 0) {
                part = int(parts_.size());
                parts_.push_back({number, channel + 1, {}, {}, {}, first, first});
                notes_.emplace_back();
            }
            MidiPart &p = parts_[size_t(part)];
            p.lowest = std::min<int>(p.lowest, first);
            p.highest = std::max<int>(p.highest, first);
            auto &queue = opened_[open];
            if (queue.second.size() == queue.first) {
                // Empty: the slot is reused, and this track must clear it at its end.
                if (queue.second.empty())
                    touched_.push_back(open);
                queue.first = 0;
                queue.second.clear();
            }
            queue.second.push_back(notes_[size_t(part)].size());
            openPart_[open] = size_t(part);
            notes_[size_t(part)].push_back({tick, -1, first});
        } else if (kind == 0x8 || kind == 0x9) {
            // The note of this key that started first ends (a key struck twice holds two).
            auto &queue = opened_[open];
            if (queue.first < queue.second.size())
                notes_[openPart_[open]][queue.second[queue.first++]].end = tick;
        }
    }

    void Meta(uint8_t type, size_t at, size_t length, int64_t tick, TrackParts &track) {
        const std::string_view data = bytes_.substr(at, length);
        if (type == 0x51) {
            if (length != 3)
                Damaged(at, Fill(Translate("convert", "zdarzenie tempa ma %1 zamiast 3"),
                                 {Bytes(length)}));
            const uint32_t micros = Big(at, 3);
            if (micros == 0)
                Damaged(at, Translate("convert", "tempo 0 mikrosekund na ćwierćnutę"));
            tempos_.push_back({tick, micros});
        } else if (type == 0x58 && length >= 2 && numerator == 0) {
            // A denominator is a power of two; one past 1/64 is no meter a tune has.
            if (data[0] > 0 && uint8_t(data[1]) <= 6) {
                numerator = uint8_t(data[0]);
                denominator = 1 << uint8_t(data[1]);
            }
        } else if (type == 0x03 && !track.named) {
            track.name = NameOf(data);
            track.named = true;
        } else if (type == 0x04 && !track.instrumentNamed) {
            track.instrument = NameOf(data);
            track.instrumentNamed = !track.instrument.empty();
        }
        // Other meta events (texts, markers, keys) tell the bell nothing.
    }

    std::string_view bytes_;
    size_t at_ = 0, end_ = 0;
    std::vector<MidiPart> parts_;
    std::vector<std::vector<TickNote>> notes_;
    std::vector<TempoEvent> tempos_;
    std::string title_;
    // The notes sounding on each channel and key of the track being read: a queue (its head
    // and the note indices), and the part they belong to. The slots a track used are cleared at
    // its end, so a file of many tracks costs no more than its notes.
    std::vector<std::pair<size_t, std::vector<size_t>>> opened_ =
        std::vector<std::pair<size_t, std::vector<size_t>>>(Channels * MidiKeys);
    std::vector<size_t> openPart_ = std::vector<size_t>(Channels * MidiKeys);
    std::vector<size_t> touched_;
};

// Tempo events in the order they take effect; those of one moment in the order of the file.
// A file's tempos are usually in order already (one track holds them).
void InTimeOrder(std::vector<TempoEvent> &events) {
    const auto earlier = [](const TempoEvent &a, const TempoEvent &b) { return a.tick < b.tick; };
    if (!std::is_sorted(events.begin(), events.end(), earlier))
        std::stable_sort(events.begin(), events.end(), earlier);
}

// Ticks to microseconds under the tempos in force.
class TempoMap {
public:
    TempoMap(const std::vector<TempoEvent> &events, int division) : division_(division) {
        steps_.push_back({0, DefaultMicrosPerQuarter, 0});
        for (const TempoEvent &e : events) {
            Step &last = steps_.back();
            const double at = Micros(e.tick);
            if (e.tick == last.tick)
                last.micros = e.micros; // a later event at the same moment wins
            else
                steps_.push_back({e.tick, e.micros, at});
        }
    }
    double Micros(int64_t tick) {
        const Step &s = steps_[Find(tick)];
        return s.at + double(tick - s.tick) * s.micros / division_;
    }

private:
    struct Step {
        int64_t tick;
        uint32_t micros;
        double at;
    };
    // The step in force at tick. Notes come in the order they start, so the step is usually the
    // last one found or close after it; only a step back (an end, a new part) searches.
    size_t Find(int64_t tick) {
        const auto holds = [&](size_t k) {
            return steps_[k].tick <= tick && (k + 1 == steps_.size() || tick < steps_[k + 1].tick);
        };
        for (int k = 0; k < 4 && steps_[cursor_].tick <= tick; ++k, ++cursor_)
            if (holds(cursor_))
                return cursor_;
        cursor_ = size_t(std::upper_bound(steps_.begin(), steps_.end(), tick,
                                          [](int64_t t, const Step &s) { return t < s.tick; }) -
                         steps_.begin() - 1);
        return cursor_;
    }
    int division_;
    std::vector<Step> steps_;
    size_t cursor_ = 0;
};

} // namespace

bool LooksLikeMidi(std::string_view bytes) {
    return bytes.substr(0, 4) == "MThd";
}

MidiFile ReadMidi(std::string_view bytes) {
    if (bytes.size() > MaxMidiBytes)
        throw ConvertError(Fill(
            Translate(
                "convert",
                "Plik MIDI ma ponad %1 MiB, za dużo na melodię dzwonka; nic nie zaimportowano."),
            {std::to_string(MaxMidiBytes / (1024 * 1024))}));
    if (!LooksLikeMidi(bytes))
        Damaged(0, Translate("convert", "brak nagłówka MThd, to nie jest plik MIDI"));
    Reader r(bytes);
    if (bytes.size() < 8)
        Damaged(4, Translate("convert", "nagłówek urywa się przed swoją długością"));
    const uint32_t headerLength = r.Big(4, 4);
    if (headerLength < 6)
        Damaged(4, Fill(Translate("convert", "nagłówek ma %1, a powinien mieć co najmniej 6"),
                        {Bytes(headerLength)}));
    if (headerLength > bytes.size() - 8)
        Damaged(4, Fill(Translate("convert", "długość nagłówka (%1) sięga poza koniec pliku"),
                        {Bytes(headerLength)}));
    MidiFile file;
    file.format = int(r.Big(8, 2));
    const size_t tracks = r.Big(10, 2);
    const uint32_t division = r.Big(12, 2);
    if (file.format == 2)
        throw ConvertError(Translate("convert",
                                     "Plik MIDI formatu 2 (niezależne sekwencje, każda z "
                                     "własnym czasem) nie jest obsługiwany: zapisz go "
                                     "w programie muzycznym jako format 0 albo 1."));
    if (file.format > 2)
        Damaged(8, Fill(Translate("convert", "nieznany format %1 (znane są 0, 1 i 2)"),
                        {std::to_string(file.format)}));
    if (division & 0x8000)
        throw ConvertError(Translate("convert", "Plik MIDI liczy czas w klatkach SMPTE, nie w "
                                                "częściach ćwierćnuty; taki czas nie jest "
                                                "obsługiwany: zapisz plik w programie muzycznym "
                                                "z podziałem ćwierćnuty."));
    if (division == 0)
        Damaged(12, Translate("convert", "podział ćwierćnuty wynosi 0"));
    if (tracks == 0)
        Damaged(10, Translate("convert", "plik nie ma żadnej ścieżki"));
    file.division = int(division);

    size_t at = 8 + headerLength, read = 0;
    while (read < tracks) {
        if (bytes.size() - at < 8)
            Damaged(at,
                    Fill(Translate("convert", "nagłówek zapowiada %1, a plik kończy się po %2"),
                         {Counted(tracks, Translate("convert", "ścieżkę"),
                                  Translate("convert", "ścieżki"), Translate("convert", "ścieżek")),
                          std::to_string(read)}));
        const uint32_t length = r.Big(at + 4, 4);
        if (length > bytes.size() - at - 8)
            Damaged(at + 4,
                    Fill(Translate("convert", "długość fragmentu (%1) sięga poza koniec pliku"),
                         {Bytes(length)}));
        // Chunks of other types are passed over, as the format asks.
        if (bytes.substr(at, 4) == "MTrk")
            r.Track(at + 8, at + 8 + length, ++read);
        at += 8 + size_t(length);
    }

    InTimeOrder(r.Tempos());
    TempoMap map(r.Tempos(), file.division);
    std::vector<MidiPart> &parts = r.Parts();
    for (size_t p = 0; p < parts.size(); ++p) {
        const auto &ticks = r.Notes()[p];
        parts[p].notes.reserve(ticks.size());
        for (const TickNote &n : ticks)
            parts[p].notes.push_back({map.Micros(n.start), map.Micros(n.end), n.key});
        std::vector<TickNote>().swap(r.Notes()[p]);
    }
    file.parts = std::move(parts);
    file.title = r.Title();
    const std::vector<TempoEvent> &tempos = r.Tempos();
    for (size_t k = 0; k < tempos.size(); ++k) {
        // Of events at one moment the last counts.
        if (k + 1 < tempos.size() && tempos[k + 1].tick == tempos[k].tick)
            continue;
        if (file.tempos.empty() || file.tempos.back() != tempos[k].micros)
            file.tempos.push_back(tempos[k].micros);
    }
    if (r.numerator > 0) {
        file.meterNumerator = r.numerator;
        file.meterDenominator = r.denominator;
    }
    return file;
}

size_t DefaultPart(const MidiFile &file) {
    size_t best = 0;
    for (size_t p = 1; p < file.parts.size(); ++p) {
        const MidiPart &a = file.parts[p], &b = file.parts[best];
        if (a.drums() != b.drums() ? b.drums() : a.notes.size() > b.notes.size())
            best = p;
    }
    return best;
}

} // namespace convert
