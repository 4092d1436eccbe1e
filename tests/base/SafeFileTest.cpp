/*
 * Checks that WriteFileSafely either replaces a file completely or leaves it as it was, using real
 * files in a temporary folder. A test sets up a target, a link, a pipe or leftover files with
 * plain streams and system calls, runs the writer, then reads back the bytes, the mode or the
 * folder listing. Refusals arrive as THueloftError, and the tests compare their text, so the
 * wording of the messages is part of what is fixed here. Failures that a healthy disk does not
 * give are injected through TFileWriterCalls, which replaces single system calls. Checks on
 * foreign owners depend on running as the superuser.
 */
#include "base/SafeFile.h"

#include "base/Error.h"
#include "base/TextFile.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Compares raw bytes, so line ends and NUL bytes count exactly as they were stored.
std::string ReadAll(const std::string &Path)
{
    return TextFile::ReadFileBytes(Path);
}

// Sets up files without the writer under test. The unnamed stream closes at the end of the
// statement, so the bytes are in the file before the next line of a test runs. An existing file is
// truncated in place and keeps its mode.
void WriteAll(const std::string &Path, const std::string &Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

class SafeFileTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    // The name passes through a QString, which holds text and not bytes. A name that is not UTF-8
    // would be changed on the way, so such a path has to be put together from std::string parts.
    std::string PathOf(const char *Name) const { return FFolder.filePath(Name).toStdString(); }

    // Googletest builds a new fixture for each test and QTemporaryDir deletes its folder when
    // destroyed, so tests cannot see each other's files.
    QTemporaryDir FFolder;
};

TEST_F(SafeFileTest, ReplacesAnEarlierFileWhole)
{
    const std::string Path = PathOf("list.txt");
    // The old content has 47 bytes and the new one 14: writing over it without truncating would
    // leave an old tail that the comparison catches.
    WriteAll(Path, "a much longer earlier content\r\nwith two lines\r\n");
    // The explicit length is needed because the NUL after the first ten bytes would otherwise end
    // the string there.
    const std::string Bytes("FF 00 00\r\n\0\xFF\r\n", 14);
    WriteFileSafely(Path, Bytes);
    EXPECT_EQ(ReadAll(Path), Bytes);
}

TEST_F(SafeFileTest, WritesAnEmptyFile)
{
    const std::string Path = PathOf("empty.txt");
    WriteAll(Path, "old");
    // Empty content is a valid save: the target must remain, with zero bytes, and must not keep
    // "old".
    WriteFileSafely(Path, "");
    EXPECT_TRUE(std::filesystem::exists(Path));
    EXPECT_EQ(ReadAll(Path), "");
}

TEST_F(SafeFileTest, CreatesMissingFolders)
{
    // Two folder levels are missing here, so creating just the last one would not be enough.
    const std::string Path = PathOf("config/Hueloft/Hueloft.cfg");
    WriteFileSafely(Path, "[Main]\r\n", TMissingFolder::Create);
    EXPECT_EQ(ReadAll(Path), "[Main]\r\n");
}

TEST_F(SafeFileTest, LeavesNoTemporaryFilesBehind)
{
    WriteFileSafely(PathOf("out/a.txt"), "a", TMissingFolder::Create);
    // The second save takes the replacing path, since the first one already made the folder and
    // the file.
    WriteFileSafely(PathOf("out/a.txt"), "b");
    std::size_t Count = 0;
    // The iterator skips only the dot and dot-dot entries, so a hidden temporary file would be
    // counted too.
    for (const auto &Entry : std::filesystem::directory_iterator(PathOf("out"))) {
        EXPECT_EQ(Entry.path().filename(), "a.txt");
        ++Count;
    }
    EXPECT_EQ(Count, 1u);
}

