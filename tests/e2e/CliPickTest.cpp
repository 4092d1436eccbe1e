// Runs the built program's "pick" command against a private X server whose screen shows
// known colours.
#include "color/DisplayType.h"
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::TRunResult;

// Starts hueloft with Args and Display as its X display (none when empty, and no Wayland
// either), in a fixed locale and a fresh home; collects its status and output.
// Session: further NAME=VALUE entries (a session type, a Wayland display, an override).
TRunResult RunHueloft(const std::vector<std::string> &Args, const std::string &Display,
                      const std::vector<std::string> &Session = {})
{
    // Removed when the function returns, after the program has ended, so no run sees another's
    // settings.
    QTemporaryDir Home;
    EXPECT_TRUE(Home.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
    Options.Display = Display;
    Options.Set.insert(Options.Set.end(), Session.begin(), Session.end());
    return TestSupport::RunProgram(HUELOFT_BINARY, Args, Options);
}

// One server with a 640 by 480 screen serves the suite. The root window's picture and the
// pointer's place carry over from test to test, so a test sets what it reads before its first
// pick.
class CliPickTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { Server = std::make_unique<TestSupport::TXvfbServer>(); }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override { ASSERT_TRUE(Server->Running()) << "cannot start Xvfb"; }

    TRunResult Pick(const std::vector<std::string> &Args)
    {
        std::vector<std::string> Command = {"pick"};
        Command.insert(Command.end(), Args.begin(), Args.end());
        return RunHueloft(Command, Server->Display());
    }

    static void SolidRoot() { ASSERT_EQ(Server->Run({"xsetroot", "-solid", "#102030"}), 0); }

    // A checkerboard of single pixels: white where X + Y is even, black elsewhere.
    static void CheckerboardRoot()
    {
        // The folder may go when this function returns: Run hands back xsetroot's exit status, so
        // the bitmap has been read by then.
        QTemporaryDir Folder;
        const std::string Bitmap = Folder.path().toStdString() + "/checker.xbm";
        // The unnamed stream closes at the end of the statement, which writes the text out before
        // xsetroot opens the file. In XBM the lowest bit is the leftmost pixel: 0x01 sets X = 0 in
        // row 0, and 0x02 sets X = 1 in row 1. Set bits take the foreground, and the 2 by 2 tile
        // repeats over the screen.
        std::ofstream(Bitmap) << "#define checker_width 2\n#define checker_height 2\n"
                                 "static char checker_bits[] = {\n   0x01, 0x02};\n";
        ASSERT_EQ(Server->Run({"xsetroot", "-fg", "white", "-bg", "black", "-bitmap", Bitmap}), 0);
    }

    static std::unique_ptr<TestSupport::TXvfbServer> Server;
};

std::unique_ptr<TestSupport::TXvfbServer> CliPickTest::Server;

struct TPickCase
{
    const char *Name;
    std::vector<std::string> Args;
    // The expected standard output, except in NothingReadableIsNoColour, which keeps the expected
    // error text here.
    const char *Out;
};

