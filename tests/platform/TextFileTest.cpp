#include "TextFile.h"
#include "PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

class TextFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::TempDir() + "zelvaro-textfile-XXXXXX";
        ASSERT_NE(::mkdtemp(&name[0]), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string &name) const { return folder_ + "/" + name; }

    static void Write(const std::string &path, const std::string &bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(folder_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The save must fail, say why, and leave the folder exactly as it was.
    void ExpectSaveFails(const std::string &path, const std::string &text,
                         const std::string &message) {
        const auto before = Entries();
        const std::string old = Read(Path("old.txt"));
        try {
            platform::SaveTextFile(path, text);
            ADD_FAILURE() << "saved: " << path;
        } catch (const platform::FileError &e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Entries(), before) << "a file was left behind or removed";
        EXPECT_EQ(Read(Path("old.txt")), old);
    }

    std::string folder_;
};

TEST_F(TextFileTest, LoadGivesUtf8WithCrLfLineBreaks) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"4c2\n8d2\n", "4c2\r\n8d2\r\n"},
        {"4c2\r8d2", "4c2\r\n8d2"},
        {"4c2\r\n\r\n8d2", "4c2\r\n\r\n8d2"},
        {"4c2\0 8d2"s, "4c2"},
        {"\x81\x83\x88\x90\x98", "\u0081\u0083\u0088\u0090\u0098"},
        {"Oda do rado\x9C"
         "ci",
         "Oda do radości"},
    };
    for (const auto &c : cases) {
        Write(Path("m.txt"), c.bytes);
        EXPECT_EQ(platform::LoadTextFile(Path("m.txt")), c.text)
            << "file: " << testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, SaveWritesCp1250WithCrLfAndNothingAdded) {
    const struct {
        std::string text, bytes;
    } cases[] = {
        {"", ""},
        {"4c2", "4c2"},
        {"4c2\n8d2", "4c2\r\n8d2"},
        {"4c2\n", "4c2\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"Oda do radości\u00A0€", "Oda do rado\x9C"
                                  "ci\xA0\x80"},
    };
    for (const auto &c : cases) {
        platform::SaveTextFile(Path("m.txt"), c.text);
        EXPECT_EQ(Read(Path("m.txt")), c.bytes) << "text: " << testing::PrintToString(c.text);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"m.txt"});
}

TEST_F(TextFileTest, OpenAndSaveGiveBackTheSameBytes) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    const std::string bytes = all + "\r\n" + all + "\r\n\r\nend";
    Write(Path("m.txt"), bytes);
    std::string text = platform::LoadTextFile(Path("m.txt"));
    // The editor holds LF line breaks.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    platform::SaveTextFile(Path("m.txt"), text);
    EXPECT_EQ(Read(Path("m.txt")), bytes);
}

TEST_F(TextFileTest, CharacterOutsideCp1250WritesNothing) {
    Write(Path("old.txt"), "4c2\r\n");
    ExpectSaveFails(Path("old.txt"), "4c2\n8\u263A",
                    "Nie zapisano pliku „" + Path("old.txt") + "”. Znak „☺” (U+263A) w wierszu 2");
    ExpectSaveFails(Path("new.txt"), "\U0001F514", "U+1F514");
}

TEST_F(TextFileTest, FailedSaveLeavesTheOldFileWhole) {
    Write(Path("old.txt"), "4c2\r\n8d2");
    ::mkdir(Path("folder").c_str(), 0755);
    ExpectSaveFails(Path("folder"), "4c2",
                    "Nie można zapisać pliku „" + Path("folder") + "”: to jest folder, nie plik.");
    ExpectSaveFails(Path("none/m.txt"), "4c2",
                    "Nie można utworzyć pliku „" + Path("none/m.txt") +
                        "”: nie ma takiego pliku ani folderu.");

    // A write that fails halfway (the file-size limit works for root too).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    ExpectSaveFails(Path("old.txt"), "16c1 16d1 16e1", "przekroczony dopuszczalny rozmiar pliku");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(TextFileTest, SaveKeepsPermissionsAndSymbolicLinks) {
    Write(Path("old.txt"), "old");
    ::chmod(Path("old.txt").c_str(), 0640);
    ASSERT_EQ(::symlink("old.txt", Path("link.txt").c_str()), 0);
    platform::SaveTextFile(Path("link.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(Path("old.txt")), "new");
}

TEST_F(TextFileTest, LoadFailuresNameTheFileAndTheReason) {
    ::mkdir(Path("folder").c_str(), 0755);
    Write(Path("big.txt"), "");
    ASSERT_EQ(::truncate(Path("big.txt").c_str(), off_t(platform::MaxTextFileBytes + 1)), 0);
    const struct {
        std::string name, message;
    } cases[] = {
        {"none.txt", "nie ma takiego pliku ani folderu."},
        {"folder", "to jest folder, nie plik."},
        {"big.txt", "plik jest za duży dla edytora (ponad 16 MiB)."},
    };
    for (const auto &c : cases) {
        try {
            platform::LoadTextFile(Path(c.name));
            ADD_FAILURE() << "loaded: " << c.name;
        } catch (const platform::FileError &e) {
            EXPECT_EQ(e.what(), "Nie można otworzyć pliku „" + Path(c.name) + "”: " + c.message);
        }
    }
    // The limit itself still loads (zero bytes: the text ends at the first one).
    ASSERT_EQ(::truncate(Path("big.txt").c_str(), off_t(platform::MaxTextFileBytes)), 0);
    EXPECT_EQ(platform::LoadTextFile(Path("big.txt")), "");
}

} // namespace
