// Runs the built program's "format" command and its general options as a user would.
#include "color/DisplayType.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using TestSupport::TRunResult;

// Starts hueloft with Args, in a fixed locale and a fresh home (Overrides come on top, as
// NAME=VALUE), and collects its exit status, standard output and error. OutPath, when
// given, receives the standard output instead.
TRunResult RunHueloft(const std::vector<std::string> &Args, const std::vector<std::string> &Overrides = {},
                      const std::string &OutPath = {})
{
    // The directory lasts until this function returns, by when the program has ended, so files
    // left in one run's home cannot reach the next run.
    QTemporaryDir Home;
    // An ASSERT would not compile in a function that returns a value, so a failure is recorded and
    // the run goes on.
    EXPECT_TRUE(Home.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
    Options.Set.insert(Options.Set.end(), Overrides.begin(), Overrides.end());
    Options.OutPath = OutPath;
    return TestSupport::RunProgram(HUELOFT_BINARY, Args, Options);
}

// Counts line ends, so a last line without one is left out: "a" gives 0.
int CountLines(const std::string &Text)
{
    return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

TEST(CliFormatTest, PrintsEachValueInTheChosenNotation)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        const char *Out;
    };
    // FF8000 is red 255, green 128, blue 0. Type 12 writes blue first, hence $0080FF, and type 3
    // writes one number, for white 255 * 65536 + 255 * 256 + 255 = 16777215. The hue is 60 * 128 /
    // 255 = 30.1, shown as 30, and \xC2\xB0 is the degree sign in UTF-8. Spaces around a typed
    // value are ignored: " 12 3 4 " becomes 0C, 03, 04.
    const TCase Cases[] = {
        {"HtmlByDefault", {"format", "FF8000"}, "FF8000\n"},
        {"EveryTypedFormInOrder",
         {"format", "#ff8000", "0XFF8000", "255, 128, 0", "255 128 0", " 12 3 4 "},
         "FF8000\nFF8000\nFF8000\nFF8000\n0C0304\n"},
        {"HtmlCss", {"format", "--css", "ff8000"}, "#FF8000\n"},
        {"RgbCss", {"format", "--type", "1", "--css", "FF8000"}, "rgb(255, 128, 0)\n"},
        {"RgbPlain", {"format", "--type", "1", "FF8000"}, "255, 128, 0\n"},
        {"RgbInteger", {"format", "--type", "3", "FFFFFF"}, "16777215\n"},
        {"Hex", {"format", "--type", "4", "--css", "FF8000"}, "0xFF8000\n"},
        {"HsvDegreeSign", {"format", "--type", "5", "FF8000"}, "30\xC2\xB0 100% 100%\n"},
        {"HslCss", {"format", "--type", "6", "--css", "FF8000"}, "hsl(30, 100%, 50%)\n"},
        {"Cmyk", {"format", "--type", "11", "000000"}, "0 0 0 100\n"},
        {"Delphi", {"format", "--type", "12", "FF8000"}, "$0080FF\n"},
        {"OptionsAfterValues", {"format", "FF8000", "--type", "4"}, "0xFF8000\n"},
        {"OptionWithEqualSign", {"format", "--type=12", "FF8000"}, "$0080FF\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(CliFormatTest, BadValuesFailWhileGoodOnesStillPrintInOrder)
{
    // 256 is one above the highest channel value, and rgb(1, 2, 3) is refused although type 1 with
    // --css prints that notation. One bad value is enough for status 1, wherever it stands.
    const TRunResult Result =
        RunHueloft({"format", "FF0000", "xyz", "00FF00", "256, 0, 0", "rgb(1, 2, 3)", "0000FF"});
    EXPECT_EQ(Result.Status, 1);
    // The two streams are collected apart, so the order is checked within each, not between them.
    EXPECT_EQ(Result.Out, "FF0000\n00FF00\n0000FF\n");
    EXPECT_EQ(Result.Err, "hueloft: not a colour value: \"xyz\"\n"
                          "hueloft: not a colour value: \"256, 0, 0\"\n"
                          "hueloft: not a colour value: \"rgb(1, 2, 3)\"\n");
}

TEST(CliFormatTest, ABadValueIsReportedOnOneLine)
{
    // Line feed and carriage return come back as the visible text \x0A and \x0D; the zeros behind
    // them belong to the argument.
    const TRunResult Result = RunHueloft({"format", "FF\n00\r00"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "hueloft: not a colour value: \"FF\\x0A00\\x0D00\"\n");
}

TEST(CliFormatTest, UnknownCommandsAndBadOptionsAreUsageErrors)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
    };
    // Rows with a good FF0000 still expect empty output, so options must be judged before a value
    // is printed. DisplayTypeCount is the first number past the last type, which keeps that row
    // right when types are added. --size is an option of pick, and -ini must stand alone.
    const TCase Cases[] = {
        {"UnknownCommand", {"paint", "FF0000"}},
        {"UnknownLongOption", {"--colour"}},
        {"TypeAboveTheLast", {"format", "--type", std::to_string(DisplayTypeCount), "FF0000"}},
        {"TypeNegative", {"format", "--type", "-1", "FF0000"}},
        {"TypeNotANumber", {"format", "--type", "two", "FF0000"}},
        {"TypeWithoutValue", {"format", "FF0000", "--type"}},
        {"TypeEmpty", {"format", "--type=", "FF0000"}},
        {"OptionOfAnotherCommand", {"format", "--size", "3", "FF0000"}},
        {"UnknownOption", {"format", "--bold", "FF0000"}},
        {"FlagWithValue", {"format", "--css=yes", "FF0000"}},
        {"NoValue", {"format"}},
        {"SettingsSwitchWithMore", {"-ini", "FF0000"}},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(CountLines(Result.Err), 1) << Result.Err;
        EXPECT_TRUE(Result.Err.starts_with("hueloft: ")) << Result.Err;
        EXPECT_NE(Result.Err.find("--help"), std::string::npos) << Result.Err;
    }
}

TEST(CliFormatTest, VersionNamesTheProgram)
{
    const TRunResult Result = RunHueloft({"--version"});
    EXPECT_EQ(Result.Status, 0);
    // regex_match must cover the whole output, so the single line end counts, while the three
    // numbers are free to change.
    EXPECT_TRUE(std::regex_match(Result.Out, std::regex("Hueloft [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << Result.Out;
    EXPECT_EQ(Result.Err, "");
}

TEST(CliFormatTest, HelpListsEveryCommand)
{
    const TRunResult Result = RunHueloft({"--help"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    for (const char *Command : {"-ini", "format", "list", "convert", "pick", "--version", "--type", "--css",
                                "--size", "Exit status"}) {
        SCOPED_TRACE(Command);
        EXPECT_NE(Result.Out.find(Command), std::string::npos);
    }
    EXPECT_EQ(Result.Out.find('\r'), std::string::npos);
}

TEST(CliFormatTest, DecimalsUseTheSeparatorOfTheUsersLocale)
{
    struct TCase
    {
        const char *Name;
        const char *Locale;
        const char *Out;
    };
    // Type 2 prints each channel as a fraction with two decimals: 255 / 255 = 1.00 and 128 / 255 =
    // 0.502, shown as 0.50. A comma still parts the values where the decimal sign is a comma too.
    const TCase Cases[] = {
        {"English", "LC_ALL=en_US.UTF-8", "1.00, 0.50, 0.00\n"},
        {"German", "LC_ALL=de_DE.UTF-8", "1,00, 0,50, 0,00\n"},
        {"FrenchByLang", "LANG=fr_FR.UTF-8", "1,00, 0,50, 0,00\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        std::vector<std::string> Overrides = {Row.Locale};
        // An LC_ALL with a value outranks LANG, and an empty one counts as unset, so it is cleared
        // here to let LANG decide.
        if (std::string(Row.Locale).starts_with("LANG=")) {
            Overrides.insert(Overrides.begin(), "LC_ALL=");
        }
        const TRunResult Result = RunHueloft({"format", "--type", "2", "FF8000"}, Overrides);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Row.Out);
    }
}

TEST(CliFormatTest, OutputThatCannotBeWrittenIsAFailure)
{
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Writes to /dev/full fail for lack of space. Seven bytes can sit in a buffer until it is
    // flushed, so the program has to notice a failure that may come only then.
    const TRunResult Result = RunHueloft({"format", "FF0000"}, {}, "/dev/full");
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(CountLines(Result.Err), 1) << Result.Err;
}

} // namespace
