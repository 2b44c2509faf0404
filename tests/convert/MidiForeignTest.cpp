// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI against programs no one here wrote: files made by csvmidi (from hand-written event
// lists) and by abc2midi (from tunes in ABC) imported; exports read back by midicsv and by
// Python's mido; and export then import giving back the same notation.
#include "convert/Midi.h"
#include "tests/convert/ConvertTestSupport.h"

#include "tests/support/Repeat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using convert::Changes;

namespace {

std::string ReadAll(const fs::path &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A folder of its own for one program's run, gone afterwards.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "zelvaro-midi-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        folder_ = pattern;
    }
    ~Scratch() { fs::remove_all(folder_); }
    fs::path Path(const std::string &name) const { return folder_ / name; }
    void Write(const std::string &name, const std::string &bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Quoted(const std::string &name) const { return "'" + Path(name).string() + "'"; }
    // Runs the command (its files named by Quoted); the bytes of the file it writes, out, which
    // is "stdout" for what it prints.
    std::string Run(const std::string &command, const std::string &out) const {
        const int status =
            std::system((command + " >" + Quoted("stdout") + " 2>" + Quoted("stderr")).c_str());
        if (status != 0)
            ADD_FAILURE() << command << " failed: " << ReadAll(Path("stderr"));
        return ReadAll(Path(out));
    }

private:
    fs::path folder_;
};

// A file from midicsv's text: a header, then each track's events ("time, Event, ..."), each
// track numbered, started and ended after its last event.
std::string CsvOf(const std::vector<std::string> &tracks) {
    std::string csv = "0, 0, Header, " + std::string(tracks.size() > 1 ? "1" : "0") + ", " +
                      std::to_string(tracks.size()) + ", 480\n";
    for (size_t t = 0; t < tracks.size(); ++t) {
        const std::string number = std::to_string(t + 1) + ", ";
        csv += number + "0, Start_track\n";
        long last = 0;
        std::istringstream lines(tracks[t]);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty())
                continue;
            last = std::max(last, std::stol(line));
            csv += number + line + "\n";
        }
        csv += number + std::to_string(last) + ", End_track\n";
    }
    return csv + "0, 0, End_of_file\n";
}

std::string Csvmidi(const std::string &csv, bool runningStatus) {
    const Scratch s;
    s.Write("in.csv", csv);
    return s.Run("csvmidi " + std::string(runningStatus ? "" : "-x ") + s.Quoted("in.csv") + " " +
                     s.Quoted("out.mid"),
                 "out.mid");
}

std::string Midicsv(const std::string &midi) {
    const Scratch s;
    s.Write("in.mid", midi);
    return s.Run("midicsv " + s.Quoted("in.mid") + " " + s.Quoted("out.csv"), "out.csv");
}

// Quarter notes one after another from tick 0 on channel 1, at tempo 120.
std::string Quarters(const std::vector<int> &keys) {
    std::string s = "0, Tempo, 500000\n";
    for (size_t k = 0; k < keys.size(); ++k)
        s += std::to_string(480 * k) + ", Note_on_c, 0, " + std::to_string(keys[k]) + ", 100\n" +
             std::to_string(480 * (k + 1)) + ", Note_off_c, 0, " + std::to_string(keys[k]) +
             ", 0\n";
    return s;
}

const std::string Tempo120 = "Tempo: 120 ćwierćnut na minutę, pierwsze tempo pliku.";
const std::string NoTempo = "Plik nie podaje tempa: przyjęto 120, domyślne tempo plików MIDI.";
std::string Part(const std::string &which) {
    return "Zaimportowano partię: " + which + ".";
}
std::string Rounded(const std::string &notes, int ms) {
    return "Długości zaokrąglone do długości dzwonka (od trzydziestodwójki do całej nuty z "
           "kropką): " +
           notes + ", najwięcej o " + std::to_string(ms) + " ms.";
}
std::string Hidden(int n) {
    return "Z nut granych naraz zostaje najwyższa; nuty pominięte albo skrócone przez wyższe: " +
           std::to_string(n) + ".";
}

struct Import {
    std::string rule;
    std::vector<std::string> tracks;
    std::string notation;
    Changes changes;
    std::string name = "melodia";
};

// gtest shows a row by its rule.
void PrintTo(const Import &c, std::ostream *os) {
    *os << c.rule;
}

