// The X11 sampler and desktop on a real X server: known colours are put on the screen in
// small windows, then read back. The whole suite shares one server, so every check polls
// (raising its window each time) until the screen shows what it expects.
#include "os/OSX11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Pattern colours leave the top byte zero, so this value cannot be mistaken for white, which is
// 0x00FFFFFF.
constexpr TColor Unreadable = 0xFFFFFFFF;
// An upper limit, not a delay: a poll ends as soon as the expected value is read, and a failing
// one takes this long.
constexpr int PollMilliseconds = 5000;

// TColor keeps red in the lowest byte and blue in the third, the reverse of QRgb. 0x0000FF
// therefore becomes qRgb(255, 0, 0), pure red.
QRgb ToQRgb(TColor Color)
{
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

QImage PatternOf(int Width, int Height, const std::function<TColor(int X, int Y)> &ColorAt)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, ToQRgb(ColorAt(X, Y)));
    return Image;
}

// Helpers share Qt's own connection, so their requests stand in one sequence with those of the
// windows; RequestsSentBy relies on that.
xcb_connection_t *Connection()
{
    return OSX11::QtConnection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// A borderless window that the window manager leaves alone, showing an image pixel for pixel.
class TPatternWindow : public QWidget
{
public:
    // The window is shown and waited for right here, but being exposed does not prove that its
    // pixels can be read yet. Callers therefore still poll through Eventually.
    TPatternWindow(const QImage &Pattern, int X, int Y)
        : QWidget(nullptr,
                  Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint),
          FPattern(Pattern)
    {
        // The pattern covers the whole widget, so no background needs to be painted first; one
        // would put colours on the screen that are not in the pattern.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(X, Y, Pattern.width(), Pattern.height());
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

    // Where the window really is, in physical pixels of the root.
    OS::TScreenPoint ScreenPosition()
    {
        // The server is asked for the root position of the window's own origin, so the tests build
        // on where the window ended up and not on the position they requested.
        xcb_translate_coordinates_reply_t *Reply = xcb_translate_coordinates_reply(
            Connection(), xcb_translate_coordinates(Connection(), xcb_window_t(winId()), Root(), 0, 0),
            nullptr);
        // Without a reply the point stays far off any screen. Samples taken around it cannot match
        // a pattern colour, and a test that expects a set position fails at once.
        OS::TScreenPoint Point{INT_MIN, INT_MIN};
        if (Reply)
            Point = {Reply->dst_x, Reply->dst_y};
        // xcb hands the reply over to the caller, who must free it; freeing null does nothing.
        std::free(Reply);
        return Point;
    }

    // Polls Read, raising the window before each try, until it gives Expected or time runs
    // out; returns the last value read.
    template <typename TValue>
    TValue Eventually(const std::function<TValue()> &Read, const TValue &Expected)
    {
        TValue Last{};
        (void)QTest::qWaitFor(
            [&] {
                // Another window may have come on top since the last try. Between tries qWaitFor
                // processes events, which also lets a pending paint of this window happen.
                raise();
                Last = Read();
                return Last == Expected;
            },
            PollMilliseconds);
        // The result of the wait is dropped on purpose: callers compare this value themselves, so
        // a failure shows what was read and not just that time ran out.
        return Last;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter Painter(this);
        // Drawn unscaled at the origin; with one device pixel per logical pixel, pattern point (X,
        // Y) lies at ScreenPosition plus (X, Y).
        Painter.drawImage(0, 0, FPattern);
    }

private:
    QImage FPattern;
};

class OSX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, and it stops here before the
        // setup of a null connection is used.
        ASSERT_NE(Connection(), nullptr) << "these tests need an X display";
        // At a ratio of 2, for example, a 7 by 7 pattern would cover 14 by 14 screen pixels, and
        // the offsets used to sample it would hit the wrong points.
        if (qApp->devicePixelRatio() != 1.0)
            GTEST_SKIP() << "the pattern windows assume one device pixel per logical pixel";
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
        FWidth = Screen->width_in_pixels;
        FHeight = Screen->height_in_pixels;
    }

    // The colour of a Size square centred on the middle of a 7 by 7 pattern, once it is
    // Expected (or the last one read when it never is).
    TColor SampleOfPattern(const QImage &Pattern, int Size, TColor Expected)
    {
        // The window has to live until the polling ends, because its destruction takes the pattern
        // off the screen. Sampling at offset (3, 3) makes a square of size 7 cover exactly this
        // window.
        TPatternWindow Window(Pattern, 600, 300);
        const OS::TScreenPoint At = Window.ScreenPosition();
        return Window.Eventually<TColor>([&] { return FSampler.GetColor(At.X + 3, At.Y + 3, Size); },
                                         Expected);
    }

    OSX11::TColorSampler FSampler;
    OSX11::TDesktop FDesktop;
    // Size of the first screen's root in pixels, so the last readable column is FWidth - 1 and the
    // last row FHeight - 1. SetUp fills both in.
    int FWidth = 0;
    int FHeight = 0;
};

