// The built picker on a private X server: one instance per desktop, the keyboard aid
// that moves the pointer, the value box and the clipboard, the Wayland notice, and what
// happens without any display. Each test starts its own server; some also a window
// manager.
#include "support/PickerOnDisplay.h"
#include "support/RootPixels.h"
#include "support/RunProgram.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::NonEmptyLines;
using TestSupport::ShellOutput;
using TestSupport::TChildProcess;
using TestSupport::TXvfbServer;
using TestSupport::WaitUntil;

constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

struct TArea
{
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Contains(const TArea &Inner) const
    {
        return Inner.X >= X && Inner.Y >= Y && Inner.X + Inner.Width <= X + Width &&
               Inner.Y + Inner.Height <= Y + Height;
    }
};

// The share of Area's pixels that are not black, as the server shows the screen.
double LitShare(const std::string &Display, const TArea &Area)
{
    const std::vector<std::uint32_t> Pixels =
        TestSupport::RootPixels(Display, Area.X, Area.Y, Area.Width, Area.Height);
    if (Pixels.empty())
        return 0;
    std::size_t Lit = 0;
    for (const std::uint32_t Pixel : Pixels)
        Lit += Pixel != 0;
    return double(Lit) / double(Pixels.size());
}

// A private display with a fresh home for the program, whose close question is already
// answered so that ending it never waits for a box.
class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        ASSERT_TRUE(Server.Running());
        ASSERT_TRUE(Bus.Running()) << "dbus-daemon could not start a session bus";
        const std::string Path = Home.path().toStdString();
        setenv("HOME", Path.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("HUELOFT_PLATFORM");
        ShellOutput("mkdir -p '" + Path + "/config/Hueloft'");
        std::ofstream(Path + "/config/Hueloft/dialogs.ini") << "[DontShowAgain]\r\n"
                                                            << CloseQuestionId << "=1\r\n";
        // A language chosen, as after the first start; tests of the first start remove it.
        std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n";
    }

    std::string SettingsPath() const { return Home.path().toStdString() + "/config/Hueloft/Hueloft.cfg"; }

    // A command line that runs on this test's display.
    std::string OnDisplay(const std::string &CommandLine) const
    {
        return "DISPLAY=" + Server.Display() + " " + CommandLine + " 2>/dev/null";
    }

    std::vector<std::string> WindowsNamed(const std::string &Pattern, bool OnlyVisible = false) const
    {
        return NonEmptyLines(
            ShellOutput(OnDisplay(std::string("xdotool search ") + (OnlyVisible ? "--onlyvisible " : "") +
                                  "--name '" + Pattern + "'")));
    }

    std::string WaitForMainWindow() const
    {
        std::vector<std::string> Found;
        WaitUntil([&] {
            Found = WindowsNamed("^Hueloft $", true);
            return !Found.empty();
        });
        return Found.empty() ? std::string() : Found.front();
    }

    TChildProcess StartPicker() const { return Server.Start({HUELOFT_BINARY}); }

    TChildProcess StartWindowManager() const
    {
        TChildProcess Manager = Server.StartWindowManager();
        EXPECT_TRUE(Manager.Running()) << "openbox did not start";
        return Manager;
    }

    std::pair<int, int> Pointer() const
    {
        int X = -1;
        int Y = -1;
        std::sscanf(ShellOutput(OnDisplay("xdotool getmouselocation")).c_str(), "x:%d y:%d", &X, &Y);
        return {X, Y};
    }

    TArea Geometry(const std::string &Window) const
    {
        TArea Rect;
        std::sscanf(ShellOutput(OnDisplay("xdotool getwindowgeometry --shell " + Window)).c_str(),
                    "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &Rect.X, &Rect.Y, &Rect.Width, &Rect.Height);
        return Rect;
    }

    void Xdotool(const std::string &Arguments) const { ShellOutput(OnDisplay("xdotool " + Arguments)); }

    QTemporaryDir Home;
    TXvfbServer Server{"640x480x24"};
    TestSupport::TPrivateSessionBus Bus;
};

TEST_F(Program, WithoutAnyDisplayItSaysSoAndFails)
{
    TestSupport::TRunOptions Options;
    Options.Display = "";
    const TestSupport::TRunResult Result = TestSupport::RunProgram(HUELOFT_BINARY, {}, Options);
    const std::string Printed = Result.Out + Result.Err;
    EXPECT_NE(Printed.find("X display"), std::string::npos) << Printed;
    EXPECT_EQ(Result.Status, 1) << Printed;
}

