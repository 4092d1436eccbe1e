/*
 * Loads ICC profiles from raw bytes, converts device colours to sRGB through them and compares the
 * results with conversions worked out separately. The readable profiles go through LoadOrFail,
 * which records a failed load but still returns, so each test asserts on the pointer before using
 * it. One sample set serves both the channel swap and the reference comparison. The last test goes
 * the other way: it damages a good profile or builds an unsuitable one and checks the reason given
 * for refusing it.
 */
#include "color/ColorProfile.h"

#include "support/ReferenceColorSpaces.h"
#include "support/TestProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TestSupport::TBytes;

// Red sits in the low byte: RGB(200, 100, 50) is 200 + 25600 + 3276800, which is 0x3264C8. A
// channel above 255 would carry into the next one.
constexpr TColor RGB(unsigned R, unsigned G, unsigned B)
{
    return R + 256 * G + 65536 * B;
}

// Device colours across the cube: primaries, secondaries, greys and mixed mid tones.
constexpr TColor Samples[] = {RGB(0, 0, 0),      RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 0, 0),
                              RGB(0, 255, 0),    RGB(0, 0, 255),     RGB(255, 255, 0),   RGB(0, 255, 255),
                              RGB(200, 100, 50), RGB(30, 160, 220),  RGB(90, 90, 10),    RGB(17, 34, 51)};

// GoogleTest's ASSERT macros need a function returning void, so this one uses EXPECT and can hand
// back a null pointer. The caller has to stop the test itself.
std::shared_ptr<const TColorProfile> LoadOrFail(const TBytes &Bytes)
{
    TColorProfileLoad Load = TColorProfile::Load(Bytes);
    EXPECT_TRUE(Load.Profile) << Load.Error;
    // A successful load must leave the error empty, so a message that comes along with a usable
    // profile fails too.
    EXPECT_EQ(Load.Error, "");
    return Load.Profile;
}

TBytes ColordProfile(const char *Name)
{
    return TestSupport::ReadBytes(TestSupport::ColordProfiles + Name);
}

// Every sample against the textbook conversion: one 8-bit step apart at most (Little CMS
// works through a D50 connection space and fixed-point colorants), the same verdict on
// lying outside sRGB wherever the reference is not right at the edge.
void ExpectMatchesReference(const TColorProfile &Profile, const TestSupport::TChromaticities &Space,
                            double (*Decode)(double))
{
    for (const TColor Device : Samples) {
        SCOPED_TRACE(testing::Message() << "device colour " << std::hex << Device);
        // The reference stays unclipped here because both checks below need it: one clips it to a
        // colour, the other asks whether it lay outside sRGB.
        const TestSupport::TVector3 Reference = TestSupport::ReferenceSRGB(Device, Space, Decode);
        const TManagedColor Managed = Profile.ToSRGB(Device);
        EXPECT_LE(TestSupport::ChannelDistance(Managed.Color, TestSupport::ClippedColor(Reference)), 1)
            << std::hex << Managed.Color << " against " << TestSupport::ClippedColor(Reference);
        EXPECT_EQ(Managed.OutsideSRGB, TestSupport::OutsideSRGB(Reference));
    }
}

TEST(ColorProfileTest, SwappedRedAndGreenTurnsDeviceRedIntoSRGBGreen)
{
    const TBytes Bytes = ColordProfile("SwappedRedAndGreen.icc");
    // Stopping here gives the real cause. Empty bytes passed on to Load would only report that the
    // profile is empty.
    ASSERT_FALSE(Bytes.empty())
        << "colord-data's profiles are not installed (scripts/test installs colord-data)";
    const auto Profile = LoadOrFail(Bytes);
    ASSERT_TRUE(Profile);
    EXPECT_EQ(Profile->Description(), "Swapped Red and Green");
    for (const TColor Device : Samples) {
        SCOPED_TRACE(testing::Message() << "device colour " << std::hex << Device);
        // The expected colour trades the two low bytes and leaves blue alone: 0x3264C8 (200, 100,
        // 50) becomes 0x32C864 (100, 200, 50).
        const TColor Swapped = (Device >> 8 & 0xFF) | (Device & 0xFF) << 8 | (Device & 0xFF0000);
        const TManagedColor Managed = Profile->ToSRGB(Device);
        EXPECT_LE(TestSupport::ChannelDistance(Managed.Color, Swapped), 1) << std::hex << Managed.Color;
        // Trading two channels stays inside the same cube, so no sample may be marked as outside.
        EXPECT_FALSE(Managed.OutsideSRGB);
    }
}

TEST(ColorProfileTest, AdobeRGBAgreesWithItsPublishedPrimariesAndCurve)
{
    const TBytes Bytes = ColordProfile("AdobeRGB1998.icc");
    ASSERT_FALSE(Bytes.empty())
        << "colord-data's profiles are not installed (scripts/test installs colord-data)";
    const auto Profile = LoadOrFail(Bytes);
    ASSERT_TRUE(Profile);
    EXPECT_EQ(Profile->Description(), "Compatible with Adobe RGB (1998)");
    ExpectMatchesReference(*Profile, TestSupport::AdobeRGBSpace, TestSupport::AdobeRGBDecode);
    // Adobe RGB's green lies far outside sRGB: the nearest sRGB colour, marked.
    const TManagedColor Green = Profile->ToSRGB(RGB(0, 255, 0));
    EXPECT_TRUE(Green.OutsideSRGB);
    // The low byte is red. This green would need a negative amount of it in sRGB, so clipping has
    // to leave exactly 0.
    EXPECT_EQ(Green.Color & 0xFF, 0u);
}

