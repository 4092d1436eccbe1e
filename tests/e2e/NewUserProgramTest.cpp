// The built picker driven as a new user drives it, with key presses and clicks on a private
// X server: windows that open while Stay on Top is on, the wheel's labels, the display-type
// box stepped with the arrow keys, and the mixed colour taken with Enter.
#include "support/PickerOnDisplay.h"
#include "support/RootPixels.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::TChildProcess;
using TestSupport::WaitUntil;
using TArea = TestSupport::TPickerOnDisplay::TGeometry;

std::vector<std::string> Words(const std::string &Text)
{
    std::istringstream Stream(Text);
    return {std::istream_iterator<std::string>(Stream), std::istream_iterator<std::string>()};
}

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
    void SetUp() override { Picker.Prepare(); }

    void WriteSettings(const std::string &Keys) const
    {
        std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n" << Keys;
    }

    std::string SettingsPath() const { return Picker.HomePath() + "/config/Hueloft/Hueloft.cfg"; }

    std::string ReadSettings() const { return TestSupport::ReadWholeFile(SettingsPath()); }

    // The managed windows bottom to top, as the window manager stacks them.
    std::vector<unsigned long> Stacking() const
    {
        std::vector<unsigned long> Windows;
        const std::string Text = Picker.Output("xprop -root _NET_CLIENT_LIST_STACKING");
        const std::size_t Start = Text.find('#');
        if (Start == std::string::npos)
            return Windows;
        std::string List = Text.substr(Start + 1);
        std::replace(List.begin(), List.end(), ',', ' ');
        for (const std::string &Word : Words(List))
            Windows.push_back(std::stoul(Word, nullptr, 16));
        return Windows;
    }

    // Types Value into the value box and takes it with Return. Only a window manager can
    // activate a window; without one the window takes the focus directly.
    void EnterValue(const std::string &Window, const std::string &Value, bool Managed = false) const
    {
        Picker.Xdotool((Managed ? "windowactivate --sync " : "windowfocus --sync ") + Window);
        // The keyboard order: the list, Copy Value, the display type, the value box.
        Picker.Xdotool("key --delay 50 Tab Tab Tab ctrl+a");
        Picker.Xdotool("type --delay 50 '" + Value + "'");
        Picker.Xdotool("key --delay 50 Return");
    }

    TestSupport::TPickerOnDisplay Picker{"800x600x24"};
};

TEST_F(NewUser, WithStayOnTopTheWheelOpensAboveTheWindowWithBothTriadLabels)
{
    WriteSettings("EnableOnTop=1\r\n");
    TChildProcess Manager = Picker.StartWindowManager();
    TChildProcess Program = Picker.StartPicker();
    const std::string Window = Picker.WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#FF8000", true);
    // Tools, next to Options on the menu bar; its first item opens the wheels.
    Picker.Xdotool("mousemove --window " + Window + " 12 10 click 1");
    Picker.Xdotool("key --delay 150 Right Down Right Return");
    const std::string Wheel = Picker.WaitForWindow("^RGB Colour Wheel$");
    ASSERT_FALSE(Wheel.empty()) << "no wheel window";

    std::vector<unsigned long> Stack;
    EXPECT_TRUE(WaitUntil([&] {
        Stack = Stacking();
        const auto Main = std::find(Stack.begin(), Stack.end(), std::stoul(Window));
        const auto Above = std::find(Stack.begin(), Stack.end(), std::stoul(Wheel));
        return Main != Stack.end() && Above != Stack.end() && Above > Main;
    })) << "the wheel opened beneath the main window";

    // The left triad label hangs left of the end of the 210-degree spoke.
    const TArea Area = Picker.Geometry(Wheel);
    const int Reach = Area.Height / 3 + 20;
    const int SpokeEndX = Area.X + Area.Width / 2 - static_cast<int>(std::lround(std::sin(M_PI / 3) * Reach));
    const int SpokeEndY =
        Area.Y + Area.Height / 2 + static_cast<int>(std::lround(std::cos(M_PI / 3) * Reach));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return DarkPixels(Picker.Server().Display(), {SpokeEndX - 26, SpokeEndY + 3, 23, 9}) > 5;
        },
        std::chrono::seconds(5)))
        << "no left triad label";
    EXPECT_GT(DarkPixels(Picker.Server().Display(),
                         {SpokeEndX + 2 * (Area.X + Area.Width / 2 - SpokeEndX) + 3, SpokeEndY + 3, 23, 9}),
              5)
        << "no right triad label";
}

TEST_F(NewUser, BothArrowKeysStepThroughTheClosedDisplayTypeBox)
{
    WriteSettings("ColorChart=0\r\n");
    TChildProcess Program = Picker.StartPicker();
    const std::string Window = Picker.WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#102030");
    // From the value box back to the display type, then three steps down and one up.
    Picker.Xdotool("key --delay 100 shift+Tab Down Down Down Up");
    // The type goes into the settings when the program ends.
    Program.Stop();
    EXPECT_NE(ReadSettings().find("ColorChart=2\r\n"), std::string::npos) << ReadSettings();
}

TEST_F(NewUser, EnterOnAMixerSliderMakesTheMixedColourCurrent)
{
    WriteSettings("Expand=1\r\nAutoCopy=1\r\nMixMode=0\r\n");
    TChildProcess Program = Picker.StartPicker();
    const std::string Window = Picker.WaitForMainWindow();
    ASSERT_FALSE(Window.empty());
    EnterValue(Window, "#102030");
    ASSERT_TRUE(WaitUntil([&] { return Picker.Clipboard() == "102030"; })) << Picker.Clipboard();
    // From the value box to the RGB choice and on to the red slider; one step up, then Enter.
    Picker.Xdotool("key --delay 100 Tab Tab Right Return");
    EXPECT_TRUE(WaitUntil([&] { return Picker.Clipboard() == "112030"; })) << Picker.Clipboard();
}

} // namespace
