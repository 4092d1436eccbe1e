// Where the desktop lets no program read the screen, the capture and freeze commands pick on
// the program's own surface over the desktop's image.
#include "window/GUISurfacePicking.h"

#include "color/DisplayType.h"
#include "lang/GUILang.h"
#include "surface/GUIPickSurface.h"
#include "surface/GUISurfaceWindow.h"
#include "support/MainWindowFixture.h"
#include "window/GUIPaintBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

using TestSupport::Child;

// Every pixel of the fake screen tells where it lies: red the column, green the row.
TColor ImageColor(int X, int Y)
{
    // TColor keeps red in the lowest byte, so (37, 21) gives 0x401525. Coordinates wrap at 256:
    // column 300 has red 44, and pixels 256 apart share a colour.
    return TColor(X & 0xFF) | TColor(Y & 0xFF) << 8 | TColor(0x40) << 16;
}

// Paints the same colours as ImageColor, but in QRgb's byte order with red above green and blue.
// The two formulas must change together, or the expected colours no longer match the image.
QImage DesktopImage(QSize Size)
{
    QImage Image(Size, QImage::Format_RGB32);
    for (int Y = 0; Y < Size.height(); ++Y)
        for (int X = 0; X < Size.width(); ++X)
            Image.setPixel(X, Y, qRgb(X & 0xFF, Y & 0xFF, 0x40));
    return Image;
}

class SurfacePicking : public TestSupport::TMainWindowTest
{
protected:
    // The fake platform's offers and image are set before the base SetUp, and Window is used only
    // after it. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        // Starts from default capabilities so that the pick surface is the one thing switched on
        // here.
        Platform.Offers = OS::TCapabilities();
        Platform.Offers.PickSurface = true;
        // One image pixel per physical pixel, as the desktop gives it at any scale.
        const QScreen *Screen = QGuiApplication::primaryScreen();
        // geometry() is in logical pixels, so it is multiplied by the ratio: an 800 x 600 screen
        // at ratio 2 needs a 1600 x 1200 image.
        Platform.Capture.Image.Image = DesktopImage(Screen->geometry().size() * Screen->devicePixelRatio());
        // No pointer over the screens until the test moves one there.
        QCursor::setPos(-100, -100);
        TMainWindowTest::SetUp();
        Window->show();
        Picking = Window->SurfacePicking();
        ASSERT_NE(Picking, nullptr);
    }

    // Runs the event loop until the surface is open (or, for false, closed).
    bool WaitForSurface(bool Open)
    {
        // Gives up after five seconds and then returns false. Tests assert the result before they
        // touch Surface(), which they may use only while the surface is open.
        return QTest::qWaitFor([&] { return Picking->Open() == Open; }, 5000);
    }

    // The surface's window under the pick point: the one that takes the keys.
    TSurfaceWindow *SurfaceWindow()
    {
        // Takes the first visible surface window and skips hidden ones, such as those of a surface
        // just closed. With none visible it records a failure and returns null, but the calling
        // test goes on, so a caller that continues must check the pointer.
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Window = qobject_cast<TSurfaceWindow *>(Top); Window && Window->isVisible())
                return Window;
        ADD_FAILURE() << "no surface window is shown";
        return nullptr;
    }

    // Counted in image pixels, not logical ones, and valid only while a surface is open, because
    // Surface() is dereferenced.
    OS::TScreenPoint PickPoint() { return Picking->Surface()->PickPoint(); }

    // Obtained from Window in SetUp and not deleted by the fixture.
    TSurfacePicking *Picking = nullptr;
};

