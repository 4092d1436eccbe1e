// The "list" and "convert" commands on hostile files and names, called in the process.
#include "app/Cli.h"

#include "list/CommentStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Runs whole command lines in the test process through RunCommandLine and compares the exit status
// and both output texts byte for byte. RunCommand gathers these three results in a TResult. Each
// test of the fixture gets its own temporary folder: Write puts an input there and returns the
// path for the arguments, and ReadAll fetches what convert left behind. Inputs must therefore
// exist before the command runs, and results must be read before TearDown removes the folder.
struct TResult
{
    int Status;
    std::string Out;
    std::string Err;
};

// String streams take the place of the two output channels. OutKind defaults to Plain, so a test
// that expects escaped comments from list has to ask for Terminal.
TResult RunCommand(const std::vector<std::string> &Args, TCliOutput OutKind = TCliOutput::Plain)
{
    std::ostringstream Out, Err;
    const int Status = RunCommandLine(Args, Out, Err, OutKind);
    return {Status, Out.str(), Err.str()};
}

class CliListCommands : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    // Qt cannot name files whose names are not UTF-8, so it could not remove them.
    void TearDown() override { std::filesystem::remove_all(FFolder.path().toStdString()); }
    // Joins bytes without checking them: Name may contain slashes or bytes that are not UTF-8, and
    // nothing is created.
    std::string PathOf(const std::string &Name) const { return FFolder.path().toStdString() + "/" + Name; }
    // Binary mode keeps \r\n and zero bytes as given. The unnamed stream is closed at the end of
    // its statement, so the file is complete before its path is returned. Folders inside Name must
    // already exist, because a stream does not create them.
    std::string Write(const std::string &Name, const std::string &Bytes) const
    {
        std::ofstream(PathOf(Name), std::ios::binary) << Bytes;
        return PathOf(Name);
    }
    // A file that cannot be opened gives an empty string, which then shows up as a failed
    // comparison.
    std::string ReadAll(const std::string &Path) const
    {
        std::ifstream File(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), {});
    }

    QTemporaryDir FFolder;
};

TEST_F(CliListCommands, CommentsAreEscapedOnlyOnATerminal)
{
    // The literal is split after \x9B because a hex escape takes every hex digit that follows, and
    // the 1 would join it. C2 9B is the UTF-8 form of the control character U+009B.
    const std::string Path = Write("escape.txt", "FF 00 00 red\x1B]0;title\x07 \xC2\x9B"
                                                 "1m\r\n");
    const TResult Plain = RunCommand({"list", Path});
    EXPECT_EQ(Plain.Status, 0);
    // Plain output hands the control bytes on unchanged; just the colour is joined to FF0000 and
    // the line end becomes \n.
    EXPECT_EQ(Plain.Out, "FF0000 red\x1B]0;title\x07 \xC2\x9B"
                         "1m\n");
    const TResult Terminal = RunCommand({"list", Path}, TCliOutput::Terminal);
    EXPECT_EQ(Terminal.Status, 0);
    EXPECT_EQ(Terminal.Out, "FF0000 red\\x1B]0;title\\x07 \\u009B1m\n");
}

TEST_F(CliListCommands, BidirectionalControlsAndLineSeparatorsAreEscapedOnATerminal)
{
    // U+202E, U+2028, U+2029, U+2066, U+200F and U+061C, then a long comment that a
    // terminal shows whole: only messages are cut.
    const std::string Long(1000, 'x');
    // The pieces end after each escape because the letters b to f would be read as further hex
    // digits.
    const std::string Path = Write("bidi.txt", "FF 00 00 a\xE2\x80\xAE"
                                               "b\xE2\x80\xA8"
                                               "c\xE2\x80\xA9"
                                               "d\xE2\x81\xA6"
                                               "e\xE2\x80\x8F"
                                               "f\xD8\x9C"
                                               "g \xE2\x80\x94\r\n"
                                               "00 00 FF " +
                                                   Long + "\r\n");
    const TResult Terminal = RunCommand({"list", Path}, TCliOutput::Terminal);
    EXPECT_EQ(Terminal.Status, 0);
    // The dash U+2014 comes through unchanged, so being outside ASCII is not by itself a reason to
    // escape.
    EXPECT_EQ(Terminal.Out, "FF0000 a\\u202Eb\\u2028c\\u2029d\\u2066e\\u200Ff\\u061Cg \xE2\x80\x94\n"
                            "0000FF " +
                                Long + "\n");
}

