// The wheel window on a real X server: what it paints, read back from the screen, and its
// lifetime.
#include "color/GUIWheels.h"

#include "color/GUIQColor.h"
#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A fatal failure in SetUp keeps the test body from running, so without an X display each test
// ends at the platform check. English is set again before every test, as the captions and label
// texts below depend on it.
class WheelWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "needs an X display (run under xvfb-run)";
        Language().SetLanguage("English");
    }
};

// Reads the screen instead of asking the widget to render itself, which would paint afresh and
// hide a window that never drew its contents.
QImage ScreenImage(QWidget &Window)
{
    return Window.screen()->grabWindow(Window.winId()).toImage();
}

// The pixel at Angle degrees (counter-clockwise from 3 o'clock) and Distance from the
// centre of the window's client area.
QColor PixelAt(const QImage &Image, double Angle, double Distance)
{
    // Image rows count downwards, so the sine is subtracted. At 90 degrees and distance 100 the
    // pixel is straight above the centre, 100 rows up.
    const double Radians = Angle * std::numbers::pi / 180.0;
    const int X = Image.width() / 2 + static_cast<int>(std::lround(std::cos(Radians) * Distance));
    const int Y = Image.height() / 2 - static_cast<int>(std::lround(std::sin(Radians) * Distance));
    return Image.pixelColor(X, Y);
}

TEST_F(WheelWindow, EverySliceIsFilledWithItsColourAndTheHubIsGrey)
{
    struct TCase
    {
        const char *Name;
        TColor Color;
        int Count;
        TWheelType Type;
    };
    const TCase Cases[] = {
        {"EighteenRGB", 0x0000FE, 18, TWheelType::RGB},
        {"SixRYB", 0x3366CC, 6, TWheelType::RYB},
        {"FiftyFourRGB", 0x20A040, 54, TWheelType::RGB},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TfmWheels Window(nullptr, Row.Color, Row.Count, Row.Type);
        // The window lives on the stack, so Qt must not delete it on closing.
        Window.setAttribute(Qt::WA_DeleteOnClose, false);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        const std::vector<TRGB> Slices = WheelSliceColors(SplitColor(Row.Color), Row.Count, Row.Type);
        // The wheel's radius is a third of the client height, 154 pixels for a window of 462. The
        // points below are measured from it.
        const int Radius = Window.height() / 3;
        const double Step = 360.0 / Row.Count;
        QImage Image;
        // The first paint reaches the screen shortly after the window is exposed.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Every poll grabs the screen again. The grab that ends the wait stays in Image, and
            // all the checks below read that one picture.
            Image = ScreenImage(Window);
            return PixelAt(Image, 90, Radius * 0.75) == ToQColor(Slices[0]);
        }));
        // Slice 0 is centred at 12 o'clock and the rest follow counter-clockwise: with six slices
        // the step is 60 degrees, so slice 1 is centred at 150.
        for (int Slice = 0; Slice < Row.Count; ++Slice) {
            SCOPED_TRACE(Slice + 1);
            // Midway between the hub and the ring, on the slice's centre line.
            EXPECT_EQ(PixelAt(Image, 90 + Slice * Step, Radius * 0.75), ToQColor(Slices[Slice]));
        }
        EXPECT_EQ(PixelAt(Image, 0, 0), QColor(0x80, 0x80, 0x80));
        // Thirty pixels out is still hub, so the grey is a disc and not just a dot in the middle.
        EXPECT_EQ(PixelAt(Image, 45, 30), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(PixelAt(Image, 135, Radius), QColor(0x80, 0x80, 0x80)); // the ring
    }
}

TEST_F(WheelWindow, SpokesAndLabelsTakeThePaletteTextColour)
{
    // On a dark desktop palette fixed black marks would vanish into the window's background.
    struct TCase
    {
        const char *Name;
        QColor Background;
        QColor Text;
    };
    const TCase Cases[] = {
        {"Light", QColor(0xEF, 0xEF, 0xEF), QColor(0, 0, 0)},
        {"Dark", QColor(0x31, 0x36, 0x3B), QColor(0xEF, 0xF0, 0xF1)},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TfmWheels Window(nullptr, 0xFF8000, 18, TWheelType::RGB);
        Window.setAttribute(Qt::WA_DeleteOnClose, false);
        QPalette Palette = Window.palette();
        // Both colours are set before the window is shown, so its first paint already uses them.
        Palette.setColor(QPalette::Window, Row.Background);
        Palette.setColor(QPalette::WindowText, Row.Text);
        Window.setPalette(Palette);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        const int Radius = Window.height() / 3;
        // The complement's spoke, below the wheel between the ring and the label.
        QImage Image;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            Image = ScreenImage(Window);
            return PixelAt(Image, 270, Radius + 10) == Row.Text;
        }));
        // The wait reports only true or false. Comparing once more prints the colour found when it
        // times out.
        EXPECT_EQ(PixelAt(Image, 270, Radius + 10), Row.Text);
        // A pixel near the corner, clear of the wheel and the labels, shows the plain background.
        EXPECT_EQ(Image.pixelColor(2, 2), Row.Background);
    }
}

