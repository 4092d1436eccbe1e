#include "base/SafeFile.h"

#include "base/Error.h"
#include "base/TextFile.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ReadAll(const std::string &Path)
{
    return TextFile::ReadFileBytes(Path);
}

void WriteAll(const std::string &Path, const std::string &Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

class SafeFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    std::string PathOf(const char *Name) const { return FFolder.filePath(Name).toStdString(); }

    QTemporaryDir FFolder;
};

TEST_F(SafeFileTest, ReplacesAnEarlierFileWhole)
{
    const std::string Path = PathOf("list.txt");
    WriteAll(Path, "a much longer earlier content\r\nwith two lines\r\n");
    const std::string Bytes("FF 00 00\r\n\0\xFF\r\n", 14);
    WriteFileSafely(Path, Bytes);
    EXPECT_EQ(ReadAll(Path), Bytes);
}

TEST_F(SafeFileTest, WritesAnEmptyFile)
{
    const std::string Path = PathOf("empty.txt");
    WriteAll(Path, "old");
    WriteFileSafely(Path, "");
    EXPECT_TRUE(std::filesystem::exists(Path));
    EXPECT_EQ(ReadAll(Path), "");
}

TEST_F(SafeFileTest, CreatesMissingFolders)
{
    const std::string Path = PathOf("config/Hueloft/Hueloft.cfg");
    WriteFileSafely(Path, "[Main]\r\n");
    EXPECT_EQ(ReadAll(Path), "[Main]\r\n");
}

TEST_F(SafeFileTest, LeavesNoTemporaryFilesBehind)
{
    WriteFileSafely(PathOf("out/a.txt"), "a");
    WriteFileSafely(PathOf("out/a.txt"), "b");
    std::size_t Count = 0;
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
        std::string Reason;
    };
    const TCase Cases[] = {
        {"FolderIsARegularFile", RegularFile + "/settings.cfg", "Not a directory"},
        {"FolderBelowARegularFile", RegularFile + "/deeper/settings.cfg", "Not a directory"},
        {"TargetIsAFolder", Folder, "directory"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const std::string Message =
            TestSupport::ErrorMessage([&] { WriteFileSafely(Row.Path, "new content"); });
        EXPECT_TRUE(Message.starts_with("Cannot write " + Row.Path + ": ")) << Message;
        EXPECT_NE(Message.find(Row.Reason), std::string::npos) << Message;
    }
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
    const std::string Before = ReadAll(Path);

    const std::string Message = TestSupport::ErrorMessage([&] { WriteFileSafely(Path, "new"); });
    EXPECT_TRUE(Message.starts_with("Cannot write " + Path + ": ")) << Message;
    EXPECT_EQ(ReadAll(Path), Before);
}

} // namespace