std::vector<Import> Imports() {
    std::string longTune = "0, Tempo, 500000\n";
    for (int k = 0; k < 70; ++k)
        longTune += std::to_string(240 * k) + ", Note_on_c, 0, 60, 100\n" +
                    std::to_string(240 * (k + 1)) + ", Note_off_c, 0, 60, 0\n";
    return {
        {"velocity 0 ends a note",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n480, Note_on_c, 0, 60, 0\n"
          "480, Note_on_c, 0, 62, 100\n960, Note_on_c, 0, 62, 0\n"
          "960, Note_on_c, 0, 64, 100\n1920, Note_on_c, 0, 64, 0"},
         "4c1 4d1 2e1",
         {Part("ścieżka 1, kanał 1: 3 nuty, od c4 do e4"), Tempo120}},
        {"a chord gives its highest note",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n0, Note_on_c, 0, 64, 100\n"
          "0, Note_on_c, 0, 67, 100\n480, Note_off_c, 0, 60, 0\n480, Note_off_c, 0, 64, 0\n"
          "480, Note_off_c, 0, 67, 0\n480, Note_on_c, 0, 65, 100\n960, Note_off_c, 0, 65, 0"},
         "4g1 4f1",
         {Part("ścieżka 1, kanał 1: 4 nuty, od c4 do g4"), Tempo120, Hidden(2)}},
        {"overlapping notes: the higher one takes over",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n450, Note_on_c, 0, 62, 100\n"
          "480, Note_off_c, 0, 60, 0\n960, Note_off_c, 0, 62, 0"},
         "4c1 4d1",
         {Part("ścieżka 1, kanał 1: 2 nuty, od c4 do d4"), Tempo120, Rounded("1 nuta", 31),
          Hidden(1)}},
        {"a chord's lower note sounds on after the top one",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n0, Note_on_c, 0, 67, 100\n"
          "480, Note_off_c, 0, 67, 0\n960, Note_off_c, 0, 60, 0"},
         "4g1 4c1",
         {Part("ścieżka 1, kanał 1: 2 nuty, od c4 do g4"), Tempo120, Hidden(1)}},
        {"a chord struck from its lowest note up",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n10, Note_on_c, 0, 64, 100\n"
          "20, Note_on_c, 0, 67, 100\n480, Note_off_c, 0, 60, 0\n480, Note_off_c, 0, 64, 0\n"
          "480, Note_off_c, 0, 67, 0"},
         "4g1",
         {Part("ścieżka 1, kanał 1: 3 nuty, od c4 do g4"), Tempo120, Hidden(2)}},
        {"several tracks: the melodic part with the most notes",
         {"0, Title_t, \"Piosenka\"\n0, Tempo, 500000",
          "0, Title_t, \"Bas\"\n0, Program_c, 0, 32\n0, Note_on_c, 0, 48, 100\n"
          "960, Note_off_c, 0, 48, 0",
          "0, Title_t, \"Melodia\"\n0, Program_c, 1, 73\n0, Note_on_c, 1, 72, 100\n"
          "480, Note_off_c, 1, 72, 0\n480, Note_on_c, 1, 74, 100\n960, Note_off_c, 1, 74, 0",
          "0, Note_on_c, 9, 36, 100\n240, Note_off_c, 9, 36, 0\n240, Note_on_c, 9, 38, 100\n"
          "480, Note_off_c, 9, 38, 0\n480, Note_on_c, 9, 36, 100\n720, Note_off_c, 9, 36, 0"},
         "4c2 4d2",
         {Part("ścieżka 3 „Melodia”, kanał 2, program 74: 2 nuty, od c5 do d5"), Tempo120},
         "Piosenka"},
        {"the drum channel when nothing else plays",
         {"0, Note_on_c, 9, 36, 100\n240, Note_off_c, 9, 36, 0\n240, Note_on_c, 9, 38, 100\n"
          "480, Note_off_c, 9, 38, 0\n480, Note_on_c, 9, 36, 100\n720, Note_off_c, 9, 36, 0"},
         "8c1 8d1 8c1",
         {Part("ścieżka 1, kanał 10 (perkusja): 3 nuty, od c2 do d2"), NoTempo,
          convert::ShiftedByOctaves(2),
          "Kanał 10 to perkusja: wysokość jej nut oznacza instrument, nie dźwięk, więc z tej "
          "partii zostaje rytm."}},
        {"a tempo change: notes last as long as in the file",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n480, Note_off_c, 0, 60, 0\n"
          "480, Tempo, 250000\n480, Note_on_c, 0, 62, 100\n960, Note_off_c, 0, 62, 0"},
         "4c1 8d1",
         {Part("ścieżka 1, kanał 1: 2 nuty, od c4 do d4"), Tempo120,
          "Plik zmienia tempo 1 raz; melodia ma jedno tempo, 120, a nuty trwają tyle, ile w "
          "pliku."}},
        {"a silence is a pause, a short one the note's own",
         {"0, Note_on_c, 0, 60, 100\n240, Note_off_c, 0, 60, 0\n480, Note_on_c, 0, 62, 100\n"
          "930, Note_off_c, 0, 62, 0\n960, Note_on_c, 0, 64, 100\n1440, Note_off_c, 0, 64, 0"},
         "8c1 8- 4d1 4e1",
         {Part("ścieżka 1, kanał 1: 3 nuty, od c4 do e4"), NoTempo}},
        {"what one length gains the next gives back",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n160, Note_off_c, 0, 60, 0\n"
          "160, Note_on_c, 0, 62, 100\n320, Note_off_c, 0, 62, 0\n"
          "320, Note_on_c, 0, 64, 100\n480, Note_off_c, 0, 64, 0\n"
          "480, Note_on_c, 0, 65, 100\n960, Note_off_c, 0, 65, 0"},
         "16.c1 16d1 16.e1 4f1",
         {Part("ścieżka 1, kanał 1: 4 nuty, od c4 do f4"), Tempo120, Rounded("2 nuty", 21)}},
        {"a note longer than a dotted whole",
         {"0, Tempo, 500000\n0, Note_on_c, 0, 60, 100\n3840, Note_off_c, 0, 60, 0"},
         "1.c1 2-",
         {Part("ścieżka 1, kanał 1: 1 nuta, od c4 do c4"), Tempo120,
          "Nuty dłuższe niż cała nuta z kropką skrócone do niej, resztę wypełnia pauza: 1."}},
        {"outside the octaves: shifted, then folded",
         {Quarters({48, 84, 96})},
         "4c1 4c2 4c3",
         {Part("ścieżka 1, kanał 1: 3 nuty, od c3 do c7"), Tempo120, convert::ShiftedByOctaves(-1),
          convert::MovedToNearestOctave(1)}},
        {"notes past the 63rd",
         {longTune},
         Repeat("8c1", 63, " "),
         {Part("ścieżka 1, kanał 1: 70 nut, od c4 do c4"), Tempo120, convert::DroppedNotes(7)}},
        {"a slow tempo and a silence before the first note",
         {"0, Tempo, 3000000\n480, Note_on_c, 0, 60, 100\n960, Note_off_c, 0, 60, 0"},
         "4c1",
         {Part("ścieżka 1, kanał 1: 1 nuta, od c4 do c4"),
          "Tempo: 20 ćwierćnut na minutę, pierwsze tempo pliku.",
          "Cisza przed pierwszą nutą (3000 ms) pominięta.", convert::TempoRemark(20)}},
    };
}

} // namespace