TEST_F(CliListCommands, AHugeBadValueIsEchoedBoundedAndOnOneLine)
{
    // The size is 1048576 letters, one line feed and three bytes for U+202E, together the 1048580
    // of the message. The last four bytes lie beyond the 300 that are quoted.
    const std::string Value = std::string(1 << 20, 'Z') + "\n\xE2\x80\xAE";
    const TResult Result = RunCommand({"format", Value});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "hueloft: not a colour value: \"" + std::string(300, 'Z') + "\"... (1048580 bytes)\n");

    // A file whose first line is one long bad pair: the reader's message quotes two bytes,
    // and the path, however long, is cut as well.
    const std::string Folder = std::string(200, 'f');
    std::filesystem::create_directory(PathOf(Folder));
    const std::string Name =
        Folder + "/" + std::string(100, 'n') + "\xE2\x80\xAE" + std::string(100, 'm') + ".txt";
    const std::string Path = Write(Name, "\x1B\x1B 00 00\r\n");
    const TResult Failed = RunCommand({"list", Path});
    EXPECT_EQ(Failed.Status, 1);
    const std::string Err = Failed.Err;
    EXPECT_LT(Err.size(), 500u) << Err;
    EXPECT_EQ(Err.find("\xE2\x80\xAE"), std::string::npos) << Err;
    EXPECT_NE(Err.find("... (" + std::to_string(Path.size()) +
                       " bytes) is not a correct colour list file: "
                       "\"$\\x1B\\x1B\" is an invalid integer\n"),
              std::string::npos)
        << Err;
}

TEST_F(CliListCommands, MessagesThatQuoteOutsideInputEscapeControlCharacters)
{
    // The explicit length 11 keeps the zero byte and what follows it; without it the string would
    // end after the bracket.
    const std::string Path = Write("bad\x1B[2J.txt", std::string("\x1B[\0 00 00\r\n", 11));
    const TResult Result = RunCommand({"list", Path});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, PathOf("bad\\x1B[2J.txt") +
                              " is not a correct colour list file: \"$\\x1B[\" is an invalid integer\n");
}

TEST_F(CliListCommands, APipeOrADeviceIsNotARegularFile)
{
    const std::string Pipe = PathOf("pipe.txt");
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    // Opening a pipe without a writer blocks, and /dev/zero never ends, so a command that tried to
    // read either would hang instead of failing.
    for (const std::string &Path : {Pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(Path);
        const TResult Result = RunCommand({"list", Path});
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Err, Path + " is not a correct colour list file: Cannot open " + Path +
                                  ": not a regular file\n");
    }
    const std::string In = Write("in.txt", "FF 00 00\r\n");
    const TResult Result = RunCommand({"convert", In, Pipe});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "hueloft: Cannot write " + Pipe + ": not a regular file\n");
    // The refused convert must also leave the pipe in place, not replace it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
}