TEST_F(SafeFileTest, AFailedWriteNamesThePathAndTheReasonAndChangesNothing)
{
    const std::string RegularFile = PathOf("plain.txt");
    WriteAll(RegularFile, "keep me");
    const std::string Folder = PathOf("folder");
    std::filesystem::create_directory(Folder);
    WriteAll(Folder + "/inside.txt", "keep me too");

    struct TCase
    {
        const char *Name;
        std::string Path;
        // Only searched for within the message, so a row may give just the part that matters.
        std::string Reason;
    };
    const TCase Cases[] = {
        {"FolderIsARegularFile", RegularFile + "/settings.cfg", "Not a directory"},
        {"FolderBelowARegularFile", RegularFile + "/deeper/settings.cfg", "Not a directory"},
        {"TargetIsAFolder", Folder, "directory"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Creating folders is allowed here, so the error has to come from what stands in the way
        // on the path and not from a refusal to make folders.
        const std::string Message = TestSupport::ErrorMessage(
            [&] { WriteFileSafely(Row.Path, "new content", TMissingFolder::Create); });
        EXPECT_TRUE(Message.starts_with("Cannot write " + Row.Path + ": ")) << Message;
        EXPECT_NE(Message.find(Row.Reason), std::string::npos) << Message;
    }
    // Checked after the last row, so damage done by any of the three attempts shows up.
    EXPECT_EQ(ReadAll(RegularFile), "keep me");
    EXPECT_EQ(ReadAll(Folder + "/inside.txt"), "keep me too");
}

TEST_F(SafeFileTest, AFileInAFolderThatTakesNoNewFileStaysAsItWas)
{
    // The kernel's process folder takes no new file from anyone, the superuser included,
    // so the temporary file of a safe write can never be made beside this file.
    const std::string Path = "/proc/version";
    if (!std::filesystem::is_regular_file(Path))
        GTEST_SKIP() << Path << " is missing: this system has no process folder";
    // The text differs from one kernel to the next, so it is read first instead of being written
    // into the test.
    const std::string Before = ReadAll(Path);

    const std::string Message = TestSupport::ErrorMessage([&] { WriteFileSafely(Path, "new"); });
    EXPECT_TRUE(Message.starts_with("Cannot write " + Path + ": ")) << Message;
    EXPECT_EQ(ReadAll(Path), Before);
}

TEST_F(SafeFileTest, OnlyTheSettingsWriterCreatesAMissingFolder)
{
    const std::string Path = PathOf("missing/deeper/out.txt");
    try {
        // Two levels are missing, and the message must name the direct parent of the file, not the
        // first folder that is absent.
        WriteFileSafely(Path, "a", TMissingFolder::Refuse);
        ADD_FAILURE() << "no error";
    } catch (const THueloftError &Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot write " + Path + ": the folder " + PathOf("missing/deeper") + " does not exist");
    }
    // Looks at the upper of the two folders, so even a half-finished creation would be noticed.
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

TEST_F(SafeFileTest, OnlyARegularFileOrAMissingOneIsReplaced)
{
    const std::string Pipe = PathOf("pipe.txt");
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const std::string LinkToPipe = PathOf("link.txt");
    ASSERT_EQ(::symlink(Pipe.c_str(), LinkToPipe.c_str()), 0);
    // As a link to /dev/null would be, run as root: the device must stay a device.
    for (const std::string &Path : {Pipe, LinkToPipe}) {
        SCOPED_TRACE(Path);
        try {
            WriteFileSafely(Path, "new", TMissingFolder::Refuse);
            ADD_FAILURE() << "no error";
        } catch (const THueloftError &Error) {
            // The message names the path the caller gave: for the second row that is the link, not
            // the pipe behind it.
            EXPECT_EQ(std::string(Error.what()), "Cannot write " + Path + ": not a regular file");
        }
    }
    // Renaming a new file over either path would turn it into a regular file, which these two
    // checks rule out.
    EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(LinkToPipe));
}

TEST_F(SafeFileTest, ALinkStaysAndItsTargetIsReplaced)
{
    const std::string Target = PathOf("target.txt");
    WriteAll(Target, "old");
    const std::string Link = PathOf("link.txt");
    ASSERT_EQ(::symlink(Target.c_str(), Link.c_str()), 0);
    WriteFileSafely(Link, "new", TMissingFolder::Refuse);
    // is_symlink looks at the link itself, while reading the target shows where the bytes went.
    // Both are needed: a rename onto the link's own path would destroy the link and leave the
    // target "old".
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    EXPECT_EQ(ReadAll(Target), "new");
}

TEST_F(SafeFileTest, ADanglingLinkGetsItsTargetMadeWhereItsFolderExists)
{
    fs::create_directories(PathOf("dotfiles"));
    const std::string Link = PathOf("link.cfg");
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory, so the file must appear in the dotfiles folder beside it.
    ASSERT_EQ(::symlink("dotfiles/target.cfg", Link.c_str()), 0);
    WriteFileSafely(Link, "new", TMissingFolder::Create);
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(ReadAll(PathOf("dotfiles/target.cfg")), "new");

    // No folder is made at the far end of a link, whatever the caller allows for its own.
    const std::string Nowhere = PathOf("nowhere.cfg");
    ASSERT_EQ(::symlink(PathOf("missing/target.cfg").c_str(), Nowhere.c_str()), 0);
    try {
        WriteFileSafely(Nowhere, "new", TMissingFolder::Create);
        ADD_FAILURE() << "no error";
    } catch (const THueloftError &Error) {
        // The error combines two places: the link as the caller named it, and the missing folder
        // its target would need.
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot write " + Nowhere + ": the folder " + PathOf("missing") + " does not exist");
    }
    EXPECT_TRUE(fs::is_symlink(Nowhere));
    EXPECT_FALSE(fs::exists(PathOf("missing")));
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string &Folder)
{
    std::vector<std::string> Names;
    for (const auto &Entry : fs::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    // Directory order is unspecified. Sorting lets callers compare a listing directly or pick an
    // entry by index.
    std::sort(Names.begin(), Names.end());
    return Names;
}

// A leftover is recognised by a dot, the target's name, ".hueloft-", six letters or digits and
// ".tmp". The near misses break one part each: a1B2c is one character short, a1-2c3 holds a
// hyphen, one name ends in a tilde, one lacks the leading dot, one lacks ".tmp" and one belongs to
// other.gpl.
TEST_F(SafeFileTest, ASaveKeepsTheUsersFilesBesideTheTarget)
{
    const std::string Path = PathOf("palette.gpl");
    WriteAll(Path, "old");
    // Copies a person or another program keeps beside the file, names that an earlier
    // writer used but that carry no mark of this program, near misses of its mark, and a
    // file under its very name that has a second name elsewhere.
    const std::vector<std::string> Kept = {".palette.gpl.backup",
                                           ".palette.gpl.before",
                                           ".palette.gpl.v2copy",
                                           ".palette.gpl.a1B2c3",
                                           ".palette.gpl.hueloft-a1B2c3",
                                           ".palette.gpl.hueloft-a1B2c.tmp",
                                           ".palette.gpl.hueloft-a1-2c3.tmp",
                                           ".palette.gpl.hueloft-a1B2c3.tmp~",
                                           "palette.gpl.hueloft-a1B2c3.tmp",
                                           ".other.gpl.hueloft-a1B2c3.tmp",
                                           ".palette.gpl.hueloft-LINKED.tmp"};
    for (const std::string &Name : Kept)
        WriteAll(PathOf(Name.c_str()), "the user's");
    // This name fits the pattern exactly; what protects the file is its second hard link.
    ASSERT_EQ(::link(PathOf(".palette.gpl.hueloft-LINKED.tmp").c_str(), PathOf("kept-copy").c_str()), 0);
    // Also a fitting name, but on a folder, which must not be taken for a leftover file.
    fs::create_directory(PathOf(".palette.gpl.hueloft-FOLDER.tmp"));
    // Only the superuser can make a file of another user's: CI runs as one.
    const std::string OtherUsers = PathOf(".palette.gpl.hueloft-OTHERS.tmp");
    if (::geteuid() == 0) {
        WriteAll(OtherUsers, "another user's");
        ASSERT_EQ(::chown(OtherUsers.c_str(), 4321, 4321), 0);
    }

    WriteFileSafely(Path, "new");

    EXPECT_EQ(ReadAll(Path), "new");
    for (const std::string &Name : Kept)
        EXPECT_EQ(ReadAll(PathOf(Name.c_str())), "the user's") << Name;
    EXPECT_TRUE(fs::is_directory(PathOf(".palette.gpl.hueloft-FOLDER.tmp")));
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(OtherUsers));
    }
    // The eleven kept files plus palette.gpl, kept-copy and the folder make 14, or 15 with the
    // other user's file. One more would be a temporary file left by this save.
    EXPECT_EQ(NamesIn(FFolder.path().toStdString()).size(), Kept.size() + 3 + (::geteuid() == 0 ? 1 : 0));
}

