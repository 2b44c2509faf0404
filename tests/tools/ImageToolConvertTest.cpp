// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro-image between forms: --input, the content told apart, the tempo's sources, the text
// formats, and refusals that write nothing.
#include "convert/ImageFiles.h"
#include "convert/Midi.h"
#include "convert/NotePairs.h"
#include "melody/RingerImage.h"
#include "platform/TextFormat.h"
#include "tools/ImageTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct Result {
    int status;
    std::string out, err;
};

Result Tool(std::vector<std::string> args, const std::string &input = "") {
    args.insert(args.begin(), "zelvaro-image");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = imagetool::Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

std::string Read(const fs::path &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Write(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string HeaderHex(int32_t tempo) {
    return imagetool::FormatImage(BuildRingerImage("", tempo), imagetool::Format::HexListing)
        .substr(0, 6);
}

const std::string Oda = "Oda:d=4,o=5,b=140:c,c,d,e,e,d,c,h4,a4,a4,h4,c,c.,8h4,2h4\n";
const std::string OdaNotation = "4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1 4a1 4a1 4b1 4c2 4.c2 8b1 2b1";
const std::string OdaMidiReport =
    "zelvaro-image: uwaga: zaimportowano partię: ścieżka 1 „Oda”, kanał 1, program 81: 15 nut, "
    "od a4 do e5.\n"
    "zelvaro-image: uwaga: tempo: 180 ćwierćnut na minutę, pierwsze tempo pliku.\n";

class ImageToolConvert : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelvaro-convert-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Write(Path("oda.rtttl"), Oda);
        Write(Path("oda.txt"), OdaNotation + "\r\n");
        const RingerImage image = BuildRingerImage(OdaNotation, 180);
        Write(Path("oda.bin"), std::string(image.begin(), image.end()));
        Write(Path("oda.hex"), imagetool::FormatImage(image, imagetool::Format::IntelHex));
        Write(Path("oda.lst"), imagetool::FormatImage(image, imagetool::Format::HexListing));
        Write(Path("oda.mid"), convert::WriteMidi(image, 180, "Oda"));
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string &name) const { return (folder / name).string(); }

    fs::path folder;
};

} // namespace

TEST_F(ImageToolConvert, EveryInputGivesTheMelodyAndSaysWhatTheContentWas) {
    const struct {
        std::vector<std::string> args;
        std::string told; // on standard error; empty when nothing is said
    } cases[] = {
        {{"oda.txt"}, ""},
        {{"--input", "notes", "oda.txt"}, ""},
        {{"oda.rtttl"}, "zelvaro-image: wejście rozpoznane jako RTTTL.\n"},
        {{"--input=rtttl", "oda.rtttl"}, ""},
        // Raw bytes of any EEPROM's size, of which the first 128 count.
        {{"oda.bin"}, "zelvaro-image: wejście rozpoznane jako obraz w postaci surowych bajtów.\n"},
        {{"oda.hex"}, "zelvaro-image: wejście rozpoznane jako obraz w formacie Intel HEX.\n"},
        {{"oda.lst"},
         "zelvaro-image: wejście rozpoznane jako obraz w postaci listingu "
         "szesnastkowego.\n"},
        {{"--input", "image", "oda.bin"}, ""},
        {{"--input", "image", "oda.hex"}, ""},
        {{"--input", "image", "oda.lst"}, ""},
        // A MIDI file's import always says which part it took, and at what tempo.
        {{"oda.mid"}, "zelvaro-image: wejście rozpoznane jako plik MIDI.\n" + OdaMidiReport},
        {{"--input", "midi", "oda.mid"}, OdaMidiReport},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        args.back() = Path(args.back());
        args.insert(args.begin(), {"--format", "notes", "--tempo", "99"});
        const Result r = Tool(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, OdaNotation + "\r\n");
        EXPECT_EQ(r.err, c.told);
    }
}