TEST_F(WheelWindow, BothTriadSpokesCarryTheirLabel)
{
    TfmWheels Window(nullptr, 0xFF8000, 18, TWheelType::RGB);
    Window.setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette Palette = Window.palette();
    // Black on white, whatever the desktop's theme, since the ink count below takes every dark
    // pixel for text.
    Palette.setColor(QPalette::Window, Qt::white);
    Palette.setColor(QPalette::WindowText, Qt::black);
    Window.setPalette(Palette);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    // The boxes come from the window's real client area and font. The three texts have to be the
    // English ones it paints, or the boxes would not fit them.
    const TWheelLabelRects Places =
        WheelLabelRects(Window.rect(), Window.fontMetrics(), {"Current Color", "Complement", "Triad"});
    // Text pixels inside each label's box, leaving out the corner where its spoke ends.
    const auto InkIn = [](const QImage &Image, QRect Box) {
        int Ink = 0;
        Box.adjust(2, 2, -2, -2);
        // The comparison adds 1 for each dark pixel; pale edges of smoothed letters do not count.
        for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
            for (int X = Box.left(); X <= Box.right(); ++X)
                Ink += Image.pixelColor(X, Y).lightness() < 128;
        return Ink;
    };
    QImage Image;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        Image = ScreenImage(Window);
        // Asking for more than five pixels keeps a few stray ones from passing as a label. The
        // other three labels are then read from the same grab.
        return InkIn(Image, Places.RightTriad) > 5;
    }));
    EXPECT_GT(InkIn(Image, Places.LeftTriad), 5);
    EXPECT_GT(InkIn(Image, Places.CurrentColor), 5);
    EXPECT_GT(InkIn(Image, Places.Complement), 5);
}

TEST_F(WheelWindow, EveryLabelIsWholeInEveryLanguageAtEveryScale)
{
    // The window is 462 design units square at 120 dots per inch and uses a 9-point font;
    // font and window grow together, but translations differ a lot in length.
    const std::string Before = Language().CurrentLanguage();
    QFont WindowFont = QApplication::font();
    WindowFont.setPointSize(9);
    for (const int Dpi : {96, 120, 144}) {
        // The single-pixel image is never drawn on. It only lends its resolution to the font
        // metrics, so all three scales can be tried on one screen.
        QImage Device(1, 1, QImage::Format_RGB32);
        // Qt wants dots per metre, and an inch is 0.0254 m: 96 dots per inch become 3780.
        Device.setDotsPerMeterX(static_cast<int>(std::lround(Dpi / 0.0254)));
        Device.setDotsPerMeterY(static_cast<int>(std::lround(Dpi / 0.0254)));
        const QFontMetrics Metrics(WindowFont, &Device);
        // At 96 dots per inch 462 units give 369.6, so 370 pixels and a radius of 123; at 144 they
        // give 554.4, so 554.
        const int Size = static_cast<int>(RoundHalfEven(462.0 * Dpi / 120));
        const QRect Client(0, 0, Size, Size);
        const int Radius = Size / 3;
        for (const std::string &Name : Language().SectionNames()) {
            SCOPED_TRACE(Name + " at " + std::to_string(Dpi) + " dpi");
            // The language has to change before the labels are fetched, because the translation is
            // looked up at that moment.
            Language().SetLanguage(Name);
            const TWheelLabels Labels{TranslatedText("Current Color"), TranslatedText("Complement"),
                                      TranslatedText("Triad")};
            const TWheelLabelRects Places = WheelLabelRects(Client, Metrics, Labels);
            // The index in a failure trace follows this order, from 0 for the current colour to 3
            // for the right triad.
            const std::vector<QRect> All = {Places.CurrentColor, Places.Complement, Places.LeftTriad,
                                            Places.RightTriad};
            for (std::size_t Index = 0; Index < All.size(); ++Index) {
                SCOPED_TRACE(Index);
                EXPECT_TRUE(Client.contains(All[Index])) << All[Index].x() << "," << All[Index].y() << " "
                                                         << All[Index].width() << "x" << All[Index].height();
                // Nothing of a label may lie under the wheel, which covers it.
                const QPoint Centre = Client.center();
                // Clamping the centre into the box gives the box's point nearest to it. If that
                // point is farther away than the radius, the whole box is clear of the wheel.
                const int NearX = std::clamp(Centre.x(), All[Index].left(), All[Index].right());
                const int NearY = std::clamp(Centre.y(), All[Index].top(), All[Index].bottom());
                EXPECT_GT(std::hypot(NearX - Centre.x(), NearY - Centre.y()), Radius);
                // Starting after Index compares each pair of labels once, six pairs in all.
                for (std::size_t Other = Index + 1; Other < All.size(); ++Other)
                    EXPECT_FALSE(All[Index].intersects(All[Other])) << Other;
            }
        }
    }
    // The language is shared by the whole program. The checks above do not abort the test, so a
    // failed one still reaches this line.
    Language().SetLanguage(Before);
}