TEST_F(SafeFileTest, WhatAKilledWriterLeftGoesAtTheNextSaveButNotARunningWritersFile)
{
    const std::string Path = PathOf("list.txt");
    WriteAll(Path, "old");
    // A real writer, killed in the middle of its write.
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        TFileWriterCalls Calls = SystemFileWriterCalls();
        // Puts three of the eleven bytes of "new content" into the temporary file, then kills the
        // process. SIGKILL cannot be caught, so no cleanup code runs and the partial file stays on
        // disk.
        Calls.Write = [](int Descriptor, const void *Bytes, size_t) -> ssize_t {
            [[maybe_unused]] const ssize_t Written = ::write(Descriptor, Bytes, 3);
            ::kill(::getpid(), SIGKILL);
            return -1;
        };
        // If the kill did not happen, _exit ends the child without running destructors, so it
        // cannot delete the folder the parent still uses.
        WriteFileSafely(Path, "new content", TMissingFolder::Refuse, Calls);
        ::_exit(0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    // A child that ended in another way would leave a different state behind, so the test stops
    // here.
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
    std::vector<std::string> Names = NamesIn(FFolder.path().toStdString());
    ASSERT_EQ(Names.size(), 2u);
    // A dot sorts before a letter, so the hidden leftover comes first and list.txt second.
    const std::string Leftover = Names[0];
    EXPECT_TRUE(Leftover.starts_with(".list.txt.hueloft-") && Leftover.ends_with(".tmp")) << Leftover;
    EXPECT_EQ(ReadAll(Path), "old");

    // Another writer at work holds the lock on its file.
    const std::string InUse = PathOf(".list.txt.hueloft-Q9q9Q9.tmp");
    WriteAll(InUse, "being written");
    const int Holder = ::open(InUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Holder, 0);
    // An flock lock belongs to the open file description, so even a holder in this same process
    // counts as another writer. The kernel released the killed child's locks when it died, which
    // is how the two files differ.
    ASSERT_EQ(::flock(Holder, LOCK_EX), 0);

    WriteFileSafely(Path, "newer");

    EXPECT_EQ(ReadAll(Path), "newer");
    EXPECT_FALSE(fs::exists(PathOf(Leftover.c_str())));
    EXPECT_TRUE(fs::exists(InUse)) << "a running writer's file stays";
    ::close(Holder);
}

TEST_F(SafeFileTest, ATargetWithTheLongestNameIsWrittenAndLeavesNothingBehind)
{
    // Common Linux file systems allow 255 bytes in a name. Adding a dot and a mark to this one
    // would exceed that, so its temporary file needs a shorter name.
    const std::string Name(255, 'n');
    const std::string Path = PathOf(Name.c_str());
    WriteFileSafely(Path, "first");
    WriteFileSafely(Path, "second");
    EXPECT_EQ(ReadAll(Path), "second");
    EXPECT_EQ(NamesIn(FFolder.path().toStdString()), std::vector<std::string>{Name});
}

TEST_F(SafeFileTest, AReplacedFileLosesItsSetIdBits)
{
    struct TCase
    {
        const char *Name;
        mode_t Before;
        mode_t After;
    };
    // Expected modes are the old ones without the 04000 and 02000 bits: 06711 becomes 0711, while
    // the sticky bit in 01644 stays.
    constexpr TCase Cases[] = {
        {"SetUserId", 04755, 0755},
        {"SetGroupId", 02750, 0750},
        {"Both", 06711, 0711},
        {"StickyStays", 01644, 01644},
    };
    const std::string Path = PathOf("tool");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        WriteAll(Path, "old");
        // Must follow the write, because Linux can clear the set-id bits when a file is written
        // to.
        ASSERT_EQ(::chmod(Path.c_str(), Row.Before), 0);
        struct stat Status
        {
        };
        ASSERT_EQ(::stat(Path.c_str(), &Status), 0);
        ASSERT_EQ(Status.st_mode & 07777, Row.Before) << "the system would not set the bits to test";
        WriteFileSafely(Path, "new", TMissingFolder::Refuse);
        ASSERT_EQ(::stat(Path.c_str(), &Status), 0);
        EXPECT_EQ(Status.st_mode & 07777, Row.After);
        EXPECT_EQ(ReadAll(Path), "new");
    }
}