// Compares the logical centre of the screen directly with the pick point, which counts image
// pixels; the two agree where the device pixel ratio is 1.
TEST_F(SurfacePicking, FreezeOpensTheSurfaceAtTheScreenCentreAndTheKeysMoveThePickPoint)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    const QRect Screen = Window->screen()->geometry();
    const QPoint Centre(Screen.x() + Screen.width() / 2, Screen.y() + Screen.height() / 2);
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{Centre.x(), Centre.y()}));
    // The magnifier and the readout follow the pick point.
    EXPECT_EQ(Window->PickLoop().CursorPos(), PickPoint());
    EXPECT_EQ(Window->PickLoop().SampledColor(), ImageColor(Centre.x(), Centre.y()));

    TSurfaceWindow *Surface = SurfaceWindow();
    ASSERT_NE(Surface, nullptr);
    QTest::keyClick(Surface, Qt::Key_Right);
    QTest::keyClick(Surface, Qt::Key_Right);
    QTest::keyClick(Surface, Qt::Key_Up);
    QTest::keyClick(Surface, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Surface, Qt::Key_Left, Qt::ShiftModifier);
    // A plain arrow moves one pixel and Shift makes it ten: two Rights and a Shift+Left give -8
    // across, an Up and a Shift+Down give +9 down. From (640, 512) the point ends at (632, 521).
    const OS::TScreenPoint Moved{Centre.x() + 2 - 10, Centre.y() - 1 + 10};
    EXPECT_EQ(PickPoint(), Moved);
    EXPECT_EQ(Window->PickLoop().CursorPos(), Moved);
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(),
              QStringLiteral("[%1, %2]").arg(Moved.X).arg(Moved.Y));

    // Escape ends the picking without a capture, and the image goes with the surface.
    QPointer<TPickSurface> Gone = Picking->Surface();
    QTest::keyClick(Surface, Qt::Key_Escape);
    EXPECT_FALSE(Picking->Open());
    // The surface may be destroyed only when the event loop runs again, so the test waits for the
    // QPointer to become null instead of checking it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gone.isNull(); }, 2000));
    EXPECT_TRUE(Entries().empty());
    // One request covers the whole session: the moves above read their colours from the image
    // already fetched.
    EXPECT_EQ(Platform.Capture.ImageRequests, 1);
}

TEST_F(SurfacePicking, TheEdgesHoldThePickPoint)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    // From column 0 a Shift+Left would lead to -10 and from row 0 an Up to -1; both are held at 0.
    // MovePickPoint clamps as well, so a far target lands on the last pixel, width - 1 and height
    // - 1.
    Picking->Surface()->MovePickPoint({0, 0});
    TSurfaceWindow *Surface = SurfaceWindow();
    QTest::keyClick(Surface, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Surface, Qt::Key_Up);
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{0, 0}));
    Picking->Surface()->MovePickPoint({100000, 100000});
    const QSize Size = Platform.Capture.Image.Image.size();
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{Size.width() - 1, Size.height() - 1}));
}

TEST_F(SurfacePicking, ReturnCapturesIntoTheListAndOntoTheClipboardAndTheNextSurfaceStartsThere)
{
    Child<QAction>(*Window, "acAutoCopy")->setChecked(true);
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({37, 21});
    QTest::keyClick(SurfaceWindow(), Qt::Key_Return);
    EXPECT_FALSE(Picking->Open());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries().front(), ImageColor(37, 21));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString(FormatColor(ImageColor(37, 21), TDisplayType::HTML, false)));

    // The second surface must open at the last captured point and not at the screen centre, where
    // the first one starts.
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{37, 21}));
}

TEST_F(SurfacePicking, TheCaptureCommandTakesThePickPointOfAnOpenSurface)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({300, 200});
    // With a surface already open, Capture takes the pick point at once instead of opening another
    // or waiting for the pointer. Freeze, by contrast, acts as a toggle, and its second call
    // leaves the list at one entry.
    Picking->Capture();
    EXPECT_FALSE(Picking->Open());
    EXPECT_EQ(Entries(), std::vector<TColor>{ImageColor(300, 200)});
    // The freeze command closes a surface without a capture.
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Freeze();
    EXPECT_FALSE(Picking->Open());
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(SurfacePicking, ACaptureTakesThePointerWhereItArrivesAtOnceAndWaitsWhenItComesLate)
{
    // The pointer is off the screen when the surface opens, so the first mouse move counts as its
    // arrival. Within CaptureOnArrivalMs that arrival is itself the capture, with no click.
    Picking->Capture();
    ASSERT_TRUE(WaitForSurface(true));
    QTest::mouseMove(SurfaceWindow(), QPoint(120, 80));
    EXPECT_TRUE(WaitForSurface(false));
    EXPECT_EQ(Entries(), std::vector<TColor>{ImageColor(120, 80)});

    // Puts the pointer away again, so the second surface also opens without one and the next move
    // is again an arrival.
    QCursor::setPos(-100, -100);
    Picking->Capture();
    ASSERT_TRUE(WaitForSurface(true));
    // Waits 100 ms past the limit, so the arrival below only moves the pick point and the surface
    // stays open for a click.
    QTest::qWait(TSurfacePicking::CaptureOnArrivalMs + 100);
    QTest::mouseMove(SurfaceWindow(), QPoint(60, 50));
    EXPECT_TRUE(Picking->Open());
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{60, 50}));
    QTest::mouseClick(SurfaceWindow(), Qt::LeftButton, {}, QPoint(61, 52));
    EXPECT_FALSE(Picking->Open());
    // The click captures its own position, (61, 52), not the (60, 50) of the move before it. The
    // newest entry stands first in the list.
    EXPECT_EQ(Entries(), (std::vector<TColor>{ImageColor(61, 52), ImageColor(120, 80)}));
}

