#pragma once

// The built picker on a private X server of its own, in a fresh home whose close question
// is already answered, driven from outside as a user would: xdotool moves the pointer and
// presses keys, xsetroot paints the screen, xclip reads the clipboard.
#include "support/RunProgram.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

/// Runs a shell command line and returns what it printed on standard output.
inline std::string ShellOutput(const std::string &CommandLine)
{
    std::string Text;
    if (FILE *Pipe = popen(CommandLine.c_str(), "r")) {
        char Buffer[512];
        while (std::size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe))
            Text.append(Buffer, Read);
        pclose(Pipe);
    }
    return Text;
}

/// The non-empty lines of Text.
inline std::vector<std::string> NonEmptyLines(const std::string &Text)
{
    std::vector<std::string> Result;
    std::istringstream Stream(Text);
    for (std::string Line; std::getline(Stream, Line);)
        if (!Line.empty())
            Result.push_back(Line);
    return Result;
}

/// Polls Done until it holds; false when Timeout passed first.
inline bool WaitUntil(const std::function<bool()> &Done,
                      std::chrono::milliseconds Timeout = std::chrono::seconds(20))
{
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Waits until process Pid has used no processor time for a few tenths of a second:
/// everything that was sent to it has been handled. False when that never came.
inline bool WaitUntilIdle(pid_t Pid)
{
    const auto Used = [Pid] {
        std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
        std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
        // The fields after the command name: utime and stime are the 12th and 13th.
        std::istringstream Fields(Text.substr(Text.rfind(')') + 2));
        std::string Field;
        long long Ticks = 0;
        for (int I = 1; I <= 13 && Fields >> Field; ++I)
            if (I >= 12)
                Ticks += std::atoll(Field.c_str());
        return Ticks;
    };
    long long Last = -1;
    int Quiet = 0;
    return WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long long Now = Used();
        Quiet = Now == Last ? Quiet + 1 : 0;
        Last = Now;
        return Quiet >= 3;
    });
}

class TPickerOnDisplay
{
public:
    /// The server takes the options that HUELOFT_TEST_XVFB_OPTIONS gives.
    explicit TPickerOnDisplay(const std::string &Screen = "640x480x24")
        : FServer(Screen, ServerOptionsFromEnvironment())
    {}