TEST_F(CliPickTest, PrintsTheColourAtAPoint)
{
    SolidRoot();
    // 639, 479 is the last pixel of the screen. Type 12 puts blue first, so 102030 reads $302010.
    // The square around -1, -1 covers -2 to 0 both ways and touches the screen at 0, 0 alone; its
    // negative coordinates must not be taken for options.
    const TPickCase Cases[] = {
        {"HtmlByDefault", {"5", "5"}, "102030\n"},
        {"ChosenDisplayType", {"--type", "1", "5", "5"}, "16, 32, 48\n"},
        {"DelphiType", {"--type", "12", "639", "479"}, "$302010\n"},
        {"UniformSquare", {"--size", "3", "5", "5"}, "102030\n"},
        {"LargestSquare", {"--size", "7", "320", "240"}, "102030\n"},
        // Eight of nine points lie outside the screen: only the one on it counts.
        {"SquareAcrossTheCorner", {"--size", "3", "-1", "-1"}, "102030\n"},
    };
    for (const TPickCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Pick(Row.Args);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST_F(CliPickTest, AveragesTheSquareAroundThePoint)
{
    CheckerboardRoot();
    // 4 + 6 is even, so that pixel is white; 4 + 5 is odd, so that one is black. In a 3 by 3
    // square the centre and its four diagonal neighbours share one colour. The averages become 142
    // (8E), 113 (71), 130 (82) and 128 (80).
    const TPickCase Cases[] = {
        {"WhitePixel", {"4", "6"}, "FFFFFF\n"},
        {"BlackPixel", {"4", "5"}, "000000\n"},
        // Five white of nine: 1275 / 9 = 141.7; four white: 1020 / 9 = 113.3.
        {"FiveWhiteOfNine", {"--size", "3", "4", "6"}, "8E8E8E\n"},
        {"FourWhiteOfNine", {"--size", "3", "4", "5"}, "717171\n"},
        // 25 white of 49: 6375 / 49 = 130.1.
        {"SevenBySeven", {"--size", "7", "10", "10"}, "828282\n"},
        // At the corner four of nine points are on the screen, two of them white:
        // 510 / 4 = 127.5, halves to even.
        {"SquareAtTheCornerAveragesThePointsOnTheScreen", {"--size", "3", "0", "0"}, "808080\n"},
    };
    for (const TPickCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Pick(Row.Args);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Row.Out);
    }
}

TEST_F(CliPickTest, ASquareAtTheScreensEdgePrintsAColourOnTheScreen)
{
    ASSERT_EQ(Server->Run({"xsetroot", "-solid", "#C83C1E"}), 0);
    // The corner squares have 4 * 4 = 16 of 49 points on the screen, the edge square 3 * 5 = 15 of
    // 25. Were the missing points counted as black, red 200 would fall to 200 * 16 / 49 = 65.
    for (const TPickCase &Row : {TPickCase{"TopLeft", {"--size", "7", "0", "0"}, "C83C1E\n"},
                                 TPickCase{"BottomRight", {"--size", "7", "639", "479"}, "C83C1E\n"},
                                 TPickCase{"LeftEdge", {"--size", "5", "0", "200"}, "C83C1E\n"}}) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Pick(Row.Args);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Row.Out);
    }
}

TEST_F(CliPickTest, WithoutAPointReadsUnderThePointer)
{
    CheckerboardRoot();
    // 20 + 30 is even, a white pixel; one step right is black. The pointer then stays at 21, 30,
    // where the 3 by 3 square has four white points of nine, giving 113, or 71 in hex.
    ASSERT_EQ(Server->Run({"xdotool", "mousemove", "20", "30"}), 0);
    EXPECT_EQ(Pick({}).Out, "FFFFFF\n");
    ASSERT_EQ(Server->Run({"xdotool", "mousemove", "21", "30"}), 0);
    const TRunResult Result = Pick({"--type", "1"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "0, 0, 0\n");
    EXPECT_EQ(Pick({"--size", "3"}).Out, "717171\n");
}

TEST_F(CliPickTest, NothingReadableIsNoColour)
{
    SolidRoot();
    // Columns run from 0 to 639, so 640 is the first one outside. A 7 by 7 square reaches 3 pixels
    // each way: around -4, -4 it ends at -1, one short of the screen. The message names the centre
    // as typed.
    const TPickCase Cases[] = {
        {"PointOffTheScreen", {"640", "0"}, "hueloft: cannot read the screen at 640, 0\n"},
        {"SquareWhollyOffTheScreen",
         {"--size", "3", "700", "700"},
         "hueloft: cannot read the screen at 700, 700\n"},
        {"SquareJustOutsideTheCorner",
         {"--size", "7", "-4", "-4"},
         "hueloft: cannot read the screen at -4, -4\n"},
    };
    for (const TPickCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Pick(Row.Args);
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err, Row.Out);
    }
}