TEST_F(Program, AnUnknownPlatformIsRefusedBeforeAnythingOpens)
{
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    Options.Set = {"HUELOFT_PLATFORM=wayland2"};
    const TestSupport::TRunResult Result = TestSupport::RunProgram(HUELOFT_BINARY, {}, Options);
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"wayland2\"\n");
    EXPECT_TRUE(WindowsNamed("^Hueloft", true).empty());
}

TEST_F(Program, PickReadsTheColourUnderThePointer)
{
    ASSERT_EQ(Server.Run({"xsetroot", "-solid", "#102030"}), 0);
    Xdotool("mousemove 20 30");
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    const TestSupport::TRunResult Result = TestSupport::RunProgram(HUELOFT_BINARY, {"pick"}, Options);
    EXPECT_EQ(Result.Out, "102030\n") << Result.Err;
}

TEST_F(Program, ASecondStartLeavesOneWindowAndEndsAtOnce)
{
    TChildProcess First = StartPicker();
    ASSERT_FALSE(WaitForMainWindow().empty());
    EXPECT_EQ(Server.Run({HUELOFT_BINARY}), 0);
    EXPECT_EQ(WindowsNamed("^Hueloft $").size(), 1u);
    EXPECT_TRUE(First.Running());
}

TEST_F(Program, TwoStartsAtTheSameMomentLeaveOneRunningInstance)
{
    // Looked at without reaping it, so that its exit status can still be read.
    const auto Ended = [](const TChildProcess &Child) {
        siginfo_t Info{};
        return waitid(P_PID, id_t(Child.Pid()), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 && Info.si_pid != 0;
    };
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE(Round);
        TChildProcess First = StartPicker();
        TChildProcess Second = StartPicker();
        ASSERT_FALSE(WaitForMainWindow().empty());
        // The one that did not get the bus name asks the other to come to the front and ends.
        ASSERT_TRUE(WaitUntil([&] { return Ended(First) || Ended(Second); }));
        TChildProcess &Loser = Ended(First) ? First : Second;
        TChildProcess &Winner = Ended(First) ? Second : First;
        EXPECT_EQ(Loser.Wait(), 0);
        EXPECT_TRUE(Winner.Running());
        EXPECT_EQ(WindowsNamed("^Hueloft $").size(), 1u);
        Winner.Stop();
        ASSERT_TRUE(WaitUntil([&] { return WindowsNamed("^Hueloft $").empty(); }));
    }
}

TEST_F(Program, RemoteCommandsReachTheRunningInstanceOrSayThatNoneRuns)
{
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    for (const char *Command : {"show", "capture", "freeze"}) {
        const TestSupport::TRunResult Result = TestSupport::RunProgram(HUELOFT_BINARY, {Command}, Options);
        EXPECT_EQ(Result.Status, 1) << Command;
        EXPECT_EQ(Result.Err, "hueloft: no Hueloft is running\n") << Command;
    }

    std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\nAutoCopy=1\r\n";
    ASSERT_EQ(Server.Run({"xsetroot", "-solid", "#123456"}), 0);
    TChildProcess Picker = StartPicker();
    ASSERT_FALSE(WaitForMainWindow().empty());
    Xdotool("mousemove 5 5");
    const auto Clipboard = [&] { return ShellOutput(OnDisplay("xclip -selection clipboard -o")); };
    // The pick loop must have seen the pointer there before a capture reads it.
    ASSERT_TRUE(WaitUntil([&] {
        EXPECT_EQ(TestSupport::RunProgram(HUELOFT_BINARY, {"capture"}, Options).Status, 0);
        return Clipboard() == "123456";
    })) << Clipboard();
    // Freeze toggles: the frozen screen window comes and goes.
    const auto RootChildren = [&] {
        return NonEmptyLines(ShellOutput(OnDisplay("xwininfo -root -children"))).size();
    };
    const std::size_t Before = RootChildren();
    EXPECT_EQ(TestSupport::RunProgram(HUELOFT_BINARY, {"freeze"}, Options).Status, 0);
    EXPECT_TRUE(WaitUntil([&] { return RootChildren() > Before; }));
    EXPECT_EQ(TestSupport::RunProgram(HUELOFT_BINARY, {"freeze"}, Options).Status, 0);
    EXPECT_TRUE(WaitUntil([&] { return RootChildren() == Before; }));
    const TestSupport::TRunResult Shown = TestSupport::RunProgram(HUELOFT_BINARY, {"show"}, Options);
    EXPECT_EQ(Shown.Status, 0) << Shown.Err;
    EXPECT_EQ(TestSupport::RunProgram(HUELOFT_BINARY, {"show", "extra"}, Options).Status, 2);
    EXPECT_TRUE(Picker.Running());
}

