// The X11 sampler on a private X server with two monitors side by side (RandR monitors,
// which the server also reports as Xinerama screens), whose root window carries display
// profiles as colour management publishes them.
#include "os/OSX11.h"

#include "support/PrivateDisplayApplication.h"
#include "support/ReferenceColorSpaces.h"
#include "support/RootProperty.h"
#include "support/TestProfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::TBytes;
using TestSupport::TPrivateDisplayApplication;

// Registered during static initialisation, so the private server is up before the first test.
// GoogleTest owns and deletes the environment. The width of 1280 holds two monitors of 640.
[[maybe_unused]] testing::Environment *const Display =
    testing::AddGlobalTestEnvironment(new TPrivateDisplayApplication({}, "1280x480x24"));

// The colour that SetUp() paints on the whole root window, so a sample of any size has one known
// raw value.
constexpr TColor DeviceGreen = 0x00FF00;
// Points on the left output and on the right one.
constexpr int LeftX = 100, RightX = 740, PointY = 100;

// Keeps what is written on standard error while it lives.
class TCapturedErrors
{
public:
    // rdbuf() installs the new buffer and returns the old one, which the destructor puts back
    // before FText is destroyed.
    TCapturedErrors() : FPrevious(std::cerr.rdbuf(FText.rdbuf())) {}
    ~TCapturedErrors() { std::cerr.rdbuf(FPrevious); }
    std::string Text() const { return FText.str(); }

private:
    // Must stay declared before FPrevious: members are initialised in this order, and FPrevious's
    // initialiser already uses FText's buffer.
    std::ostringstream FText;
    std::streambuf *FPrevious;
};

class DisplayProfilesTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Each string is split at its space into a name and a geometry of pixels/millimetres plus
        // offset. The left monitor covers x from 0 to 639 and the right one from 640 to 1279, so
        // LeftX = 100 and RightX = 740 both lie 100 pixels inside their own.
        for (const char *Monitor : {"Left 640/170x480/130+0+0", "Right 640/170x480/130+640+0"}) {
            std::vector<std::string> Args = {"xrandr", "--setmonitor"};
            std::istringstream Words(Monitor);
            for (std::string Word; Words >> Word;)
                Args.push_back(Word);
            // Ties the monitor to no real output.
            Args.push_back("none");
            ASSERT_EQ(TPrivateDisplayApplication::Run(Args), 0);
        }
    }

    void SetUp() override
    {
        Adobe = TestSupport::ReadBytes(TestSupport::ColordProfiles + "AdobeRGB1998.icc");
        Swapped = TestSupport::ReadBytes(TestSupport::ColordProfiles + "SwappedRedAndGreen.icc");
        ASSERT_FALSE(Adobe.empty() || Swapped.empty())
            << "colord-data's profiles are not installed (scripts/test installs colord-data)";
        ASSERT_EQ(TPrivateDisplayApplication::Run({"xsetroot", "-solid", "#00FF00"}), 0);
    }
    // Publishing no bytes takes a profile away, so the next test starts with neither monitor
    // having one.
    void TearDown() override
    {
        Publish("_ICC_PROFILE", {});
        Publish("_ICC_PROFILE_1", {});
    }

    // Format is the property's item size in bits. A failed ASSERT returns from Publish() only; the
    // calling test goes on.
    static void Publish(const std::string &Name, const TBytes &Bytes, std::uint8_t Format = 8)
    {
        ASSERT_TRUE(TestSupport::SetRootProperty(TPrivateDisplayApplication::Server().Display(), Name, Bytes,
                                                 Format));
    }

    // Lets the property-change events arrive until the sampler's colour at (X, Y) is
    // Expected, or five seconds pass; the colour last read.
    static TColor WaitForColor(OSX11::TColorSampler &Sampler, int X, TColor Expected)
    {
        // The colour is read at least once, and a difference of 1 in a channel counts as reached.
        // On a timeout the last colour is returned, so the caller's own check fails and shows it.
        QElapsedTimer Timer;
        Timer.start();
        TColor Color = Sampler.GetColor(X, PointY, 1);
        while (TestSupport::ChannelDistance(Color, Expected) > 1 && Timer.elapsed() < 5000) {
            // The sampler learns of a changed property through events, so without this the loop
            // would keep reading the old conversion.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            Color = Sampler.GetColor(X, PointY, 1);
        }
        return Color;
    }

    TBytes Adobe, Swapped;
};

TEST_F(DisplayProfilesTest, EachOutputConvertsWithItsOwnProfile)
{
    // The property without a number belongs to the first monitor, the one ending in _1 to the
    // second.
    Publish("_ICC_PROFILE", Swapped);
    Publish("_ICC_PROFILE_1", Adobe);
    OSX11::TColorSampler Sampler;
    ASSERT_EQ(Sampler.RootWidth(), 1280);

    const TColor Left = Sampler.GetColor(LeftX, PointY, 1);
    // The profile swaps red and green, so the green screen reads as red. TColor keeps red in its
    // lowest byte, which makes that 0x0000FF.
    EXPECT_LE(TestSupport::ChannelDistance(Left, 0x0000FF), 1) << std::hex << Left;
    // LastSampleProfile() describes the latest GetColor(), so these checks must come before the
    // right monitor is sampled.
    EXPECT_TRUE(Sampler.LastSampleProfile().Converted);
    EXPECT_FALSE(Sampler.LastSampleProfile().OutsideSRGB);
    EXPECT_EQ(Sampler.LastSampleProfile().Description, "Swapped Red and Green");

    // Adobe RGB's green lies outside sRGB: the nearest colour, marked.
    const TColor Right = Sampler.GetColor(RightX, PointY, 5);
    // The expected value is worked out from the reference colour space, apart from the sampler,
    // and then clipped into sRGB.
    const TColor Expected = TestSupport::ClippedColor(
        TestSupport::ReferenceSRGB(DeviceGreen, TestSupport::AdobeRGBSpace, TestSupport::AdobeRGBDecode));
    EXPECT_LE(TestSupport::ChannelDistance(Right, Expected), 1)
        << std::hex << Right << " against " << Expected;
    EXPECT_TRUE(Sampler.LastSampleProfile().OutsideSRGB);
    EXPECT_EQ(Sampler.LastSampleProfile().Description, "Compatible with Adobe RGB (1998)");
}

