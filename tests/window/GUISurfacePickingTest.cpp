// Where the desktop lets no program read the screen, the capture and freeze commands pick on
// the program's own surface over the desktop's image.
#include "window/GUISurfacePicking.h"

#include "color/DisplayType.h"
#include "surface/GUIPickSurface.h"
#include "surface/GUISurfaceWindow.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::Child;

// Every pixel of the fake screen tells where it lies: red the column, green the row.
TColor ImageColor(int X, int Y)
{
    return TColor(X & 0xFF) | TColor(Y & 0xFF) << 8 | TColor(0x40) << 16;
}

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
    void SetUp() override
    {
        Platform.Offers = OS::TCapabilities();
        Platform.Offers.PickSurface = true;
        Platform.Capture.Image.Image = DesktopImage(QGuiApplication::primaryScreen()->geometry().size());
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
        return QTest::qWaitFor([&] { return Picking->Open() == Open; }, 5000);
    }

    // The surface's window under the pick point: the one that takes the keys.
    TSurfaceWindow *SurfaceWindow()
    {
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Window = qobject_cast<TSurfaceWindow *>(Top); Window && Window->isVisible())
                return Window;
        ADD_FAILURE() << "no surface window is shown";
        return nullptr;
    }

    OS::TScreenPoint PickPoint() { return Picking->Surface()->PickPoint(); }

    TSurfacePicking *Picking = nullptr;
};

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
    const OS::TScreenPoint Moved{Centre.x() + 2 - 10, Centre.y() - 1 + 10};
    EXPECT_EQ(PickPoint(), Moved);
    EXPECT_EQ(Window->PickLoop().CursorPos(), Moved);
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(),
              QStringLiteral("[%1, %2]").arg(Moved.X).arg(Moved.Y));

    // Escape ends the picking without a capture, and the image goes with the surface.
    QPointer<TPickSurface> Gone = Picking->Surface();
    QTest::keyClick(Surface, Qt::Key_Escape);
    EXPECT_FALSE(Picking->Open());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gone.isNull(); }, 2000));
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Platform.Capture.ImageRequests, 1);
}

TEST_F(SurfacePicking, TheEdgesHoldThePickPoint)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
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

    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{37, 21}));
}

TEST_F(SurfacePicking, TheCaptureCommandTakesThePickPointOfAnOpenSurface)
{
    Picking->Freeze();
    ASSERT_TRUE(WaitForSurface(true));
    Picking->Surface()->MovePickPoint({300, 200});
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
    Picking->Capture();
    ASSERT_TRUE(WaitForSurface(true));
    QTest::mouseMove(SurfaceWindow(), QPoint(120, 80));
    EXPECT_TRUE(WaitForSurface(false));
    EXPECT_EQ(Entries(), std::vector<TColor>{ImageColor(120, 80)});

    QCursor::setPos(-100, -100);
    Picking->Capture();
    ASSERT_TRUE(WaitForSurface(true));
    QTest::qWait(TSurfacePicking::CaptureOnArrivalMs + 100);
    QTest::mouseMove(SurfaceWindow(), QPoint(60, 50));
    EXPECT_TRUE(Picking->Open());
    EXPECT_EQ(PickPoint(), (OS::TScreenPoint{60, 50}));
    QTest::mouseClick(SurfaceWindow(), Qt::LeftButton, {}, QPoint(61, 52));
    EXPECT_FALSE(Picking->Open());
    EXPECT_EQ(Entries(), (std::vector<TColor>{ImageColor(61, 52), ImageColor(120, 80)}));
}

TEST_F(SurfacePicking, WithoutAnImageTheDesktopsOwnPickerStillAddsAColour)
{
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
    QSignalSpy Told(Picking, &TSurfacePicking::Problem);
    Picking->Freeze();
    ASSERT_TRUE(Told.wait(5000));
    EXPECT_EQ(Told.front().front().toString(), QStringLiteral("Install xdg-desktop-portal."));
    EXPECT_FALSE(Picking->Open());
    EXPECT_TRUE(Entries().empty());
    for (QWidget *Top : QApplication::topLevelWidgets())
        if (auto *Box = qobject_cast<QMessageBox *>(Top); Box && Box->isVisible()) {
            EXPECT_EQ(Box->text(), QStringLiteral("Install xdg-desktop-portal."));
            Box->close();
        }
}

} // namespace
