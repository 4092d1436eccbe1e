// "hueloft pick" on an X server whose root window carries display profiles, as colour
// management publishes them.
#include "support/ReferenceColorSpaces.h"
#include "support/RootProperty.h"
#include "support/RunProgram.h"
#include "support/TestProfiles.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::TBytes;
using TestSupport::TRunResult;

// One server serves the whole suite, and its root window keeps colour and profile between tests.
// TearDown empties the profile, but the colour stays, so each test sets its own before picking.
class CliPickColorManagedTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { Server = std::make_unique<TestSupport::TXvfbServer>(); }
    static void TearDownTestSuite() { Server.reset(); }

    // A fatal failure here skips the test body, so no test picks without a server or works with an
    // empty profile.
    void SetUp() override
    {
        ASSERT_TRUE(Server->Running()) << "cannot start Xvfb";
        Adobe = TestSupport::ReadBytes(TestSupport::ColordProfiles + "AdobeRGB1998.icc");
        Swapped = TestSupport::ReadBytes(TestSupport::ColordProfiles + "SwappedRedAndGreen.icc");
        ASSERT_FALSE(Adobe.empty() || Swapped.empty())
            << "colord-data's profiles are not installed (scripts/test installs colord-data)";
    }
    void TearDown() override { TestSupport::SetRootProperty(Server->Display(), "_ICC_PROFILE", {}); }

    static TRunResult Pick(std::vector<std::string> Args)
    {
        QTemporaryDir Home;
        EXPECT_TRUE(Home.isValid());
        TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
        Options.Display = Server->Display();
        Args.insert(Args.begin(), "pick");
        return TestSupport::RunProgram(HUELOFT_BINARY, Args, Options);
    }

    // ASSERT needs a function returning void, and a failure leaves only this helper: the test that
    // called it goes on.
    static void Profile(const TBytes &Bytes)
    {
        ASSERT_TRUE(TestSupport::SetRootProperty(Server->Display(), "_ICC_PROFILE", Bytes));
    }
    static void SolidRoot(const char *Colour) { ASSERT_EQ(Server->Run({"xsetroot", "-solid", Colour}), 0); }

    TBytes Adobe, Swapped;
    static std::unique_ptr<TestSupport::TXvfbServer> Server;
};

std::unique_ptr<TestSupport::TXvfbServer> CliPickColorManagedTest::Server;

// "RRGGBB\n" as a colour with red in the low byte.
TColor ParseHtml(const std::string &Text)
{
    // "C86432" gives 0x3264C8: red C8 moves to the low byte, green 64 stays and blue 32 moves up.
    // Empty text makes stoul throw.
    const unsigned long Value = std::stoul(Text.substr(0, 6), nullptr, 16);
    return TColor((Value >> 16) & 0xFF) | TColor(Value & 0xFF00) | TColor(Value & 0xFF) << 16;
}

TEST_F(CliPickColorManagedTest, ADeviceRedOfTheSwappedProfileIsAnSRGBGreen)
{
    SolidRoot("#FF0000");
    // The profile trades the red and green primaries, so full device red means sRGB green, which
    // is 0x00FF00 in either byte order.
    Profile(Swapped);
    const TRunResult Managed = Pick({"5", "5"});
    EXPECT_EQ(Managed.Status, 0) << Managed.Err;
    // Little CMS's fixed-point colorants leave up to one step of difference.
    EXPECT_LE(TestSupport::ChannelDistance(ParseHtml(Managed.Out), 0x00FF00), 1) << Managed.Out;
    EXPECT_EQ(Managed.Err, "");
    // --device leaves out the conversion, though the profile is still on the root window.
    const TRunResult Device = Pick({"--device", "5", "5"});
    EXPECT_EQ(Device.Out, "FF0000\n");
    // The square is averaged in the display's values, then converted.
    EXPECT_EQ(Pick({"--size", "3", "5", "5"}).Out, Managed.Out);
}