TEST_F(SafeFileTest, AReplacedFileKeepsItsModeAndOwner)
{
    const std::string Path = PathOf("kept.txt");
    WriteAll(Path, "old");
    // An unusual mode that lets others read but not the group, so a file that merely got default
    // permissions would not match it.
    ASSERT_EQ(::chmod(Path.c_str(), 0604), 0);
    const bool MayGiveAway = geteuid() == 0;
    if (MayGiveAway) {
        // User and group get different numbers, so swapping them would be noticed.
        ASSERT_EQ(::chown(Path.c_str(), 4321, 4322), 0);
    }
    WriteFileSafely(Path, "new", TMissingFolder::Refuse);
    struct stat Status
    {
    };
    ASSERT_EQ(::stat(Path.c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 07777, 0604u);
    if (MayGiveAway) {
        EXPECT_EQ(Status.st_uid, 4321u);
        EXPECT_EQ(Status.st_gid, 4322u);
    } else {
        EXPECT_EQ(Status.st_uid, geteuid());
    }
    EXPECT_EQ(ReadAll(Path), "new");
}

TEST_F(SafeFileTest, ANameThatIsNotUTF8IsWrittenUnderItsOwnBytes)
{
    // Joined from bytes because PathOf would pass the name through a QString and change the 0xFF.
    const std::string Path = FFolder.path().toStdString() + "/out\xFF.txt";
    WriteFileSafely(Path, "FF 00 00\r\n", TMissingFolder::Refuse);
    EXPECT_EQ(ReadAll(Path), "FF 00 00\r\n");
    std::size_t Count = 0;
    for ([[maybe_unused]] const auto &Entry :
         std::filesystem::directory_iterator(FFolder.path().toStdString())) {
        ++Count;
    }
    // A second entry would mean the name was also written in a converted form.
    EXPECT_EQ(Count, 1u);
    std::filesystem::remove(Path); // Qt cannot name it, so could not remove it
}

// The system calls of the writer with one of them failing as the kernel would.
TFileWriterCalls FailingCalls(const char *Which)
{
    // Starts from the real calls and replaces one, so the steps before the failure really happen
    // on disk. An unknown name changes nothing, and the caller then reports "no error".
    TFileWriterCalls Calls = SystemFileWriterCalls();
    const std::string_view Name = Which;
    if (Name == "MakeTemporary") {
        Calls.MakeTemporary = [](char *, int) {
            errno = EACCES;
            return -1;
        };
    } else if (Name == "Write") {
        // A full disk: the first block goes, the rest does not.
        Calls.Write = [](int Descriptor, const void *Bytes, size_t Count) -> ssize_t {
            // With 10000 bytes, a writer that passes on what remains asks for 10000, then 5904,
            // and gets 4096 written each time; the last 1808 fail with ENOSPC. This covers short
            // writes as well as the error.
            if (Count > 4096) {
                return ::write(Descriptor, Bytes, 4096);
            }
            errno = ENOSPC;
            return -1;
        };
    } else if (Name == "Sync") {
        Calls.Sync = [](int) {
            errno = EIO;
            return -1;
        };
    } else if (Name == "Rename") {
        Calls.Rename = [](const char *, const char *) {
            errno = EXDEV;
            return -1;
        };
    }
    return Calls;
}

TEST_F(SafeFileTest, AFailedWriteKeepsTheOldFileWholeAndLeavesNothingBehind)
{
    struct TCase
    {
        const char *Name;
        const char *Call;
        std::string Reason;
    };
    const TCase Cases[] = {
        {"NoTemporaryFileBesideTheTarget", "MakeTemporary",
         "cannot create a temporary file in the folder " + PathOf("out") + ": Permission denied"},
        {"DiskFull", "Write", "No space left on device"},
        {"SyncFails", "Sync", "Input/output error"},
        {"RenameFails", "Rename", "Invalid cross-device link"},
    };
    const std::string Path = PathOf("out/list.txt");
    // A folder of its own, so that the target is the single entry expected in it after each
    // failure.
    std::filesystem::create_directory(PathOf("out"));
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        WriteAll(Path, "old content");
        try {
            WriteFileSafely(Path, std::string(10000, 'n'), TMissingFolder::Refuse, FailingCalls(Row.Call));
            ADD_FAILURE() << "no error";
        } catch (const THueloftError &Error) {
            EXPECT_EQ(std::string(Error.what()), "Cannot write " + Path + ": " + Row.Reason);
        }
        EXPECT_EQ(ReadAll(Path), "old content");
        std::size_t Count = 0;
        for ([[maybe_unused]] const auto &Entry : std::filesystem::directory_iterator(PathOf("out"))) {
            ++Count;
        }
        EXPECT_EQ(Count, 1u) << "a temporary file was left behind";
    }
}

} // namespace