TEST_F(CliListCommands, ConvertIntoAMissingFolderFailsNamingTheFolder)
{
    const std::string In = Write("in.txt", "FF 00 00\r\n");
    const std::string Out = PathOf("missing/deeper/out.txt");
    const TResult Result = RunCommand({"convert", In, Out});
    EXPECT_EQ(Result.Status, 1);
    // The message names the direct parent of the output file, although the folder above it is
    // missing too.
    EXPECT_EQ(Result.Err, "hueloft: Cannot write " + Out + ": the folder " + PathOf("missing/deeper") +
                              " does not exist\n");
    // Looking at the upper folder proves that convert created no part of the path.
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

TEST_F(CliListCommands, NamesThatAreNotUTF8AreUsedByTheirBytes)
{
    // The bytes FF and FE never occur in UTF-8, so a detour through decoded text would lose these
    // names.
    const std::string In = Write("in\xFF.txt", "FF 00 00 red\r\n");
    const std::string Out = PathOf("out\xFE.gpl");
    const TResult Result = RunCommand({"convert", In, Out});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    // Inside the palette the name must be text, so FE appears there as the replacement character
    // U+FFFD, while the file on disk keeps the raw byte.
    EXPECT_EQ(ReadAll(Out), "GIMP Palette\r\nName: out\xEF\xBF\xBD\r\n#\r\n255 0 0\tred\r\n");
    EXPECT_EQ(RunCommand({"list", Out}).Out, "FF0000 red\n");
}

TEST_F(CliListCommands, ConvertWritesEveryPaletteAndCodeFormatByItsExtension)
{
    const std::string In = Write("in.txt", "00 00 FF Sea blue\r\nFF 00 00\r\n");
    struct TCase
    {
        const char *Name;
        std::string Content;
    };
    // Blue comes first in the input, but these four formats write red first. The comment "Sea
    // blue" becomes the identifier sea-blue, and the colour without a comment is called color-1.
    // In out.pal the third line is the number of colours, 2.
    const TCase Cases[] = {
        {"out.css", ":root {\r\n  --color-1: #ff0000;\r\n  --sea-blue: #0000ff; /* Sea blue */\r\n}\r\n"},
        {"out.scss", "$color-1: #ff0000;\r\n$sea-blue: #0000ff; // Sea blue\r\n"},
        {"out.hex", "ff0000\r\n0000ff\r\n"},
        {"out.pal", "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TResult Result = RunCommand({"convert", In, PathOf(Row.Name)});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(ReadAll(PathOf(Row.Name)), Row.Content);
    }
    // These two are checked by reading them back with list, which must give both colours and the
    // comment again.
    for (const char *Name : {"out.ase", "out.json"}) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(RunCommand({"convert", In, PathOf(Name)}).Status, 0);
        EXPECT_EQ(RunCommand({"list", PathOf(Name)}).Out, "0000FF Sea blue\nFF0000\n");
    }
    // The bytes after ASEF are big-endian: major version 2, minor version 0, then a block count of
    // zero. The length 12 is needed because of the zero bytes.
    const TResult Broken =
        RunCommand({"list", Write("broken.ase", std::string("ASEF\x00\x02\x00\x00\x00\x00\x00\x00", 12))});
    EXPECT_EQ(Broken.Status, 1);
    EXPECT_EQ(Broken.Err,
              PathOf("broken.ase") + " is not a correct colour list file: Unsupported version: 2.0\n");
}

TEST_F(CliListCommands, ManyNamesOfOneColourPrintWithinTheBound)
{
    // Every line names the same colour differently; each printed entry carries the merged
    // comment, so its bound decides the output's size.
    std::string Bytes;
    const int Lines = 20000;
    for (int Index = 0; Index < Lines; ++Index) {
        Bytes += "FF 00 00 " + std::to_string(Index) + "\r\n";
    }
    const std::string Path = Write("many.txt", Bytes);
    const TResult Result = RunCommand({"list", Path});
    EXPECT_EQ(Result.Status, 0);
    // Six digits, a space and a line feed make 8 bytes beside the comment, so 9 leaves one spare.
    // Without a bound the merged comment would hold 88890 digits and 39998 bytes of separators,
    // and 20000 copies would reach about 2.6 GB.
    EXPECT_LE(Result.Out.size(), Lines * (TComments::MaxMergedCommentBytes + 9));
    EXPECT_TRUE(Result.Out.starts_with("FF0000 0; 1; 2; 3;")) << Result.Out.substr(0, 40);
}

// A shell splits unquoted numbers into three arguments, hence the hint. No files are involved, so
// this test does without the fixture.
TEST(CliHelp, SaysThatThreeNumbersAreOneQuotedValue)
{
    const TResult Result = RunCommand({"--help"});
    EXPECT_NE(Result.Out.find("Three numbers are one VALUE and must be quoted: hueloft format \"0 0 0\"."),
              std::string::npos)
        << Result.Out;
}

} // namespace