// One row of the averaging table. Name appears in the failure trace, and Pattern is called once
// for each of the 49 points.
struct TSquareCase
{
    const char *Name;
    int Size;
    std::function<TColor(int X, int Y)> Pattern; // over a 7 by 7 square, centre (3, 3)
    TColor Expected;
};

// True inside the Size square centred on (3, 3), counting its points in reading order.
bool InSquare(int X, int Y, int Size)
{
    // Holds for odd sizes: size 3 gives a Half of 1 and the columns 2 to 4. An even size would
    // come out one too wide, which is why the even rows of the table spell out their bounds.
    const int Half = Size / 2;
    return X >= 3 - Half && X <= 3 + Half && Y >= 3 - Half && Y <= 3 + Half;
}

int IndexInSquare(int X, int Y, int Size)
{
    // For size 5 the square starts at (1, 1), which has index 0, and ends at (5, 5), which has
    // index 4 * 5 + 4 = 24. A test such as "index < 12" thus picks an exact number of points.
    const int Half = Size / 2;
    return (Y - (3 - Half)) * Size + (X - (3 - Half));
}

// Each channel is averaged on its own and rounded to the nearest whole number. The points around a
// square differ strongly from those inside, so reading one row or column too many shifts the
// result. In the checkerboard 25 of 49 points are white: 6375 / 49 = 130.1, which is 0x82.
const TSquareCase SquareCases[] = {
    {"EightBlackPixelsAndOneRedGive28", 3,
     [](int X, int Y) -> TColor {
         // Red is 255 / 9 = 28.3, rounded down to 28, or 0x1C.
         return InSquare(X, Y, 1) ? 0x0000FF : InSquare(X, Y, 3) ? 0x000000 : 0xFFFFFF;
     },
     0x00001C},
    {"BluesSummingTo112Give4", 5,
     [](int X, int Y) -> TColor {
         if (!InSquare(X, Y, 5))
             return 0xFF0000;
         // Twelve fives and thirteen fours make 112, and 112 / 25 = 4.48 rounds down. The next row
         // adds one more five to cross the half.
         return IndexInSquare(X, Y, 5) < 12 ? 0x050000 : 0x040000;
     },
     0x040000},
    {"BluesSummingTo113Give5", 5,
     [](int X, int Y) -> TColor {
         if (!InSquare(X, Y, 5))
             return 0x000000;
         // Thirteen fives and twelve fours make 113, and 113 / 25 = 4.52 rounds up to 5. Cutting
         // off the fraction would give 4.
         return IndexInSquare(X, Y, 5) < 13 ? 0x050000 : 0x040000;
     },
     0x050000},
    {"NinePixelsSumming1000Give111", 3,
     [](int X, int Y) -> TColor {
         if (!InSquare(X, Y, 3))
             return 0xFFFFFF;
         // One 112 and eight 111s make 1000 in green; 1000 / 9 = 111.1 rounds down to 111, or
         // 0x6F.
         return IndexInSquare(X, Y, 3) < 1 ? 0x007000 : 0x006F00;
     },
     0x006F00},
    {"NinePixelsSumming1004Give112", 3,
     [](int X, int Y) -> TColor {
         if (!InSquare(X, Y, 3))
             return 0x000000;
         // Five 112s and four 111s make 1004; 1004 / 9 = 111.6 rounds up to 112, or 0x70.
         return IndexInSquare(X, Y, 3) < 5 ? 0x007000 : 0x006F00;
     },
     0x007000},
    {"SevenBySevenCheckerboard", 7,
     [](int X, int Y) -> TColor { return (X + Y) % 2 == 0 ? 0xFFFFFF : 0x000000; }, 0x828282},
    {"SinglePixelIsExact", 1, [](int X, int Y) -> TColor { return X == 3 && Y == 3 ? 0x010203 : 0xFFFFFF; },
     0x010203},
    // An even square cannot be centred: its extra column and row lie left and above.
    {"EvenSquareReadsExactlyItsOwnPixels", 2,
     [](int X, int Y) -> TColor { return X >= 2 && X <= 3 && Y >= 2 && Y <= 3 ? 0x000064 : 0xFFFFFF; },
     0x000064},
    {"EvenSquareAveragesOverItsOwnArea", 4,
     [](int X, int Y) -> TColor {
         // Red fills the leftmost of the four columns: 4 * 255 / 16 = 63.75, rounded to 64, or
         // 0x40. A square placed one column further right would miss it altogether.
         return X >= 1 && X <= 4 && Y >= 1 && Y <= 4 ? (X == 1 ? 0xFF : 0) : 0xFFFFFF;
     },
     0x000040},
};