TEST_F(DisplayProfilesTest, APropertyChangeIsSeenWhileTheSamplerRuns)
{
    // Created before anything is published, so the profile can only reach it as a change.
    OSX11::TColorSampler Sampler;
    EXPECT_EQ(Sampler.GetColor(LeftX, PointY, 1), DeviceGreen);
    EXPECT_FALSE(Sampler.LastSampleProfile().Converted);

    Publish("_ICC_PROFILE", Swapped);
    const TColor Converted = WaitForColor(Sampler, LeftX, 0x0000FF);
    EXPECT_LE(TestSupport::ChannelDistance(Converted, 0x0000FF), 1) << std::hex << Converted;
    // The right output publishes nothing and keeps its values.
    EXPECT_EQ(Sampler.GetColor(RightX, PointY, 1), DeviceGreen);
    EXPECT_FALSE(Sampler.LastSampleProfile().Converted);

    Publish("_ICC_PROFILE", {});
    EXPECT_EQ(WaitForColor(Sampler, LeftX, DeviceGreen), DeviceGreen);
    // WaitForColor() sampled the left monitor last, so this speaks of that one.
    EXPECT_FALSE(Sampler.LastSampleProfile().Converted);
}

TEST_F(DisplayProfilesTest, WithColourManagementOffTheDisplayValuesShow)
{
    Publish("_ICC_PROFILE", Swapped);
    OSX11::TColorSampler Sampler;
    Sampler.SetColorManaged(false);
    EXPECT_EQ(Sampler.GetColor(LeftX, PointY, 3), DeviceGreen);
    EXPECT_FALSE(Sampler.LastSampleProfile().Converted);
    // Switching back on brings the conversion back without the profile being published again.
    Sampler.SetColorManaged(true);
    EXPECT_NE(Sampler.GetColor(LeftX, PointY, 3), DeviceGreen);
}

TEST_F(DisplayProfilesTest, TheMagnifierShowsTheScreensPixelsAsTheyAre)
{
    Publish("_ICC_PROFILE", Swapped);
    OSX11::TColorSampler Sampler;
    QImage Canvas(8, 8, QImage::Format_RGB32);
    Canvas.fill(Qt::black);
    QPainter Painter(&Canvas);
    Sampler.CopyScreenRect({LeftX, PointY, LeftX + 4, PointY + 4}, {0, 0, 8, 8}, Painter);
    Painter.end();
    // Four screen pixels are drawn over eight, so canvas pixel 3 shows screen pixel 1 of the
    // copied square. It is pure green although a profile is published: the copy is not converted,
    // unlike GetColor().
    EXPECT_EQ(Canvas.pixel(3, 3), qRgb(0, 255, 0));
}

TEST_F(DisplayProfilesTest, ABadProfileIsReportedOnceAndLeavesTheValues)
{
    TBytes Truncated(Adobe.begin(), Adobe.begin() + static_cast<std::ptrdiff_t>(Adobe.size() / 2));
    // Takes over standard error before the sampler exists, so a report made during its
    // construction is caught too.
    const TCapturedErrors Errors;
    Publish("_ICC_PROFILE", Truncated);
    OSX11::TColorSampler Sampler;
    for (int Read = 0; Read < 3; ++Read)
        EXPECT_EQ(Sampler.GetColor(LeftX, PointY, 1), DeviceGreen);
    // The whole text is compared, so a second report from the three reads would fail here.
    EXPECT_EQ(Errors.Text(),
              "hueloft: the colour profile in _ICC_PROFILE is ignored: the profile is truncated\n");

    // A sound profile that replaces it is used from then on.
    Publish("_ICC_PROFILE", Swapped);
    EXPECT_LE(TestSupport::ChannelDistance(WaitForColor(Sampler, LeftX, 0x0000FF), 0x0000FF), 1);
}

TEST_F(DisplayProfilesTest, AProfileOfThirtyTwoBitItemsIsReportedOnceAndLeavesTheValues)
{
    const TCapturedErrors Errors;
    // The bytes are those of the sound profile; only the item size of 32 bits makes the property
    // unusable.
    Publish("_ICC_PROFILE", Swapped, 32);
    OSX11::TColorSampler Sampler;
    for (int Read = 0; Read < 3; ++Read)
        EXPECT_EQ(Sampler.GetColor(LeftX, PointY, 1), DeviceGreen);
    EXPECT_EQ(Errors.Text(), "hueloft: the colour profile in _ICC_PROFILE is ignored: the property holds "
                             "32-bit items, not the profile's bytes\n");
}

} // namespace
