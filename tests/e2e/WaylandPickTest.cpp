// Picking on a real Wayland desktop through its portal, at every output scale: the window's
// Pick command and the capture and freeze commands open the pick surface over the desktop's screenshot, the
// keys move the pick point by physical pixels, Return captures onto the clipboard and Escape leaves, the
// pointer that the desktop draws into its screenshots is never what is picked; and `pick X Y` reads the
// physical pixel at a point in layout coordinates.
#include "support/PickerOnDisplay.h"
#include "support/WaylandDesktop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>

using namespace TestSupport;

namespace {

class WaylandPick : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Desktop.Running()) << "runs only inside tests/support/wayland-session";
        Desktop.Prepare();
        // Auto Copy: every capture shows on the clipboard.
        std::ofstream(Desktop.HomePath() + "/config/Hueloft/Hueloft.cfg")
            << "[Main]\r\nLanguage=English\r\nAutoCopy=1\r\n";
    }

    // Starts the picker and waits for its window.
    void StartPicker()
    {
        Picker = Desktop.StartPicker();
        ASSERT_TRUE(WaitUntil([&] { return MainWindowShown(); })) << "the picker's window never showed";
    }

    std::string WindowList() const
    {
        std::string Text;
        for (const TDesktopWindow &W : Desktop.Windows())
            Text += W.AppId + " \"" + W.Title + "\"" + (W.Fullscreen ? " fullscreen" : "") +
                    (W.Focused ? " focused" : "") + "\n";
        return Text;
    }

    bool MainWindowShown() const
    {
        const auto Windows = Desktop.Windows();
        return std::ranges::any_of(
            Windows, [](const TDesktopWindow &W) { return W.AppId == "hueloft" && W.Title == "Hueloft "; });
    }

    // The pick surface: the picker's full-screen window, with the keyboard focus.
    bool SurfaceShown() const
    {
        const auto Windows = Desktop.Windows();
        return std::ranges::any_of(Windows, [](const TDesktopWindow &W) {
            return W.AppId == "hueloft" && W.Fullscreen && W.Focused;
        });
    }

    void Run(const std::string &Command)
    {
        const TRunResult Result = Desktop.RunPicker({Command});
        ASSERT_EQ(Result.Status, 0) << Result.Err;
    }

    // The layout's middle, where a surface starts before it has seen a pointer.
    int MiddleX() const { return Desktop.Width() / 2; }
    int MiddleY() const { return Desktop.Height() / 2; }

    TWaylandDesktop Desktop;
    TChildProcess Picker;
};

TEST_F(WaylandPick, FreezeThenReturnCapturesTheMiddleOntoTheClipboard)
{
    StartPicker();
    // Over the picker's window, which the desktop puts in the middle too.
    ASSERT_FALSE(Desktop.ShowColour("3366cc", {MiddleX() - 60, MiddleY() - 40, 120, 80}).empty());
    Run("freeze");
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); })) << "no pick surface";
    Desktop.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "3366CC"; })) << Desktop.Clipboard();
    EXPECT_TRUE(WaitUntil([&] { return !SurfaceShown(); })) << WindowList();
}

// Two colours meet in the middle: one arrow press crosses from the first physical pixel of
// the right one to the last of the left one, at scale 2 half a layout point.
TEST_F(WaylandPick, AnArrowKeyMovesThePickPointByOnePhysicalPixel)
{
    StartPicker();
    ASSERT_FALSE(Desktop.ShowColour("cc3300", {MiddleX() - 60, MiddleY() - 40, 60, 80}).empty());
    ASSERT_FALSE(Desktop.ShowColour("00aa55", {MiddleX(), MiddleY() - 40, 60, 80}).empty());
    Run("freeze");
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); }));
    Desktop.PressKey("Left");
    Desktop.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "CC3300"; })) << Desktop.Clipboard();
    ASSERT_TRUE(WaitUntil([&] { return !SurfaceShown(); }));

    // The next surface starts at the last capture.
    Run("freeze");
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); }));
    Desktop.PressKey("Right");
    Desktop.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "00AA55"; })) << Desktop.Clipboard();
    ASSERT_TRUE(WaitUntil([&] { return !SurfaceShown(); }));

    // Shift moves ten pixels: back across the edge and on into the left colour.
    Run("capture");
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); }));
    Desktop.PressKey("Left", {"shift"});
    Run("capture");
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "CC3300"; })) << Desktop.Clipboard();
}

