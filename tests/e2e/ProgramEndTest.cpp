// The built picker stopped from outside on a private X server: a request to end (SIGTERM,
// SIGHUP) saves the settings as a close does, also while the first start's language dialog
// or a start-up warning waits for an answer, and the program exits normally.
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using TestSupport::ReadWholeFile;
using TestSupport::TChildProcess;
using TestSupport::TXvfbServer;

constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

bool WaitUntil(const std::function<bool()> &Done, std::chrono::seconds Timeout = std::chrono::seconds(20))
{
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string FreshFile(const std::string &Language)
{
    return "[Main]\r\nAutoCopy=0\r\nColorChart=0\r\nHotkey=32856\r\nHotkeyFreeze=24666\r\nZoomState=1\r\n"
           "EnableOnTop=0\r\nExpand=0\r\nLanguage=" +
           Language +
           "\r\nMixMode=0\r\nShowCssCode=0\r\nNumberOfColours=18\r\nPickingArea=0\r\n"
           "ColorManaged=1\r\n";
}

// Saved settings without the window's place, which the screen decides; a shown window
// always saves one.
std::string WithoutWindowPlace(std::string Text)
{
    const std::size_t Start = Text.find("WindowLeft=");
    const std::size_t Width = Text.find("WindowWidth=");
    EXPECT_TRUE(Start != std::string::npos && Width != std::string::npos) << "the window's place is saved";
    if (Start != std::string::npos && Width != std::string::npos)
        Text.erase(Start, Text.find("\r\n", Width) + 2 - Start);
    return Text;
}

// A private display and a fresh home; the close question is answered already, so that a
// test can tell an end that asks from one that does not only by what it leaves behind.
class ProgramEnd : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        ASSERT_TRUE(Server.Running());
        setenv("HOME", HomePath().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (HomePath() + "/config").c_str(), 1);
        unsetenv("LANG");
        unsetenv("LANGUAGE");
        unsetenv("LC_MESSAGES");
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("HUELOFT_PLATFORM");
        fs::create_directories(HomePath() + "/config/Hueloft");
        std::ofstream(HomePath() + "/config/Hueloft/dialogs.ini") << "[DontShowAgain]\r\n"
                                                                  << CloseQuestionId << "=1\r\n";
    }

    std::string HomePath() const { return Home.path().toStdString(); }
    std::string SettingsPath() const { return HomePath() + "/config/Hueloft/Hueloft.cfg"; }

    // True once a window whose title matches Pattern (a regular expression) is visible.
    bool WaitForWindow(const std::string &Pattern) const
    {
        const std::string Command = "DISPLAY=" + Server.Display() + " xdotool search --onlyvisible --name '" +
                                    Pattern + "' 2>/dev/null";
        return WaitUntil([&] {
            std::string Found;
            if (FILE *Pipe = popen(Command.c_str(), "r")) {
                char Buffer[256];
                while (std::size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe))
                    Found.append(Buffer, Read);
                pclose(Pipe);
            }
            return !Found.empty();
        });
    }

    // Sends Signal and waits for the program's own end; its exit status.
    static std::optional<int> StopWith(TChildProcess &Program, int Signal)
    {
        kill(Program.Pid(), Signal);
        return Program.Wait(std::chrono::seconds(20));
    }

    QTemporaryDir Home;
    TXvfbServer Server{"640x480x24"};
};

TEST_F(ProgramEnd, SigtermWhileTheFirstStartsLanguageDialogIsOpenSavesTheFreshSettings)
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    ASSERT_TRUE(WaitForWindow("^Hueloft $"));
    ASSERT_TRUE(WaitForWindow("^Language$"));
    EXPECT_FALSE(fs::exists(SettingsPath()));

    EXPECT_EQ(StopWith(Picker, SIGTERM), std::optional<int>(0));
    EXPECT_EQ(WithoutWindowPlace(ReadWholeFile(SettingsPath())), FreshFile("German"));
}

