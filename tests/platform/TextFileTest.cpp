// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"
#include "platform/PlatformError.h"
#include "tests/platform/SaveFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

class TextFileTest : public SaveFolderTest {
protected:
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

    // The save as a user who is not root (nobody, when the test runs as root: root may write
    // any file). Returns the error message, empty when it saved.
    static std::string SaveAsOrdinaryUser(const std::string &path, const std::string &text) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return "<no pipe>";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
                ::_exit(3);
            std::string message;
            try {
                platform::SaveTextFile(path, text);
            } catch (const platform::FileError &e) {
                message = e.what();
            }
            const ssize_t put = ::write(pipeFds[1], message.data(), message.size());
            ::_exit(put == ssize_t(message.size()) ? 0 : 4);
        }
        ::close(pipeFds[1]);
        std::string message;
        char chunk[512];
        for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
            message.append(chunk, std::size_t(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        return message;
    }
    static constexpr uid_t Nobody = 65534;
    static bool IsRoot() { return ::geteuid() == 0; }
};

TEST_F(TextFileTest, LoadGivesUtf8WithCrLfLineBreaks) {
    const struct {
        std::string bytes, text;
        bool cut;
    } cases[] = {
        {"", "", false},
        {"4c2\n8d2\n", "4c2\r\n8d2\r\n", false},
        {"4c2\r8d2", "4c2\r\n8d2", false},
        {"4c2\r\n\r\n8d2", "4c2\r\n\r\n8d2", false},
        {"4c2\0 8d2"s, "4c2", true},
        {"4c2\0"s, "4c2", true},
        {"\x81\x83\x88\x90\x98", "\u0081\u0083\u0088\u0090\u0098", false},
        {"Oda do rado\x9C"
         "ci",
         "Oda do radości", false},
    };
    for (const auto &c : cases) {
        Write(Path("m.txt"), c.bytes);
        bool cut = !c.cut;
        EXPECT_EQ(platform::LoadTextFile(Path("m.txt"), &cut), c.text)
            << "file: " << testing::PrintToString(c.bytes);
        EXPECT_EQ(cut, c.cut) << "file: " << testing::PrintToString(c.bytes);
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
    ExpectSaveFails(Path("folder/"), "4c2",
                    "Nie można zapisać pliku „" + Path("folder/") + "”: to jest folder, nie plik.");
    ExpectSaveFails(Path("new/"), "4c2",
                    "Nie można zapisać pliku „" + Path("new/") +
                        "”: nazwa kończy się ukośnikiem, a tak nazywa się tylko folder.");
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
        {"big.txt", "plik jest za duży dla edytora (ponad 1 MiB)."},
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

namespace {

// The C library's texts are English; a message shows the Polish phrase or the error's name.
TEST(ErrnoReason, IsPolishForEveryError) {
    EXPECT_EQ(platform::ErrnoReason(EACCES), "brak uprawnień");
    EXPECT_EQ(platform::ErrnoReason(EXDEV), "błąd systemowy EXDEV (nr 18)");
    EXPECT_EQ(platform::ErrnoReason(100000), "błąd systemowy (nr 100000)");
}

TEST(MayFollowLink, FollowsTheKernelsRuleForSharedFolders) {
    constexpr uid_t Me = 1000, FolderOwner = 0, Other = 1001;
    const struct {
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {01777, Other, false},      // /tmp: a link planted by someone else
        {01777, Me, true},          // /tmp: the user's own link
        {01777, FolderOwner, true}, // /tmp: a link of the folder's owner
        {01770, Other, true},       // sticky, but only its group may write
        {00777, Other, true},       // anyone may write, but not sticky
        {00755, Other, true},
    };
    for (const auto &c : cases) {
        struct stat link {
        }, folder{};
        link.st_mode = S_IFLNK | 0777;
        link.st_uid = c.linkOwner;
        folder.st_mode = S_IFDIR | c.folderMode;
        folder.st_uid = FolderOwner;
        EXPECT_EQ(platform::MayFollowLink(Me, link, folder), c.followed)
            << "folder mode " << std::oct << c.folderMode << ", link owner " << std::dec
            << c.linkOwner;
    }
}

// Root saving to /tmp/x.hex, where another user planted x.hex -> a file only root may write, or
// to /tmp/d/x.hex, where d leads to a folder of that user's choice.
TEST_F(TextFileTest, ForeignLinkInASharedFolderIsNotFollowed) {
    if (!IsRoot())
        GTEST_SKIP() << "planting a link owned by another user needs root";
    const std::string shared = Path("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(Path("private").c_str(), 0700), 0);
    Write(Path("private/x.hex"), "root only");
    const struct {
        std::string link, to, saved;
    } cases[] = {
        {shared + "/x.hex", Path("private/x.hex"), shared + "/x.hex"},
        {shared + "/d", Path("private"), shared + "/d/x.hex"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        ASSERT_EQ(::symlink(c.to.c_str(), c.link.c_str()), 0);
        ASSERT_EQ(::lchown(c.link.c_str(), 4242, 4242), 0);
        try {
            platform::SaveTextFile(c.saved, "image");
            ADD_FAILURE() << "followed the link";
        } catch (const platform::FileError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Nie można zapisać pliku „" + c.saved + "”: dowiązanie symboliczne „" +
                          c.link + "” w folderze wspólnym „" + shared +
                          "” należy do innego użytkownika, więc nie zostanie użyte.");
        }
        EXPECT_EQ(Read(Path("private/x.hex")), "root only");
        struct stat st {};
        ASSERT_EQ(::lstat(c.link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";

        // The same link owned by the folder's owner is followed, as the kernel would.
        ASSERT_EQ(::lchown(c.link.c_str(), 0, 0), 0);
        platform::SaveTextFile(c.saved, "image");
        EXPECT_EQ(Read(Path("private/x.hex")), "image");
        Write(Path("private/x.hex"), "root only");
        ASSERT_EQ(::unlink(c.link.c_str()), 0);
    }
}

// The other names of a file see what is saved under one of them.
TEST_F(TextFileTest, FileWithSeveralNamesIsWrittenWhereItIs) {
    Write(Path("old.txt"), "4c2 8d2");
    ASSERT_EQ(::link(Path("old.txt").c_str(), Path("other.txt").c_str()), 0);
    platform::SaveTextFile(Path("old.txt"), "4e2");
    EXPECT_EQ(Read(Path("old.txt")), "4e2");
    EXPECT_EQ(Read(Path("other.txt")), "4e2");
    struct stat st {};
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old.txt", "other.txt"}));
}

// An access list (user 4242 may read and write) and an attribute of the user's: the saved file
// keeps both, and the permissions the list gives.
TEST_F(TextFileTest, AccessListAndExtendedAttributesAreKept) {
    Write(Path("old.txt"), "old");
    // The kernel's form of an access list: a version, then tag, permissions, id per entry.
    std::string acl;
    const auto put = [&acl](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto &[tag, perm, id] : std::vector<std::array<uint32_t, 3>>{
             {0x01, 6, ~0u}, {0x02, 6, 4242}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    const char *aclName = "system.posix_acl_access";
    if (::setxattr(Path("old.txt").c_str(), aclName, acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(Path("old.txt").c_str(), "user.zelvaro", "tune", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists or extended attributes";
    struct stat before {};
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &before), 0);

    platform::SaveTextFile(Path("old.txt"), "new");
    EXPECT_EQ(Read(Path("old.txt")), "new");
    std::string value(256, '\0');
    const ssize_t aclSize = ::getxattr(Path("old.txt").c_str(), aclName, &value[0], value.size());
    ASSERT_GE(aclSize, 0);
    EXPECT_EQ(value.substr(0, std::size_t(aclSize)), acl);
    ASSERT_EQ(::getxattr(Path("old.txt").c_str(), "user.zelvaro", &value[0], value.size()), 4);
    EXPECT_EQ(value.substr(0, 4), "tune");
    struct stat after {};
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.txt"});
}

TEST_F(TextFileTest, LinkThatLeadsNowhereIsRefused) {
    ASSERT_EQ(::symlink("gone/missing.txt", Path("link.txt").c_str()), 0);
    try {
        platform::SaveTextFile(Path("link.txt"), "4c2");
        ADD_FAILURE() << "saved through a dangling link";
    } catch (const platform::FileError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nie można zapisać pliku „" + Path("link.txt") +
                      "”: dowiązanie symboliczne prowadzi do nieistniejącego pliku „" + folder_ +
                      "/gone/missing.txt”.");
    }
    struct stat st {};
    ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"link.txt"});
}

// What an ordinary user may write: the file's permission decides, not only the folder's.
TEST_F(TextFileTest, SaveAsAnOrdinaryUserWritesOnlyWhatTheUserMayWrite) {
    const uid_t user = IsRoot() ? Nobody : ::geteuid();
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const std::string mine = Path("mine"), locked = Path("locked");
    ASSERT_EQ(::mkdir(mine.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ASSERT_EQ(::chown(mine.c_str(), user, gid_t(-1)), 0);
    const auto put = [&](const std::string &path, mode_t mode) {
        Write(path, "old");
        ASSERT_EQ(::chown(path.c_str(), user, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    put(mine + "/readonly.txt", 0444);
    put(locked + "/writable.txt", 0666);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    struct stat before {};
    ASSERT_EQ(::stat((locked + "/writable.txt").c_str(), &before), 0);

    EXPECT_EQ(SaveAsOrdinaryUser(mine + "/readonly.txt", "new"),
              "Nie można zapisać pliku „" + mine +
                  "/readonly.txt”: brak prawa zapisu do tego pliku.");
    EXPECT_EQ(Read(mine + "/readonly.txt"), "old");

    // No temporary file can be made in the locked folder: the file is written where it is.
    EXPECT_EQ(SaveAsOrdinaryUser(locked + "/writable.txt", "new text"), "");
    EXPECT_EQ(Read(locked + "/writable.txt"), "new text");
    struct stat after {};
    ASSERT_EQ(::stat((locked + "/writable.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);

    EXPECT_EQ(SaveAsOrdinaryUser(locked + "/new.txt", "new"),
              "Nie można utworzyć pliku „" + locked + "/new.txt”: brak uprawnień.");
    EXPECT_EQ(Entries(locked), std::vector<std::string>{"writable.txt"});
    ::chmod(locked.c_str(), 0755);

    // Someone else's file that the user may write keeps its owner and group.
    if (!IsRoot())
        GTEST_SKIP() << "a file owned by another user needs root to set up";
    Write(mine + "/shared.txt", "old");
    ASSERT_EQ(::chown((mine + "/shared.txt").c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod((mine + "/shared.txt").c_str(), 0666), 0);
    EXPECT_EQ(SaveAsOrdinaryUser(mine + "/shared.txt", "new"), "");
    EXPECT_EQ(Read(mine + "/shared.txt"), "new");
    ASSERT_EQ(::stat((mine + "/shared.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 4242u);
    EXPECT_EQ(after.st_gid, 4242u);
}

// A device or a pipe is written, never replaced; a pipe nobody reads is refused at once.
// A pipe of the test's own stands in for a device: a faulty save must not replace /dev/null.
TEST_F(TextFileTest, PipesAreWrittenNotReplaced) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        platform::SaveTextFile(fifo, "4c2");
        ADD_FAILURE() << "wrote a pipe nobody reads";
    } catch (const platform::FileError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nie można zapisać pliku „" + fifo + "”: żaden program nie czyta z tego potoku.");
    }

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::SaveTextFile(fifo, "4c2\n8d2");
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_EQ(std::string(got), "4c2\r\n8d2");
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"fifo"});
}

// /dev/stdout of a program in a pipeline leads through /proc/self/fd/1 to "pipe:[…]", a name
// that lies nowhere: the save writes the pipe all the same.
TEST_F(TextFileTest, ThePipeBehindAKernelLinkIsWritten) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string link = Path("stdout");
    ASSERT_EQ(::symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), link.c_str()), 0);
    platform::SaveTextFile(link, "4c2");
    ::close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 3);
    EXPECT_EQ(std::string(got), "4c2");
    ::close(ends[0]);
}

} // namespace