TEST_F(Program, WithoutASessionBusALockFileKeepsOneInstanceAndSaysSo)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hueloft-test-bus", 1);
    TChildProcess First = StartPicker();
    ASSERT_FALSE(WaitForMainWindow().empty());
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    const TestSupport::TRunResult Second = TestSupport::RunProgram(HUELOFT_BINARY, {}, Options);
    EXPECT_EQ(Second.Status, 0);
    EXPECT_NE(Second.Err.find("Hueloft already runs"), std::string::npos) << Second.Err;
    EXPECT_EQ(WindowsNamed("^Hueloft $").size(), 1u);
    EXPECT_TRUE(First.Running());
    const TestSupport::TRunResult Remote = TestSupport::RunProgram(HUELOFT_BINARY, {"capture"}, Options);
    EXPECT_EQ(Remote.Status, 1);
    EXPECT_NE(Remote.Err.find("no session bus"), std::string::npos) << Remote.Err;
}

TEST_F(Program, AProgramHoldingTheBusNameIsNotTakenForARunningHueloft)
{
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    const auto NameHeld = [&] {
        return ShellOutput(
                   "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                   "--method org.freedesktop.DBus.NameHasOwner io.github.hueloft.Hueloft 2>/dev/null")
                   .find("true") != std::string::npos;
    };
    // One answers every call as if it had done it; the other never answers.
    for (const char *Mode : {"answer", "silent"}) {
        SCOPED_TRACE(Mode);
        TChildProcess Squatter(
            {HUELOFT_FAKE_PORTAL, std::string("--squat=io.github.hueloft.Hueloft,") + Mode}, "");
        ASSERT_TRUE(WaitUntil(NameHeld));
        // A silent one costs the call's time limit each time: one command is enough there.
        const std::vector<const char *> Commands =
            std::string(Mode) == "answer" ? std::vector<const char *>{"show", "capture", "freeze"}
                                          : std::vector<const char *>{"capture"};
        for (const char *Command : Commands) {
            const TestSupport::TRunResult Result =
                TestSupport::RunProgram(HUELOFT_BINARY, {Command}, Options);
            EXPECT_EQ(Result.Status, 1) << Command;
            EXPECT_NE(Result.Err.find("is held by a program"), std::string::npos) << Result.Err;
        }
        // The picker starts all the same, and the lock file keeps it the only one.
        TChildProcess Picker = StartPicker();
        ASSERT_FALSE(WaitForMainWindow().empty());
        const TestSupport::TRunResult Second = TestSupport::RunProgram(HUELOFT_BINARY, {}, Options);
        EXPECT_EQ(Second.Status, 0);
        EXPECT_NE(Second.Err.find("starts anyway"), std::string::npos) << Second.Err;
        EXPECT_NE(Second.Err.find("Hueloft already runs"), std::string::npos) << Second.Err;
        EXPECT_EQ(WindowsNamed("^Hueloft $").size(), 1u);
        EXPECT_TRUE(Picker.Running());
        Picker.Stop();
        ASSERT_TRUE(WaitUntil([&] { return WindowsNamed("^Hueloft $").empty(); }));
    }
}

TEST_F(Program, ASecondStartRestoresAMinimisedWindowUnderAWindowManager)
{
    TChildProcess Manager = StartWindowManager();
    TChildProcess First = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("windowminimize --sync " + Window);
    ASSERT_TRUE(WaitUntil([&] { return WindowsNamed("^Hueloft $", true).empty(); }));

    EXPECT_EQ(Server.Run({HUELOFT_BINARY}), 0);
    EXPECT_TRUE(WaitUntil([&] { return WindowsNamed("^Hueloft $", true).size() == 1; }));
    EXPECT_EQ(WindowsNamed("^Hueloft $").size(), 1u);
}

TEST_F(Program, CtrlWithAnArrowMovesThePointerByOnePixel)
{
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("mousemove 100 100");
    Xdotool("windowfocus --sync " + Window);

    Xdotool("key ctrl+Right");
    EXPECT_TRUE(WaitUntil([&] { return Pointer() == std::pair(101, 100); }));
    // Right alone moves nothing, so Ctrl+Left then ends where the pointer began.
    Xdotool("key Right ctrl+Left");
    EXPECT_TRUE(WaitUntil([&] { return Pointer() == std::pair(100, 100); }));
    Xdotool("key ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return Pointer() == std::pair(100, 101); }));
}

TEST_F(Program, CtrlWithAnArrowMovesThePointerUnderAWindowManagerToo)
{
    TChildProcess Manager = StartWindowManager();
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("mousemove 30 40");
    Xdotool("windowactivate --sync " + Window);
    Xdotool("key ctrl+Up");
    EXPECT_TRUE(WaitUntil([&] { return Pointer() == std::pair(30, 39); }));
}

TEST_F(Program, ClosingTheWindowEndsTheProgram)
{
    TChildProcess Manager = StartWindowManager();
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("windowactivate --sync " + Window);
    Xdotool("key alt+F4");
    EXPECT_EQ(Picker.Wait(), std::optional<int>(0));
}

TEST_F(Program, ClosingTheWindowEndsTheProgramWhileTextWindowsAreOpen)
{
    TChildProcess Manager = StartWindowManager();
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("windowactivate --sync " + Window);
    // Two colours in the list, typed into the value box.
    Xdotool("key --delay 50 Tab Tab Tab ctrl+a");
    Xdotool("type --delay 50 '#102030'");
    Xdotool("key --delay 50 Return ctrl+a");
    Xdotool("type --delay 50 '#405060'");
    Xdotool("key --delay 50 Return");
    for (std::size_t Open = 1; Open <= 2; ++Open) {
        // Tools, next to Options on the menu bar; its last item is Text.
        Xdotool("windowactivate --sync " + Window);
        Xdotool("mousemove --window " + Window + " 12 10 click 1");
        Xdotool("key --delay 150 Right Up Return");
        EXPECT_TRUE(WaitUntil([&] { return WindowsNamed("^Text$", true).size() == Open; }))
            << WindowsNamed("^Text$", true).size() << " text windows";
    }
    Xdotool("windowactivate --sync " + Window);
    Xdotool("key alt+F4");
    EXPECT_EQ(Picker.Wait(), std::optional<int>(0));
}

TEST_F(Program, ATypedValueGoesToTheClipboardWithCopyValue)
{
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    Xdotool("windowfocus --sync " + Window);
    // The keyboard order: the list, Copy Value, the display type, the value box.
    Xdotool("key --delay 50 Tab Tab Tab ctrl+a");
    Xdotool("type --delay 50 '#102030'");
    Xdotool("key --delay 50 Return shift+Tab shift+Tab space");
    std::string Clipboard;
    EXPECT_TRUE(WaitUntil([&] {
        Clipboard = ShellOutput(OnDisplay("xclip -o -selection clipboard"));
        return Clipboard == "102030";
    })) << Clipboard;
}

TEST_F(Program, AMenuLyingWhollyOverTheExpandedWindowIsPainted)
{
    std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\nExpand=1\r\n";
    TChildProcess Picker = StartPicker();
    const std::string Window = WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    // Options, the first title on the menu bar; its menu is shorter than the open window. A
    // click before the window has settled may be lost: click again then.
    // The menu is the window named as the program that has a class: xdotool's search does
    // not list a window that bypasses the window manager, xwininfo does.
    TArea MenuArea;
    for (int Attempt = 0; Attempt < 5 && MenuArea.Width <= 1; ++Attempt) {
        Xdotool("mousemove --window " + Window + " 12 10 click 1");
        WaitUntil(
            [&] {
                for (const std::string &Line : NonEmptyLines(ShellOutput(OnDisplay("xwininfo -root -tree"))))
                    if (const std::size_t At = Line.find("\"Hueloft\": (\""); At != std::string::npos)
                        if (const std::size_t Size = Line.find(") ", At); Size != std::string::npos)
                            std::sscanf(Line.c_str() + Size + 1, " %dx%d+%d+%d", &MenuArea.Width,
                                        &MenuArea.Height, &MenuArea.X, &MenuArea.Y);
                return MenuArea.Width > 1;
            },
            std::chrono::seconds(2));
    }
    ASSERT_GT(MenuArea.Width, 1) << "the menu did not open";
    ASSERT_TRUE(Geometry(Window).Contains(MenuArea)) << "the menu must lie wholly over the window";
    double Lit = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            Lit = LitShare(Server.Display(), MenuArea);
            return Lit > 0.5;
        },
        std::chrono::seconds(10)))
        << "only " << Lit << " of the menu is not black";
    Xdotool("key Escape");
}

// A Wayland session is served by its compositor, never through XWayland behind it, which
// shows only the X11 programs: without the compositor the picker says so and ends.
TEST_F(Program, InAWaylandSessionWithoutItsCompositorItSaysSoInsteadOfUsingXWayland)
{
    TestSupport::TRunOptions Options;
    Options.Display = Server.Display();
    Options.Set = {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-hueloft-test"};
    const TestSupport::TRunResult Result = TestSupport::RunProgram(HUELOFT_BINARY, {}, Options);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "hueloft: cannot open the Wayland display \"wayland-hueloft-test\"\n");
    EXPECT_TRUE(WindowsNamed("^Hueloft", true).empty());
}

} // namespace