class MidiFromCsvmidi : public testing::TestWithParam<Import> {};

// Each file twice: as csvmidi writes it, in running status, and with every status byte.
TEST_P(MidiFromCsvmidi, GivesTheNotationAndReport) {
    const Import &c = GetParam();
    const std::string csv = CsvOf(c.tracks);
    SCOPED_TRACE(csv);
    const std::string compressed = Csvmidi(csv, true), plain = Csvmidi(csv, false);
    for (const std::string &bytes : {compressed, plain}) {
        const convert::MidiFile file = convert::ReadMidi(bytes);
        const convert::MidiMelody m =
            convert::ReadMidiPart(file, convert::DefaultPart(file), "nuty/melodia.mid");
        EXPECT_EQ(Describe(m.melody.notes), Describe(CompiledNotes(c.notation)));
        EXPECT_EQ(m.melody.changes, c.changes);
        EXPECT_EQ(m.melody.name, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, MidiFromCsvmidi, testing::ValuesIn(Imports()),
                         [](const testing::TestParamInfo<Import> &info) {
                             std::string name;
                             for (const char ch : info.param.rule)
                                 if (std::isalnum(uint8_t(ch)))
                                     name += ch;
                             return name;
                         });

TEST(MidiFromCsvmidi, RunningStatusMakesTheFileSmaller) {
    // So the rows above do read running status: csvmidi leaves status bytes out.
    const std::string csv = CsvOf({"0, Note_on_c, 0, 60, 100\n480, Note_on_c, 0, 60, 0\n"
                                   "480, Note_on_c, 0, 62, 100\n960, Note_on_c, 0, 62, 0"});
    EXPECT_LT(Csvmidi(csv, true).size(), Csvmidi(csv, false).size());
}

TEST(MidiFromAbc2midi, TunesInAbc) {
    const struct {
        std::string abc, notation;
        Changes changes;
    } tunes[] = {
        {"X:1\nT:Oda\nM:4/4\nL:1/4\nQ:1/4=140\nK:C\nEEFG|GFED|CCDE|E>DD2|\n",
         "4e1 4e1 4f1 4g1 4g1 4f1 4e1 4d1 4c1 4c1 4d1 4e1 4.e1 8d1 2d1",
         {Part("ścieżka 1 „Oda”, kanał 1: 15 nut, od c4 do g4"),
          "Tempo: 140 ćwierćnut na minutę, pierwsze tempo pliku."}},
        // abc2midi strikes a chord from its lowest note up, a few ticks apart.
        {"X:2\nT:Akordy\nM:4/4\nL:1/8\nQ:1/4=100\nK:G\n[GBd]2 z2 c2 B2|A4 z4|\n",
         "4d2 4- 4c2 4b1 2a1",
         {Part("ścieżka 1 „Akordy”, kanał 1: 6 nut, od g4 do d5"),
          "Tempo: 100 ćwierćnut na minutę, pierwsze tempo pliku.", Hidden(2)}},
        // Two voices, two tracks: the one with more notes.
        {"X:3\nT:Dwa glosy\nM:3/4\nL:1/4\nQ:1/4=92\nK:D\nV:1\nA B c|d2 A|\nV:2\nD,2 F,|A,3|\n",
         "4a1 4b1 4#c2 2d2 4a1",
         {Part("ścieżka 2 „Dwa glosy”, kanał 1: 5 nut, od a4 do d5"),
          "Tempo: 92 ćwierćnuty na minutę, pierwsze tempo pliku."}},
    };
    for (const auto &t : tunes) {
        SCOPED_TRACE(t.abc);
        const Scratch s;
        s.Write("tune.abc", t.abc);
        const std::string bytes =
            s.Run("abc2midi " + s.Quoted("tune.abc") + " -o " + s.Quoted("tune.mid"), "tune.mid");
        const convert::MidiFile file = convert::ReadMidi(bytes);
        const convert::MidiMelody m = convert::ReadMidiPart(file, convert::DefaultPart(file), "");
        EXPECT_EQ(Describe(m.melody.notes), Describe(CompiledNotes(t.notation)));
        EXPECT_EQ(m.melody.changes, t.changes);
    }
}

namespace {

// What midicsv reads in a file: its header, tempo, track name, notes and end.
struct Played {
    long on, off;
    int key;
    bool operator==(const Played &o) const { return on == o.on && off == o.off && key == o.key; }
};
struct Read {
    std::string header;
    long tempo = 0;
    std::string title;
    std::vector<Played> notes;
    long end = -1;
};

std::ostream &operator<<(std::ostream &os, const Played &p) {
    return os << "(" << p.on << "-" << p.off << " " << p.key << ")";
}

Read ReadByMidicsv(const std::string &midi) {
    Read r;
    std::istringstream lines(Midicsv(midi));
    std::vector<Played> open;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, ',');)
            fields.push_back(f.substr(f.find_first_not_of(' ')));
        const std::string &type = fields.at(2);
        const long time = std::stol(fields.at(1));
        if (type == "Header")
            r.header = fields.at(3) + " " + fields.at(4) + " " + fields.at(5);
        else if (type == "Tempo")
            r.tempo = std::stol(fields.at(3));
        else if (type == "Title_t")
            r.title = line.substr(line.find('"'));
        else if (type == "Note_on_c" && fields.at(5) != "0")
            open.push_back({time, -1, std::stoi(fields.at(4))});
        else if (type == "End_track")
            r.end = time;
        else if (type == "Note_off_c" || type == "Note_on_c") {
            // The earliest note of the key still sounding ends.
            for (Played &p : open)
                if (p.key == std::stoi(fields.at(4)) && p.off < 0) {
                    p.off = time;
                    r.notes.push_back(p);
                    break;
                }
        }
    }
    return r;
}

