// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ImageTool.h"
#include "melody/RingerImage.h"
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using imagetool::Format;
using namespace std::string_literals;

namespace {

RingerImage Numbered() {
    RingerImage image;
    for (size_t k = 0; k < image.size(); ++k)
        image[k] = uint8_t(k * 7 + 3);
    return image;
}

uint8_t HexByte(const std::string &s, size_t at) {
    return uint8_t(std::stoi(s.substr(at, 2), nullptr, 16));
}

// Reads Intel HEX back, checking every record's form and checksum.
RingerImage ParseIntelHex(const std::string &text) {
    RingerImage image;
    image.fill(0);
    std::vector<bool> seen(image.size());
    std::istringstream lines(text);
    std::string line;
    bool ended = false;
    while (std::getline(lines, line)) {
        EXPECT_FALSE(ended) << "record after the end record: " << line;
        EXPECT_EQ(line[0], ':') << line;
        const size_t count = HexByte(line, 1);
        EXPECT_EQ(line.size(), 11 + 2 * count) << line;
        uint8_t sum = 0;
        for (size_t at = 1; at + 1 < line.size(); at += 2)
            sum += HexByte(line, at);
        EXPECT_EQ(sum, 0) << "checksum of " << line;
        const size_t address = HexByte(line, 3) * 256u + HexByte(line, 5);
        const int type = HexByte(line, 7);
        if (type == 1) {
            EXPECT_EQ(line, ":00000001FF");
            ended = true;
            continue;
        }
        EXPECT_EQ(type, 0) << line;
        EXPECT_EQ(count, 16u) << line;
        for (size_t k = 0; k < count && address + k < image.size(); ++k) {
            EXPECT_FALSE(seen[address + k]) << "address " << address + k << " twice";
            seen[address + k] = true;
            image[address + k] = HexByte(line, 9 + 2 * k);
        }
        EXPECT_LE(address + count, image.size()) << line;
    }
    EXPECT_TRUE(ended) << "no end record";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 128);
    return image;
}

struct RunResult {
    int status;
    std::string out, err;
};