TEST_F(SurfacePicking, WithoutAnImageTheDesktopsOwnPickerStillAddsAColour)
{
    // A null image means there is nothing to show on a surface, so the capture falls back to the
    // desktop's picker. Its colour must reach the list unchanged, after exactly one request.
    Platform.Capture.Image = {QImage(), "The desktop refused to share the screen.", true};
    Platform.Capture.CanPickColor = true;
    Platform.Capture.Picked.Color = 0x336699;
    Picking->Capture();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Entries().empty(); }, 5000));
    EXPECT_EQ(Entries(), std::vector<TColor>{0x336699});
    EXPECT_FALSE(Picking->Open());
    EXPECT_EQ(Platform.Capture.PickRequests, 1);
}

TEST_F(SurfacePicking, WithoutAnImageOrAPickerTheUserIsToldWhy)
{
    Platform.Capture.Image = {QImage(), "Install xdg-desktop-portal.", false};
    // The spy has to be attached before Freeze(). Its wait() counts only signals that arrive while
    // it runs, so the test also requires Problem to come from the event loop and not from within
    // Freeze() itself.
    QSignalSpy Told(Picking, &TSurfacePicking::Problem);
    Picking->Freeze();
    ASSERT_TRUE(Told.wait(5000));
    EXPECT_EQ(Told.front().front().toString(), QStringLiteral("Install xdg-desktop-portal."));
    EXPECT_FALSE(Picking->Open());
    EXPECT_TRUE(Entries().empty());
    // If a message box is up it must carry the same text as the signal, and it is closed so that
    // it does not stay open into later tests.
    for (QWidget *Top : QApplication::topLevelWidgets())
        if (auto *Box = qobject_cast<QMessageBox *>(Top); Box && Box->isVisible()) {
            EXPECT_EQ(Box->text(), QStringLiteral("Install xdg-desktop-portal."));
            Box->close();
        }
}

// The swatch's colour just inside its frame, in device pixels.
QColor SwatchColor(QWidget &Swatch)
{
    // Two pixels in from the corner clears the frame; pixel (0, 0) would give the frame's colour
    // instead.
    return Swatch.grab().toImage().pixelColor(2, 2);
}

TEST_F(SurfacePicking, ThePickCommandOpensTheSurfaceFromItsButtonItsMenuEntryAndItsShortcut)
{
    auto *Button = Find<QToolButton>("bbPick");
    QAction *Pick = Find<QAction>("acPick");
    ASSERT_TRUE(Button->isVisible());
    EXPECT_EQ(Button->defaultAction(), Pick);
    EXPECT_EQ(Button->accessibleName(), QStringLiteral("Pick from Screen"));
    EXPECT_TRUE(Find<QMenu>("mmiTools")->actions().contains(Pick));

    QTest::mouseClick(Button, Qt::LeftButton);
    ASSERT_TRUE(WaitForSurface(true));
    QTest::keyClick(SurfaceWindow(), Qt::Key_Escape);
    ASSERT_FALSE(Picking->Open());

    // A shortcut fires only in the active window, and the surface had the focus until now, so the
    // main window is activated before Ctrl+P is sent.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSurface(true));
    QTest::keyClick(SurfaceWindow(), Qt::Key_Escape);
    // Each opening asks for a fresh image: one for the button and one for the shortcut.
    EXPECT_EQ(Platform.Capture.ImageRequests, 2);

    // The button's name follows the language, as the command's caption does.
    Language().SetLanguage("German");
    Window->TranslateCaptions();
    EXPECT_EQ(Button->accessibleName(), QString::fromStdString(Translate("Pick from Screen")));
    // Guards the check above, which would also hold if the German catalogue had no entry and
    // Translate handed back the English text.
    EXPECT_NE(Button->accessibleName(), QStringLiteral("Pick from Screen"));
}

TEST_F(SurfacePicking, WithoutGlobalHotkeysTheHintLineSaysHowToPick)
{
    auto *Hint = Find<QLabel>("lbHint");
    EXPECT_TRUE(Hint->isVisible());
    EXPECT_TRUE(Hint->text().contains(QStringLiteral("the button beside the swatch")))
        << Hint->text().toStdString();
    // The shortcut is read from the action, so the hint must follow whatever key the command has,
    // in the platform's own notation.
    EXPECT_TRUE(
        Hint->text().contains(Find<QAction>("acPick")->shortcut().toString(QKeySequence::NativeText)));
    EXPECT_TRUE(Hint->text().contains(QStringLiteral("\"hueloft freeze\"")));
    EXPECT_TRUE(Find<QLineEdit>("edCurrentColor")->text().isEmpty());
}

