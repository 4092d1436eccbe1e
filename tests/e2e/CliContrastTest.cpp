// Runs the built program's "contrast" command as a user would.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using TestSupport::TRunResult;

// Starts hueloft with Args in a fixed locale (Locale, when given, instead) and a fresh home.
TRunResult RunHueloft(const std::vector<std::string> &Args, const std::string &Locale = {})
{
    QTemporaryDir Home;
    EXPECT_TRUE(Home.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
    if (!Locale.empty())
        Options.Set.push_back("LC_ALL=" + Locale);
    return TestSupport::RunProgram(HUELOFT_BINARY, Args, Options);
}

TEST(CliContrastTest, PrintsTheRatioAndBothVerdicts)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        const char *Out;
    };
    const TCase Cases[] = {
        {"BlackOnWhite", {"contrast", "000000", "FFFFFF"}, "21.00:1 normal=AAA large=AAA\n"},
        {"JustFailingGrey", {"contrast", "#777777", "#FFFFFF"}, "4.47:1 normal=Fail large=AA\n"},
        {"JustPassingGrey", {"contrast", "767676", "FFFFFF"}, "4.54:1 normal=AA large=AAA\n"},
        {"RedOnWhiteIsCutNotRoundedUp",
         {"contrast", "255, 0, 0", "0xFFFFFF"},
         "3.99:1 normal=Fail large=AA\n"},
        {"EqualColours", {"contrast", "FF8000", "ff8000"}, "1.00:1 normal=Fail large=Fail\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(CliContrastTest, TheRatioUsesTheLocalesDecimalSeparator)
{
    const TRunResult Result = RunHueloft({"contrast", "777777", "FFFFFF"}, "de_DE.UTF-8");
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "4,47:1 normal=Fail large=AA\n");
}

TEST(CliContrastTest, ABadValueFailsNamingIt)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        const char *Err;
    };
    const TCase Cases[] = {
        {"BadText", {"contrast", "nonsense", "FFFFFF"}, "hueloft: not a colour value: \"nonsense\"\n"},
        {"BadBackground", {"contrast", "000000", "GG0000"}, "hueloft: not a colour value: \"GG0000\"\n"},
        {"BothBad",
         {"contrast", "", "1,2"},
         "hueloft: not a colour value: \"\"\nhueloft: not a colour value: \"1,2\"\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err, Row.Err);
    }
}

TEST(CliContrastTest, AWrongNumberOfValuesOrAnOptionIsAUsageError)
{
    const std::vector<std::vector<std::string>> Cases = {
        {"contrast"},
        {"contrast", "000000"},
        {"contrast", "000000", "FFFFFF", "808080"},
        {"contrast", "--css", "000000", "FFFFFF"},
    };
    for (const auto &Args : Cases) {
        SCOPED_TRACE(Args.size());
        const TRunResult Result = RunHueloft(Args);
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        EXPECT_NE(Result.Err.find("see hueloft --help"), std::string::npos) << Result.Err;
    }
}

TEST(CliContrastTest, HelpListsTheCommand)
{
    const TRunResult Result = RunHueloft({"--help"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_NE(Result.Out.find("hueloft contrast FG BG"), std::string::npos);
}

} // namespace