// The window's own Pick command (the shortcut of its button; the headless desktop has no
// pointer to click with) opens the surface, which marks the pick pixel with a black ring
// inside a white one, each a layout pixel wide, and leaves the pixel itself as it is.
TEST_F(WaylandPick, ThePickCommandInTheWindowOpensTheSurfaceWithAMarkAtThePickPoint)
{
    StartPicker();
    ASSERT_FALSE(Desktop.ShowColour("3366cc", {MiddleX() - 60, MiddleY() - 40, 120, 80}).empty());
    // The picker takes the keys, and comes up over the middle as it does.
    Desktop.Sway("[app_id=\"^hueloft$\"] focus");
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<TDesktopWindow> Focused = Desktop.FocusedWindow();
        return Focused && Focused->AppId == "hueloft";
    })) << WindowList();
    const int Ring = int(Desktop.Scale());
    const int X = int(MiddleX() * Desktop.Scale());
    const int Y = int(MiddleY() * Desktop.Scale());
    const QImage Before = Desktop.Screen();
    ASSERT_FALSE(Before.isNull());

    Desktop.PressKey("p", {"ctrl"});
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); })) << "no pick surface\n" << WindowList();
    // The surface is up once the desktop shows its mark.
    ASSERT_TRUE(WaitUntil([&] { return Desktop.PhysicalPixelAt(X + 1, Y) == "000000"; }));
    const QImage Shown = Desktop.Screen();
    EXPECT_EQ(ColourText(Shown, X, Y), ColourText(Before, X, Y)) << "the pixel itself is left bare";
    for (int Step = 1; Step <= 2 * Ring + 1; ++Step) {
        SCOPED_TRACE(Step);
        const auto Expected = [&](int PX, int PY) {
            return Step <= Ring       ? std::string("000000")
                   : Step <= 2 * Ring ? "ffffff"
                                      : ColourText(Before, PX, PY);
        };
        EXPECT_EQ(ColourText(Shown, X - Step, Y), Expected(X - Step, Y));
        EXPECT_EQ(ColourText(Shown, X, Y + Step), Expected(X, Y + Step));
    }

    Desktop.PressKey("Return");
    std::string Picked = ColourText(Before, X, Y);
    std::ranges::transform(Picked, Picked.begin(), [](char C) { return char(std::toupper(C)); });
    EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == Picked; })) << Desktop.Clipboard();
    EXPECT_TRUE(WaitUntil([&] { return !SurfaceShown(); })) << WindowList();
}