// The same, as Python's mido reads it.
Read ReadByMido(const std::string &midi) {
    static const char *const Script = R"(
import sys, mido
m = mido.MidiFile(sys.argv[1])
print('Header', m.type, len(m.tracks), m.ticks_per_beat)
t = 0
for e in m.tracks[0]:
    t += e.time
    if e.type == 'set_tempo': print('Tempo', t, e.tempo)
    elif e.type == 'track_name': print('Title', t, e.name)
    elif e.type == 'note_on' and e.velocity > 0: print('On', t, e.note)
    elif e.type in ('note_on', 'note_off'): print('Off', t, e.note)
    elif e.type == 'end_of_track': print('End', t)
)";
    const Scratch s;
    s.Write("in.mid", midi);
    s.Write("read.py", Script);
    std::istringstream lines(s.Run(std::string(ZELVARO_MIDO_PYTHON) + " " + s.Quoted("read.py") +
                                       " " + s.Quoted("in.mid"),
                                   "stdout"));
    Read r;
    std::vector<Played> open;
    for (std::string type; lines >> type;) {
        if (type == "Header") {
            std::string format, tracks, division;
            lines >> format >> tracks >> division;
            r.header = format + " " + tracks + " " + division;
            continue;
        }
        long time = 0;
        lines >> time;
        if (type == "Tempo") {
            lines >> r.tempo;
        } else if (type == "Title") {
            std::getline(lines, r.title);
            r.title = "\"" + r.title.substr(1) + "\"";
        } else if (type == "End") {
            r.end = time;
        } else {
            int key = 0;
            lines >> key;
            if (type == "On")
                open.push_back({time, -1, key});
            else
                for (Played &p : open)
                    if (p.key == key && p.off < 0) {
                        p.off = time;
                        r.notes.push_back(p);
                        break;
                    }
        }
    }
    return r;
}

} // namespace