TEST_F(OSX11Test, SquaresAverageAsWorked)
{
    for (const TSquareCase &Row : SquareCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(SampleOfPattern(PatternOf(7, 7, Row.Pattern), Row.Size, Row.Expected), Row.Expected);
    }
}

TEST_F(OSX11Test, UniformAreaGivesItsColourAtEverySize)
{
    // Around the point (8, 8) the largest square, size 8, covers 4 to 11 in both directions, well
    // within the 16 by 16 window.
    TPatternWindow Window(PatternOf(16, 16, [](int, int) { return TColor(0x996633); }), 500, 200);
    const OS::TScreenPoint At = Window.ScreenPosition();
    for (int Size : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(Size);
        EXPECT_EQ(
            Window.Eventually<TColor>([&] { return FSampler.GetColor(At.X + 8, At.Y + 8, Size); }, 0x996633),
            0x996633u);
    }
}

TEST_F(OSX11Test, SinglePixelsAreReadExactly)
{
    // The channels reach at most 217, 203 and 15, so none spills into the next. The colours differ
    // from pixel to pixel, which brings out swapped axes or a shift by one; (1, 0) is 0x02001F.
    const auto ColorAt = [](int X, int Y) { return TColor(X * 31 | (Y * 29) << 8 | (X + Y + 1) << 16); };
    TPatternWindow Window(PatternOf(8, 8, ColorAt), 520, 220);
    const OS::TScreenPoint At = Window.ScreenPosition();
    std::vector<TColor> Expected;
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            Expected.push_back(ColorAt(X, Y));
    // Each try reads the whole grid again, so the 64 colours have to be right in the same pass.
    const std::vector<TColor> Read = Window.Eventually<std::vector<TColor>>(
        [&] {
            std::vector<TColor> Colors;
            for (int Y = 0; Y < 8; ++Y)
                for (int X = 0; X < 8; ++X)
                    Colors.push_back(FSampler.GetColor(At.X + X, At.Y + Y, 1));
            return Colors;
        },
        Expected);
    EXPECT_EQ(Read, Expected);
}

// The top-left 2 by 2 pixels have red 10, 20, 30, 40 and blue 100; the rest is black.
TColor CornerPattern(int X, int Y)
{
    // Red tells the four pixels apart: (0, 0) gives 10, or 0x64000A, and (1, 1) gives 10 * 4 = 40,
    // or 0x640028.
    return X < 2 && Y < 2 ? TColor(10 * (1 + X + 2 * Y) | 100 << 16) : 0;
}

