// The magnifier painted over real screen content: a window of known pixels is read back
// through the X11 sampler, enlarged, and checked pixel by pixel.
#include "window/GUIMain.h"

#include "color/VisionSimulation.h"
#include "support/MainWindowFixture.h"
#include "window/GUIPaintBox.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

namespace {

using TestSupport::Child;

// A corner of the screen away from the centred main windows of other tests.
constexpr int PatternLeft = 40;
constexpr int PatternTop = 880;
constexpr int PatternSize = 48;

// Every pixel of the pattern has its own colour, so a shift by one pixel shows.
QRgb PatternColor(int X, int Y)
{
    return qRgb(X * 5, Y * 5, 200 - X - Y);
}

class TPatternWindow final : public QWidget
{
public:
    TPatternWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint),
          FPattern(PatternSize, PatternSize, QImage::Format_RGB32)
    {
        for (int Y = 0; Y < PatternSize; ++Y)
            for (int X = 0; X < PatternSize; ++X)
                FPattern.setPixel(X, Y, PatternColor(X, Y));
        setGeometry(PatternLeft, PatternTop, PatternSize, PatternSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter Canvas(this);
        Canvas.drawImage(0, 0, FPattern);
    }

private:
    QImage FPattern;
};

// The real screen sampler with a pointer held where the test puts it.
class TScriptedPointerDesktop final : public OS::TDesktop
{
public:
    explicit TScriptedPointerDesktop(OS::TScreenPoint &Pointer) : FPointer(Pointer) {}
    std::optional<OS::TScreenPoint> CursorPos() override { return FPointer; }
    void SetCursorPos(OS::TScreenPoint Position) override { FPointer = Position; }
    void SetStayOnTop(QWidget &, bool) override {}

private:
    OS::TScreenPoint &FPointer;
};

class TRealScreenPlatform final : public OS::TPlatform
{
public:
    std::unique_ptr<OS::TColorSampler> CreateColorSampler() override
    {
        return FDesktop->CreateColorSampler();
    }
    std::unique_ptr<OS::TDesktop> CreateDesktop() override
    {
        return std::make_unique<TScriptedPointerDesktop>(Pointer);
    }
    OS::TCapabilities Capabilities() const override { return FDesktop->Capabilities(); }

    OS::TScreenPoint Pointer;

private:
    std::unique_ptr<OS::TPlatform> FDesktop = OS::CreateDesktopPlatform();
};

class GUIZoom : public testing::Test
{
protected:
    void SetUp() override
    {
        Pattern.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pattern));
        // The pattern is on the screen once the sampler reads it back.
        std::unique_ptr<OS::TColorSampler> Sampler = Platform.CreateColorSampler();
        const auto PatternShown = [&] {
            for (const auto &[X, Y] : {std::pair{0, 0}, std::pair{PatternSize - 1, PatternSize - 1}})
                if (Sampler->GetColor(PatternLeft + X, PatternTop + Y, 1) != ToTColor(PatternColor(X, Y)))
                    return false;
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(PatternShown, 5000)) << "the pattern window never reached the screen";

        Window = std::make_unique<TfmZozezIruved>(Platform);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // The design size of the magnifier, whatever the screen's pixels per inch; set
        // once the window has laid itself out.
        Child<TPaintBox>(*Window, "pbZoom")->resize(126, 126);
    }

    static TColor ToTColor(QRgb Rgb) { return qRed(Rgb) | qGreen(Rgb) << 8 | qBlue(Rgb) << 16; }

    // The magnifier after the pick loop saw the pointer at pattern pixel (X, Y).
    QImage PaintedAt(int X, int Y)
    {
        Platform.Pointer = {PatternLeft + X, PatternTop + Y};
        Window->PickLoopTick();
        return Child<TPaintBox>(*Window, "pbZoom")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The window reads and writes its settings here, never in a real user's home.
    TestSupport::TTemporaryHome Home;
    TRealScreenPlatform Platform;
    TPatternWindow Pattern;
    std::unique_ptr<TfmZozezIruved> Window;
};

const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);

