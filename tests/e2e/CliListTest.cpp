// Runs the built program's "list" and "convert" commands on colour list files.
#include "color/DisplayType.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace {

using TestSupport::ReadWholeFile;
using TestSupport::TRunResult;

std::string Fixture(const std::string &Name)
{
    return std::string(HUELOFT_FIXTURES_DIR) + "/list/" + Name;
}

// GoogleTest makes a new object for each test, so FHome starts empty per test but is shared by the
// runs inside one: a file that convert writes can be listed by the next run.
class CliList : public testing::Test
{
protected:
    // A fixed locale and a home of its own, so the output depends on nothing of the
    // machine it runs on.
    TRunResult Run(const std::vector<std::string> &Args)
    {
        return TestSupport::RunProgram(HUELOFT_BINARY, Args,
                                       TestSupport::FixedLocaleAndHome(FHome.path().toStdString()));
    }
    // Only builds a path and creates nothing, so it serves for a file that must be missing as well
    // as for output.
    std::string File(const std::string &Name) const
    {
        return FHome.filePath(QString::fromStdString(Name)).toStdString();
    }

private:
    QTemporaryDir FHome;
};

struct TListCase
{
    const char *Name;
    std::vector<std::string> Args;
    const char *Out;
};

// In the ACO and GPL rows the colour stored last is listed first, so blue with its comment A
// leads; type 12 writes that blue as $FF0000. In merge.txt one colour comes three times: its
// comments are joined with "; " and each of its entries shows the joined text.
const TListCase ListCases[] = {
    {"TextList", {"list", Fixture("orange-utf8-bom-lf.txt")}, "FF8000 orange\n0000FF\n"},
    {"TextListInRGB",
     {"list", "--type", "1", Fixture("orange-utf16be-bom-cr.txt")},
     "255, 128, 0 orange\n0, 0, 255\n"},
    {"ACOLastColourOnTop", {"list", Fixture("red-blue.aco")}, "0000FF A\nFF0000\n"},
    {"GPLLastColourOnTop", {"list", "--type=12", Fixture("colours.gpl")}, "$FF0000 A\n$0000FF\n"},
    {"MergedComments", {"list", Fixture("merge.txt")}, "FF0000 A; B\n00FF00\nFF0000 A; B\nFF0000 A; B\n"},
};