RunResult RunTool(std::vector<std::string> args, const std::string &input = "") {
    args.insert(args.begin(), "zelvaro-image");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = imagetool::Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Standard input as the program gets it: an open descriptor.
RunResult RunToolOnFd(std::vector<std::string> args, int fd) {
    args.insert(args.begin(), "zelvaro-image");
    std::istringstream unused;
    std::ostringstream out, err;
    const int status = imagetool::Run(args, unused, out, err, fd);
    return {status, out.str(), err.str()};
}

std::string ReadFile(const fs::path &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FolderListing(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every message after the program's name starts the same way, in lower case.
bool StartsInLowerCase(const std::string &message) {
    for (const char *capital : {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"})
        if (message.rfind(capital, 0) == 0)
            return false;
    return !message.empty() && !(message[0] >= 'A' && message[0] <= 'Z');
}

// A fresh folder per test with one melody file in it.
class ImageToolFiles : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelvaro-image-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        melody = folder / "melodia.txt";
        WriteFile(melody, "4c2 8.#f1\n16-\n");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path melody;
};

} // namespace

TEST(ImageToolFormat, IntelHexReadsBackWithValidChecksums) {
    const RingerImage image = Numbered();
    const std::string hex = imagetool::FormatImage(image, Format::IntelHex);
    EXPECT_EQ(ParseIntelHex(hex), image);
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 9);
    EXPECT_EQ(hex.substr(0, 9), ":10000000");
    EXPECT_EQ(hex.substr(hex.size() - 12), ":00000001FF\n");
}

TEST(ImageToolFormat, BinaryIsTheBytes) {
    const RingerImage image = Numbered();
    EXPECT_EQ(imagetool::FormatImage(image, Format::Binary),
              std::string(image.begin(), image.end()));
}

TEST(ImageToolFormat, HexListingIsEightLinesOfSixteen) {
    const RingerImage image = Numbered();
    std::istringstream lines(imagetool::FormatImage(image, Format::HexListing));
    std::string line;
    size_t at = 0;
    int lineCount = 0;
    while (std::getline(lines, line)) {
        ++lineCount;
        ASSERT_EQ(line.size(), 16u * 3 - 1) << line;
        for (size_t k = 0; k < 16; ++k, ++at) {
            EXPECT_EQ(HexByte(line, 3 * k), image[at]) << line;
            if (k < 15) {
                EXPECT_EQ(line[3 * k + 2], ' ') << line;
            }
        }
    }
    EXPECT_EQ(lineCount, 8);
    EXPECT_EQ(imagetool::FormatImage(image, Format::HexListing).substr(0, 6), "03 0A ");
}

TEST(ImageToolBuild, HeaderPairsAndFillAsTheWindowWouldProgram) {
    const RingerImage image =
        BuildRingerImage(platform::ToCrLfText("4c2\n8d1\r4\r\nc2\0 8d1"s), 23);
    const uint8_t expected[] = {5, 0, 8, 118, 4, 212, 8, 255, 16, 255};
    for (size_t k = 0; k < std::size(expected); ++k)
        EXPECT_EQ(image[k], expected[k]) << "byte " << k;
    for (size_t k = std::size(expected); k < image.size(); ++k)
        EXPECT_EQ(image[k], 0xFF) << "byte " << k << ": the text ends at the zero byte";
}

TEST_F(ImageToolFiles, WritesEachFormatToTheOutputFile) {
    const RingerImage image =
        BuildRingerImage(platform::ToCrLfText(ReadFile(melody)), imagetool::DefaultTempo);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[1], 21);
    EXPECT_EQ(image[2], 8);
    EXPECT_EQ(image[7], 0);

    const fs::path out = folder / "dzwonek.hex";
    auto r = RunTool({"-o", out.string(), melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ParseIntelHex(ReadFile(out)), image);

    r = RunTool({"--format", "bin", "--tempo", "23", "-o", out.string(), melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bin = ReadFile(out);
    ASSERT_EQ(bin.size(), 128u);
    EXPECT_EQ(bin.substr(0, 4), "\x05\x00\x08\x76"s);
    EXPECT_EQ(FolderListing(folder), (std::vector<std::string>{"dzwonek.hex", "melodia.txt"}));

    r = RunTool({"--format=hex", "--tempo=300", melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 24), "01 9D 08 76 06 A8 02 00 ");
}

// The sound of the image: 4 + 8. + 16 eighths of a beat are two beats of 479.232 ms at tempo
// 125, 42 268 samples of 16 bits after the 44-byte header.
TEST_F(ImageToolFiles, WavIsWhatTheRingerPlays) {
    const fs::path out = folder / "dzwonek.wav";
    const auto r = RunTool({"--format", "wav", "-o", out.string(), melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string wav = ReadFile(out);
    ASSERT_EQ(wav.size(), 44u + 2 * 42268);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(wav.substr(40, 4), "\x38\x4A\x01\x00"s); // 84 536 bytes
    // The first sample sounds at a quarter of full scale; the pause at the end is silent.
    EXPECT_EQ(wav.substr(44, 2), "\x00\x20"s);
    EXPECT_EQ(wav.substr(wav.size() - 2), "\x00\x00"s);
    // Standard output gets the same bytes.
    EXPECT_EQ(RunTool({"--format=wav", melody.string()}).out, wav);
}

TEST_F(ImageToolFiles, ReadsStandardInputAndWritesStandardOutput) {
    const auto r = RunTool({"--format", "bin", "-"}, "4c2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 5), "\x01\x15\x08\x76\xFF"s);
    EXPECT_EQ(r.out.size(), 128u);
}

TEST_F(ImageToolFiles, SlowTempoIsWrittenWithAWarning) {
    const auto r = RunTool({"--format", "hex", "--tempo", "5", melody.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 6), "06 00 ");
    EXPECT_NE(r.err.find("uwaga"), std::string::npos) << r.err;
}

TEST_F(ImageToolFiles, HelpExplainsInPolish) {
    const auto r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Użycie: zelvaro-image"), std::string::npos);
    EXPECT_NE(r.out.find("eeprom:w:"), std::string::npos);
    EXPECT_NE(r.out.find("--format wav"), std::string::npos);
    EXPECT_NE(r.out.find("--input midi"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// A binary file of a size no EEPROM has is compiled as notation, as any file that is no image
// and no RTTTL is, but not without a word; a text of that size is notation without one.
TEST_F(ImageToolFiles, BinaryFileTakenAsNotationGetsARemark) {
    std::string binary(300, '\x01');
    for (size_t k = 0; k < binary.size(); ++k)
        binary[k] = char(1 + k % 30);
    const fs::path file = folder / "obraz.bin";
    WriteFile(file, binary);
    auto r = RunTool({"--format", "hex", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("zelvaro-image: uwaga: plik „" + file.string() +
                         "” nie jest tekstem (ma bajty, których tekst nie zawiera), a nie ma "
                         "rozmiaru obrazu EEPROM (128, 256, 512, 1024, 2048 lub 4096 bajtów): "
                         "skompilowano go jako zapis nut.\n"),
              std::string::npos)
        << r.err;

    const fs::path text = folder / "tekst.txt";
    WriteFile(text, std::string(300, 'x'));
    r = RunTool({"--format", "hex", text.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(ImageToolFiles, ShortHelpOptionIsTheHelp) {
    const auto shortForm = RunTool({"-h"});
    EXPECT_EQ(shortForm.status, 0);
    EXPECT_EQ(shortForm.out, RunTool({"--help"}).out);
    EXPECT_EQ(shortForm.err, "");
}

// GNU style: the package and its version, then the licence; nothing else is read or written.
TEST_F(ImageToolFiles, VersionNamesThePackageAndItsLicence) {
    const auto r = RunTool({"--version", "nie-ma-takiego-pliku.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("zelvaro " ZELVARO_VERSION "\nLicencja GPLv3+: GNU GPL wersja 3 albo "
                          "późniejsza <https://gnu.org/licenses/gpl.html>.\n",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.err, "");
}

// A link keeps pointing at the file it named; a device is written in place, never replaced.
TEST_F(ImageToolFiles, OutputThroughALinkOrToADevice) {
    const fs::path target = folder / "obraz.bin";
    const fs::path link = folder / "link.bin";
    WriteFile(target, "stare");
    fs::create_symlink(target, link);
    auto r = RunTool({"--format", "bin", "-o", link.string(), melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target).size(), 128u);

    r = RunTool({"-o", "/dev/null", melody.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Every refusal: status 2, a Polish message on standard error, nothing on standard output, and
// the output file neither created nor changed, with no temporary file left beside it.
TEST_F(ImageToolFiles, ErrorsLeaveNoOutputBehind) {
    const fs::path fresh = folder / "nowy.hex";
    const fs::path existing = folder / "stary.hex";
    WriteFile(existing, "stara zawartość");
    const std::string m = melody.string();
    const std::string unreachable = (folder / "nie-ma" / "x.hex").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "nie podano pliku melodii"},
        {{(folder / "brak.txt").string()}, "nie ma takiego pliku"},
        {{folder.string()}, "to jest folder"},
        {{"--tempo", "12x", m}, "nieprawidłowe tempo „12x”"},
        {{"--tempo", "", m}, "nieprawidłowe tempo"},
        {{"--tempo", "99999999999", m}, "nieprawidłowe tempo"},
        {{"--tempo", "0", m}, "Tempo musi być dodatnie"},
        {{"--tempo", "-5", m}, "Tempo musi być dodatnie"},
        {{"--tempo=-2147483648", m}, "Tempo musi być dodatnie"},
        {{"--format", "srec", m}, "nieznany format „srec”"},
        {{"--verbose", m}, "nieznana opcja „--verbose”"},
        {{m, "--tempo"}, "brak wartości po opcji „--tempo”"},
        {{m, "--format"}, "brak wartości po opcji „--format”"},
        {{m, "-o"}, "brak wartości po opcji „-o”"},
        {{m, m}, "tylko jeden plik melodii"},
        {{"-o", unreachable, m},
         "nie można utworzyć pliku „" + unreachable + "”: nie ma takiego pliku ani folderu."},
        {{"-o", folder.string() + "/", m},
         "nie można zapisać pliku „" + folder.string() + "/”: to jest folder, nie plik."},
        {{"-o", "/proc/version", m}, "nie można zapisać pliku „/proc/version”: "},
        {{"-o", m, m}, "plik wyjściowy „" + m + "” to plik melodii „" + m + "”"},
    };
    for (const auto &c : cases) {
        for (const fs::path &target : {fresh, existing}) {
            std::vector<std::string> args = c.args;
            if (std::find(args.begin(), args.end(), "-o") == args.end())
                args.insert(args.begin(), {"-o", target.string()});
            const auto r = RunTool(args);
            const std::string shown = testing::PrintToString(args);
            EXPECT_EQ(r.status, imagetool::ExitError) << shown;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\nstderr: " << r.err;
            EXPECT_EQ(r.err.rfind("zelvaro-image: ", 0), 0u) << r.err;
            EXPECT_TRUE(StartsInLowerCase(r.err.substr(15))) << r.err;
            EXPECT_EQ(r.out, "") << shown;
            EXPECT_EQ(ReadFile(melody), "4c2 8.#f1\n16-\n") << shown;
            EXPECT_EQ(ReadFile(existing), "stara zawartość") << shown;
            EXPECT_EQ(FolderListing(folder), (std::vector<std::string>{"melodia.txt", "stary.hex"}))
                << shown;
        }
    }
}

// The image never replaces the melody it is made from, however the two are named.
TEST_F(ImageToolFiles, OutputNamingTheInputIsRefused) {
    const fs::path link = folder / "link.txt";
    const fs::path hard = folder / "hard.txt";
    fs::create_symlink(melody.filename(), link);
    fs::create_hard_link(melody, hard);
    const std::string m = melody.string();
    for (const fs::path &out : {melody, link, hard}) {
        auto r = RunTool({"-o", out.string(), m});
        EXPECT_EQ(r.status, imagetool::ExitError) << out;
        EXPECT_EQ(r.err, "zelvaro-image: plik wyjściowy „" + out.string() + "” to plik melodii „" +
                             m + "”; podaj po „-o” inny plik.\n");
        r = RunTool({"-o", m, out.string()});
        EXPECT_EQ(r.status, imagetool::ExitError) << out;
    }
    const int input = ::open(m.c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    const auto r = RunToolOnFd({"-o", link.string(), "-"}, input);
    ::close(input);
    EXPECT_EQ(r.status, imagetool::ExitError);
    EXPECT_NE(r.err.find("to plik melodii ze standardowego wejścia"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(melody), "4c2 8.#f1\n16-\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

// Inputs are read as the window reads them: a regular file within the editor's limit;
// standard input to the same limit. A pipe without a writer must not hang the tool.
TEST_F(ImageToolFiles, InputsAreReadAsTheWindowReadsThem) {
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = folder / "big.txt";
    WriteFile(big, "");
    fs::resize_file(big, 1024 * 1024 + 1);
    const struct {
        std::string input, message;
    } files[] = {
        {fifo.string(),
         "nie można otworzyć pliku „" + fifo.string() + "”: to nie jest zwykły plik."},
        {"/dev/zero", "nie można otworzyć pliku „/dev/zero”: to nie jest zwykły plik."},
        {big.string(), "nie można otworzyć pliku „" + big.string() +
                           "”: plik jest za duży dla edytora (ponad 1 MiB)."},
    };
    for (const auto &c : files) {
        const auto r = RunTool({c.input});
        EXPECT_EQ(r.status, imagetool::ExitError) << c.input;
        EXPECT_EQ(r.err, "zelvaro-image: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }

    const std::string tooMuch =
        "zelvaro-image: nie można odczytać standardowego wejścia: ponad 1 MiB danych, za dużo "
        "na melodię.\n";
    const struct {
        std::string name;
        int flags;
        std::string err;
    } inputs[] = {
        {folder.string(), O_RDONLY | O_DIRECTORY,
         "zelvaro-image: nie można odczytać standardowego wejścia: to jest folder, nie plik.\n"},
        {"/dev/zero", O_RDONLY, tooMuch},
        {big.string(), O_RDONLY, tooMuch},
    };
    for (const auto &c : inputs) {
        const int fd = ::open(c.name.c_str(), c.flags);
        ASSERT_GE(fd, 0) << c.name;
        const auto r = RunToolOnFd({"-"}, fd);
        ::close(fd);
        EXPECT_EQ(r.status, imagetool::ExitError) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(RunTool({"-"}, std::string(1024 * 1024 + 1, ' ')).err, tooMuch);

    // The limit itself is read.
    fs::resize_file(big, 1024 * 1024);
    const int fd = ::open(big.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(RunToolOnFd({"-"}, fd).status, 0);
    ::close(fd);
    EXPECT_EQ(RunTool({"-"}, std::string(1024 * 1024, ' ')).status, 0);
}

// The built program itself: exit status and streams as a shell sees them.
TEST_F(ImageToolFiles, TheProgramExitsWithTwoOnErrorAndWritesTheImageOtherwise) {
    const std::string tool = ZELVARO_IMAGE_BINARY;
    const fs::path out = folder / "dzwonek.hex";
    const fs::path err = folder / "stderr.txt";
    const auto shell = [&](const std::string &args) {
        const std::string command = "'" + tool + "' " + args + " 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(shell("--tempo 0 -o '" + out.string() + "' '" + melody.string() + "'"), 2);
    EXPECT_NE(ReadFile(err).find("Tempo musi być dodatnie"), std::string::npos) << ReadFile(err);
    EXPECT_FALSE(fs::exists(out));

    EXPECT_EQ(shell("'" + (folder / "brak.txt").string() + "' >'" + out.string() + "'"), 2);
    EXPECT_NE(ReadFile(err).find("nie ma takiego pliku"), std::string::npos) << ReadFile(err);

    // Standard input that cannot be read (a folder) is an error, not an empty melody.
    EXPECT_EQ(shell("- <'" + folder.string() + "' >'" + out.string() + "'"), 2);
    EXPECT_NE(ReadFile(err).find("standardowego wejścia: to jest folder"), std::string::npos)
        << ReadFile(err);

    EXPECT_EQ(shell("-o '" + out.string() + "' - <'" + melody.string() + "'"), 0) << ReadFile(err);
    EXPECT_EQ(ParseIntelHex(ReadFile(out)),
              BuildRingerImage(platform::ToCrLfText(ReadFile(melody)), 125));
}

// The built program in each language: the language follows the locale (Polish for a Polish or
// C one), [Window] Language of the configuration file overrides it, and English comes from the
// catalog beside the program even where no English locale is generated, whatever the working
// folder is.
TEST_F(ImageToolFiles, TheProgramSpeaksTheLanguageOfItsLocale) {
    const std::string tool = ZELVARO_IMAGE_BINARY;
    const fs::path config = folder / "config";
    fs::create_directories(config / "zelvaro");
    // A MIDI header that says it is two bytes long.
    const fs::path midi = folder / "short.mid";
    WriteFile(midi, std::string("MThd\0\0\0\2\0\0", 10));
    const struct {
        std::string environment; // set before the program, as a shell sets it
        std::string setting;     // [Window] Language, when not empty
        std::string args;
        std::string expected; // in the standard error, or the output for --help
    } cases[] = {
        {"LANG=C", "", "--tempo x m", "zelvaro-image: nieprawidłowe tempo „x”: podaj liczbę"},
        {"LANG=pl_PL.UTF-8", "", "--bogus", "zelvaro-image: nieznana opcja „--bogus”. Pomoc:"},
        {"LANG=en_US.UTF-8", "", "--tempo x m",
         "zelvaro-image: invalid tempo “x”: give a whole number, e.g. --tempo 125."},
        {"LANG=de_DE.UTF-8", "", "--bogus",
         "zelvaro-image: unknown option “--bogus”. Help: zelvaro-image --help"},
        {"LANG=en_GB.UTF-8", "", "", "zelvaro-image: no melody file given."},
        {"LANG=en_US.UTF-8 LANGUAGE=pl", "", "--format=zz m", "nieznany format „zz”"},
        {"LANG=pl_PL.UTF-8", "en", "--input=x m", "unknown kind of input “x”: choose notes"},
        {"LANG=en_US.UTF-8", "pl", "-o '' m", "pusta nazwa pliku po opcji „-o”."},
        {"LANG=en_US.UTF-8", "", "--help", "Usage: zelvaro-image [--input notes|rtttl|image|midi]"},
        {"LANG=C.UTF-8", "", "--help", "Użycie: zelvaro-image [--input notes|rtttl|image|midi]"},
        {"LANG=en_US.UTF-8", "", "--version", "License GPLv3+: GNU GPL version 3 or later"},
        {"LANG=C", "", "--version", "Licencja GPLv3+: GNU GPL wersja 3 albo późniejsza"},
        // The libraries' messages speak the same language.
        {"LANG=en_US.UTF-8", "", "/nonexistent/m.txt",
         "zelvaro-image: cannot open the file “/nonexistent/m.txt”: no such file or folder."},
        {"LANG=C", "", "/nonexistent/m.txt",
         "zelvaro-image: nie można otworzyć pliku „/nonexistent/m.txt”: nie ma takiego pliku"},
        {"LANG=en_US.UTF-8", "", "--tempo 1 '" + melody.string() + "' -o /dev/null",
         "zelvaro-image: warning: the tempo 1 lies outside the tempo window's range (30 to 300)"},
        {"LANG=en_US.UTF-8", "", "--input midi '" + midi.string() + "'",
         "zelvaro-image: MIDI file, byte 4: the header has 2 bytes, but it should have at least 6; "
         "nothing was imported."},
        {"LANG=pl_PL.UTF-8", "", "--input midi '" + midi.string() + "'",
         "zelvaro-image: plik MIDI, bajt 4: nagłówek ma 2 bajty, a powinien mieć co najmniej 6; "
         "nic nie zaimportowano."},
    };
    for (const auto &c : cases) {
        if (c.setting.empty())
            fs::remove(config / "zelvaro" / "zelvaro.conf");
        else
            WriteFile(config / "zelvaro" / "zelvaro.conf",
                      "[Window]\nLanguage=" + c.setting + "\n");
        const fs::path err = folder / "stderr.txt";
        // From the root folder, so that nothing is found through the working folder.
        const std::string command =
            "cd / && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE XDG_CONFIG_HOME='" + config.string() +
            "' " + c.environment + " '" + tool + "' " + c.args + " >'" + err.string() + "' 2>&1";
        std::system(command.c_str());
        const std::string shown = ReadFile(err);
        EXPECT_NE(shown.find(c.expected), std::string::npos)
            << c.environment << " [" << c.setting << "] " << c.args << ":\n"
            << shown;
    }
}
