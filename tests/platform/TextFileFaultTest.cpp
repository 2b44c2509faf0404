// SPDX-License-Identifier: GPL-3.0-or-later
// Saves on a failing disk: the file-system stand-in (run with LD_PRELOAD of libfaultyfs.so)
// makes the calls on the test's own folder fail as a full, read-only or faulty disk would.
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "tests/platform/SaveFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

template <typename F> F Control(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

class TextFileFaultTest : public SaveFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(dlsym(RTLD_DEFAULT, "zelvaro_faultyfs_present"), nullptr)
            << "run with LD_PRELOAD=libfaultyfs.so";
        SaveFolderTest::SetUp();
        Scope(folder_);
    }
    void TearDown() override {
        Scope("");
        SaveFolderTest::TearDown();
    }

    static void Scope(const std::string &folder) {
        Control<void (*)(const char *)>("zelvaro_faultyfs_scope")(folder.c_str());
    }
    static void FailCall(const char *call, int error) {
        Control<void (*)(const char *, int)>("zelvaro_faultyfs_fail")(call, error);
    }
    static void DiskFull() { Control<void (*)(int)>("zelvaro_faultyfs_disk_full")(1); }
    // Faults of the last case off, the scope kept.
    void NoFaults() const { Scope(folder_); }

    // Written before any fault is set: the stand-in sees the test's own writes too.
    static void Put(const std::string &path, const std::string &bytes, mode_t mode = 0644) {
        Write(path, bytes);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static ino_t Inode(const std::string &path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    static std::string Save(const std::string &path, const std::string &bytes) {
        try {
            platform::ReplaceFile(path, bytes);
        } catch (const platform::FileError &e) {
            return e.what();
        }
        return "";
    }
};

const char Old[] = "4c2 8d2\r\n";
const char Longer[] = "16c1 16d1 16e1 16f1 16g1 16a1 16h1\r\n";
const char Shorter[] = "4e2";

// A 23-byte melody must not become the first bytes of a WAV because the disk was full.
TEST_F(TextFileFaultTest, NoRoomForACopyRefusesTheSaveAndKeepsTheOldFile) {
    const struct {
        int error;
        bool full;
        const char *reason;
    } cases[] = {
        {ENOSPC, true, "brak miejsca na dysku"},
        {EDQUOT, true, "przekroczony przydział miejsca na dysku"},
        {EROFS, false, "system plików jest tylko do odczytu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        NoFaults();
        Put(Path("old.txt"), Old);
        FailCall("create", c.error);
        if (c.full)
            DiskFull();
        EXPECT_EQ(Save(Path("old.txt"), Longer),
                  "Nie można zapisać pliku „" + Path("old.txt") + "”: " + c.reason + ".");
        EXPECT_EQ(Read(Path("old.txt")), Old);
        EXPECT_EQ(Save(Path("new.txt"), Longer),
                  "Nie można utworzyć pliku „" + Path("new.txt") + "”: " + c.reason + ".");
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.txt"});
    }
}

// A folder that lets the user write its files but make none (no write permission on it): the
// file is written where it is, but only when the new bytes are sure to fit.
TEST_F(TextFileFaultTest, FolderWithoutRoomForNewFilesGetsInPlaceOnlyWhatFits) {
    for (const int refusal : {EACCES, EPERM}) {
        SCOPED_TRACE(refusal);
        NoFaults();
        Put(Path("old.txt"), Old, 0640);
        const ino_t inode = Inode(Path("old.txt"));
        FailCall("create", refusal);
        DiskFull();
        EXPECT_EQ(Save(Path("old.txt"), Longer),
                  "Nie można zapisać pliku „" + Path("old.txt") + "”: brak miejsca na dysku.");
        EXPECT_EQ(Read(Path("old.txt")), Old);

        EXPECT_EQ(Save(Path("old.txt"), Shorter), "");
        EXPECT_EQ(Read(Path("old.txt")), Shorter);
        EXPECT_EQ(Inode(Path("old.txt")), inode);
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.txt"});
    }
}

// A disk that fails halfway through a write in place: the old bytes are put back.
TEST_F(TextFileFaultTest, WriteInPlaceThatFailsHalfwayPutsTheOldBytesBack) {
    Put(Path("old.txt"), Old);
    FailCall("create", EACCES);
    FailCall("write", EIO);
    EXPECT_EQ(Save(Path("old.txt"), Longer),
              "Nie można zapisać pliku „" + Path("old.txt") + "”: błąd wejścia-wyjścia.");
    EXPECT_EQ(Read(Path("old.txt")), Old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.txt"});
}

// A copy that could not be made the old file's in every way (mode, owner, extended attributes)
// would change the file: it is written in place instead, and keeps all of them.
TEST_F(TextFileFaultTest, CopyThatCannotMatchTheOldFileIsNotUsed) {
    for (const char *call : {"fchmod", "fsetxattr", "fchown"}) {
        SCOPED_TRACE(call);
        NoFaults();
        const bool otherOwner = std::string(call) == "fchown";
        if (otherOwner && ::geteuid() != 0)
            continue; // a file of another owner needs root to set up
        Put(Path("old.txt"), Old, 0640);
        const bool xattrs = ::setxattr(Path("old.txt").c_str(), "user.zelvaro", "1", 1, 0) == 0;
        if (std::string(call) == "fsetxattr" && !xattrs)
            continue; // the file system keeps no extended attributes
        if (otherOwner) {
            ASSERT_EQ(::chown(Path("old.txt").c_str(), 4242, 4343), 0);
        }
        const ino_t inode = Inode(Path("old.txt"));
        FailCall(call, EPERM);
        EXPECT_EQ(Save(Path("old.txt"), Longer), "");
        EXPECT_EQ(Read(Path("old.txt")), Longer);
        EXPECT_EQ(Inode(Path("old.txt")), inode);
        struct stat st {};
        ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (otherOwner) {
            EXPECT_EQ(st.st_uid, 4242u);
            EXPECT_EQ(st.st_gid, 4343u);
        }
        char value[4] = {};
        if (xattrs) {
            EXPECT_EQ(::getxattr(Path("old.txt").c_str(), "user.zelvaro", value, sizeof value), 1);
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.txt"});
    }
}

// The folder is moved away and another made in its place while the copy is written: the save
// ends in the folder it checked, not in the one that now has its name.
TEST_F(TextFileFaultTest, TheCopyIsPutInTheFolderThatWasChecked) {
    const std::string docs = Path("docs"), moved = Path("moved");
    ASSERT_EQ(::mkdir(docs.c_str(), 0755), 0);
    Put(docs + "/m.txt", Old);
    Control<void (*)(const char *, const char *, const char *)>(
        "zelvaro_faultyfs_move_on_first_write")(".zelvaro-", docs.c_str(), moved.c_str());
    EXPECT_EQ(Save(docs + "/m.txt", Longer), "");
    EXPECT_EQ(Read(moved + "/m.txt"), Longer);
    EXPECT_EQ(Entries(docs), std::vector<std::string>{});
    EXPECT_EQ(Entries(moved), std::vector<std::string>{"m.txt"});
}

// The umask is the whole process's: a save must not change it, even for a moment, while other
// threads make files.
TEST_F(TextFileFaultTest, ANewFileGetsTheUsersModeWithoutTouchingTheUmask) {
    const mode_t saved = ::umask(027);
    const auto changes = Control<unsigned (*)()>("zelvaro_faultyfs_umask_changes");
    const unsigned before = changes();
    EXPECT_EQ(Save(Path("new.txt"), Old), "");
    EXPECT_EQ(changes(), before);
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(Path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