    /// Call from the test's SetUp: a fresh home, a fixed locale, no other display.
    void Prepare()
    {
        ASSERT_TRUE(FHome.isValid());
        ASSERT_TRUE(FServer.Running());
        ASSERT_TRUE(FBus.Running()) << "dbus-daemon could not start a session bus";
        const std::string Path = FHome.path().toStdString();
        setenv("HOME", Path.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("HUELOFT_PLATFORM");
        ShellOutput("mkdir -p '" + Path + "/config/Hueloft'");
        std::ofstream(Path + "/config/Hueloft/dialogs.ini")
            << "[DontShowAgain]\r\n{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}=1\r\n";
        // A language chosen, as after the first start, so that no language question waits.
        std::ofstream(Path + "/config/Hueloft/Hueloft.cfg") << "[Main]\r\nLanguage=English\r\n";
    }

    TXvfbServer &Server() { return FServer; }
    std::string HomePath() const { return FHome.path().toStdString(); }

    /// A command line that runs on this display, its errors discarded.
    std::string OnDisplay(const std::string &CommandLine) const
    {
        return "DISPLAY=" + FServer.Display() + " " + CommandLine + " 2>/dev/null";
    }
    std::string Output(const std::string &CommandLine) const { return ShellOutput(OnDisplay(CommandLine)); }
    void Xdotool(const std::string &Arguments) const { Output("xdotool " + Arguments); }

    /// Moves the pointer to (X, Y) and waits until it is there. (xdotool's own wait
    /// waits for a move, so it hangs when the pointer is there already.)
    /// Moves the pointer as a hand does: the last step is device motion, which the picker
    /// is told of at once (a warp alone it finds only at its slow check, once a second).
    void MovePointer(int X, int Y) const
    {
        const int Step = X > 0 ? 1 : -1;
        Xdotool("mousemove " + std::to_string(X - Step) + " " + std::to_string(Y));
        Xdotool("mousemove_relative -- " + std::to_string(Step) + " 0");
        WaitUntil([&] {
            int AtX = -1;
            int AtY = -1;
            std::sscanf(Output("xdotool getmouselocation").c_str(), "x:%d y:%d", &AtX, &AtY);
            return AtX == X && AtY == Y;
        });
    }

    /// Gives Window the keyboard focus and waits until it has it (xdotool's own wait
    /// hangs when it has it already).
    void Focus(const std::string &Window) const
    {
        Xdotool("windowfocus " + Window);
        WaitUntil([&] { return NonEmptyLines(Output("xdotool getwindowfocus")) == std::vector{Window}; });
    }

    void ClickAt(int X, int Y) const
    {
        MovePointer(X, Y);
        Xdotool("click 1");
    }

    std::vector<std::string> WindowsNamed(const std::string &Pattern, bool OnlyVisible = false) const
    {
        return NonEmptyLines(Output(std::string("xdotool search ") + (OnlyVisible ? "--onlyvisible " : "") +
                                    "--name '" + Pattern + "'"));
    }

    /// The first visible window whose title matches Pattern, or empty after Timeout (a
    /// loaded machine may take long to start a program under a window manager).
    std::string WaitForWindow(const std::string &Pattern,
                              std::chrono::milliseconds Timeout = std::chrono::seconds(60)) const
    {
        std::vector<std::string> Found;
        WaitUntil(
            [&] {
                Found = WindowsNamed(Pattern, true);
                return !Found.empty();
            },
            Timeout);
        return Found.empty() ? std::string() : Found.front();
    }
    std::string WaitForMainWindow() const { return WaitForWindow("^Hueloft $"); }

    TChildProcess StartPicker() const { return FServer.Start({HUELOFT_BINARY}); }

    /// Openbox, ready to manage the windows shown from now on.
    TChildProcess StartWindowManager() const
    {
        TChildProcess Manager = FServer.StartWindowManager();
        EXPECT_TRUE(Manager.Running()) << "openbox did not start";
        return Manager;
    }

    /// The clipboard's text, empty when nothing holds it.
    std::string Clipboard() const { return Output("xclip -o -selection clipboard"); }

    /// The colour at (X, Y) as the picker's own command line reads it, "RRGGBB". A failed
    /// run fails the test (a crash or a sanitizer's report must not pass as a colour).
    std::string PickAt(int X, int Y) const
    {
        TRunOptions Options;
        Options.Display = FServer.Display();
        const TRunResult Result =
            RunProgram(HUELOFT_BINARY, {"pick", std::to_string(X), std::to_string(Y)}, Options);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        std::string Text = Result.Out;
        while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
            Text.pop_back();
        return Text;
    }

    /// Where a window's inside lies on the screen: left, top, width, height. Read with
    /// xwininfo, since xdotool counts a window manager's frame twice.
    struct TGeometry
    {
        int X = -1;
        int Y = -1;
        int Width = 0;
        int Height = 0;
    };
    TGeometry Geometry(const std::string &Window) const
    {
        TGeometry Result;
        std::istringstream Info(Output("xwininfo -id " + Window));
        for (std::string Line; std::getline(Info, Line);) {
            const auto Read = [&](const char *Name, int &Field) {
                if (const std::size_t At = Line.find(Name); At != std::string::npos)
                    Field = std::atoi(Line.c_str() + At + std::string(Name).size());
            };
            Read("Absolute upper-left X:", Result.X);
            Read("Absolute upper-left Y:", Result.Y);
            Read("Width:", Result.Width);
            Read("Height:", Result.Height);
        }
        return Result;
    }

private:
    QTemporaryDir FHome;
    TXvfbServer FServer;
    TPrivateSessionBus FBus;
};

} // namespace TestSupport
