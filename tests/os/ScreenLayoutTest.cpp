// Positions in the desktop's logical units land on the physical pixel of its image.
#include "os/ImageSampler.h"
#include "os/ScreenLayout.h"
#include "os/ScreenPixels.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using OS::TLayoutImageMap;
using OS::TScreenPoint;

TEST(LayoutImageMap, LogicalPointsLandOnTheirFirstPhysicalPixelAtEveryScale)
{
    struct TCase
    {
        const char *Name;
        std::vector<TRect> Outputs;
        int ImageWidth, ImageHeight;
        int X, Y;
        TScreenPoint Pixel;
    };
    // The scale is the image size over the size of the box around the outputs, and results round
    // down: at 1.25, the point 3, 5 gives 3.75 and 6.25, so pixel 3, 6. The layout's own corner is
    // subtracted first, so with a left edge of -640 and scale 2, x 0 becomes 1280. Points outside
    // are not clamped.
    const TCase Cases[] = {
        {"Scale1", {{0, 0, 1280, 800}}, 1280, 800, 1279, 799, {1279, 799}},
        {"Scale2", {{0, 0, 640, 400}}, 1280, 800, 320, 200, {640, 400}},
        {"Scale2LastPoint", {{0, 0, 640, 400}}, 1280, 800, 639, 399, {1278, 798}},
        {"Scale1.25", {{0, 0, 1536, 864}}, 1920, 1080, 3, 5, {3, 6}},
        {"TwoOutputsSideBySide", {{0, 0, 960, 540}, {960, 0, 1920, 540}}, 3840, 1080, 1000, 10, {2000, 20}},
        {"LayoutNotAtTheOrigin", {{-640, 0, 0, 400}, {0, 0, 640, 400}}, 2560, 800, 0, 0, {1280, 0}},
        {"LeftOfTheLayout", {{0, 0, 640, 400}}, 1280, 800, -1, 0, {-2, 0}},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const std::optional<TLayoutImageMap> Map =
            TLayoutImageMap::Make(Row.Outputs, Row.ImageWidth, Row.ImageHeight);
        // Stops here when no map was made, since the next line dereferences it.
        ASSERT_TRUE(Map);
        EXPECT_EQ(Map->ToImage(Row.X, Row.Y), Row.Pixel);
    }
}

TEST(LayoutImageMap, APointerBetweenLogicalPointsFindsItsOwnPixelAndBack)
{
    const std::optional<TLayoutImageMap> Map = TLayoutImageMap::Make({{0, 0, 640, 400}}, 1280, 800);
    ASSERT_TRUE(Map);
    // Fractions are kept until after scaling: 10.5 becomes 21, and 20.49 becomes 40.98 and rounds
    // down to 40. Cutting 10.5 to 10 first would give 20.
    EXPECT_EQ(Map->ToImageAt(10.5, 20.49), (TScreenPoint{21, 40}));
    EXPECT_DOUBLE_EQ(Map->ToLayoutX(21), 10.5);
    EXPECT_DOUBLE_EQ(Map->ToLayoutY(41), 20.5);
    EXPECT_EQ(Map->ToImage(TRect{320, 0, 640, 400}), (TRect{640, 0, 1280, 800}));
}

TEST(LayoutImageMap, AnImageThatDoesNotShowTheLayoutIsRefused)
{
    // No outputs, an output without width and an image without width each leave no usable scale,
    // so Make returns nothing.
    EXPECT_FALSE(TLayoutImageMap::Make({}, 100, 100));
    EXPECT_FALSE(TLayoutImageMap::Make({{0, 0, 0, 100}}, 100, 100));
    EXPECT_FALSE(TLayoutImageMap::Make({{0, 0, 100, 100}}, 0, 100));
    // Stretched in one direction only.
    EXPECT_FALSE(TLayoutImageMap::Make({{0, 0, 640, 400}}, 1280, 400));
}

TEST(ImageSampler, ReadsAsTheScreenReadersDo)
{
    QImage Image(4, 4, QImage::Format_ARGB32);
    Image.fill(qRgb(0x10, 0x20, 0x30));
    Image.setPixel(1, 1, qRgb(0x40, 0x50, 0x60));
    OS::TImageSampler Sampler(Image);
    // Colours come back with red in the low byte, so red 0x40, green 0x50 and blue 0x60 read as
    // 0x605040.
    EXPECT_EQ(Sampler.GetColor(1, 1, 1), 0x605040u);
    EXPECT_EQ(Sampler.GetColor(0, 0, 1), 0x302010u);
    // Outside the image nothing is readable: alone it has no colour, in a square it is white.
    EXPECT_EQ(Sampler.GetColor(4, 0, 1), OS::UnreadableColor);
    // The 3 by 3 square around the corner has five pixels outside, counted as white, three of the
    // fill and the one set above. Red is (5*255 + 3*16 + 64) / 9 = 154.1, so 0x9A; green averages
    // 161.2 and blue 168.3, giving 0xA1 and 0xA8.
    EXPECT_EQ(Sampler.GetColor(0, 0, 3), 0xA8A19Au);
}

} // namespace