TEST_F(ImageToolConvert, TempoFromTheOptionTheTuneTheHeaderOrTheDefault) {
    Write(Path("bez-b.rtttl"), "x:d=4,o=5:c");
    RingerImage noTempo = BuildRingerImage("4c2", 125);
    noTempo[0] = 7;
    Write(Path("bez-tempa.bin"), std::string(noTempo.begin(), noTempo.end()));
    const struct {
        std::vector<std::string> args;
        int32_t tempo;
        std::string header = {}; // of the image written; empty: the tempo's header
    } cases[] = {
        {{"--tempo", "90", "oda.rtttl"}, 90},
        {{"oda.rtttl"}, 140},
        {{"bez-b.rtttl"}, 63},
        {{"--tempo", "90", "oda.hex"}, 90},
        {{"oda.hex"}, 180},
        {{"oda.txt"}, 125},
        {{"--tempo", "90", "oda.txt"}, 90},
        {{"oda.mid"}, 180},
        {{"--tempo", "90", "oda.mid"}, 90},
        // An image written as an image keeps the header it has.
        {{"bez-tempa.bin"}, 125, "07 15 "},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        args.back() = Path(args.back());
        args.insert(args.begin(), {"--format", "hex"});
        const Result r = Tool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, 6), c.header.empty() ? HeaderHex(c.tempo) : c.header)
            << testing::PrintToString(c.args);

        args[1] = "rtttl";
        EXPECT_NE(Tool(args).out.find(",b=" + std::to_string(c.tempo) + ":"), std::string::npos)
            << testing::PrintToString(c.args);
    }
    const Result r = Tool({"--format", "rtttl", Path("bez-tempa.bin")});
    EXPECT_NE(r.err.find("zelvaro-image: uwaga: nagłówek tempa (bajty 0 i 1: 07 15) nie "
                         "odpowiada żadnemu tempu od 20 w górę.\n"),
              std::string::npos)
        << r.err;
}

// An image written as an image, or played, is the image as it stands: the ringer would play
// its codes and its header as they are. Only --tempo replaces the header.
TEST_F(ImageToolConvert, AnImageGoesToTheImageFormatsAsItStands) {
    RingerImage foreign = BuildRingerImage(OdaNotation, 180);
    foreign[0] = 7;      // a header that no tempo gives
    foreign[3] = 201;    // a pitch code that no note gives
    foreign[4] = 5;      // a duration code that no note gives
    foreign[127] = 0x12; // a byte after the end of the melody
    RingerImage at90 = foreign;
    const RingerImage header90 = BuildRingerImage("", 90);
    at90[0] = header90[0];
    at90[1] = header90[1];
    Write(Path("obcy.bin"), std::string(foreign.begin(), foreign.end()));
    Write(Path("obcy.hex"), imagetool::FormatImage(foreign, imagetool::Format::IntelHex));
    Write(Path("obcy.lst"), imagetool::FormatImage(foreign, imagetool::Format::HexListing));

    const struct {
        const char *name;
        imagetool::Format format;
    } formats[] = {{"bin", imagetool::Format::Binary},
                   {"hex", imagetool::Format::HexListing},
                   {"ihex", imagetool::Format::IntelHex},
                   {"wav", imagetool::Format::Wav}};
    for (const char *file : {"obcy.bin", "obcy.hex", "obcy.lst"})
        for (const auto &f : formats) {
            SCOPED_TRACE(std::string(file) + " -> " + f.name);
            Result r = Tool({"--input", "image", "--format", f.name, Path(file)});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, imagetool::FormatImage(foreign, f.format));
            EXPECT_EQ(r.err, "");
            r = Tool({"--input", "image", "--tempo", "90", "--format", f.name, Path(file)});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, imagetool::FormatImage(at90, f.format));
            EXPECT_EQ(r.err, "");
        }
}