// The desktop draws its pointer into every image of the screen: the pixel picked at the
// pointer's place is the colour under it, never the pointer's own, whichever way the
// picking starts.
TEST_F(WaylandPick, PickingWhereThePointerRestsTakesTheColourUnderItNotThePointer)
{
    StartPicker();
    // In the corners, clear of the picker's window in the middle, which takes the keys.
    const TLayoutRect Patch{8, Desktop.Height() - 100, 100, 90};
    const int X = Patch.X + Patch.Width / 2;
    const int Y = Patch.Y + Patch.Height / 2;
    const std::string First = Desktop.ShowColour("c03a2b", Patch);
    ASSERT_FALSE(First.empty());
    const TChildProcess Pointer = Desktop.RestPointer(X, Y);
    ASSERT_NE(Desktop.PixelAt(X, Y), "c03a2b") << "the desktop draws no pointer: nothing to hide";

    {
        SCOPED_TRACE("the Pick command, then a click");
        Desktop.Sway("[app_id=\"^hueloft$\"] focus");
        ASSERT_TRUE(WaitUntil([&] {
            const std::optional<TDesktopWindow> Focused = Desktop.FocusedWindow();
            return Focused && Focused->AppId == "hueloft";
        })) << WindowList();
        Desktop.PressKey("p", {"ctrl"});
        ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); })) << "no pick surface\n" << WindowList();
        // The desktop tells the surface of the pointer only once it has put it on the screen; a
        // click before that reaches no window, so it clicks again until one is taken.
        EXPECT_TRUE(WaitUntil([&] {
            Desktop.Click();
            return WaitUntil([&] { return !Desktop.Clipboard().empty(); }, std::chrono::seconds(2));
        })) << "no click reached the surface";
        EXPECT_EQ(Desktop.Clipboard(), "C03A2B");
        ASSERT_TRUE(WaitUntil([&] { return !SurfaceShown(); })) << WindowList();
    }
    {
        SCOPED_TRACE("hueloft capture");
        const TLayoutRect Other{Desktop.Width() - 108, Desktop.Height() - 100, 100, 90};
        const std::string Second = Desktop.ShowColour("2080c0", Other);
        ASSERT_FALSE(Second.empty());
        const TChildProcess Moved =
            Desktop.RestPointer(Other.X + Other.Width / 2, Other.Y + Other.Height / 2);
        Run("capture");
        EXPECT_TRUE(WaitUntil([&] { return Desktop.Clipboard() == "2080C0"; })) << Desktop.Clipboard();
        EXPECT_TRUE(WaitUntil([&] { return !SurfaceShown(); })) << WindowList();
        Desktop.CloseWindow(Second);
    }
    Desktop.CloseWindow(First);
}

TEST_F(WaylandPick, ACaptureWithoutAPointerWaitsAndEscapeLeavesWithoutOne)
{
    StartPicker();
    ASSERT_FALSE(Desktop.ShowColour("3366cc", {MiddleX() - 60, MiddleY() - 40, 120, 80}).empty());
    Run("capture");
    ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(); }));
    // The headless desktop has no pointer to arrive on the surface: it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(SurfaceShown());
    Desktop.PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !SurfaceShown(); }));
    EXPECT_EQ(Desktop.Clipboard(), "");
}

TEST_F(WaylandPick, PickReadsThePhysicalPixelAtALayoutPoint)
{
    const TLayoutRect Patch{100, 80, 60, 40};
    ASSERT_FALSE(Desktop.ShowColour("a0b0c0", Patch).empty());
    struct TCase
    {
        const char *Name;
        int X;
        int Y;
        std::string Out;
    };
    std::string Background = Desktop.Background();
    std::ranges::transform(Background, Background.begin(), [](char C) { return char(std::toupper(C)); });
    const TCase Cases[] = {
        {"TopLeft", Patch.X, Patch.Y, "A0B0C0"},
        {"BottomRight", Patch.X + Patch.Width - 1, Patch.Y + Patch.Height - 1, "A0B0C0"},
        {"LeftOfIt", Patch.X - 1, Patch.Y, Background},
        {"BelowIt", Patch.X, Patch.Y + Patch.Height, Background},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TRunResult Result = Desktop.RunPicker({"pick", std::to_string(Row.X), std::to_string(Row.Y)});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Row.Out + "\n");
    }
    // Outside the layout there is no pixel, and without a point there is no pointer to ask.
    const TRunResult Outside = Desktop.RunPicker({"pick", "-5", "3"});
    EXPECT_EQ(Outside.Status, 1);
    EXPECT_EQ(Outside.Err, "hueloft: cannot read the screen at -5, 3\n");
    const TRunResult NoPoint = Desktop.RunPicker({"pick"});
    EXPECT_EQ(NoPoint.Status, 1);
    EXPECT_EQ(NoPoint.Err,
              "hueloft: this session does not tell programs where the pointer is; give X and Y\n");
}

} // namespace