TEST_F(GUIZoom, NineTimesWithAveragedSampleShowsTheScreenCrosshairAndMarker)
{
    Child<QAction>(*Window, "acZoom9x")->setChecked(true);
    Child<QAction>(*Window, "acColorPickingArea3Px")->setChecked(true);
    constexpr int CursorX = 20;
    constexpr int CursorY = 25;
    const QImage Image = PaintedAt(CursorX, CursorY);
    ASSERT_EQ(Image.size(), QSize(126, 126));

    // The frame stays black all around.
    for (int I = 0; I < 126; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Image.pixel(I, 0), Black);
        EXPECT_EQ(Image.pixel(I, 125), Black);
        EXPECT_EQ(Image.pixel(0, I), Black);
        EXPECT_EQ(Image.pixel(125, I), Black);
    }
    // The red crosshair covers pixels 1 to 124 of row and column 62, over the marker.
    for (int I = 1; I < 125; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Image.pixel(I, 62), Red);
        EXPECT_EQ(Image.pixel(62, I), Red);
    }
    // The silver marker runs along columns and rows 47 and 77.
    for (int I = 47; I <= 77; ++I) {
        if (I == 62)
            continue;
        SCOPED_TRACE(I);
        EXPECT_EQ(Image.pixel(I, 47), Silver);
        EXPECT_EQ(Image.pixel(I, 77), Silver);
        EXPECT_EQ(Image.pixel(47, I), Silver);
        EXPECT_EQ(Image.pixel(77, I), Silver);
    }
    // The screen square from the cursor - 6 to the cursor + 6 fills the inside: the middle
    // of each block of about 9.5 pixels shows its screen pixel.
    for (int Row = 0; Row < 13; ++Row)
        for (int Column = 0; Column < 13; ++Column) {
            SCOPED_TRACE(testing::Message() << "screen offset " << Column - 6 << ", " << Row - 6);
            const int X = 1 + static_cast<int>((Column + 0.5) * 124 / 13);
            const int Y = 1 + static_cast<int>((Row + 0.5) * 124 / 13);
            EXPECT_EQ(Image.pixel(X, Y), PatternColor(CursorX + Column - 6, CursorY + Row - 6));
        }
}

TEST_F(GUIZoom, OnePixelSampleShowsNoMarker)
{
    Child<QAction>(*Window, "acZoom15x")->setChecked(true);
    Child<QAction>(*Window, "acColorPickingArea1Px")->setChecked(true);
    const QImage Image = PaintedAt(24, 24);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            ASSERT_NE(Image.pixel(X, Y), Silver) << X << ", " << Y;
    EXPECT_EQ(Image.pixel(62, 62), Red);
    // At 15x the cursor's pixel is the middle one of nine, about 13.8 pixels wide.
    EXPECT_EQ(Image.pixel(1 + 4 * 124 / 9 + 2, 1 + 4 * 124 / 9 + 2), PatternColor(24, 24));
}

TEST_F(GUIZoom, SimulateShowsTheScreenAsThatReaderSeesIt)
{
    Child<QAction>(*Window, "acZoom15x")->setChecked(true);
    Child<QAction>(*Window, "acColorPickingArea1Px")->setChecked(true);
    auto *Zoom = Child<TPaintBox>(*Window, "pbZoom");
    emit Zoom->customContextMenuRequested(QPoint(10, 10));
    auto *Menu = Child<QMenu>(*Window, "pmZoom");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu));
    EXPECT_EQ(Child<QMenu>(*Window, "mmiSimulate")->title(), QStringLiteral("Simulate"));
    Menu->hide();
    EXPECT_TRUE(Child<QAction>(*Window, "acSimulateNormal")->isChecked());

    Child<QAction>(*Window, "acSimulateDeuteranopia")->trigger();
    const QImage Image = PaintedAt(24, 24);
    const QRgb Screen = PatternColor(24, 24);
    const TRGB Seen = SplitColor(SimulateVision(ToTColor(Screen), TVisionType::Deuteranopia));
    EXPECT_NE(qRgb(Seen.R, Seen.G, Seen.B), Screen);
    EXPECT_EQ(Image.pixel(1 + 4 * 124 / 9 + 2, 1 + 4 * 124 / 9 + 2), qRgb(Seen.R, Seen.G, Seen.B));
    // The frame and crosshair keep their colours.
    EXPECT_EQ(Image.pixel(0, 0), Black);
    EXPECT_EQ(Image.pixel(62, 62), Red);

    Child<QAction>(*Window, "acSimulateNormal")->trigger();
    EXPECT_EQ(PaintedAt(24, 24).pixel(1 + 4 * 124 / 9 + 2, 1 + 4 * 124 / 9 + 2), Screen);
}

TEST_F(GUIZoom, DisabledZoomShowsOnlyTheFrame)
{
    Child<QAction>(*Window, "acZoomDisable")->setChecked(true);
    Child<QAction>(*Window, "acColorPickingArea3Px")->setChecked(true);
    const QImage Image = PaintedAt(24, 24);
    const QRgb Face = Child<TPaintBox>(*Window, "pbZoom")->palette().color(QPalette::Button).rgb();
    for (int Y = 0; Y < 126; ++Y)
        for (int X = 0; X < 126; ++X) {
            const bool OnFrame = X == 0 || Y == 0 || X == 125 || Y == 125;
            ASSERT_EQ(Image.pixel(X, Y), OnFrame ? Black : Face) << X << ", " << Y;
        }
}

} // namespace
