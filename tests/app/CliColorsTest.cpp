// The commands that print colours computed from one value, run in-process.
#include "app/Cli.h"
#include "app/CliCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRun
{
    int Status;
    std::string Out;
    std::string Err;
};

// Runs one command line with string streams for output and errors, so a test can check the two
// separately. Args start at the command's name, without a program name before it.
TRun RunHueloft(const std::vector<std::string> &Args)
{
    std::ostringstream Out, Err;
    const int Status = RunCommandLine(Args, Out, Err);
    return {Status, Out.str(), Err.str()};
}

// A row for a command that has to succeed: the loop expects CliSuccess and no error text for each
// of them, so only the output varies.
struct TCommandCase
{
    const char *Name;
    std::vector<std::string> Args;
    const char *Out;
};

TEST(CliColorsTest, CommandsPrintOneColourPerLine)
{
    // The rows also cover the spellings of arguments: an option's value as the next word or after
    // an equals sign, a hex value with or without #, and an RGB triple with commas or spaces. The
    // two wheels of red already differ at the second slice, FFFF00 against 255, 128, 0.
    const TCommandCase Cases[] = {
        {"FormatOKLCH", {"format", "--type", "13", "FF0000"}, "oklch(62.80% 0.25768 29.23)\n"},
        {"FormatOKLab", {"format", "--type", "14", "FF0000"}, "oklab(62.80% 0.22486 0.12585)\n"},
        {"FormatCIELab", {"format", "--type", "15", "FF0000"}, "lab(54.29 80.80 69.89)\n"},
        {"FormatCIELCHEvenWithCss",
         {"format", "--type", "16", "--css", "FF0000"},
         "lch(54.29 106.84 40.86)\n"},
        {"FormatDisplayP3", {"format", "--type", "17", "FF0000"}, "color(display-p3 0.9175 0.2003 0.1386)\n"},
        {"HarmonyOfRed",
         {"harmony", "FF0000"},
         "550000\nAA0000\nFF0000\nFF5555\nFFAAAA\n363636\n007F7F\n00FFFF\n7FFFFF\n007F00\n00FF00\n7FFF7F\n"},
        {"HarmonyInAnotherType",
         {"harmony", "--type", "1", "0, 0, 0"},
         "0, 0, 0\n0, 0, 0\n0, 0, 0\n85, 85, 85\n170, 170, 170\n0, 0, 0\n127, 127, 127\n255, 255, 255\n"
         "255, 255, 255\n0, 0, 0\n0, 0, 0\n127, 127, 127\n"},
        {"RGBWheelOfSix",
         {"wheel", "--slices", "6", "#FF0000"},
         "FF0000\nFFFF00\n00FF00\n00FFFF\n0000FF\nFF00FF\n"},
        {"RYBWheelOfSix",
         {"wheel", "--ryb", "--slices=6", "--type=1", "255 0 0"},
         "255, 0, 0\n255, 128, 0\n255, 255, 0\n0, 255, 0\n0, 0, 255\n255, 0, 255\n"},
    };
    for (const TCommandCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRun Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, CliSuccess);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(CliColorsTest, TheWheelHasEighteenSlicesUnlessToldAndExactTriads)
{
    const TRun Result = RunHueloft({"wheel", "FE0000"});
    ASSERT_EQ(Result.Status, CliSuccess);
    std::vector<std::string> Lines;
    std::istringstream Stream(Result.Out);
    // The newline after the last colour adds no empty line here, so the count of lines is the
    // count of slices.
    for (std::string Line; std::getline(Stream, Line);) {
        Lines.push_back(Line);
    }
    // An assertion that ends the test, since the indexing below would run past a shorter vector.
    ASSERT_EQ(Lines.size(), 18u);
    EXPECT_EQ(Lines[0], "FE0000");
    EXPECT_EQ(Lines[6], "00FE00");
    EXPECT_EQ(Lines[12], "0000FE");
}

// With equal red, green and blue there is no hue to turn. The arguments are well formed, so the
// status is CliFailure and not CliUsage, and nothing is printed as output.
TEST(CliColorsTest, AGreyHasNoWheel)
{
    const TRun Result = RunHueloft({"wheel", "808080"});
    EXPECT_EQ(Result.Status, CliFailure);
    EXPECT_EQ(Result.Err,
              "hueloft: Colour wheel cannot be created for black, white and neutral greys (they do not "
              "contain colour), or if there is no colour picked by the user.\n");
    EXPECT_EQ(Result.Out, "");
}

struct TFailureCase
{
    const char *Name;
    std::vector<std::string> Args;
    int Status;
};

TEST(CliColorsTest, BadArgumentsAreRefused)
{
    // The status tells two kinds of refusal apart: a wrong number of values, an option the command
    // does not take or a slice count it does not offer is CliUsage, while a value that cannot be
    // read as a colour is CliFailure.
    const TFailureCase Cases[] = {
        {"HarmonyWithoutValue", {"harmony"}, CliUsage},
        {"HarmonyWithTwoValues", {"harmony", "FF0000", "00FF00"}, CliUsage},
        {"HarmonyNotAColour", {"harmony", "rgb(1, 2, 3)"}, CliFailure},
        {"HarmonyTakesNoSlices", {"harmony", "--slices", "6", "FF0000"}, CliUsage},
        {"WheelOtherSliceCount", {"wheel", "--slices", "12", "FF0000"}, CliUsage},
        {"WheelTakesNoCss", {"wheel", "--css", "FF0000"}, CliUsage},
        {"WheelNotAColour", {"wheel", "red"}, CliFailure},
    };
    for (const TFailureCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRun Result = RunHueloft(Row.Args);
        EXPECT_EQ(Result.Status, Row.Status);
        EXPECT_EQ(Result.Out, "");
        // Only the presence of a message is checked, so its wording can change without touching
        // these rows.
        EXPECT_NE(Result.Err, "");
    }
}

} // namespace