TEST_F(OSX11Test, SquareCentredAtTheOriginCountsPointsOutsideAsWhite)
{
    TPatternWindow Window(PatternOf(4, 4, CornerPattern), 0, 0);
    // The worked averages below hold only if the pattern starts exactly in the corner of the
    // screen.
    ASSERT_EQ(Window.ScreenPosition(), (OS::TScreenPoint{0, 0}));
    // 3 by 3: four points read, five outside. Red (100 + 5 x 255) / 9 = 152.8, green
    // 1275 / 9 = 141.7, blue (400 + 1275) / 9 = 186.1.
    EXPECT_EQ(Window.Eventually<TColor>([&] { return FSampler.GetColor(0, 0, 3); }, 0xBA8E99), 0xBA8E99u);
    // 7 by 7: sixteen points read, 33 outside. Red 8515 / 49 = 173.8, green 8415 / 49 =
    // 171.7, blue 8815 / 49 = 179.9.
    EXPECT_EQ(Window.Eventually<TColor>([&] { return FSampler.GetColor(0, 0, 7); }, 0xB4ACAE), 0xB4ACAEu);
    // Read once without polling, as the checks above have already waited for the window's pixels
    // to be on the screen.
    EXPECT_EQ(FSampler.GetColor(0, 0, 1), 0x64000Au);
}

TEST_F(OSX11Test, SquareAtTheBottomRightCornerCountsPointsOutsideAsWhite)
{
    // The 2 by 2 pattern fills the last two columns and rows. A size 3 square on the last pixel
    // again has four points on the screen and five off it, hence the same average as at the
    // origin.
    TPatternWindow Window(PatternOf(2, 2, CornerPattern), FWidth - 2, FHeight - 2);
    ASSERT_EQ(Window.ScreenPosition(), (OS::TScreenPoint{FWidth - 2, FHeight - 2}));
    EXPECT_EQ(
        Window.Eventually<TColor>([&] { return FSampler.GetColor(FWidth - 1, FHeight - 1, 3); }, 0xBA8E99),
        0xBA8E99u);
    // The last screen pixel is pattern point (1, 1), whose red is 40, or 0x28.
    EXPECT_EQ(FSampler.GetColor(FWidth - 1, FHeight - 1, 1), 0x640028u);
}

TEST_F(OSX11Test, APointOrASquareWhollyOutsideTheScreenIsUnreadable)
{
    EXPECT_EQ(FSampler.GetColor(-1, 0, 1), Unreadable);
    EXPECT_EQ(FSampler.GetColor(0, -1, 1), Unreadable);
    EXPECT_EQ(FSampler.GetColor(FWidth, 0, 1), Unreadable);
    EXPECT_EQ(FSampler.GetColor(0, FHeight, 1), Unreadable);
    EXPECT_EQ(FSampler.GetColor(INT_MIN, INT_MAX, 1), Unreadable);
    // Not one point of these squares can be read: they have no colour, not white.
    EXPECT_EQ(FSampler.GetColor(-100, -100, 7), Unreadable);
    // This square reaches three past INT_MAX, more than an int holds, so its edges must not wrap
    // round into coordinates on the screen.
    EXPECT_EQ(FSampler.GetColor(INT_MAX, INT_MAX, 7), Unreadable);
    // Covers -3 to -1 in both directions and so stops one pixel short of the screen. The next
    // check does the same on the right, where the square starts at column FWidth.
    EXPECT_EQ(FSampler.GetColor(-2, -2, 3), Unreadable);
    EXPECT_EQ(FSampler.GetColor(FWidth + 1, 0, 3), Unreadable);
}

TEST_F(OSX11Test, SamplerReportsTheRootSizeOfTheSetup)
{
    EXPECT_EQ(FSampler.RootWidth(), FWidth);
    EXPECT_EQ(FSampler.RootHeight(), FHeight);
    EXPECT_TRUE(FSampler.PixelFormat().Decodable());
}

// Magenta with full alpha. The patterns copied onto a canvas do not contain it, so a pixel that
// still has it was not drawn.
constexpr QRgb Background = 0xFFFF00FF;

QImage Canvas(int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Background);
    return Image;
}

