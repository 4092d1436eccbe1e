// The gradient and harmonic strips, pixel by pixel in device pixels. The suite runs this
// file at the plain scale and again at 1.25 and 1.5 (QT_SCALE_FACTOR), where the strips
// must keep their one-pixel lines.
#include "support/MainWindowFixture.h"

#include "color/HarmonicColors.h"
#include "color/StripGeometry.h"
#include "window/GUIPaintBox.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

using TestSupport::Child;

constexpr TColor RGB(int R, int G, int B)
{
    return static_cast<TColor>(R | G << 8 | B << 16);
}

QRgb Rgb(TColor Color)
{
    const TRGB C = SplitColor(Color);
    return qRgb(C.R, C.G, C.B);
}

constexpr QRgb Outline = 0xFF000000;

class Strips : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // The strips stand in the lower panel, which starts collapsed.
        Find<QPushButton>("bbExpand")->click();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    // The box as it paints, in device pixels, cut to the whole device pixels it covers:
    // under a fractional scale the last, partial column or row is left unpainted.
    QImage Pixels(const char *Name)
    {
        const QImage Image = Find<TPaintBox>(Name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int W = 0;
        while (W < Image.width() && Image.pixel(W, 0) == Outline)
            ++W;
        int H = 0;
        while (H < Image.height() && Image.pixel(0, H) == Outline)
            ++H;
        EXPECT_GE(W, Image.width() - 1);
        EXPECT_GE(H, Image.height() - 1);
        return Image.copy(0, 0, W, H);
    }
};

TEST_F(Strips, TheGradientRunsColumnByColumnInsideAOnePixelFrame)
{
    struct TCase
    {
        const char *Name;
        std::vector<TColor> Set;
        TColor Left;
        TColor Right;
    };
    const TCase Cases[] = {
        {"BeforeAnyColourWhiteToBlack", {}, 0xFFFFFF, 0x000000},
        {"FirstColourToWhite", {RGB(200, 10, 90)}, RGB(200, 10, 90), 0xFFFFFF},
        {"NewestToThePrevious", {RGB(200, 10, 90), RGB(3, 250, 128)}, RGB(3, 250, 128), RGB(200, 10, 90)},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        for (TColor Color : Row.Set)
            Window->PickLoop().SetCurrentColor(Color, false);
        const QImage Image = Pixels("pbGradient");
        const int W = Image.width();
        const int H = Image.height();
        ASSERT_GT(W, 12);
        ASSERT_GT(H, 4);
        for (int X = 0; X < W; ++X) {
            ASSERT_EQ(Image.pixel(X, 0), Outline) << X;
            ASSERT_EQ(Image.pixel(X, H - 1), Outline) << X;
        }
        for (int Y = 0; Y < H; ++Y) {
            ASSERT_EQ(Image.pixel(0, Y), Outline) << Y;
            ASSERT_EQ(Image.pixel(W - 1, Y), Outline) << Y;
        }
        const int Inner = W - 2;
        EXPECT_EQ(Image.pixel(1, H / 2), Rgb(Row.Left));
        for (int Column = 0; Column < Inner; ++Column) {
            const QRgb Expected = Rgb(GradientColumnColor(Row.Left, Row.Right, Column, Inner));
            ASSERT_EQ(Image.pixel(1 + Column, 1), Expected) << Column;
            ASSERT_EQ(Image.pixel(1 + Column, H - 2), Expected) << Column;
        }
        // The last column stops one step short of the right-hand colour.
        EXPECT_NE(Image.pixel(W - 2, H / 2), Rgb(Row.Right));
    }
}

TEST_F(Strips, TheHarmonicSwatchesShareOnePixelOutlinesAndMarkTheCurrentColour)
{
    struct TCase
    {
        const char *Name;
        TColor Color;
        QRgb Marker;
    };
    const TCase Cases[] = {
        {"DarkTakesAWhiteMarker", RGB(0, 0, 128), qRgb(255, 255, 255)},
        {"BrightGreenTakesABlackMarker", RGB(200, 101, 50), qRgb(0, 0, 0)},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Window->PickLoop().SetCurrentColor(Row.Color, false);
        const std::array<TColor, HarmonicColorCount> Colors = MakeHarmonicColors(Row.Color);
        const QImage Image = Pixels("pbHarmonicColors");
        const int W = Image.width();
        const int H = Image.height();
        const int Middle = H / 2;
        // What the strip must show: the frame, the swatches drawn left to right, each an
        // outlined rectangle whose right edge the next one covers, and the marker.
        QImage Expected(W, H, QImage::Format_RGB32);
        const auto Draw = [&Expected](const TRect &Rect, QRgb Fill) {
            for (int Y = std::max(Rect.Top, 0); Y < std::min(Rect.Bottom, Expected.height()); ++Y)
                for (int X = std::max(Rect.Left, 0); X < std::min(Rect.Right, Expected.width()); ++X) {
                    const bool Edge =
                        X == Rect.Left || X == Rect.Right - 1 || Y == Rect.Top || Y == Rect.Bottom - 1;
                    Expected.setPixel(X, Y, Edge ? Outline : Fill);
                }
        };
        Draw(TRect{0, 0, W, H}, Outline);
        for (int Index = 0; Index < HarmonicColorCount; ++Index) {
            Draw(HarmonicSwatchRect(Index, W, H), Rgb(Colors[static_cast<std::size_t>(Index)]));
            if (Index == 2)
                Draw(HarmonicMarkerRect(W, H), Row.Marker);
        }
        int Wrong = 0;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Image.pixel(X, Y) != Expected.pixel(X, Y) && Wrong++ < 5)
                    ADD_FAILURE() << "pixel " << X << ", " << Y;
        EXPECT_EQ(Wrong, 0);
        // Every swatch shows its colour between its outlines, the marker in its middle.
        for (int Index = 0; Index < HarmonicColorCount; ++Index) {
            const TRect Swatch = HarmonicSwatchRect(Index, W, H);
            EXPECT_EQ(Image.pixel(Swatch.Left + 1, 1), Rgb(Colors[static_cast<std::size_t>(Index)])) << Index;
        }
        const TRect Marker = HarmonicMarkerRect(W, H);
        EXPECT_EQ(Image.pixel((Marker.Left + Marker.Right) / 2, Middle), Row.Marker);
    }
}

} // namespace
