// The sampling rules every desktop's screen reader shares: the square, unreadable points
// as white, the rounding, and the magnifier's mapping of a partly readable area.
#include "os/ScreenPixels.h"

#include "os/OS.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

using namespace OS;

namespace {

// Pixels read over Area, each from Colour (which may say a pixel cannot be decoded).
class TFakePixels final : public TPixelSource
{
public:
    TFakePixels(TRect Area, std::function<TColor(int, int)> Colour) : FArea(Area), FColour(std::move(Colour))
    {}
    TRect Area() const override { return FArea; }
    TColor Pixel(int X, int Y) const override
    {
        EXPECT_TRUE(X >= FArea.Left && X < FArea.Right && Y >= FArea.Top && Y < FArea.Bottom)
            << "asked for " << X << ", " << Y << " outside the area read";
        return FColour(X, Y);
    }

private:
    TRect FArea;
    std::function<TColor(int, int)> FColour;
};

constexpr TRect Screen{0, 0, 10, 10};
constexpr TRect Nothing{};
const auto Black = [](int, int) -> TColor { return 0x000000; };
const auto Undecodable = [](int, int) { return UnreadableColor; };
// Red is the column and green the row: an average shows which points were taken.
const auto Coordinates = [](int X, int Y) { return TColor(X) | TColor(Y) << 8; };

struct TSampleCase
{
    const char *Name;
    int X, Y, Size;
    TRect Area;
    std::function<TColor(int, int)> Colour;
    TColor Expected;
};

const TSampleCase SampleCases[] = {
    {"SinglePixel", 5, 7, 1, Screen, Coordinates, 0x000705},
    {"SizeBelowOneReadsOnePixel", 5, 7, 0, Screen, Coordinates, 0x000705},
    {"SinglePixelNotRead", 5, 7, 1, Nothing, Black, UnreadableColor},
    {"SinglePixelUndecodable", 5, 7, 1, Screen, Undecodable, UnreadableColor},
    {"OddSquareIsCentred", 5, 5, 3, Screen, Coordinates, 0x000505},
    // A side of 2 spans 4..5: sums of 18 over 4 are 4.5, which rounds to even.
    {"EvenSquareExtendsLeftAndUp", 5, 5, 2, Screen, Coordinates, 0x000404},
    {"EvenSquareHalfRoundsUpToEven", 6, 6, 2, Screen, Coordinates, 0x000606},
    // Four black points read, five beyond the screen's corner: 5 x 255 / 9 = 141.7.
    {"PointsBeyondTheScreenCountAsWhite", 0, 0, 3, Screen, Black, 0x8E8E8E},
    // Eight black points and one that cannot be decoded: 255 / 9 = 28.3.
    {"UndecodablePointCountsAsWhite", 5, 5, 3, Screen,
     [](int X, int Y) { return X == 5 && Y == 5 ? UnreadableColor : 0x000000; }, 0x1C1C1C},
    {"SquareWithNothingReadHasNoColour", 5, 5, 3, Nothing, Black, UnreadableColor},
    {"SquareOfUndecodablePointsHasNoColour", 5, 5, 4, Screen, Undecodable, UnreadableColor},
    // Beyond the square, what the reader holds does not count.
    {"OnlyTheSquareCounts",
     5,
     5,
     3,
     {0, 0, 100, 100},
     [](int X, int) { return X < 4 || X > 6 ? 0xFFFFFFu : 0; },
     0x000000},
};

TEST(ScreenPixels, SamplesAverageTheSquareWithUnreadablePointsAsWhite)
{
    for (const TSampleCase &Row : SampleCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(SampleColor(SampleSquare(Row.X, Row.Y, Row.Size), TFakePixels(Row.Area, Row.Colour)),
                  Row.Expected);
    }
}

TEST(ScreenPixels, TheSquareKeepsToItsLargestSideAndDoesNotWrap)
{
    const TSampleSquare Largest = SampleSquare(0, 0, std::numeric_limits<int>::max());
    EXPECT_EQ(Largest.Side, MaxSampleSize);
    EXPECT_EQ(Largest.Left, -(MaxSampleSize / 2));
    const TSampleSquare AtTheEdge = SampleSquare(std::numeric_limits<int>::min(), 0, 5);
    EXPECT_EQ(AtTheEdge.Left, std::int64_t(std::numeric_limits<int>::min()) - 2);
    EXPECT_EQ(AtTheEdge.Right(), std::int64_t(std::numeric_limits<int>::min()) + 3);
}

struct TClipCase
{
    const char *Name;
    std::int64_t Left, Top, Right, Bottom;
    TRect Expected;
};

constexpr std::int64_t Far = std::int64_t(1) << 40;

const TClipCase ClipCases[] = {
    {"Inside", 2, 3, 5, 7, {2, 3, 5, 7}},
    {"OverTheTopLeftCorner", -2, -3, 4, 4, {0, 0, 4, 4}},
    {"OverTheBottomRightCorner", 8, 8, 12, 13, {8, 8, 10, 10}},
    {"WhollyOutside", 12, 2, 15, 5, {10, 2, 10, 5}},
    {"FarBeyondTheIntegerRange", -Far, -Far, Far, Far, {0, 0, 10, 10}},
};

TEST(ScreenPixels, ReadsAreClippedToTheScreen)
{
    for (const TClipCase &Row : ClipCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ClipToScreen(Row.Left, Row.Top, Row.Right, Row.Bottom, 10, 10), Row.Expected);
    }
}