TEST_F(CliList, ListPrintsEntriesTopFirst)
{
    for (const TListCase &Row : ListCases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Run(Row.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

struct TFailureCase
{
    const char *Name;
    const char *File;
    // The reason alone; the test puts the path and the fixed wording in front of it.
    const char *Message;
};

constexpr TFailureCase FailureCases[] = {
    {"TextLeadingSpace", "leading-space.txt", "\"$ F\" is an invalid integer"},
    {"ACOVersion", "bad-version.aco", "Unsupported version: 3"},
    {"ACOColourSpace", "bad-colour-space.aco", "Unsupported color space: 7"},
    {"ACOCutShort", "cut-short.aco", "Stream read error"},
    {"EmptyACO", "empty.aco", "The file is empty"},
    {"GPLBareSign", "bare-sign.gpl", "\"-\" is an invalid integer"},
};

TEST_F(CliList, ABrokenFilePrintsOnlyTheMessage)
{
    for (const TFailureCase &Row : FailureCases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Run({"list", Fixture(Row.File)});
        EXPECT_EQ(Result.Status, 1);
        // Nothing may be printed until the whole file has been read, or entries ahead of a fault
        // would show up here.
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err,
                  Fixture(Row.File) + " is not a correct colour list file: " + Row.Message + "\n");
    }
}

TEST_F(CliList, AMissingFileIsAnError)
{
    const TRunResult Result = Run({"list", File("missing.txt")});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    // The file name is enough; the wording of the reason is left open.
    EXPECT_NE(Result.Err.find("missing.txt"), std::string::npos) << Result.Err;
}

struct TUsageCase
{
    const char *Name;
    std::vector<std::string> Args;
};

// A run that tried to open a missing a.txt would end with 1, so status 2 shows that the arguments
// are judged first. --css belongs to format, not to list.
const TUsageCase UsageCases[] = {
    {"ListWithoutFile", {"list"}},
    {"ListWithTwoFiles", {"list", "a.txt", "b.txt"}},
    {"ListTypeAboveTheLast", {"list", "--type", std::to_string(DisplayTypeCount), "a.txt"}},
    {"ListUnknownOption", {"list", "--css", "a.txt"}},
    {"ConvertWithOneFile", {"convert", "a.txt"}},
};

TEST_F(CliList, UsageErrorsExitWithTwo)
{
    for (const TUsageCase &Row : UsageCases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Run(Row.Args);
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        EXPECT_NE(Result.Err, "");
    }
}

TEST_F(CliList, ConvertToEveryFormatAndListAgain)
{
    const std::string In = Fixture("merge.txt");
    // Listing the source gives the text to compare with, so this test proves only that the formats
    // agree; ListPrintsEntriesTopFirst pins the text itself. Entries already marked "A; B" must
    // come back as "A; B", not joined again into "A; B; A; B".
    const std::string Expected = Run({"list", In}).Out;
    for (const char *Name : {"out.txt", "out.aco", "out.gpl"}) {
        SCOPED_TRACE(Name);
        // The extension of the second name picks the format to write.
        const TRunResult Converted = Run({"convert", In, File(Name)});
        EXPECT_EQ(Converted.Status, 0) << Converted.Err;
        const TRunResult Listed = Run({"list", File(Name)});
        EXPECT_EQ(Listed.Status, 0);
        EXPECT_EQ(Listed.Out, Expected);
    }
}

TEST_F(CliList, ConvertWritesTheExpectedBytes)
{
    struct TCase
    {
        const char *Name;
        const char *In;
        const char *Out;
        const char *Expected;
    };
    // The ACO and GPL rows mirror each other: each fixture is the input of one and the expected
    // result of the other, so the writers must reproduce the very bytes the readers are tested
    // with, stored order included.
    const TCase Cases[] = {
        {"TextFromUTF16", "orange-utf16le-bom-crlf.txt", "saved.txt", "orange-saved.txt"},
        {"ACOFromGPL", "colours.gpl", "red-blue.aco", "red-blue.aco"},
        {"GPLFromACO", "red-blue.aco", "colours.gpl", "colours.gpl"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Run({"convert", Fixture(Row.In), File(Row.Out)});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(ReadWholeFile(File(Row.Out)), ReadWholeFile(Fixture(Row.Expected)));
    }
}

TEST_F(CliList, ConvertToHTMLUsesTheDisplayType)
{
    const TRunResult Result = Run({"convert", "--type", "1", Fixture("red-blue.aco"), File("list.html")});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    // --type changes both the heading and the cells. Blue, the top entry, becomes 0, 0, 255 with
    // its comment A in the next cell, and these lines end in CR LF.
    const std::string Page = ReadWholeFile(File("list.html"));
    EXPECT_NE(Page.find("<th>RGB Colour Code</th>\r\n"), std::string::npos);
    EXPECT_NE(Page.find("<td>0, 0, 255</td>\r\n<td>A</td>\r\n"), std::string::npos);
}

TEST_F(CliList, ConvertOfABrokenFileWritesNothing)
{
    const TRunResult Result = Run({"convert", Fixture("cut-short.aco"), File("out.txt")});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              Fixture("cut-short.aco") + " is not a correct colour list file: Stream read error\n");
    // Opening succeeds on an empty file too, so even an out.txt without content would fail the
    // test.
    EXPECT_FALSE(std::ifstream(File("out.txt")).good());
}

TEST_F(CliList, ConvertToAnUnknownExtensionFailsWithOneAndWritesNothing)
{
    // Exit status 2 stays for an unknown command or option; a name no writer knows is a
    // failed file.
    const TRunResult Result = Run({"convert", Fixture("merge.txt"), File("out.png")});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Result.Err.find("out.png"), std::string::npos) << Result.Err;
    EXPECT_FALSE(std::ifstream(File("out.png")).good());
}

TEST_F(CliList, ConvertToAnUnwritablePlaceFails)
{
    // /proc takes no new directories, even from root, so the write fails whatever user runs the
    // tests.
    const TRunResult Result =
        Run({"convert", Fixture("merge.txt"), "/proc/hueloft-cannot-write-here/out.txt"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_NE(Result.Err.find("hueloft-cannot-write-here"), std::string::npos) << Result.Err;
}

} // namespace
