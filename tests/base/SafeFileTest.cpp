#include "base/SafeFile.h"

#include "base/Error.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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
        try {
            WriteFileSafely(Row.Path, "new content");
            ADD_FAILURE() << "no error";
        } catch (const THueloftError &Error) {
            const std::string Message = Error.what();
            EXPECT_TRUE(Message.starts_with("Cannot write " + Row.Path + ": ")) << Message;
            EXPECT_NE(Message.find(Row.Reason), std::string::npos) << Message;
        }
    }
    EXPECT_EQ(ReadAll(RegularFile), "keep me");
    EXPECT_EQ(ReadAll(Folder + "/inside.txt"), "keep me too");
}

TEST_F(SafeFileTest, AFileTheUserMayNotWriteStaysAsItWas)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any file";
    }
    const std::string Folder = PathOf("locked");
    std::filesystem::create_directory(Folder);
    const std::string Path = Folder + "/hueloft.ini";
    WriteAll(Path, "[Main]\r\n");
    std::filesystem::permissions(Path, std::filesystem::perms::owner_read);
    std::filesystem::permissions(Folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    EXPECT_THROW(WriteFileSafely(Path, "new"), THueloftError);
    std::filesystem::permissions(Folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(Path), "[Main]\r\n");
}

} // namespace
