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
    // Removed when this function returns, by which time the run has ended, so the program has its
    // home for its whole life and leaves nothing for the next run.
    QTemporaryDir Home;
    EXPECT_TRUE(Home.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
    // LC_ALL outranks LANG and the single LC_ variables, so setting it is enough to change the
    // locale.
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
    // The rows also mix the accepted notations: bare hex, a leading #, 0x, a decimal triple and
    // lower case. Red on white is 1.05 / 0.2626, about 3.998, and must print as 3.99, since
    // rounding to 4.00 would overstate it. Grey 767676 reaches 4.54, which passes both 4.5:1
    // limits, AA for normal and AAA for large text.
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
    // Only the decimal mark follows the locale; the verdict words stay the same, so scripts can
    // rely on them.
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
    // Bad values give status 1, unlike the status 2 of a usage error. With two bad values each
    // gets a line of its own, in the order given, and an empty argument is reported as a bad value
    // and not skipped.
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
        // Only the pointer to the help is required, so the rest of the message may be reworded
        // freely.
        EXPECT_NE(Result.Err.find("see hueloft --help"), std::string::npos) << Result.Err;
    }
}

TEST(CliContrastTest, APCAPrintsTheSignedLcWithOneDecimal)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        std::string Locale;
        const char *Out;
    };
    // Dark text on a light background gives a positive value and light on dark a negative one, so
    // swapping the two colours changes more than the sign: 63.1 against -68.5. Two dark colours
    // close to each other are clipped to 0.0, printed without a minus. The option may stand before
    // or after the colours.
    const TCase Cases[] = {
        {"DarkOnLight", {"contrast", "--apca", "#888888", "#FFFFFF"}, "", "Lc 63.1\n"},
        {"LightOnDarkIsNegative", {"contrast", "FFFFFF", "888888", "--apca"}, "", "Lc -68.5\n"},
        {"BelowTheLowClip", {"contrast", "--apca", "112233", "223344"}, "", "Lc 0.0\n"},
        {"LocaleDecimalMark", {"contrast", "--apca", "000000", "FFFFFF"}, "de_DE.UTF-8", "Lc 106,0\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args, Row.Locale);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(CliContrastTest, SuggestPrintsTheNearestPassingColour)
{
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        int Status;
        const char *Out;
        const char *Err;
    };
    // 777777 on white has 4.47:1, and one step darker, 767676, has 4.54:1. AA for normal and AAA
    // for large text both ask for 4.5:1, hence the same answer twice. A colour that already passes
    // comes back unchanged. On 777777 even black reaches only about 4.69:1, so AAA at 7:1 is
    // impossible; that is status 1 with nothing on standard output.
    const TCase Cases[] = {
        {"OneStepDarker", {"contrast", "--suggest", "AA", "777777", "FFFFFF"}, 0, "#767676\n", ""},
        {"LargeTextLevel", {"contrast", "--suggest=AAA-large", "777777", "FFFFFF"}, 0, "#767676\n", ""},
        {"AlreadyPassing", {"contrast", "--suggest", "AAA", "000000", "FFFFFF"}, 0, "#000000\n", ""},
        {"NothingPasses",
         {"contrast", "--suggest", "AAA", "FF0000", "777777"},
         1,
         "",
         "hueloft: no colour of that hue reaches AAA on that background\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, Row.Status);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, Row.Err);
    }
}

TEST(CliContrastTest, SimulatePrintsEachColourAsThatReaderSeesIt)
{
    // The bad value stands in the middle to show that the colours after it are still printed,
    // though the status becomes 1. The grey 808080 comes out unchanged.
    const TRunResult Result = RunHueloft({"simulate", "--cvd", "protan", "FF0000", "bad", "808080"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "6D5F00\n808080\n");
    EXPECT_EQ(Result.Err, "hueloft: not a colour value: \"bad\"\n");

    // Without any colour vision only luminance is left: pure green has 0.7152, which encodes back
    // to 220 in each channel. Type 1 prints it as a decimal triple.
    const TRunResult Grey = RunHueloft({"simulate", "--cvd=achroma", "--type", "1", "00FF00"});
    EXPECT_EQ(Grey.Status, 0);
    EXPECT_EQ(Grey.Out, "220, 220, 220\n");
}

TEST(CliContrastTest, BadNewOptionsAreUsageErrors)
{
    // Covers an unknown level, a missing option value, two modes at once, a value given to a plain
    // switch, a missing or unknown kind of vision, a missing colour and an option that simulate
    // does not take. "normal" is refused too, as there is nothing to simulate.
    const std::vector<std::vector<std::string>> Cases = {
        {"contrast", "--suggest", "AA+", "000000", "FFFFFF"},
        {"contrast", "--suggest"},
        {"contrast", "--apca", "--suggest", "AA", "000000", "FFFFFF"},
        {"contrast", "--apca=1", "000000", "FFFFFF"},
        {"simulate", "FF0000"},
        {"simulate", "--cvd", "colour", "FF0000"},
        {"simulate", "--cvd", "normal", "FF0000"},
        {"simulate", "--cvd", "protan"},
        {"simulate", "--css", "--cvd", "protan", "FF0000"},
    };
    for (const auto &Args : Cases) {
        // Several rows have the same length, so the trace prints the arguments themselves.
        SCOPED_TRACE(testing::PrintToString(Args));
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
    // Looks for fragments of the usage lines only, so the text around them can change without
    // breaking the test.
    EXPECT_NE(Result.Out.find("hueloft contrast FG BG"), std::string::npos);
    EXPECT_NE(Result.Out.find("hueloft contrast --apca FG BG"), std::string::npos);
    EXPECT_NE(Result.Out.find("hueloft contrast --suggest LEVEL FG BG"), std::string::npos);
    EXPECT_NE(Result.Out.find("hueloft simulate --cvd"), std::string::npos);
}

} // namespace