// A MIDI file is what the ringer plays for the image the input gives: an image as it stands, at
// the tempo its header reads back as (none: its own beat); named after the input file.
TEST_F(ImageToolConvert, MidiIsWhatTheRingerPlays) {
    RingerImage foreign = BuildRingerImage(OdaNotation, 180);
    foreign[0] = 7; // a header that no tempo gives
    Write(Path("obcy.bin"), std::string(foreign.begin(), foreign.end()));
    const struct {
        std::vector<std::string> args;
        RingerImage image;
        std::optional<int32_t> tempo;
        std::string name;
    } cases[] = {
        {{"oda.txt"}, BuildRingerImage(OdaNotation, 125), 125, "oda"},
        {{"--tempo", "140", "oda.rtttl"}, BuildRingerImage(OdaNotation, 140), 140, "oda"},
        {{"oda.hex"}, BuildRingerImage(OdaNotation, 180), 180, "oda"},
        {{"oda.mid"}, BuildRingerImage(OdaNotation, 180), 180, "oda"},
        {{"obcy.bin"}, foreign, std::nullopt, "obcy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.back() = Path(args.back());
        args.insert(args.begin(), {"--format", "midi"});
        const Result r = Tool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, convert::WriteMidi(c.image, c.tempo, c.name));
    }
}

