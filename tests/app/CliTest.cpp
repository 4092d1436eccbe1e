// The command table and the option parser that every command shares, called directly.
#include "app/Cli.h"
#include "app/CliCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TArgs = std::vector<std::string>;

// Passes argument lists directly to the parser, the quoting function and the check for starting
// the window; the version test alone runs a whole command line. ParseCliOptions gets a command
// name, a mask of accepted options and a TCliOptions holding its defaults. It either fills that
// and returns true in silence, or returns false after writing one line to the error stream of the
// context. Both option tests walk a table and give each row new streams and options, so nothing
// carries over between rows.
TEST(CliTest, OptionsAreReadWhereverTheyStand)
{
    // Expected is filled by position in the order DisplayType, Css, Size, Slices, RYB, APCA,
    // Suggest, Vision, Device, Positional. A member inserted between these in TCliOptions would
    // shift the values in the rows.
    struct TCase
    {
        const char *Name;
        TArgs Args;
        TCliOptions Expected;
    };
    // Accepts each option the rows use, so a failing row points to the reading of options and not
    // to the mask.
    const unsigned All =
        coType | coCss | coSize | coSlices | coRYB | coAPCA | coSuggest | coVision | coDevice;
    // A value may follow as the next argument or after an equal sign, and the last repeat wins.
    // Arguments such as -5 and a lone dash count as values. In the row DoubleDashEndsTheOptions,
    // --css is still read, the -- itself disappears, and --type and - stay as positional values.
    // --device takes no value, so the 1 and 2 after it remain positional.
    const TCase Cases[] = {
        {"Defaults", {"A"}, {TDisplayType::HTML, false, 1, 18, false, false, {}, {}, false, {"A"}}},
        {"EveryOptionFirst",
         {"--type", "12", "--css", "--size", "7", "--slices", "54", "--ryb", "A", "B"},
         {TDisplayType::Delphi, true, 7, 54, true, false, {}, {}, false, {"A", "B"}}},
        {"OptionsBetweenValues",
         {"A", "--size=5", "B", "--type=3"},
         {TDisplayType::RGBInteger, false, 5, 18, false, false, {}, {}, false, {"A", "B"}}},
        {"LastRepeatCounts",
         {"--type", "1", "--type", "2"},
         {TDisplayType::RGBFraction, false, 1, 18, false, false, {}, {}, false, {}}},
        {"NegativeNumbersArePositional",
         {"-5", "-10"},
         {TDisplayType::HTML, false, 1, 18, false, false, {}, {}, false, {"-5", "-10"}}},
        {"DoubleDashEndsTheOptions",
         {"--css", "--", "--type", "-"},
         {TDisplayType::HTML, true, 1, 18, false, false, {}, {}, false, {"--type", "-"}}},
        {"LoneDashIsPositional",
         {"-"},
         {TDisplayType::HTML, false, 1, 18, false, false, {}, {}, false, {"-"}}},
        {"WordsAndAPCA",
         {"--suggest", "AAA-large", "A", "--cvd=tritan", "--apca", "B"},
         {TDisplayType::HTML, false, 1, 18, false, true, "AAA-large", "tritan", false, {"A", "B"}}},
        {"DeviceValues",
         {"--device", "1", "2"},
         {TDisplayType::HTML, false, 1, 18, false, false, {}, {}, true, {"1", "2"}}},
        {"SmallestValues",
         {"--type", "0", "--size", "1", "--slices", "6"},
         {TDisplayType::HTML, false, 1, 6, false, false, {}, {}, false, {}}},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        std::ostringstream Out, Err;
        TCliContext Context{Out, Err};
        TCliOptions Options;
        // A refused row ends the test here, since its options would not be worth comparing.
        ASSERT_TRUE(ParseCliOptions("test", Row.Args, All, Options, Context)) << Err.str();
        EXPECT_EQ(Options.DisplayType, Row.Expected.DisplayType);
        EXPECT_EQ(Options.Css, Row.Expected.Css);
        EXPECT_EQ(Options.Size, Row.Expected.Size);
        EXPECT_EQ(Options.Slices, Row.Expected.Slices);
        EXPECT_EQ(Options.RYB, Row.Expected.RYB);
        EXPECT_EQ(Options.APCA, Row.Expected.APCA);
        EXPECT_EQ(Options.Suggest, Row.Expected.Suggest);
        EXPECT_EQ(Options.Vision, Row.Expected.Vision);
        EXPECT_EQ(Options.Device, Row.Expected.Device);
        EXPECT_EQ(Options.Positional, Row.Expected.Positional);
        EXPECT_EQ(Err.str(), "");
    }
}