TEST(ColorProfileTest, DisplayP3AgreesWithItsPublishedPrimariesAndCurve)
{
    const auto Profile = LoadOrFail(TestSupport::DisplayP3Profile());
    ASSERT_TRUE(Profile);
    EXPECT_EQ(Profile->Description(), "Test Display P3");
    // Display P3 uses the sRGB transfer curve and differs in its primaries, hence the sRGB decoder
    // with the P3 chromaticities.
    ExpectMatchesReference(*Profile, TestSupport::DisplayP3Space, TestSupport::SRGBDecode);
}

// CSS #FF0000 is color(display-p3 0.9175 0.2003 0.1386): a P3 panel shows it with the
// device values 234, 51, 35, and converting those gives the red the page asked for.
TEST(ColorProfileTest, ThePixelOfCssRedOnADisplayP3PanelReadsAsRed)
{
    const auto Profile = LoadOrFail(TestSupport::DisplayP3Profile());
    ASSERT_TRUE(Profile);
    const TManagedColor Red = Profile->ToSRGB(RGB(234, 51, 35));
    EXPECT_LE(TestSupport::ChannelDistance(Red.Color, RGB(255, 0, 0)), 1) << std::hex << Red.Color;
    EXPECT_FALSE(Red.OutsideSRGB);
    // The panel's own full red lies beyond sRGB. It guards against a verdict that is simply false
    // for every red.
    EXPECT_TRUE(Profile->ToSRGB(RGB(255, 0, 0)).OutsideSRGB);
}

TEST(ColorProfileTest, ValuesAboveAColourPassUnchanged)
{
    const auto Profile = LoadOrFail(TestSupport::DisplayP3Profile());
    ASSERT_TRUE(Profile);
    // Both values are above 0xFFFFFF. Masking them to 24 bits before the conversion would lose the
    // top byte and fail the comparison.
    for (const TColor Value : {TColor{0xFFFFFFFF}, clNone}) {
        const TManagedColor Managed = Profile->ToSRGB(Value);
        EXPECT_EQ(Managed.Color, Value);
        EXPECT_FALSE(Managed.OutsideSRGB);
    }
}

struct TBadProfileCase
{
    const char *Name;
    TBytes Bytes;
    // Compared as a prefix, so further detail may follow the fixed reason.
    const char *Error;
};

TEST(ColorProfileTest, BadProfilesAreRefusedWithTheirReason)
{
    const TBytes P3 = TestSupport::DisplayP3Profile();
    // The cuts below rely on this size: bytes 128 to 139 must exist, and half of at least 301
    // bytes is 150, which still holds the whole 128-byte ICC header.
    ASSERT_GT(P3.size(), 300u);
    // The header keeps the size of the full profile, so it declares more bytes than are left.
    TBytes Truncated(P3.begin(), P3.begin() + static_cast<std::ptrdiff_t>(P3.size() / 2));
    TBytes ScrambledTags = P3;
    // The tag table follows the 128-byte header. These twelve bytes cover the tag count and the
    // start of the first entry, while the header and its declared size stay intact.
    for (std::size_t Index = 128; Index < 140; ++Index)
        ScrambledTags[Index] = 0xFF;
    TBytes NotICC(1000, 0x41);
    // The size is big-endian, 0x03E8. As it matches the real length, the profile is not refused as
    // truncated, and the 0x41 bytes where the signature belongs decide the outcome.
    NotICC[0] = 0, NotICC[1] = 0, NotICC[2] = 0x03, NotICC[3] = 0xE8; // declares its 1000 bytes
    TBytes HeaderOnly(P3.begin(), P3.begin() + 100);
    const TBadProfileCase Cases[] = {
        {"Empty", {}, "the profile is empty"},
        {"LargerThanFourMegabytes", TBytes(MaxColorProfileSize + 1, 0), "the profile is larger than 4 MB"},
        {"ShorterThanAHeader", HeaderOnly, "the profile is truncated"},
        {"Truncated", Truncated, "the profile is truncated"},
        {"ScrambledTagTable", ScrambledTags, "the profile is not a readable ICC profile"},
        {"NoICCSignature", NotICC, "the profile is not a readable ICC profile"},
        {"Grey", TestSupport::GrayProfile(), "the profile is not an RGB profile"},
        {"DeviceLink", TestSupport::DeviceLinkProfile(), "the profile does not describe a device"},
        {"NoColorants", TestSupport::ProfileWithoutColorants(), "Little CMS refuses the profile"},
    };
    for (const TBadProfileCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TColorProfileLoad Load = TColorProfile::Load(Row.Bytes);
        EXPECT_FALSE(Load.Profile);
        EXPECT_TRUE(Load.Error.starts_with(Row.Error)) << Load.Error;
        // The reason has to stay on one line, even where text follows the prefix.
        EXPECT_EQ(Load.Error.find('\n'), std::string::npos);
    }
}

} // namespace