TEST_F(SurfacePicking, BeforeTheFirstPickTheSwatchAndTheReadoutShowNoColour)
{
    auto *Swatch = Find<TPaintBox>("pbColor");
    const QImage Painted = Swatch->grab().toImage();
    // A hatched field, not a flat colour that would read as one.
    QSet<QRgb> Inside;
    // Leaves out a two-pixel border, since the frame would add a second colour and let a flat
    // field pass.
    for (int Y = 2; Y < Painted.height() - 2; ++Y)
        for (int X = 2; X < Painted.width() - 2; ++X)
            Inside.insert(Painted.pixel(X, Y));
    EXPECT_GT(Inside.size(), 1);
    EXPECT_TRUE(Find<QLabel>("lbColor")->text().isEmpty());
    // A new notation writes no colour that nobody read.
    Find<QComboBox>("cmbDisplayType")->setCurrentIndex(1);
    EXPECT_TRUE(Find<QLabel>("lbColor")->text().isEmpty());
}

TEST_F(SurfacePicking, AfterReturnTheReadoutShowsTheCaptureAndAfterEscapeWhatItShowedBefore)
{
    auto *Readout = Find<QLabel>("lbColor");
    auto *Position = Find<QLabel>("lbPosition");
    auto *Swatch = Find<TPaintBox>("pbColor");
    auto *Magnifier = Find<TPaintBox>("pbZoom");
    // Counts the distinct colours in a box. The desktop image gives neighbouring pixels different
    // colours, so a high count means the image is shown, while two or fewer leaves room for just a
    // frame and a flat fill.
    const auto ColorsIn = [](QWidget &Box) {
        const QImage Image = Box.grab().toImage();
        QSet<QRgb> Colors;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Colors.insert(Image.pixel(X, Y));
        return Colors.size();
    };
    const QString Captured =
        QString::fromStdString(FormatColor(ImageColor(37, 21), TDisplayType::HTML, false));

    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({37, 21});
    EXPECT_GT(ColorsIn(*Magnifier), 20) << "the magnifier shows the surface's image while it is open";
    QTest::keyClick(SurfaceWindow(), Qt::Key_Return);
    ASSERT_FALSE(Picking->Open());
    EXPECT_EQ(Readout->text(), Captured);
    EXPECT_EQ(Position->text(), QStringLiteral("[37, 21]"));
    EXPECT_EQ(SwatchColor(*Swatch), QColor(37, 21, 0x40));
    EXPECT_EQ(Find<QLineEdit>("edCurrentColor")->text(), Captured);
    EXPECT_LE(ColorsIn(*Magnifier), 2) << "no image of a screen that is no longer shown";

    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({90, 60});
    // The readout follows the point while the surface is open, so Escape has something to undo:
    // the labels and swatch must go back to the capture at (37, 21).
    EXPECT_EQ(Position->text(), QStringLiteral("[90, 60]"));
    QTest::keyClick(SurfaceWindow(), Qt::Key_Escape);
    ASSERT_FALSE(Picking->Open());
    EXPECT_EQ(Readout->text(), Captured);
    EXPECT_EQ(Position->text(), QStringLiteral("[37, 21]"));
    EXPECT_EQ(SwatchColor(*Swatch), QColor(37, 21, 0x40));
    EXPECT_LE(ColorsIn(*Magnifier), 2);
    // Nothing reads a place nobody picked: a changed option finds nothing to read again.
    Find<QAction>("acColorManaged")->trigger();
    // Runs one tick by hand after the option changed. If it sampled again, the position or the
    // swatch would move away from the captured values.
    Window->PickLoopTick();
    EXPECT_EQ(Position->text(), QStringLiteral("[37, 21]"));
    EXPECT_EQ(SwatchColor(*Swatch), QColor(37, 21, 0x40));
    // The readout follows a new notation with the colour it shows, not the last one seen.
    Find<QComboBox>("cmbDisplayType")->setCurrentIndex(1);
    // Index 1 of the combo box is taken as TDisplayType(1). The colour must be the captured one
    // and not that of (90, 60), which was seen last but cancelled.
    EXPECT_EQ(Readout->text(),
              QString::fromStdString(FormatColor(ImageColor(37, 21), TDisplayType(1), false)));
}

