// The built picker's end with Auto Copy on while a clipboard manager runs (xfce4-clipman,
// which keeps the clipboard by copying it at once and never answers the request to save
// it): the end neither waits for that answer nor loses the copied value.
#include "support/PickerOnDisplay.h"
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using TestSupport::ShellOutput;
using TestSupport::TChildProcess;
using TestSupport::TRunResult;
using TestSupport::TXvfbServer;
using TestSupport::WaitUntil;

constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

bool Installed(const std::string &Program)
{
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// True once some client owns the clipboard manager's selection on Display.
bool ManagerRuns(const std::string &Display)
{
    xcb_connection_t *Connection = xcb_connect(Display.c_str(), nullptr);
    bool Owned = false;
    if (!xcb_connection_has_error(Connection)) {
        const char Name[] = "CLIPBOARD_MANAGER";
        xcb_intern_atom_reply_t *Atom = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, sizeof(Name) - 1, Name), nullptr);
        if (Atom) {
            xcb_get_selection_owner_reply_t *Owner = xcb_get_selection_owner_reply(
                Connection, xcb_get_selection_owner(Connection, Atom->atom), nullptr);
            Owned = Owner && Owner->owner != XCB_NONE;
            std::free(Owner);
        }
        std::free(Atom);
    }
    xcb_disconnect(Connection);
    return Owned;
}

TEST(ClipboardHandOver, AnEndWithAClipboardManagerKeepsTheCopyAndWaitsForNoAnswer)
{
    ASSERT_TRUE(Installed("xfce4-clipman") && Installed("wmdocker") && Installed("dbus-daemon"))
        << "needs xfce4-clipman, wmdocker (its tray) and dbus-daemon (scripts/test installs them)";
    QTemporaryDir Home;
    ASSERT_TRUE(Home.isValid());
    const std::string HomePath = Home.path().toStdString();
    setenv("HOME", HomePath.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (HomePath + "/config").c_str(), 1);
    fs::create_directories(HomePath + "/config/Hueloft");
    std::ofstream(HomePath + "/config/Hueloft/dialogs.ini") << "[DontShowAgain]\r\n"
                                                            << CloseQuestionId << "=1\r\n";
    std::ofstream(HomePath + "/config/Hueloft/Hueloft.cfg") << "[Main]\r\nLanguage=English\r\nAutoCopy=1\r\n";

    TXvfbServer Server;
    ASSERT_TRUE(Server.Running());
    const std::string OnDisplay = "DISPLAY=" + Server.Display() + " ";
    // A session bus of the test's own, which ends with it and takes the settings service
    // that the manager starts on it along; no accessibility bus.
    const std::string Bus = HomePath + "/bus";
    TChildProcess BusDaemon =
        Server.Start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + Bus});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Bus); }));
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Bus).c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // The manager quits when its icon finds no tray.
    TChildProcess Tray = Server.Start({"wmdocker"});
    TChildProcess Manager = Server.Start({"xfce4-clipman"});
    ASSERT_TRUE(WaitUntil([&] { return ManagerRuns(Server.Display()); }));
    ASSERT_EQ(Server.Run({"xsetroot", "-solid", "#ABCDEF"}), 0);

    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(HomePath);
    Options.Display = Server.Display();
    auto Picker =
        std::async(std::launch::async, [&] { return TestSupport::RunProgram(HUELOFT_BINARY, {}, Options); });
    std::string Pid;
    const bool Started = WaitUntil([&] {
        Pid = ShellOutput(OnDisplay +
                          "xdotool search --onlyvisible --name '^Hueloft $' getwindowpid 2>/dev/null");
        return !Pid.empty();
    });
    // A capture over the known colour: Auto Copy puts its value on the clipboard. The pick
    // loop follows the pointer on its timer, so the capture is pressed until it has.
    ShellOutput(OnDisplay + "xdotool mousemove 10 10");
    const bool Copied =
        Started && WaitUntil([&] {
            ShellOutput(OnDisplay + "xdotool key alt+x");
            return ShellOutput(OnDisplay + "xclip -o -selection clipboard 2>/dev/null") == "ABCDEF";
        });
    // Presses sent while the picker was still catching up make captures of their own, each
    // a new owner of the clipboard: the end comes once all of them are done. The manager
    // copies a new owner's value when it sees the owner change, in its own time; on a
    // loaded machine that can take a moment, and a user never quits that fast.
    if (Copied) {
        EXPECT_TRUE(TestSupport::WaitUntilIdle(std::stoi(Pid)));
        // The manager has copied the last owner's value once it too has nothing left to do.
        EXPECT_TRUE(TestSupport::WaitUntilIdle(Manager.Pid()));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (Started)
        ::kill(std::stoi(Pid), SIGTERM);
    ASSERT_TRUE(Started);
    ASSERT_TRUE(Copied);
    const TRunResult Result = Picker.get();
    EXPECT_EQ(Result.Status, 0);
    // Qt's own hand-over says so when it has waited its five seconds in vain.
    EXPECT_EQ(Result.Err.find("clipboard manager"), std::string::npos) << Result.Err;
    std::string Kept;
    EXPECT_TRUE(WaitUntil([&] {
        Kept = ShellOutput(OnDisplay + "xclip -o -selection clipboard 2>&1");
        return Kept == "ABCDEF";
    })) << "the manager keeps the copied value, not \""
        << Kept << "\"";
}

} // namespace