// The README's round trip: RTTTL -> image -> notation.
TEST_F(ImageToolConvert, RtttlToImageToNotation) {
    const std::string hex = Path("dzwonek.hex");
    Result r = Tool({"-o", hex, Path("oda.rtttl")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        convert::ReadImageFile(Read(hex), convert::Input::IntelHex),
        BuildRingerImage(
            convert::WriteNotation(convert::NotesOf(BuildRingerImage(OdaNotation, 140))), 140));
    r = Tool({"--format", "notes", hex});
    EXPECT_EQ(r.out, OdaNotation + "\r\n");
    EXPECT_EQ(r.err, "zelvaro-image: wejście rozpoznane jako obraz w formacie Intel HEX.\n"
                     "zelvaro-image: uwaga: zapis nut nie zawiera tempa; tempo melodii to 140.\n");
    r = Tool({"--format", "rtttl", hex});
    EXPECT_EQ(r.out, "dzwonek:d=4,o=5,b=140:c,c,d,e,e,d,c,b4,a4,a4,b4,c,c.,8b4,2b4\n");
}

TEST_F(ImageToolConvert, EveryChangeIsReported) {
    Write(Path("wysoko.rtttl"), "x:d=4,o=7:c,d,64e.");
    Result r = Tool({"--format", "notes", Path("wysoko.rtttl")});
    EXPECT_EQ(r.out, "4c3 4d3 32e3\r\n");
    EXPECT_EQ(r.err,
              "zelvaro-image: wejście rozpoznane jako RTTTL.\n"
              "zelvaro-image: uwaga: melodia przesunięta o 1 oktawę w dół, aby zmieściła się w "
              "oktawach 1–3 dzwonka.\n"
              "zelvaro-image: uwaga: nuty krótsze niż trzydziestodwójka zagrane jako "
              "trzydziestodwójki: 1.\n"
              "zelvaro-image: uwaga: trzydziestodwójki z kropką zagrane bez kropki (dzwonek nie "
              "gra trzydziestodwójek z kropką): 1.\n"
              "zelvaro-image: uwaga: zapis nut nie zawiera tempa; tempo melodii to 63.\n");
    std::string seventy;
    for (int k = 0; k < 70; ++k)
        seventy += "8d1 ";
    r = Tool({"--format", "hex", "-"}, seventy);
    EXPECT_EQ(r.err, "zelvaro-image: uwaga: nuty po 63. pominięte (dzwonek mieści 63 nuty): 7.\n");
    r = Tool({"--format", "rtttl", "-"}, "4c2 4 8d1");
    EXPECT_EQ(r.out, "Bez nazwy:d=4,o=4,b=125:c5,8d\n");
    EXPECT_EQ(r.err, "zelvaro-image: uwaga: nuty bez wysokości pominięte (RTTTL nie ma takich "
                     "nut): nr 2.\n");
}

TEST_F(ImageToolConvert, RefusalsWriteNothing) {
    Write(Path("zla.rtttl"), "x:d=4:c,3c");
    Write(Path("krotki.bin"), std::string(100, '\x01'));
    std::string badSum = Read(Path("oda.hex"));
    badSum[10] = badSum[10] == '0' ? '1' : '0';
    Write(Path("zla.hex"), badSum);
    // Cut short: its track's length now lies.
    Write(Path("zla.mid"), Read(Path("oda.mid")).substr(0, 30));
    Write(Path("cicha.mid"), convert::WriteMidi(BuildRingerImage("4-", 120), 120, "x"));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--input", "mid", "oda.txt"},
         "zelvaro-image: nieznany rodzaj wejścia „mid”: wybierz notes, rtttl, image albo midi.\n"},
        {{"--format", "wave", "oda.txt"},
         "zelvaro-image: nieznany format „wave”: wybierz ihex, bin, hex, wav, notes, rtttl albo "
         "midi.\n"},
        {{"zla.mid"},
         "zelvaro-image: plik MIDI, bajt 18: długość fragmentu (164 bajty) sięga poza koniec "
         "pliku; nic nie zaimportowano.\n"},
        {{"cicha.mid"},
         "zelvaro-image: plik MIDI nie zawiera żadnej nuty: nie ma czego "
         "zaimportować.\n"},
        {{"zla.rtttl"},
         "zelvaro-image: nuta nr 2 „3c” (pozycja 9): długości 3 nie ma w RTTTL; "
         "dozwolone są 1, 2, 4, 8, 16 i 32 oraz krótsze (64, 128…).\n"},
        {{"--input", "rtttl", "oda.txt"},
         "zelvaro-image: tekst RTTTL musi mieć postać nazwa:ustawienia:nuty albo "
         "ustawienia:nuty.\n"},
        {{"--input", "image", "krotki.bin"},
         "zelvaro-image: obraz ma 100 bajtów, a powinien mieć 128 albo tyle, ile cała pamięć "
         "EEPROM (256, 512, 1024, 2048 lub 4096), albo być zapisany w formacie Intel HEX lub jako "
         "listing szesnastkowy.\n"},
        {{"--input", "image", "oda.txt"},
         "zelvaro-image: listing szesnastkowy, wiersz 1: „4c2” nie jest bajtem (dwie cyfry "
         "szesnastkowe).\n"},
        {{"zla.hex"}, "zelvaro-image: plik Intel HEX, wiersz 1: zła suma kontrolna.\n"},
        {{"--format", "rtttl", "--tempo", "0", "oda.txt"}, "Tempo musi być dodatnie"},
        {{"--format", "notes", "--tempo", "0", "oda.rtttl"}, "Tempo musi być dodatnie"},
    };
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        args.back() = Path(args.back());
        args.insert(args.begin(), {"-o", Path("wynik")});
        const Result r = Tool(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.status, imagetool::ExitError);
        if (c.message.back() == '\n')
            EXPECT_EQ(r.err, c.message);
        else
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(Path("wynik")));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
    }
}

