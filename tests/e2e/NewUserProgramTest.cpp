// The built picker driven as a new user drives it, with key presses and clicks on a private
// X server: windows that open while Stay on Top is on, the wheel's labels, the display-type
// box stepped with the arrow keys, and the mixed colour taken with Enter.
#include "support/PickerOnDisplay.h"
#include "support/RootPixels.h"
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::ShellOutput;
using TestSupport::TChildProcess;
using TestSupport::TXvfbServer;
using TestSupport::WaitUntil;

constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

std::vector<std::string> Words(const std::string &Text)
{
    std::istringstream Stream(Text);
    return {std::istream_iterator<std::string>(Stream), std::istream_iterator<std::string>()};
}

struct TArea
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// How many pixels of Area are dark (text on the light default palette), as the screen
// shows them.
int DarkPixels(const std::string &Display, const TArea &Area)
{
    int Dark = 0;
    for (const std::uint32_t Pixel :
         TestSupport::RootPixels(Display, Area.X, Area.Y, Area.Width, Area.Height))
        Dark += int(Pixel >> 16 & 0xFF) + int(Pixel >> 8 & 0xFF) + int(Pixel & 0xFF) < 3 * 100;
    return Dark;
}

class NewUser : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        ASSERT_TRUE(Server.Running());
        const std::string Path = Home.path().toStdString();
        setenv("HOME", Path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("HUELOFT_PLATFORM");
        ShellOutput("mkdir -p '" + Path + "/config/Hueloft'");
        std::ofstream(Path + "/config/Hueloft/dialogs.ini") << "[DontShowAgain]\r\n"
                                                            << CloseQuestionId << "=1\r\n";
    }

    void WriteSettings(const std::string &Keys) const
    {
        std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n" << Keys;
    }

    std::string SettingsPath() const { return Home.path().toStdString() + "/config/Hueloft/Hueloft.cfg"; }

    std::string ReadSettings() const
    {
        std::ifstream File(SettingsPath());
        return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    }

    std::string OnDisplay(const std::string &CommandLine) const
    {
        return "DISPLAY=" + Server.Display() + " " + CommandLine + " 2>/dev/null";
    }

    void Xdotool(const std::string &Arguments) const { ShellOutput(OnDisplay("xdotool " + Arguments)); }

    std::string WaitForWindow(const std::string &Pattern) const
    {
        std::vector<std::string> Found;
        WaitUntil([&] {
            Found = Words(ShellOutput(OnDisplay("xdotool search --onlyvisible --name '" + Pattern + "'")));
            return !Found.empty();
        });
        return Found.empty() ? std::string() : Found.front();
    }

    // The window's client area on the screen. xwininfo, as xdotool reports a managed
    // window's place without its frame's offset.
    TArea Geometry(const std::string &Window) const
    {
        const std::string Text = ShellOutput(OnDisplay("xwininfo -id " + Window));
        const auto Value = [&Text](const char *Field) {
            const std::size_t At = Text.find(Field);
            return At == std::string::npos ? 0 : std::atoi(Text.c_str() + At + std::strlen(Field));
        };
        return {Value("Absolute upper-left X:"), Value("Absolute upper-left Y:"), Value("Width:"),
                Value("Height:")};
    }

    std::string Clipboard() const { return ShellOutput(OnDisplay("xclip -o -selection clipboard")); }

    // The managed windows bottom to top, as the window manager stacks them.
    std::vector<unsigned long> Stacking() const
    {
        std::vector<unsigned long> Windows;
        const std::string Text = ShellOutput(OnDisplay("xprop -root _NET_CLIENT_LIST_STACKING"));
        const std::size_t Start = Text.find('#');
        if (Start == std::string::npos)
            return Windows;
        std::string List = Text.substr(Start + 1);
        std::replace(List.begin(), List.end(), ',', ' ');
        for (const std::string &Word : Words(List))
            Windows.push_back(std::stoul(Word, nullptr, 16));
        return Windows;
    }

    TChildProcess StartWindowManager() const
    {
        TChildProcess Manager = Server.StartWindowManager();
        EXPECT_TRUE(Manager.Running()) << "openbox did not start";
        return Manager;
    }

    // Types Value into the value box and takes it with Return. Only a window manager can
    // activate a window; without one the window takes the focus directly.
    void EnterValue(const std::string &Window, const std::string &Value, bool Managed = false) const
    {
        Xdotool((Managed ? "windowactivate --sync " : "windowfocus --sync ") + Window);
        // The keyboard order: the list, Copy Value, the display type, the value box.
        Xdotool("key --delay 50 Tab Tab Tab ctrl+a");
        Xdotool("type --delay 50 '" + Value + "'");
        Xdotool("key --delay 50 Return");
    }

    QTemporaryDir Home;
    TXvfbServer Server{"800x600x24"};
};