TEST_F(ProgramEnd, SigtermDuringTheStartupHotkeyWarningStillSavesAndEnds)
{
    // Both hotkeys the same: the second grabber finds the combination taken, and the
    // warning opens as soon as the window is up.
    std::ofstream(SettingsPath()) << "[Main]\r\nHotkey=32856\r\nHotkeyFreeze=32856\r\nZoomState=2\r\n"
                                     "Language=English\r\n";
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    ASSERT_TRUE(WaitForWindow("^Hueloft$"));

    EXPECT_EQ(StopWith(Picker, SIGTERM), std::optional<int>(0));
    const std::string Saved = WithoutWindowPlace(ReadWholeFile(SettingsPath()));
    EXPECT_EQ(Saved,
              "[Main]\r\nHotkey=32856\r\nHotkeyFreeze=32856\r\nZoomState=2\r\nLanguage=English\r\n"
              "AutoCopy=0\r\nColorChart=0\r\nEnableOnTop=0\r\nExpand=0\r\nMixMode=0\r\nShowCssCode=0\r\n"
              "NumberOfColours=18\r\nPickingArea=0\r\nColorManaged=1\r\n");
}

TEST_F(ProgramEnd, SighupSavesThePortableFileThatTheSwitchChose)
{
    // A copy of the program in a folder of its own, so that its portable file lies there.
    const std::string Program = HomePath() + "/bin/hueloft";
    fs::create_directories(HomePath() + "/bin");
    fs::copy_file(HUELOFT_BINARY, Program);
    std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n";

    TChildProcess Picker = Server.Start({Program, "-ini"});
    ASSERT_TRUE(WaitForWindow("^Hueloft $"));
    // The portable file is new: the first start asks for the language there.
    ASSERT_TRUE(WaitForWindow("^Language$"));

    EXPECT_EQ(StopWith(Picker, SIGHUP), std::optional<int>(0));
    EXPECT_EQ(WithoutWindowPlace(ReadWholeFile(HomePath() + "/bin/hueloft.ini")), FreshFile("English"));
    EXPECT_EQ(ReadWholeFile(SettingsPath()), "[Main]\r\nLanguage=English\r\n")
        << "the per-user file is untouched";
}

// What a first save adds to a file that held the language alone.
std::string SavedOverLanguageOnly()
{
    return "[Main]\r\nLanguage=English\r\nAutoCopy=0\r\nColorChart=0\r\nHotkey=32856\r\nHotkeyFreeze="
           "24666\r\n"
           "ZoomState=1\r\nEnableOnTop=0\r\nExpand=0\r\nMixMode=0\r\nShowCssCode=0\r\nNumberOfColours=18\r\n"
           "PickingArea=0\r\nColorManaged=1\r\n";
}

TEST_F(ProgramEnd, ABurstOfEndSignalsNeverKillsTheOrderlyEnd)
{
    // The later signals of a burst used to arrive while the program tore down, after the
    // end had begun: several runs, since it depends on timing.
    for (int Run = 0; Run < 4; ++Run) {
        SCOPED_TRACE(Run);
        std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n";
        TChildProcess Picker = Server.Start({HUELOFT_BINARY});
        ASSERT_TRUE(WaitForWindow("^Hueloft ?$"));
        for (int Signal = 0; Signal < 5; ++Signal) {
            kill(Picker.Pid(), SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(Picker.Wait(std::chrono::seconds(20)), std::optional<int>(0));
        EXPECT_EQ(WithoutWindowPlace(ReadWholeFile(SettingsPath())), SavedOverLanguageOnly());
    }
}

TEST_F(ProgramEnd, AnEndThatCannotSaveTheSettingsExitsWithAFailure)
{
    // A folder where the file belongs: the start reads defaults, the save must fail.
    fs::create_directories(SettingsPath());
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    ASSERT_TRUE(WaitForWindow("^Hueloft ?$"));

    const std::optional<int> Status = StopWith(Picker, SIGTERM);
    ASSERT_TRUE(Status.has_value());
    EXPECT_NE(*Status, 0);
    EXPECT_TRUE(fs::is_directory(SettingsPath()));
}

TEST_F(ProgramEnd, ADisplayThatGoesAwayStillLeavesTheSettingsSaved)
{
    std::ofstream(SettingsPath()) << "[Main]\r\nLanguage=English\r\n";
    TChildProcess Picker = Server.Start({HUELOFT_BINARY});
    ASSERT_TRUE(WaitForWindow("^Hueloft ?$"));

    // The server ends under the program, as at a logout without a session manager.
    kill(Server.Pid(), SIGTERM);
    const std::optional<int> Status = Picker.Wait(std::chrono::seconds(20));
    ASSERT_TRUE(Status.has_value());
    EXPECT_EQ(*Status, 1);
    EXPECT_EQ(WithoutWindowPlace(ReadWholeFile(SettingsPath())), SavedOverLanguageOnly());
}

} // namespace