TEST_F(OSX11Test, ScreenCopyDrawsEachPixelAsAnEqualBlock)
{
    const auto ColorAt = [](int X, int Y) { return TColor((X * 60 + 10) | (Y * 60 + 20) << 8 | 0x80 << 16); };
    TPatternWindow Window(PatternOf(4, 4, ColorAt), 540, 240);
    const OS::TScreenPoint At = Window.ScreenPosition();
    // The translation by 1 and the destination's own offset of 1 put the copy at (2, 2). Twelve
    // pixels for four make blocks of 3 by 3, and a border of two pixels keeps the background.
    QImage Expected = Canvas(16, 16);
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 12; ++X)
            Expected.setPixel(X + 2, Y + 2, ToQRgb(ColorAt(X / 3, Y / 3)));
    const QImage Result = Window.Eventually<QImage>(
        [&] {
            QImage Image = Canvas(16, 16);
            QPainter Painter(&Image);
            // Dest is taken in the painter's current coordinates.
            Painter.translate(1, 1);
            FSampler.CopyScreenRect({At.X, At.Y, At.X + 4, At.Y + 4}, {1, 1, 13, 13}, Painter);
            return Image;
        },
        Expected);
    EXPECT_EQ(Result, Expected);
}

TEST_F(OSX11Test, ScreenCopyLeavesThePartOutsideTheScreenUndrawn)
{
    TPatternWindow Window(PatternOf(4, 4, CornerPattern), 0, 0);
    ASSERT_EQ(Window.ScreenPosition(), (OS::TScreenPoint{0, 0}));
    // Source (-2, -2) to (2, 2) into 8 by 8: only the lower right quarter is on the screen.
    QImage Expected = Canvas(8, 8);
    // Four source pixels across eight make blocks of two, so screen pixel 0 lands on columns 4 and
    // 5 and screen pixel 1 on columns 6 and 7.
    for (int Y = 4; Y < 8; ++Y)
        for (int X = 4; X < 8; ++X)
            Expected.setPixel(X, Y, ToQRgb(CornerPattern((X - 4) / 2, (Y - 4) / 2)));
    const QImage Result = Window.Eventually<QImage>(
        [&] {
            QImage Image = Canvas(8, 8);
            QPainter Painter(&Image);
            FSampler.CopyScreenRect({-2, -2, 2, 2}, {0, 0, 8, 8}, Painter);
            return Image;
        },
        Expected);
    EXPECT_EQ(Result, Expected);
}

