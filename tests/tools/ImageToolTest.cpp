#include "ImageTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;
using imagetool::Format;
using imagetool::Image;
using namespace std::string_literals;

namespace {

Image Numbered() {
    Image image;
    for (size_t k = 0; k < image.size(); ++k)
        image[k] = uint8_t(k * 7 + 3);
    return image;
}

uint8_t HexByte(const std::string &s, size_t at) { return uint8_t(std::stoi(s.substr(at, 2), nullptr, 16)); }

// Reads Intel HEX back, checking every record's form and checksum.
Image ParseIntelHex(const std::string &text) {
    Image image;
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
    const Image image = Numbered();
    const std::string hex = imagetool::FormatImage(image, Format::IntelHex);
    EXPECT_EQ(ParseIntelHex(hex), image);
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 9);
    EXPECT_EQ(hex.substr(0, 9), ":10000000");
    EXPECT_EQ(hex.substr(hex.size() - 12), ":00000001FF\n");
}

TEST(ImageToolFormat, BinaryIsTheBytes) {
    const Image image = Numbered();
    EXPECT_EQ(imagetool::FormatImage(image, Format::Binary), std::string(image.begin(), image.end()));
}

TEST(ImageToolFormat, HexListingIsEightLinesOfSixteen) {
    const Image image = Numbered();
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
    const Image image = imagetool::BuildImage("4c2\n8d1\r4\r\nc2\0 8d1"s, 23);
    const uint8_t expected[] = {5, 0, 8, 118, 4, 212, 8, 255, 16, 255};
    for (size_t k = 0; k < std::size(expected); ++k)
        EXPECT_EQ(image[k], expected[k]) << "byte " << k;
    for (size_t k = std::size(expected); k < image.size(); ++k)
        EXPECT_EQ(image[k], 0xFF) << "byte " << k << ": the text ends at the zero byte";
}

TEST_F(ImageToolFiles, WritesEachFormatToTheOutputFile) {
    const Image image = imagetool::BuildImage(ReadFile(melody), imagetool::DefaultTempo);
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
         "Nie można utworzyć pliku „" + unreachable + "”: nie ma takiego pliku ani folderu."},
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
            EXPECT_EQ(r.out, "") << shown;
            EXPECT_EQ(ReadFile(existing), "stara zawartość") << shown;
            EXPECT_EQ(FolderListing(folder), (std::vector<std::string>{"melodia.txt", "stary.hex"}))
                << shown;
        }
    }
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

    EXPECT_EQ(shell("-o '" + out.string() + "' - <'" + melody.string() + "'"), 0) << ReadFile(err);
    EXPECT_EQ(ParseIntelHex(ReadFile(out)), imagetool::BuildImage(ReadFile(melody), 125));
}