TEST(CliTest, BadOptionsAreRefusedWithOneLine)
{
    // Message is just the start of the expected line, which lets TypeHuge leave out the quoted
    // value.
    struct TCase
    {
        const char *Name;
        TArgs Args;
        unsigned Accepted;
        std::string Message;
    };
    // Both limits come from DisplayTypeCount, so the rows stay right when a display type is added.
    const std::string AboveLast = std::to_string(DisplayTypeCount);
    const std::string TypeRange = "a display type from 0 to " + std::to_string(DisplayTypeCount - 1);
    // The wording depends on the case: "takes" for a wrong value, "needs" for a missing one,
    // "unknown option" for a name outside the mask. --ryb exists, but with the mask coType | coCss
    // it is refused just like the misspelt --Type. The sign in +1 is refused even though the
    // number is in range.
    const TCase Cases[] = {
        {"TypeAboveTheLast",
         {"--type", AboveLast},
         coType,
         "--type takes " + TypeRange + ", not \"" + AboveLast + "\""},
        {"TypeWithSign", {"--type", "+1"}, coType, "--type takes " + TypeRange + ", not \"+1\""},
        {"TypeHuge", {"--type", "99999999999"}, coType, "--type takes " + TypeRange},
        {"TypeMissing", {"--type"}, coType, "--type needs " + TypeRange},
        {"SizeEven", {"--size", "4"}, coSize, "--size takes 1, 3, 5 or 7, not \"4\""},
        {"SlicesOther", {"--slices=20"}, coSlices, "--slices takes 6, 18, 36 or 54, not \"20\""},
        {"FlagWithValue", {"--ryb=1"}, coRYB, "--ryb takes no value"},
        {"WordMissing", {"--cvd"}, coVision, "--cvd needs a vision type: protan, deutan, tritan or achroma"},
        {"NotAccepted", {"--ryb"}, coType | coCss, "unknown option \"--ryb\" for test"},
        {"ShortOption", {"-t"}, coType, "unknown option \"-t\" for test"},
        {"Misspelt", {"--Type", "1"}, coType, "unknown option \"--Type\" for test"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        std::ostringstream Out, Err;
        TCliContext Context{Out, Err};
        TCliOptions Options;
        EXPECT_FALSE(ParseCliOptions("test", Row.Args, Row.Accepted, Options, Context));
        const std::string Message = Err.str();
        EXPECT_TRUE(Message.starts_with("hueloft: " + Row.Message)) << Message;
        EXPECT_TRUE(Message.ends_with(" (see hueloft --help)\n")) << Message;
        // Together with the ending checked above, a count of one means that the only line feed is
        // the last byte.
        EXPECT_EQ(std::count(Message.begin(), Message.end(), '\n'), 1);
        EXPECT_EQ(Out.str(), "");
    }
}

// Quotes and backslashes get a backslash in front, control bytes become \x with two upper-case
// digits, and UTF-8 letters stay readable. The third text needs its length 7 because it ends in a
// zero byte.
TEST(CliTest, QuotedArgumentsStayOnOneLine)
{
    EXPECT_EQ(QuoteArgument("plain"), "\"plain\"");
    EXPECT_EQ(QuoteArgument("say \"hi\" \\o/"), "\"say \\\"hi\\\" \\\\o/\"");
    EXPECT_EQ(QuoteArgument(std::string("a\nb\r\t\x7F\0", 7)), "\"a\\x0Ab\\x0D\\x09\\x7F\\x00\"");
    EXPECT_EQ(QuoteArgument("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
}

// The switch counts only in this exact spelling and when it is the sole argument: with "format"
// behind it, the same -ini no longer starts the window.
TEST(CliTest, OnlyNoArgumentsOrTheSettingsSwitchStartTheWindow)
{
    EXPECT_TRUE(StartsProgram({}));
    EXPECT_TRUE(StartsProgram({"-ini"}));
    EXPECT_TRUE(StartsProgram({"/ini"}));
    EXPECT_FALSE(StartsProgram({"-INI"}));
    EXPECT_FALSE(StartsProgram({"--ini"}));
    EXPECT_FALSE(StartsProgram({"-ini", "format"}));
    EXPECT_FALSE(StartsProgram({"format"}));
}

TEST(CliTest, VersionIsTheBuiltVersion)
{
    std::ostringstream Out, Err;
    // The output kind is left to its default here.
    EXPECT_EQ(RunCommandLine({"--version"}, Out, Err), CliSuccess);
    // The first part must be a std::string, because + cannot join two plain character arrays.
    EXPECT_EQ(Out.str(), std::string("Hueloft ") + HUELOFT_VERSION + "\n");
}

} // namespace
