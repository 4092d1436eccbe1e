// The headless Wayland desktop that the Wayland end-to-end tests run in: what they rely on
// holds there at every scale. A colour shows exactly where it was put, keys reach the focused
// window, the clipboard reads back, the portal's screenshot has each pixel where the screen
// has it, and the built picker starts there as a Wayland program.
#include "support/WaylandDesktop.h"

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

using namespace TestSupport;

namespace {

// Inside the layout at every scale the tests run at (640x400 at scale 2).
constexpr TLayoutRect Patch{100, 80, 200, 120};

class WaylandSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Desktop.Running()) << "runs only inside tests/support/wayland-session";
        Desktop.Prepare();
    }

    // The physical pixel at the top left of layout point (X, Y).
    int Physical(int Layout) const { return static_cast<int>(std::lround(Layout * Desktop.Scale())); }

    TWaylandDesktop Desktop;
};

TEST_F(WaylandSessionTest, ColourWindowCoversExactlyItsPlace)
{
    const std::string Colour = "c03020";
    const std::string AppId = Desktop.ShowColour(Colour, Patch);
    ASSERT_FALSE(AppId.empty());

    const int Right = Patch.X + Patch.Width;
    const int Bottom = Patch.Y + Patch.Height;
    struct TPoint
    {
        const char *Name;
        int X;
        int Y;
        bool Inside;
    };
    const TPoint Points[] = {
        {"TopLeft", Patch.X, Patch.Y, true},       {"BottomRight", Right - 1, Bottom - 1, true},
        {"LeftOfIt", Patch.X - 1, Patch.Y, false}, {"AboveIt", Patch.X, Patch.Y - 1, false},
        {"RightOfIt", Right, Bottom - 1, false},   {"BelowIt", Right - 1, Bottom, false},
    };
    const QImage Screen = Desktop.Screen();
    ASSERT_EQ(Screen.size(), QSize(Desktop.PhysicalWidth(), Desktop.PhysicalHeight()));
    for (const TPoint &Point : Points) {
        SCOPED_TRACE(Point.Name);
        const std::string Expected = Point.Inside ? Colour : Desktop.Background();
        EXPECT_EQ(Desktop.PixelAt(Point.X, Point.Y), Expected);
    }
    // The edges in physical pixels: the last one inside and the first one outside.
    EXPECT_EQ(ColourText(Screen, Physical(Right) - 1, Physical(Bottom) - 1), Colour);
    EXPECT_EQ(ColourText(Screen, Physical(Right), Physical(Bottom) - 1), Desktop.Background());
    EXPECT_EQ(ColourText(Screen, Physical(Patch.X) - 1, Physical(Patch.Y)), Desktop.Background());

    const std::optional<TDesktopWindow> Focused = Desktop.FocusedWindow();
    ASSERT_TRUE(Focused.has_value());
    EXPECT_EQ(Focused->AppId, AppId);
    EXPECT_TRUE(Focused->Floating);
    EXPECT_EQ(Focused->Output, "HEADLESS-1");
    EXPECT_EQ(Focused->Rect.X, Patch.X);
    EXPECT_EQ(Focused->Rect.Y, Patch.Y);
    EXPECT_EQ(Focused->Rect.Width, Patch.Width);
    EXPECT_EQ(Focused->Rect.Height, Patch.Height);

    Desktop.CloseWindow(AppId);
    EXPECT_TRUE(WaitUntil([&] { return Desktop.PixelAt(Patch.X, Patch.Y) == Desktop.Background(); }));
}

TEST_F(WaylandSessionTest, KeysReachTheFocusedWindow)
{
    const std::string Typed = Desktop.HomePath() + "/typed";
    const std::string AppId = Desktop.ShowColour(
        "10e0a0", Patch,
        {"sh", "-c", "read Line && printf %s \"$Line\" > \"$0.part\" && mv \"$0.part\" \"$0\"", Typed});
    ASSERT_FALSE(AppId.empty());
    // Ctrl+U clears the line so far: the modifier arrives with its key.
    Desktop.Type("lost");
    Desktop.PressKey("u", {"ctrl"});
    Desktop.Type("hello 42");
    Desktop.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(Typed) == "hello 42"; }, std::chrono::seconds(10)))
        << "typed: " << ReadWholeFile(Typed);
    Desktop.CloseWindow(AppId);
}

TEST_F(WaylandSessionTest, ClipboardReadsBack)
{
    EXPECT_EQ(RunProgram("/usr/bin/wl-copy", {"clipboard text 7"}).Status, 0);
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "clipboard text 7"; }))
        << "clipboard: " << Desktop.Clipboard();
}

TEST_F(WaylandSessionTest, PortalScreenshotHasEachPixelWhereTheScreenHasIt)
{
    const std::string Colour = "2060d0";
    const std::string AppId = Desktop.ShowColour(Colour, Patch);
    ASSERT_FALSE(AppId.empty());

    std::string Uri;
    const QImage Shot = Desktop.PortalScreenshot(&Uri);
    ASSERT_FALSE(Shot.isNull());
    // The image is the output's physical pixels, whatever its scale.
    EXPECT_EQ(Shot.size(), QSize(Desktop.PhysicalWidth(), Desktop.PhysicalHeight())) << Uri;
    const int Right = Physical(Patch.X + Patch.Width);
    const int Bottom = Physical(Patch.Y + Patch.Height);
    EXPECT_EQ(ColourText(Shot, Physical(Patch.X), Physical(Patch.Y)), Colour);
    EXPECT_EQ(ColourText(Shot, Right - 1, Bottom - 1), Colour);
    EXPECT_EQ(ColourText(Shot, Right, Bottom - 1), Desktop.Background());
    EXPECT_EQ(ColourText(Shot, Physical(Patch.X) - 1, Physical(Patch.Y)), Desktop.Background());
    Desktop.CloseWindow(AppId);
}

TEST_F(WaylandSessionTest, PickerStartsAsANativeWaylandWindow)
{
    // The desktop has no X server, so a window that shows is the program's own Wayland one.
    TChildProcess Picker = Desktop.StartPicker();
    std::optional<TDesktopWindow> Main;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const TDesktopWindow &Window : Desktop.Windows())
                if (Window.AppId == "hueloft" && Window.Title == "Hueloft ")
                    Main = Window;
            return Main.has_value();
        },
        std::chrono::seconds(60)));
    ASSERT_TRUE(Main.has_value());
    EXPECT_EQ(Main->Output, "HEADLESS-1");
    EXPECT_GT(Main->Rect.Width, 0);
    EXPECT_TRUE(Picker.Running());
}

} // namespace