TEST_F(CliPickColorManagedTest, AdobeRGBValuesMatchThePublishedPrimaries)
{
    Profile(Adobe);
    for (const char *Colour : {"#C86432", "#1EA0DC", "#808080"}) {
        SCOPED_TRACE(Colour);
        SolidRoot(Colour);
        const TRunResult Result = Pick({"100", "100"});
        // Fatal, because ParseHtml would throw on the empty output of a failed pick.
        ASSERT_EQ(Result.Status, 0) << Result.Err;
        const TColor Device = ParseHtml(std::string(Colour + 1));
        // Worked out from reference primaries, not from the profile's bytes, so the two results
        // check each other. Adobe RGB is wider than sRGB, hence the clipping: for #1EA0DC linear
        // red is about 1.40 * 0.009 - 0.40 * 0.36 = -0.13, which becomes 0.
        const TColor Expected = TestSupport::ClippedColor(
            TestSupport::ReferenceSRGB(Device, TestSupport::AdobeRGBSpace, TestSupport::AdobeRGBDecode));
        EXPECT_LE(TestSupport::ChannelDistance(ParseHtml(Result.Out), Expected), 1) << Result.Out;
    }
}

// CSS red on a Display P3 panel: the panel shows 234, 51, 35, and the pick gives back the
// red the page asked for, whose Display P3 notation holds the values the panel used.
TEST_F(CliPickColorManagedTest, CssRedOnADisplayP3PanelPicksAsRed)
{
    SolidRoot("#EA3323");
    Profile(TestSupport::DisplayP3Profile());
    const TRunResult Result = Pick({"7", "7"});
    EXPECT_LE(TestSupport::ChannelDistance(ParseHtml(Result.Out), 0x0000FF), 1) << Result.Out;
    const TRunResult P3 = Pick({"--type", "17", "7", "7"});
    double R = 0, G = 0, B = 0;
    // sscanf returns how many numbers it has read; with fewer than three, a channel would keep its
    // starting 0.
    ASSERT_EQ(std::sscanf(P3.Out.c_str(), "color(display-p3 %lf %lf %lf)", &R, &G, &B), 3) << P3.Out;
    // 234 / 255.0 = 0.918, and the slack of 0.005 is 0.005 * 255 = 1.3 steps of an eight-bit
    // channel.
    EXPECT_NEAR(R, 234 / 255.0, 0.005);
    EXPECT_NEAR(G, 51 / 255.0, 0.005);
    EXPECT_NEAR(B, 35 / 255.0, 0.005);
}

TEST_F(CliPickColorManagedTest, ABadProfileGivesTheDisplayValuesAndOneMessage)
{
    SolidRoot("#FF0000");
    // The header stays whole and still states the full length, which half the bytes cannot fill.
    TBytes Truncated(Adobe.begin(), Adobe.begin() + static_cast<std::ptrdiff_t>(Adobe.size() / 2));
    TBytes Corrupt = Adobe;
    // An ICC header is 128 bytes, so this overwrites the tag count and the start of the first tag
    // entry. The length is unchanged, which leaves the content as the only fault.
    for (std::size_t Index = 128; Index < 140; ++Index)
        Corrupt[Index] = 0xFF;
    // The last row is 4194305 zero bytes, one above 4 MB. They are no profile either, yet the size
    // is the reason given, so it is judged first.
    const struct
    {
        const char *Name;
        TBytes Bytes;
        const char *Reason;
    } Cases[] = {
        {"Truncated", Truncated, "the profile is truncated"},
        {"Corrupt", Corrupt, "the profile is not a readable ICC profile"},
        {"Grey", TestSupport::GrayProfile(), "the profile is not an RGB profile"},
        {"Refused", TestSupport::ProfileWithoutColorants(), "Little CMS refuses the profile"},
        {"LargerThanFourMegabytes", TBytes(4 * 1024 * 1024 + 1, 0), "the profile is larger than 4 MB"},
    };
    for (const auto &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Profile(Row.Bytes);
        const TRunResult Result = Pick({"5", "5"});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, "FF0000\n");
        EXPECT_TRUE(Result.Err.starts_with("hueloft: the colour profile in _ICC_PROFILE is ignored: " +
                                           std::string(Row.Reason)))
            << Result.Err;
        // The first line end is the last character, so the message is one line. Empty text would
        // give npos on both sides; the check above rules that out.
        EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << Result.Err;
    }
}

} // namespace