TEST_F(NewUser, WithStayOnTopTheWheelOpensAboveTheWindowWithBothTriadLabels)
{
    WriteSettings("EnableOnTop=1\r\n");
    TChildProcess Manager = StartWindowManager();
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    const std::string Window = WaitForWindow("^Hueloft $");
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#FF8000", true);
    // Tools, next to Options on the menu bar; its first item opens the wheels.
    Xdotool("mousemove --window " + Window + " 12 10 click 1");
    Xdotool("key --delay 150 Right Down Right Return");
    const std::string Wheel = WaitForWindow("^RGB Colour Wheel$");
    ASSERT_FALSE(Wheel.empty()) << "no wheel window";

    std::vector<unsigned long> Stack;
    EXPECT_TRUE(WaitUntil([&] {
        Stack = Stacking();
        const auto Main = std::find(Stack.begin(), Stack.end(), std::stoul(Window));
        const auto Above = std::find(Stack.begin(), Stack.end(), std::stoul(Wheel));
        return Main != Stack.end() && Above != Stack.end() && Above > Main;
    })) << "the wheel opened beneath the main window";

    // The left triad label hangs left of the end of the 210-degree spoke.
    const TArea Area = Geometry(Wheel);
    const int Reach = Area.Height / 3 + 20;
    const int SpokeEndX = Area.X + Area.Width / 2 - static_cast<int>(std::lround(std::sin(M_PI / 3) * Reach));
    const int SpokeEndY =
        Area.Y + Area.Height / 2 + static_cast<int>(std::lround(std::cos(M_PI / 3) * Reach));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return DarkPixels(Server.Display(), {SpokeEndX - 26, SpokeEndY + 3, 23, 9}) > 5;
        },
        std::chrono::seconds(5)))
        << "no left triad label";
    EXPECT_GT(DarkPixels(Server.Display(),
                         {SpokeEndX + 2 * (Area.X + Area.Width / 2 - SpokeEndX) + 3, SpokeEndY + 3, 23, 9}),
              5)
        << "no right triad label";
}

TEST_F(NewUser, BothArrowKeysStepThroughTheClosedDisplayTypeBox)
{
    WriteSettings("ColorChart=0\r\n");
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    const std::string Window = WaitForWindow("^Hueloft $");
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#102030");
    // From the value box back to the display type, then three steps down and one up.
    Xdotool("key --delay 100 shift+Tab Down Down Down Up");
    // The type goes into the settings when the program ends.
    Picker.Stop();
    EXPECT_NE(ReadSettings().find("ColorChart=2\r\n"), std::string::npos) << ReadSettings();
}

TEST_F(NewUser, EnterOnAMixerSliderMakesTheMixedColourCurrent)
{
    WriteSettings("Expand=1\r\nAutoCopy=1\r\nMixMode=0\r\n");
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    const std::string Window = WaitForWindow("^Hueloft $");
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#102030");
    ASSERT_TRUE(WaitUntil([&] { return Clipboard() == "102030"; })) << Clipboard();
    // From the value box to the RGB choice and on to the red slider; one step up, then Enter.
    Xdotool("key --delay 100 Tab Tab Right Return");
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == "112030"; })) << Clipboard();
}

} // namespace