// These run at scale 1 and again at scale 2, where an image pixel is half a logical one.
class SurfacePickingAtAnyScale : public SurfacePicking
{
protected:
    // Cuts the ratio to a whole number, which is exact for the scales 1 and 2; a scale of 1.5
    // would become 1.
    int Ratio() const { return int(QGuiApplication::primaryScreen()->devicePixelRatio()); }
};

TEST_F(SurfacePickingAtAnyScale, TheMarkFramesThePickPixelInBlackAndWhiteAndLeavesItBare)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    // Odd coordinates matter at scale 2: 301 is the second half of logical pixel 150, so a mark
    // drawn on whole logical pixels would start at 300 and miss it.
    const OS::TScreenPoint Point{301, 201};
    Picking->Surface()->MovePickPoint(Point);
    TSurfaceWindow *Surface = SurfaceWindow();
    ASSERT_NE(Surface, nullptr);
    const QImage Shown = Surface->grab().toImage();
    ASSERT_EQ(Shown.width(), Platform.Capture.Image.Image.width()) << "one image pixel per device pixel";
    // Each ring is one logical pixel wide. At ratio 1, step 1 is black, step 2 white and step 3
    // the bare image; at ratio 2, steps 1 and 2 are black, 3 and 4 white, and 5 the image.
    const int Ring = Ratio();
    EXPECT_EQ(Shown.pixelColor(Point.X, Point.Y), QColor(Point.X & 0xFF, Point.Y & 0xFF, 0x40));
    for (const auto &[Dx, Dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}})
        for (int Step = 1; Step <= 2 * Ring + 1; ++Step) {
            SCOPED_TRACE(testing::Message() << "direction " << Dx << "," << Dy << " step " << Step);
            const QColor Expected =
                Step <= Ring       ? QColor(Qt::black)
                : Step <= 2 * Ring ? QColor(Qt::white)
                                   : QColor((Point.X + Dx * Step) & 0xFF, (Point.Y + Dy * Step) & 0xFF, 0x40);
            EXPECT_EQ(Shown.pixelColor(Point.X + Dx * Step, Point.Y + Dy * Step), Expected);
        }

    // The mark moves with the pick point: none is left where it was.
    QTest::keyClick(Surface, Qt::Key_Right, Qt::ShiftModifier);
    const QImage Moved = Surface->grab().toImage();
    // The point moved ten pixels to 311, so pixel 300 must show the image again, with red 44, and
    // the black ring now starts at 310.
    EXPECT_EQ(Moved.pixelColor(Point.X - 1, Point.Y), QColor((Point.X - 1) & 0xFF, Point.Y & 0xFF, 0x40));
    EXPECT_EQ(Moved.pixelColor(Point.X + 10 - 1, Point.Y), QColor(Qt::black));
}

TEST_F(SurfacePickingAtAnyScale, PositionAndDistanceAreInLayoutUnitsAsThePickCommandTakesThem)
{
    const int R = Ratio();
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({301, 201});
    // The label divides image pixels by the ratio and drops the remainder: (301, 201) reads [301,
    // 201] at scale 1 and [150, 100] at scale 2.
    EXPECT_EQ(Find<QLabel>("lbPosition")->text(), QStringLiteral("[%1, %2]").arg(301 / R).arg(201 / R));
    // The layout point read back as `hueloft pick X Y` reads it lies on the same logical pixel.
    const OS::TScreenPoint Back = Picking->Surface()->Map().ToImage(301 / R, 201 / R);
    // Only the layout point has to survive the round trip. At scale 2 several image pixels share
    // one layout point, so Back need not be (301, 201) itself.
    EXPECT_EQ(Picking->LayoutPoint(Back), (OS::TScreenPoint{301 / R, 201 / R}));
    QTest::keyClick(SurfaceWindow(), Qt::Key_Return);
    // The first capture has no earlier one to measure from, so the distance reads zero.
    EXPECT_EQ(Find<QLabel>("lbDist")->text(), QStringLiteral("|0, 0|"));

    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({561, 401});
    QTest::keyClick(SurfaceWindow(), Qt::Key_Return);
    EXPECT_EQ(Find<QLabel>("lbPosition")->text(), QStringLiteral("[%1, %2]").arg(561 / R).arg(401 / R));
    // The distance counts both end points, hence the + 1, and is taken between layout positions:
    // |261, 201| at scale 1, and at scale 2 280 - 150 + 1 and 200 - 100 + 1, which is |131, 101|.
    EXPECT_EQ(Find<QLabel>("lbDist")->text(),
              QStringLiteral("|%1, %2|").arg(561 / R - 301 / R + 1).arg(401 / R - 201 / R + 1));
}

} // namespace