// A text is told from an image by an image's shape, not by one byte; what starts as an image
// or a tune is read as one and refused by its reader; --input notes compiles any of them.
TEST_F(ImageToolConvert, TextsImagesAndTunesAreToldApartByTheirShape) {
    std::string formFeed = OdaNotation + "\f";
    formFeed.resize(128, ' ');
    std::string dosEnd = OdaNotation + "\r\n";
    dosEnd.resize(255, ' ');
    dosEnd += '\x1A';
    std::string breve = "Oda \xFF\r\n" + OdaNotation;
    breve.resize(512, ' ');
    Write(Path("wysuw.txt"), formFeed);
    Write(Path("dos.txt"), dosEnd);
    Write(Path("cp1250.txt"), breve);
    Write(Path("bom.hex"), "\xEF\xBB\xBF" + Read(Path("oda.hex")));
    Write(Path("rekord.hex"), ":1000000001ZZ\n:00000001FF\n");
    Write(Path("ustawienie.rtttl"), "x:d4,o=5,b=120:c");
    const struct {
        const char *file;
        int status;
        std::string err;
    } cases[] = {
        {"wysuw.txt", 0, ""},
        {"dos.txt", 0, ""},
        {"cp1250.txt", 0, ""},
        {"bom.hex", 0, "zelvaro-image: wejście rozpoznane jako obraz w formacie Intel HEX.\n"},
        {"rekord.hex", 2,
         "zelvaro-image: plik Intel HEX, wiersz 1: to nie jest rekord (dwukropek i pary cyfr "
         "szesnastkowych).\n"},
        {"ustawienie.rtttl", 2,
         "zelvaro-image: ustawienie nr 1 „d4” (pozycja 3) nie ma postaci klucz=wartość.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = Tool({"--format", "hex", "--tempo", "180", Path(c.file)});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (c.status == 0) {
            EXPECT_EQ(r.out, imagetool::FormatImage(BuildRingerImage(OdaNotation, 180),
                                                    imagetool::Format::HexListing));
        }
        // As notation, each is what the window would program for its text.
        const Result notes =
            Tool({"--input", "notes", "--format", "hex", "--tempo", "180", Path(c.file)});
        EXPECT_EQ(notes.status, 0) << notes.err;
        EXPECT_EQ(notes.out, imagetool::FormatImage(
                                 BuildRingerImage(platform::ToCrLfText(Read(Path(c.file))), 180),
                                 imagetool::Format::HexListing));
    }
}

// A tempo the tempo dialog refuses is written all the same, with a word on what the ringer
// does with it: once, for the tempo used.
TEST_F(ImageToolConvert, TemposOutsideTheDialogsGetAWord) {
    Write(Path("szybko.rtttl"), "x:d=4,o=5,b=570:c");
    const std::string fast = "zelvaro-image: uwaga: tempo 570 leży poza zakresem okna tempa (od 30 "
                             "do 300), które go nie przyjmie; dzwonek zagra je z ćwierćnutą 104,4 "
                             "ms (około 574 na minutę).\n";
    const std::string told = "zelvaro-image: wejście rozpoznane jako RTTTL.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"szybko.rtttl"}, told + fast},
        {{"--format", "rtttl", "szybko.rtttl"}, told + fast},
        {{"--tempo", "125", "szybko.rtttl"}, told},
        {{"--tempo", "570", "oda.txt"}, fast},
        {{"--tempo", "300", "oda.txt"}, ""},
        {{"--tempo", "60000", "oda.hex"},
         "zelvaro-image: wejście rozpoznane jako obraz w formacie Intel HEX.\n"
         "zelvaro-image: uwaga: tempo 60000 leży poza zakresem okna tempa (od 30 do 300), które "
         "go nie przyjmie; jest za szybkie dla dzwonka: nagłówek 01 FF daje uderzenie 0 ms, więc "
         "dzwonek nie zagra żadnej nuty.\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        args.back() = Path(args.back());
        const Result r = Tool(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
}

// Notation is cut at a zero byte, as when the window opens the file, and the cut is said.
TEST_F(ImageToolConvert, AZeroByteInNotationIsSaid) {
    Write(Path("zero.txt"), "4c2\0 8d1"s);
    Result r = Tool({"--format", "notes", Path("zero.txt")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4c2\r\n");
    EXPECT_EQ(r.err, "zelvaro-image: uwaga: plik „" + Path("zero.txt") +
                         "” zawiera bajt zerowy: tekst za nim pominięto.\n");
    r = Tool({"--format", "hex", "-"}, "4c2\0 8d1"s);
    EXPECT_EQ(r.err, "zelvaro-image: uwaga: standardowe wejście zawiera bajt zerowy: tekst za nim "
                     "pominięto.\n");
}