TEST_F(OSX11Test, RequestsAnswerAtOnceWithWhatTheDirectReadsGive)
{
    TPatternWindow Window(PatternOf(4, 4, CornerPattern), 0, 0);
    ASSERT_EQ(Window.ScreenPosition(), (OS::TScreenPoint{0, 0}));
    const QObject Context;
    const TColor Read = Window.Eventually<TColor>(
        [&] {
            // Local to one try, so the answer counts only if the handler runs before RequestColor
            // returns. Otherwise it stays empty and becomes Unreadable, which does not match the
            // pattern.
            std::optional<TColor> Answered;
            FSampler.RequestColor(1, 1, 1, Context,
                                  [&](const OS::TColorAnswer &Answer) { Answered = Answer.Color; });
            return Answered.value_or(Unreadable);
        },
        CornerPattern(1, 1));
    EXPECT_EQ(Read, CornerPattern(1, 1));

    // Source (-2, -2) to (2, 2): the part off the screen stays transparent.
    QImage Expected(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Left transparent where the source lies off the screen, that is in the first two rows and
    // columns. The drawn pixels get full alpha from ToQRgb.
    Expected.fill(Qt::transparent);
    for (int Y = 2; Y < 4; ++Y)
        for (int X = 2; X < 4; ++X)
            Expected.setPixel(X, Y, ToQRgb(CornerPattern(X - 2, Y - 2)));
    const QImage Snapshot = Window.Eventually<QImage>(
        [&] {
            QImage Answered;
            FSampler.RequestSnapshot({-2, -2, 2, 2}, Context, [&](const QImage &Image) { Answered = Image; });
            return Answered;
        },
        Expected);
    EXPECT_EQ(Snapshot, Expected);

    // Wholly on the screen: the pixels as they are.
    const QImage Whole = PatternOf(2, 2, CornerPattern);
    const QImage OnScreen = Window.Eventually<QImage>(
        [&] {
            QImage Answered;
            FSampler.RequestSnapshot({0, 0, 2, 2}, Context, [&](const QImage &Image) {
                // QImage treats images of different formats as unequal, so the snapshot is brought
                // to the format of the pattern before they are compared.
                Answered = Image.convertToFormat(QImage::Format_RGB32);
            });
            return Answered;
        },
        Whole);
    EXPECT_EQ(OnScreen, Whole);
}

TEST_F(OSX11Test, ASnapshotOfNoAreaOrOfAnAreaNoScreenHasIsANullImage)
{
    const QObject Context;
    // In order: an area of zero width, one whose edges are reversed, one 40000 pixels wide, and
    // one whose width does not fit in an int.
    for (const TRect &Area :
         {TRect{5, 5, 5, 9}, TRect{9, 9, 5, 5}, TRect{0, 0, 40000, 10}, TRect{INT_MIN, 0, INT_MAX, 1}}) {
        SCOPED_TRACE(Area.Right);
        // Shows that the handler runs even when there is no picture to give. Without it, the check
        // inside the handler would pass unnoticed by not running at all.
        bool Answered = false;
        FSampler.RequestSnapshot(Area, Context, [&](const QImage &Image) {
            Answered = true;
            EXPECT_TRUE(Image.isNull());
        });
        EXPECT_TRUE(Answered);
    }
}

TEST_F(OSX11Test, MagnifiedCopyFillsItsWholeDestinationWithoutSmoothing)
{
    // 41 pixels into 124, about 3.02 each: blocks of three or four, never a blended edge.
    const auto ColorAt = [](int X, int Y) { return (X + Y) % 2 == 0 ? TColor(0xFFFFFF) : TColor(0x000000); };
    TPatternWindow Window(PatternOf(41, 41, ColorAt), 560, 260);
    const OS::TScreenPoint At = Window.ScreenPosition();
    // A smoothed copy would mix black and white into greys at the block edges, so one grey pixel
    // is enough to reject the image.
    const auto OnlyPatternColours = [](const QImage &Image) {
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if (Image.pixel(X, Y) != qRgb(255, 255, 255) && Image.pixel(X, Y) != qRgb(0, 0, 0))
                    return false;
        return true;
    };
    // Kept outside the lambda so that the image of the last try can still be examined after the
    // polling.
    QImage Result;
    const bool Clean = Window.Eventually<bool>(
        [&] {
            Result = Canvas(124, 124);
            QPainter Painter(&Result);
            FSampler.CopyScreenRect({At.X, At.Y, At.X + 41, At.Y + 41}, {0, 0, 124, 124}, Painter);
            Painter.end();
            // Both corners are white because source pixels (0, 0) and (40, 40) have even sums. A
            // copy that stopped short of its destination would leave magenta at (123, 123).
            return OnlyPatternColours(Result) && Result.pixel(0, 0) == qRgb(255, 255, 255) &&
                   Result.pixel(123, 123) == qRgb(255, 255, 255);
        },
        true);
    EXPECT_TRUE(Clean);
    // The middle screen pixel (20, 20) is white, its neighbours black.
    EXPECT_EQ(Result.pixel(62, 62), qRgb(255, 255, 255));
    // Source column 19 spans about 57.5 to 60.5 of the destination, and the centre of pixel 57
    // falls just inside it. Row 62 shows source row 20, and 19 + 20 is odd, hence black.
    EXPECT_EQ(Result.pixel(57, 62), qRgb(0, 0, 0));
}

// How many requests Action sends on Qt's connection: the difference of the sequence
// numbers of two cheap requests around it, less one.
unsigned RequestsSentBy(const std::function<void()> &Action)
{
    // The request is sent for its sequence number alone. Its reply is discarded, since xcb would
    // otherwise keep it for a caller who does not come.
    const unsigned Before = xcb_get_input_focus(Connection()).sequence;
    xcb_discard_reply(Connection(), Before);
    Action();
    const unsigned After = xcb_get_input_focus(Connection()).sequence;
    xcb_discard_reply(Connection(), After);
    // If the first marker is number 100 and Action sends one request, the second marker is 102,
    // and 102 - 100 - 1 = 1.
    return After - Before - 1;
}

TEST_F(OSX11Test, EachSampleIsOneRequest)
{
    // In the middle of the screen no part of the square is cut off, so the 49 points have to come
    // from a single request just as the one point below does.
    EXPECT_EQ(RequestsSentBy([&] { FSampler.GetColor(FWidth / 2, FHeight / 2, 7); }), 1u);
    EXPECT_EQ(RequestsSentBy([&] { FSampler.GetColor(FWidth / 2, FHeight / 2, 1); }), 1u);
    QImage Image = Canvas(124, 124);
    QPainter Painter(&Image);
    EXPECT_EQ(RequestsSentBy([&] {
                  FSampler.CopyScreenRect({100, 100, 141, 141}, {0, 0, 124, 124}, Painter);
              }),
              1u);
}

TEST_F(OSX11Test, ReadingThePointerIsOneRequest)
{
    EXPECT_EQ(RequestsSentBy([&] { FDesktop.CursorPos(); }), 1u);
}

TEST_F(OSX11Test, PointerMovesWhereItIsSet)
{
    const auto MovesTo = [&](OS::TScreenPoint Target, OS::TScreenPoint Expected) {
        std::optional<OS::TScreenPoint> Seen;
        (void)QTest::qWaitFor(
            [&] {
                // The position is set again on each try, in case something else moved the pointer.
                // The server handles one connection's requests in order, so the read that follows
                // sees this move.
                FDesktop.SetCursorPos(Target);
                Seen = FDesktop.CursorPos();
                return Seen == Expected;
            },
            PollMilliseconds);
        return Seen;
    };
    EXPECT_EQ(MovesTo({123, 45}, {123, 45}), (OS::TScreenPoint{123, 45}));
    EXPECT_EQ(MovesTo({124, 45}, {124, 45}), (OS::TScreenPoint{124, 45}));
    // The server keeps the pointer on the screen.
    EXPECT_EQ(MovesTo({-50, -50}, {0, 0}), (OS::TScreenPoint{0, 0}));
    // INT_MAX does not fit the 16-bit coordinates of the X protocol, and cutting it to them would
    // give -1 and so the left edge. Y shows that the other coordinate is left alone.
    EXPECT_EQ(MovesTo({INT_MAX, 7}, {FWidth - 1, 7}), (OS::TScreenPoint{FWidth - 1, 7}));
}

// Reads the property from the server and not from Qt's state, so it also shows what was written to
// a window not yet mapped. A failed request gives an empty list, as does a property that is
// absent.
std::vector<xcb_atom_t> NetWmStates(xcb_window_t Window)
{
    xcb_intern_atom_reply_t *Atom =
        xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, 13, "_NET_WM_STATE"), nullptr);
    std::vector<xcb_atom_t> States;
    if (!Atom)
        return States;
    xcb_get_property_reply_t *Reply = xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, Window, Atom->atom, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::free(Atom);
    // A property that does not exist still gets a reply, but with format 0; atoms come as 32-bit
    // items.
    if (Reply && Reply->format == 32) {
        const auto *Values = static_cast<const xcb_atom_t *>(xcb_get_property_value(Reply));
        // The values lie inside the reply, so they are copied before it is freed.
        States.assign(Values, Values + Reply->value_len);
    }
    std::free(Reply);
    return States;
}