TEST_F(WheelWindow, TheCaptionNamesTheWheelInTheCurrentLanguage)
{
    TfmWheels RGBWheel(nullptr, 0x0000FF, 6, TWheelType::RGB);
    TfmWheels RYBWheel(nullptr, 0x0000FF, 6, TWheelType::RYB);
    RGBWheel.setAttribute(Qt::WA_DeleteOnClose, false);
    RYBWheel.setAttribute(Qt::WA_DeleteOnClose, false);
    RGBWheel.show();
    RYBWheel.show();
    EXPECT_EQ(RGBWheel.windowTitle(), "RGB Colour Wheel");
    EXPECT_EQ(RYBWheel.windowTitle(), "RYB Colour Wheel");
    // 462 by 462 at 120 dots per inch, scaled to the screen's.
    const int Size = static_cast<int>(RoundHalfEven(462.0 * RGBWheel.logicalDpiX() / 120));
    // The minimum equals the opening size, so the window cannot be made smaller than its drawing
    // needs.
    EXPECT_EQ(RGBWheel.minimumSize(), QSize(Size, Size));
    EXPECT_EQ(RGBWheel.size(), QSize(Size, Size));
}

TEST_F(WheelWindow, WindowsKeepTheirOwnCountsAndAreFreedWhenClosed)
{
    QWidget Owner;
    Owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Owner));
    // A QPointer turns null when its window is destroyed, which makes the deletion visible below
    // without touching freed memory.
    QPointer<TfmWheels> First = OpenColorWheel(&Owner, 0x0000FF, 6, TWheelType::RGB);
    QPointer<TfmWheels> Second = OpenColorWheel(&Owner, 0x0000FF, 54, TWheelType::RYB);
    // A count of 0 stands for no choice made.
    QPointer<TfmWheels> Unchosen = OpenColorWheel(&Owner, 0x0000FF, 0, TWheelType::RGB);
    ASSERT_TRUE(First && Second && Unchosen);
    EXPECT_TRUE(First->isVisible());
    EXPECT_TRUE(Second->isVisible());
    EXPECT_EQ(First->NumberOfColors(), 6);
    EXPECT_EQ(Second->NumberOfColors(), 54);
    EXPECT_EQ(Second->WheelType(), TWheelType::RYB);
    // With no count chosen the wheel draws the default, and nothing else changes.
    EXPECT_EQ(Unchosen->NumberOfColors(), 18);

    First->close();
    // Closing only schedules the deletion; it happens once the event loop runs, which the wait
    // allows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return First.isNull(); }));
    // Closing one wheel must leave the others open, though they share an owner.
    EXPECT_FALSE(Second.isNull());
    Second->close();
    Unchosen->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Second.isNull() && Unchosen.isNull(); }));
}

TEST_F(WheelWindow, AColourWithoutHueOpensNothingAndSaysWhy)
{
    QWidget Owner;
    QString Message;
    // In the first three values all channels are equal, so there is no hue to start a wheel from.
    // clNone has to be refused as well.
    for (TColor Color : {TColor{0x808080}, TColor{0x000000}, TColor{0xFFFFFF}, clNone}) {
        SCOPED_TRACE(Color);
        // Cleared each time, so a colour that brings up no box cannot pass with the previous
        // message.
        Message.clear();
        // The box is modal: answer it from inside its own event loop.
        QTimer::singleShot(0, [&Message] {
            // The timer is set before the call because OpenColorWheel does not return until the
            // box is answered. If no box is up, Message stays empty and the checks below fail.
            if (auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Message = Box->text();
                EXPECT_EQ(Box->icon(), QMessageBox::Information);
                Box->accept();
            }
        });
        EXPECT_EQ(OpenColorWheel(&Owner, Color, 18, TWheelType::RGB), nullptr);
        // The refusal is a text still to be translated, while the box shows it in the current
        // language.
        EXPECT_EQ(Message.toStdString(), Translate(*ColorWheelRefusal(Color)));
        EXPECT_FALSE(Message.isEmpty());
    }
}

} // namespace
