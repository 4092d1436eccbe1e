// tests/support/wayland-session from outside: the command's exit status is the session's,
// the command sees the session's display and not the caller's, and a session killed
// outright leaves no process of it behind.
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace TestSupport;

namespace {

const std::string Session = HUELOFT_SOURCE_DIR "/tests/support/wayland-session";

// The first session's result, kept for every test.
const TRunResult &FirstSession()
{
    static const TRunResult Probe = RunProgram(Session, {"--", "/bin/true"});
    return Probe;
}

// Fails the test at once where no desktop comes up (the session says why: a missing program,
// which scripts/test installs, or what did not start).
#define REQUIRE_SESSION() ASSERT_EQ(FirstSession().Status, 0) << FirstSession().Err

// The command line of the process at Path in /proc; empty once the process has gone,
// which it may do while it is read (the read then fails with "No such process").
std::string CommandLineOf(const std::filesystem::path &Path)
{
    try {
        return ReadWholeFile(Path.string() + "/cmdline");
    } catch (const std::ios_base::failure &) {
        return {};
    }
}

// Processes whose command line holds Marker (every layer of the session has it among its
// arguments) and, when Program is given, starts with it.
int ProcessesWith(const std::string &Marker, const std::string &Program = "")
{
    int Count = 0;
    for (const auto &Entry : std::filesystem::directory_iterator("/proc")) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find_first_not_of("0123456789") != std::string::npos || Name == std::to_string(getpid()))
            continue;
        const std::string CommandLine = CommandLineOf(Entry.path());
        if (CommandLine.find(Marker) != std::string::npos && CommandLine.starts_with(Program))
            ++Count;
    }
    return Count;
}

TEST(WaylandSessionScriptTest, ExitStatusIsTheCommands)
{
    REQUIRE_SESSION();
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Args;
        int Status;
    };
    const TCase Cases[] = {
        {"Failure", {"--", "/bin/sh", "-c", "exit 3"}, 3},
        {"KilledBySignal", {"--", "/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {"BadSize", {"--size", "wide", "--", "/bin/true"}, 2},
        {"NoCommand", {"--"}, 2},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(RunProgram(Session, Case.Args).Status, Case.Status);
    }
}

TEST(WaylandSessionScriptTest, CommandSeesOnlyTheSessionsDisplay)
{
    REQUIRE_SESSION();
    TRunOptions Options;
    Options.Set = {"DISPLAY=:5", "HUELOFT_PLATFORM=x11", "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-9"};
    const TRunResult Result = RunProgram(
        Session,
        {"--", "/bin/sh", "-c",
         "test -z \"$DISPLAY$HUELOFT_PLATFORM$QT_QPA_PLATFORM\" && test \"$XDG_SESSION_TYPE\" = wayland && "
         "test -S \"$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\" && test \"$WAYLAND_DISPLAY\" != wayland-9 && "
         "test -n \"$DBUS_SESSION_BUS_ADDRESS\""},
        Options);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
}

TEST(WaylandSessionScriptTest, NothingOutlivesAKilledSession)
{
    REQUIRE_SESSION();
    const std::string Marker = "hueloft-session-marker-" + std::to_string(getpid());
    TChildProcess Harness({Session, "--", "/bin/sh", "-c", "sleep 1000; : " + Marker}, "");
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The command itself runs once the desktop is up; while the shell starts sleep, its
    // child has the shell's command line for a moment too.
    const std::string Command = std::string("/bin/sh") + '\0' + "-c";
    while (ProcessesWith(Marker, Command) != 1 && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(ProcessesWith(Marker, Command), 1) << "the session's command did not start";

    kill(Harness.Pid(), SIGKILL);
    Harness.Wait();
    const auto Gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessesWith(Marker) > 0 && std::chrono::steady_clock::now() < Gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ProcessesWith(Marker), 0);
}

// A checkout in a folder closed to others (/root, a home made 0700): the session user still
// runs the command, and sees nothing else of the closed folder.
TEST(WaylandSessionScriptTest, ACommandInAFolderClosedToOthersRuns)
{
    REQUIRE_SESSION();
    if (geteuid() != 0)
        GTEST_SKIP()
            << "only a session started as root runs as another user; a user's own folders are open to them";
    const std::filesystem::path Closed =
        std::filesystem::temp_directory_path() / ("hueloft-closed-" + std::to_string(getpid()));
    std::filesystem::create_directories(Closed / "inner");
    std::filesystem::permissions(Closed, std::filesystem::perms::owner_all);
    std::ofstream(Closed / "secret") << "not for the session\n";
    const std::filesystem::path Command = Closed / "inner" / "command";
    std::ofstream(Command) << "#!/bin/sh\nid -un\ntest -e " << (Closed / "secret").string()
                           << " && echo 'the rest shows'\nexit 0\n";
    std::filesystem::permissions(
        Command, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
    const TRunResult Result = RunProgram(Session, {"--", Command.string()});
    std::filesystem::remove_all(Closed);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "hueloft-test\n");
}

// Where the system allows no private mount namespace, sessions take turns on the shared /tmp
// and say so; the desktop works the same.
TEST(WaylandSessionScriptTest, SessionsTakeTurnsWithoutPrivateNamespaces)
{
    REQUIRE_SESSION();
    TRunOptions Options;
    Options.Set = {"HUELOFT_WAYLAND_SESSION_TAKE_TURNS=1"};
    const TRunResult Result = RunProgram(
        Session, {"--", "/bin/sh", "-c", "grim -g '0,0 1x1' -t ppm - | tail -c 3 | od -An -tx1"}, Options);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, " 30 50 70\n");
    EXPECT_NE(Result.Err.find("sessions take turns"), std::string::npos) << Result.Err;
}

} // namespace
