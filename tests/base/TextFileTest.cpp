/*
 * Checks how TextFile turns bytes into lines and back, and how it reads files. Decoding takes
 * UTF-8 or marked UTF-16 with mixed line ends and yields UTF-8 lines, with U+FFFD where the input
 * is broken; encoding writes UTF-8 with CR LF. The tables call the codec directly on strings,
 * while the file tests use a temporary folder and compare error messages. Those tests also fix
 * what the reader refuses: paths that are not regular files, and sizes above a limit.
 */
#include "base/TextFile.h"

#include "base/Error.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TLines = std::vector<std::string>;

// String literals with embedded NUL bytes need their length spelled out.
template <std::size_t N>
std::string Bytes(const char (&Literal)[N])
{
    // N counts the NUL that the compiler appends, so "a\0b" has N = 4 and gives three bytes.
    return std::string(Literal, N - 1);
}

TEST(TextFileTest, DecodesEveryByteOrderMarkAndLineEnd)
{
    struct TCase
    {
        const char *Name;
        std::string Bytes;
        TLines Lines;
    };
    // Literals are split after some hex escapes because an escape takes in every hex digit that
    // follows, and the letter "a" is one. A line end closes a line and does not open another:
    // "a\r\nb" and "a\r\nb\r\n" both give two lines. The surrogate row joins D83C and DFA8 to
    // U+1F3A8, which is F0 9F 8E A8 in UTF-8.
    const TCase Cases[] = {
        {"Utf8CrLf", "FF 80 00 orange\r\n00 00 FF\r\n", {"FF 80 00 orange", "00 00 FF"}},
        {"Utf8Lf", "a\nb\n", {"a", "b"}},
        {"Utf8Cr", "a\rb\r", {"a", "b"}},
        {"Utf8Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"Utf8FinalLineWithoutEnd", "a\r\nb", {"a", "b"}},
        {"Utf8ByteOrderMark",
         "\xEF\xBB\xBF"
         "a\r\nb\r\n",
         {"a", "b"}},
        {"Utf8NonAscii",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8\r\n",
         {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8"}},
        {"Utf16LittleEndianCrLf",
         Bytes("\xFF\xFE"
               "a\0\r\0\n\0\xE9\0\r\0\n\0"),
         {"a", "\xC3\xA9"}},
        {"Utf16LittleEndianLf",
         Bytes("\xFF\xFE"
               "a\0\n\0b\0"),
         {"a", "b"}},
        {"Utf16BigEndianCr", Bytes("\xFE\xFF\0a\0\r\0b\0\r"), {"a", "b"}},
        {"Utf16BigEndianMixed", Bytes("\xFE\xFF\0a\0\r\0\n\0b\0\n\0c\0\r\0d"), {"a", "b", "c", "d"}},
        {"Utf16SurrogatePair", Bytes("\xFE\xFF\xD8\x3C\xDF\xA8"), {"\xF0\x9F\x8E\xA8"}},
        {"Empty", "", {}},
        {"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
        {"OneEmptyLine", "\r\n", {""}},
        {"EmptyLinesKept", "\n\n", {"", ""}},
        {"CrThenCrLfIsTwoLineEnds", "a\r\r\nb", {"a", "", "b"}},
        {"LfThenCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        {"MarkInsideTheTextIsKept", "a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TextFile::DecodeLines(Row.Bytes), Row.Lines);
    }
}

TEST(TextFileTest, BrokenBytesBecomeReplacementCharacters)
{
    const std::string R = "\xEF\xBF\xBD"; // U+FFFD
    struct TCase
    {
        const char *Name;
        std::string Bytes;
        TLines Lines;
    };
    // A sequence cut short gives one replacement for all its bytes, so E2 82 yields one. Bytes
    // that cannot form a sequence count singly: A0 may not follow ED, so ED A0 80 yields three. A
    // CR or LF after a broken sequence still ends the line. FF FE is a byte order mark only at the
    // start; after "a" it is two bad bytes.
    const TCase Cases[] = {
        {"StrayContinuationByte", "a\x80z", {"a" + R + "z"}},
        {"ImpossibleBytes", "a\xFF\xFEz", {"a" + R + R + "z"}},
        {"Utf16MarkThenHalfAUnit", "\xFF\xFE\xFE", {R}},
        {"LatinOneText", "caf\xE9\r\n", {"caf" + R}},
        {"OverlongSlash", "\xC0\xAF", {R + R}},
        {"TruncatedSequence", "\xE2\x82", {R}},
        {"TruncatedBeforeLineEnd", "\xE2\x82\r\nb", {R, "b"}},
        {"EncodedSurrogate", "\xED\xA0\x80", {R + R + R}},
        {"BeyondUnicode", "\xF4\x90\x80\x80", {R + R + R + R}},
        {"Utf16OddLength",
         Bytes("\xFF\xFE"
               "a\0b"),
         {"a" + R}},
        {"Utf16LoneHighSurrogate",
         Bytes("\xFF\xFE\x3C\xD8"
               "a\0"),
         {R + "a"}},
        {"Utf16LoneHighSurrogateAtEnd", Bytes("\xFE\xFF\xD8\x3C"), {R}},
        {"Utf16LoneLowSurrogate", Bytes("\xFE\xFF\xDF\xA8\0a"), {R + "a"}},
        {"Utf16ReversedPair", Bytes("\xFE\xFF\xDF\xA8\xD8\x3C"), {R + R}},
        {"NulBytesStay", Bytes("a\0b"), {Bytes("a\0b")}},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TextFile::DecodeLines(Row.Bytes), Row.Lines);
    }
}

TEST(TextFileTest, WritesUtf8WithCrLfAfterEveryLine)
{
    struct TCase
    {
        const char *Name;
        TLines Lines;
        std::string Bytes;
    };
    const TCase Cases[] = {
        {"TwoLines", {"FF 80 00 orange", "00 00 FF"}, "FF 80 00 orange\r\n00 00 FF\r\n"},
        {"NoLines", {}, ""},
        {"OneEmptyLine", {""}, "\r\n"},
        {"NonAsciiWithoutByteOrderMark", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9t\xC3\xA9\r\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TextFile::EncodeLines(Row.Lines), Row.Bytes);
        // Decoding the expected bytes must give the same lines back, which also keeps no lines
        // ("") apart from one empty line ("\r\n").
        EXPECT_EQ(TextFile::DecodeLines(Row.Bytes), Row.Lines);
    }
}

TEST(TextFileTest, ReadsAFileByteForByte)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const std::string Path = Folder.filePath("list.txt").toStdString();
    // After the mark come "a", CR and LF as little-endian units, then 00 D8, the unit D800: a high
    // surrogate without a partner. The raw read must return it untouched, while ReadLines turns it
    // into U+FFFD on a second line.
    const std::string Content = Bytes("\xFF\xFE"
                                      "a\0\r\0\n\0\0\xD8");
    std::ofstream(Path, std::ios::binary) << Content;

    EXPECT_EQ(TextFile::ReadFileBytes(Path), Content);
    EXPECT_EQ(TextFile::ReadLines(Path), (TLines{"a", "\xEF\xBF\xBD"}));
}

TEST(TextFileTest, AFileThatCannotBeReadFailsNamingThePathAndTheReason)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    struct TCase
    {
        const char *Name;
        std::string Path;
        std::string Reason;
    };
    const TCase Cases[] = {
        {"MissingFile", Folder.filePath("missing.txt").toStdString(), "No such file or directory"},
        {"Folder", Folder.path().toStdString(), "not a regular file"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const std::string Message = TestSupport::ErrorMessage([&] { TextFile::ReadLines(Row.Path); });
        // The path must stand in the message as the caller gave it; the reason after it is only
        // searched for.
        EXPECT_TRUE(Message.starts_with("Cannot open " + Row.Path + ": ")) << Message;
        EXPECT_NE(Message.find(Row.Reason), std::string::npos) << Message;
    }
}

// Turns the error into a return value, so a test can compare the full message. A read that
// succeeds gives "(no error)", which fails such a comparison visibly.
std::string ReadError(const std::string &Path, std::size_t MaxBytes = TextFile::MaxFileBytes)
{
    try {
        TextFile::ReadFileBytes(Path, MaxBytes);
    } catch (const THueloftError &Error) {
        return Error.what();
    }
    return "(no error)";
}

TEST(TextFileTest, OnlyRegularFilesAreReadAndNothingWaitsForAWriter)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const std::string Pipe = Folder.filePath("pipe.txt").toStdString();
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const std::string LinkToPipe = Folder.filePath("link.txt").toStdString();
    ASSERT_EQ(::symlink(Pipe.c_str(), LinkToPipe.c_str()), 0);
    // A pipe no one writes to would block a plain open for ever; the endless devices would
    // fill the memory.
    for (const std::string &Path : {Pipe, LinkToPipe, std::string("/dev/zero"), std::string("/dev/urandom"),
                                    Folder.path().toStdString()}) {
        SCOPED_TRACE(Path);
        // The link is judged by what it leads to, but the message still names the link.
        EXPECT_EQ(ReadError(Path), "Cannot open " + Path + ": not a regular file");
    }
}

TEST(TextFileTest, AFileAboveTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const std::string Path = Folder.filePath("huge.txt").toStdString();
    // Sparse: two gigabytes that take no disk space and, since the size alone refuses the
    // file, no memory.
    std::ofstream(Path).close();
    // The shift is done in uintmax_t because 2 << 30 does not fit in a 32-bit int.
    std::filesystem::resize_file(Path, std::uintmax_t{2} << 30);
    EXPECT_EQ(ReadError(Path), "Cannot open " + Path + ": the file is larger than 32 MiB");

    const std::string Small = Folder.filePath("small.txt").toStdString();
    std::ofstream(Small, std::ios::binary) << std::string(2u << 20, 'x');
    // The size in the message follows the limit passed in: 1 << 20 bytes reads as 1 MiB.
    EXPECT_EQ(ReadError(Small, 1u << 20), "Cannot open " + Small + ": the file is larger than 1 MiB");
    // The limit is inclusive: a file of exactly 2 MiB passes a limit of 2 MiB.
    EXPECT_EQ(TextFile::ReadFileBytes(Small, 2u << 20).size(), 2u << 20);
}

TEST(TextFileTest, ANameThatIsNotUTF8IsReadByItsBytes)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    // Built from bytes, since a QString could not carry the 0xFF through unchanged.
    const std::string Path = Folder.path().toStdString() + "/in\xFF.txt";
    std::ofstream(Path, std::ios::binary) << "FF 00 00\r\n";
    EXPECT_EQ(TextFile::ReadFileBytes(Path), "FF 00 00\r\n");
    std::filesystem::remove(Path); // Qt cannot name it, so could not remove it
}

} // namespace