TEST(ScreenPixels, TheReadablePartLandsWhereAWholeCopyWouldPutIt)
{
    // The screen rectangle 0..4 drawn twice as large; only its bottom-right quarter was read.
    QImage Read(2, 2, QImage::Format_RGB32);
    Read.fill(QColor(Qt::red));
    QImage Canvas(8, 8, QImage::Format_RGB32);
    Canvas.fill(QColor(Qt::green));
    {
        QPainter Painter(&Canvas);
        DrawScreenPart(Painter, Read, {2, 2, 4, 4}, {0, 0, 4, 4}, {0, 0, 8, 8});
    }
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X) {
            SCOPED_TRACE(testing::Message() << X << ", " << Y);
            const bool Readable = X >= 4 && Y >= 4;
            EXPECT_EQ(Canvas.pixelColor(X, Y), Readable ? QColor(Qt::red) : QColor(Qt::green));
        }
}

struct TAverageCase
{
    const char *Name;
    TChannelSums Sums;
    int Size;
    TColor Color;
};

const TAverageCase AverageCases[] = {
    {"EightBlackOneRedPixel", TChannelSums{255, 0, 0}, 3, 0x00001C},
    {"BlueSum112Over25RoundsDown", TChannelSums{0, 0, 112}, 5, 0x040000},
    {"BlueSum113Over25RoundsUp", TChannelSums{0, 0, 113}, 5, 0x050000},
    {"Sum1000OverNine", TChannelSums{1000, 1000, 1000}, 3, 0x6F6F6F},
    {"Sum1004OverNine", TChannelSums{1004, 0, 0}, 3, 0x000070},
    {"UniformSevenBySeven", TChannelSums{49 * 0x12, 49 * 0x34, 49 * 0x56}, 7, 0x563412},
    {"WhiteStaysWhite", TChannelSums{49 * 255, 49 * 255, 49 * 255}, 7, 0xFFFFFF},
    // Even sides are not used by the picker, but their halves round to even.
    {"HalfRoundsDownToEven", TChannelSums{10, 0, 0}, 2, 0x000002},
    {"HalfRoundsUpToEven", TChannelSums{14, 0, 0}, 2, 0x000004},
    // The divisor is the side squared, not the count of points read, and only the low
    // byte of a channel is kept.
    {"DivisorIsSideSquared", TChannelSums{9 * 255, 0, 0}, 2, 0x00003E},
    {"SizeOneIsTheColour", TChannelSums{7, 8, 9}, 1, 0x090807},
};

TEST(SampleAverage, RoundsEachChannelHalfToEven)
{
    for (const TAverageCase &Row : AverageCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(AverageColor(Row.Sums, Row.Size), Row.Color);
    }
}

TEST(SampleAverage, UnreadablePointsCountAsWhite)
{
    TChannelSums Read;
    Read.Add(UnreadableColor);
    TChannelSums White;
    White.AddWhite(1);
    EXPECT_EQ(Read.Red, 255u);
    EXPECT_EQ(Read.Green, 255u);
    EXPECT_EQ(Read.Blue, 255u);
    EXPECT_EQ(White.Red, 255u);
    EXPECT_EQ(White.Blue, 255u);
}

TEST(SampleAverage, TopByteOfAColourIsIgnored)
{
    TChannelSums Sums;
    Sums.Add(0x1F030201);
    EXPECT_EQ(Sums.Red, 1u);
    EXPECT_EQ(Sums.Green, 2u);
    EXPECT_EQ(Sums.Blue, 3u);
}

TEST(SampleAverage, NineReadPixelsAverageAsWorked)
{
    // Eight pixels of red 111 and one of 112: 1000 / 9 = 111.1.
    TChannelSums Sums;
    for (int I = 0; I < 8; ++I)
        Sums.Add(0x00006F);
    Sums.Add(0x000070);
    EXPECT_EQ(AverageColor(Sums, 3), 0x00006Fu);
}

} // namespace