TEST(MidiExport, ReadByMidicsvAndMido) {
    const struct {
        std::string notation;
        int32_t tempo;
        long micros;
        std::vector<Played> notes;
        long end;
    } exports[] = {
        // Each note sounds for nine tenths of its length; a pause is a silence.
        {"8.c2 16d2 4e2 4- 2g3",
         120,
         500000,
         {{0, 324, 72}, {360, 468, 74}, {480, 912, 76}, {1440, 2304, 91}},
         2400},
        // The ringer's top notes are flat of the scale; each is the key nearest to its
        // frequency all the same.
        {"4a1 4b3 32#a3 1.c1",
         140,
         428571,
         {{0, 432, 69}, {480, 912, 95}, {960, 1014, 94}, {1020, 1020 + 2592, 60}},
         1020 + 2880},
    };
    for (const auto &e : exports) {
        SCOPED_TRACE(e.notation);
        const std::string midi =
            convert::WriteMidi(BuildRingerImage(e.notation, e.tempo), e.tempo, "Melodia");
        for (const Read &r : {ReadByMidicsv(midi), ReadByMido(midi)}) {
            EXPECT_EQ(r.header, "0 1 480");
            EXPECT_EQ(r.tempo, e.micros);
            EXPECT_EQ(r.title, "\"Melodia\"");
            EXPECT_EQ(r.notes, e.notes);
            EXPECT_EQ(r.end, e.end);
        }
    }
}

TEST(MidiExport, ThenImportGivesTheSameNotation) {
    const struct {
        std::string notation;
        int32_t tempo;
    } melodies[] = {
        {"4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1 4a1 4a1 4b1 4c2 4.c2 8b1 2b1", 140},
        {"8.c1 16d1 4e1 4- 2g3 1.#a2 32b3 16.#c1 8- 2.f2 1c3", 125},
        {"32c1 32d1 32e1 32f1 16g1 8- 8a1 8a1 8a1", 300},
        {"1.c3 32- 1.b3 16- 4c1", 30},
        // Silences no one length fits: the pauses that make them, the notes after in place.
        {"8c2 4- 16.- 8d2 8- 32- 4e2 1.f2 16.- 4g2", 125},
        {"16c1 16#c1 16d1 16#d1 16e1 16f1 16#f1 16g1 16#g1 16a1 16#a1 16b1 16c2 16#c2 16d2 "
         "16#d2 16e2 16f2 16#f2 16g2 16#g2 16a2 16#a2 16b2 16c3 16#c3 16d3 16#d3 16e3 16f3 "
         "16#f3 16g3 16#g3 16a3 16#a3 16b3",
         200},
        {Repeat("8e2", 63, " "), 180},
    };
    for (const auto &m : melodies) {
        SCOPED_TRACE(m.notation);
        const std::string bytes =
            convert::WriteMidi(BuildRingerImage(m.notation, m.tempo), m.tempo, "x");
        const convert::MidiFile file = convert::ReadMidi(bytes);
        ASSERT_EQ(file.parts.size(), 1u);
        const convert::MidiMelody back = convert::ReadMidiPart(file, 0, "");
        EXPECT_EQ(convert::WriteNotation(back.melody.notes),
                  convert::WriteNotation(CompiledNotes(m.notation)));
        EXPECT_EQ(back.melody.tempo, m.tempo);
        // The part taken and the tempo, nothing changed.
        ASSERT_GE(back.melody.changes.size(), 2u);
        EXPECT_EQ(Changes(back.melody.changes.begin() + 2, back.melody.changes.end()), Changes{});
    }
}