TEST(CliPickOnAPaletteDisplay, PixelsWithoutColourMasksCannotBeRead)
{
    // An 8-bit screen has a colour map, not colour masks: no pixel decodes to a colour.
    TestSupport::TXvfbServer Server("640x480x8");
    ASSERT_TRUE(Server.Running()) << "cannot start Xvfb";
    for (const std::vector<std::string> &Args : {std::vector<std::string>{"pick", "5", "5"},
                                                 std::vector<std::string>{"pick", "--size", "3", "5", "5"}}) {
        SCOPED_TRACE(Args.size());
        const TRunResult Result = RunHueloft(Args, Server.Display());
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err, "hueloft: cannot read the screen at 5, 5\n");
    }
}

TEST_F(CliPickTest, BadArgumentsAreUsageErrors)
{
    // An even square has no middle pixel. Coordinates come as a pair of whole numbers or not at
    // all, and 99999999999 is beyond a 32-bit int, whose limit is 2147483647.
    const std::vector<std::vector<std::string>> Cases = {
        {"--size", "4", "5", "5"},
        {"--size", "0"},
        {"--type", std::to_string(DisplayTypeCount)},
        {"5"},
        {"5", "x"},
        {"1", "2", "3"},
        {"5.5", "5"},
        {"--css", "5", "5"},
        {"99999999999", "5"},
    };
    for (const std::vector<std::string> &Args : Cases) {
        SCOPED_TRACE(Args.front());
        // A working display is passed, so status 2 comes from the arguments and not from the
        // screen.
        const TRunResult Result = Pick(Args);
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        EXPECT_TRUE(Result.Err.starts_with("hueloft: ")) << Result.Err;
    }
}

TEST_F(CliPickTest, WithoutADisplayItSaysSoAndFails)
{
    // The empty name leaves the program without a display, while :6789 names one that cannot be
    // opened. Both must end in the same message.
    for (const std::string &Display : {std::string(), std::string(":6789")}) {
        SCOPED_TRACE(Display);
        const TRunResult Result = RunHueloft({"pick", "5", "5"}, Display);
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err, "hueloft: cannot open the X display\n");
    }
}

TEST_F(CliPickTest, UsesThePlatformTheSessionChooses)
{
    SolidRoot();
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Session;
        int Status;
        const char *Out;
        const char *Err;
    };
    const char *const NoScreen = "hueloft: cannot read the screen in this session\n";
    const char *const NoCompositor = "hueloft: cannot open the Wayland display \"wayland-hueloft-test\"\n";
    // The X display is passed in every row and shows 102030, so a Wayland row that fails proves
    // there is no fall-back to X. WAYLAND_DISPLAY alone is enough to choose Wayland,
    // HUELOFT_PLATFORM outranks the session's own variables, and a name it does not know gives
    // status 2, as a usage error does.
    const TCase Cases[] = {
        {"AnXDisplayAlone", {}, 0, "102030\n", ""},
        {"AnX11Session", {"XDG_SESSION_TYPE=x11"}, 0, "102030\n", ""},
        // Wayland is asked of its compositor, never read through XWayland, which shows only
        // the X11 programs; here there is none.
        {"AWaylandSession",
         {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-hueloft-test"},
         1,
         "",
         NoCompositor},
        {"AWaylandDisplay", {"WAYLAND_DISPLAY=wayland-hueloft-test"}, 1, "", NoCompositor},
        {"X11ByRequestInAWaylandSession",
         {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-hueloft-test", "HUELOFT_PLATFORM=x11"},
         0,
         "102030\n",
         ""},
        {"NullByRequest", {"HUELOFT_PLATFORM=null"}, 1, "", NoScreen},
        {"AnUnknownPlatform",
         {"HUELOFT_PLATFORM=mir"},
         2,
         "",
         "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"mir\"\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = RunHueloft({"pick", "5", "5"}, Server->Display(), Row.Session);
        EXPECT_EQ(Result.Status, Row.Status);
        EXPECT_EQ(Result.Out, Row.Out);
        EXPECT_EQ(Result.Err, Row.Err);
    }
}

TEST_F(CliPickTest, TheNullPlatformNeedsNoDisplayToSaySo)
{
    // With no display the X platform would report that it cannot open one, so the message below
    // shows that the null platform answers without trying X.
    const TRunResult Result = RunHueloft({"pick", "5", "5"}, "", {"HUELOFT_PLATFORM=null"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "hueloft: cannot read the screen in this session\n");
}

} // namespace