bool HasAbove(xcb_window_t Window)
{
    xcb_intern_atom_reply_t *Atom = xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), 0, 19, "_NET_WM_STATE_ABOVE"), nullptr);
    // If the atom cannot be had this is 0, which is no valid atom, and the search is then expected
    // to find nothing.
    const xcb_atom_t Above = Atom ? Atom->atom : 0;
    std::free(Atom);
    const std::vector<xcb_atom_t> States = NetWmStates(Window);
    return std::find(States.begin(), States.end(), Above) != States.end();
}

TEST_F(OSX11Test, StayOnTopOfAnUnshownWindowIsWrittenAndKeptWhenShown)
{
    QWidget Window;
    Window.setGeometry(200, 200, 100, 60);
    // Asking for the id creates the native window without showing it, so there is something to
    // carry the property.
    const auto Handle = xcb_window_t(Window.winId());
    FDesktop.SetStayOnTop(Window, true);
    EXPECT_TRUE(HasAbove(Handle));
    FDesktop.SetStayOnTop(Window, false);
    EXPECT_FALSE(HasAbove(Handle));
    // Switched on once more so that showing the window starts from a set state and would reveal it
    // if that state were lost.
    FDesktop.SetStayOnTop(Window, true);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    EXPECT_TRUE(HasAbove(Handle));
    // The state is set without Qt's own flag; changing a widget's window flags through Qt would
    // hide it.
    EXPECT_FALSE(Window.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
