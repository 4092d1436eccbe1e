/*
 * Checks how a session's environment leads to a platform, what each platform says it can do, and
 * how it steers Qt's plugin choice while a display starts. The choice is tested by passing plain
 * values to ChoosePlatform, so those tests leave the process environment alone. The plugin test
 * instead creates a platform, lets it prepare a display and follows QT_QPA_PLATFORM through the
 * life of the returned guard. As that variable belongs to the whole process, the test saves it
 * before its rows and puts it back after them.
 */
#include "os/PlatformChoice.h"

#include "os/DisplayStartGuard.h"
#include "os/OS.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using OS::TPlatformKind;

// A socket that accepts connections as a compositor's does, at an absolute path that
// WAYLAND_DISPLAY may name.
class TListeningSocket
{
public:
    TListeningSocket() : FPath(FFolder.filePath(QStringLiteral("wayland-test")).toStdString())
    {
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds; as the address starts out zeroed, the
        // path stays terminated.
        std::strncpy(Address.sun_path, FPath.c_str(), sizeof Address.sun_path - 1);
        FSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Nothing calls accept: the kernel completes a connection while the queue has room. A
        // constructor cannot use the fatal assertions, which return from the function, so a
        // failure is only recorded here.
        if (::bind(FSocket, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0 ||
            ::listen(FSocket, 4) != 0)
            ADD_FAILURE() << "cannot listen at " << FPath;
    }
    ~TListeningSocket() { ::close(FSocket); }
    const std::string &Path() const { return FPath; }

private:
    // Must stay ahead of FPath, which is built from the folder's name during construction. The
    // folder is removed, socket file included, after the destructor has closed the socket.
    QTemporaryDir FFolder;
    std::string FPath;
    int FSocket = -1;
};

struct TChoiceCase
{
    const char *Name;
    const char *SessionType;
    const char *Display;
    const char *WaylandDisplay;
    const char *Override;
    TPlatformKind Expected;
};

// An override wins over everything else, then a session type of wayland or x11, then a named
// Wayland display, and X11 is what remains. With "tty" and "wayland-1", for example, the session
// type decides nothing and the display leads to Wayland. An empty string is a variable without a
// value.
constexpr TChoiceCase ChoiceCases[] = {
    {"OnlyAnXDisplay", "", ":0", "", "", TPlatformKind::X11},
    {"AnX11Session", "x11", ":0", "", "", TPlatformKind::X11},
    {"AnX11SessionStartedFromATerminal", "tty", ":1", "", "", TPlatformKind::X11},
    {"NoDisplayAtAllLeavesX11ToSaySo", "", "", "", "", TPlatformKind::X11},
    {"AWaylandSession", "wayland", "", "wayland-0", "", TPlatformKind::Wayland},
    {"AWaylandSessionWithXWayland", "wayland", ":0", "wayland-0", "", TPlatformKind::Wayland},
    {"AWaylandSessionThatNamesNoSocket", "wayland", ":0", "", "", TPlatformKind::Wayland},
    {"AWaylandDisplayWithoutSessionType", "", ":0", "wayland-1", "", TPlatformKind::Wayland},
    {"AWaylandDisplayStartedFromATerminal", "tty", "", "wayland-1", "", TPlatformKind::Wayland},
    {"TheSessionTypeBeatsAStrayWaylandDisplay", "x11", ":0", "wayland-0", "", TPlatformKind::X11},
    {"SessionTypeInAnyLetterCase", "Wayland", ":0", "", "", TPlatformKind::Wayland},
    {"OverrideToX11InAWaylandSession", "wayland", ":0", "wayland-0", "x11", TPlatformKind::X11},
    {"OverrideToWaylandInAnX11Session", "x11", ":0", "", "wayland", TPlatformKind::Wayland},
    {"OverrideToNull", "x11", ":0", "", "null", TPlatformKind::Null},
    {"OverrideInAnyLetterCase", "", ":0", "", "NULL", TPlatformKind::Null},
    {"AnEmptyOverrideIsNoOverride", "", "", "wayland-0", "", TPlatformKind::Wayland},
};

TEST(PlatformChoice, FollowsTheSessionUnlessTheOverrideSaysOtherwise)
{
    for (const TChoiceCase &Row : ChoiceCases) {
        SCOPED_TRACE(Row.Name);
        const OS::TPlatformChoice Choice =
            OS::ChoosePlatform({Row.SessionType, Row.Display, Row.WaylandDisplay, Row.Override, ""});
        EXPECT_EQ(Choice.Kind, Row.Expected);
        EXPECT_EQ(Choice.Error, "");
    }
}

TEST(PlatformChoice, AnOverrideThatNamesNoPlatformIsAOneLineError)
{
    struct TCase
    {
        const char *Name;
        std::string Override;
        std::string Error;
    };
    // Blanks are not trimmed, so " x11" is refused and quoted as given. Control characters appear
    // as \x0A or \x1B, which keeps the message on one line and stops it from steering a terminal.
    const TCase Cases[] = {
        {"Misspelt", "x12", "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"x12\""},
        {"Padded", " x11", "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \" x11\""},
        {"ControlCharacters", "x11\n\x1b[2J",
         "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"x11\\x0A\\x1B[2J\""},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // The other values alone would choose X11 without an error, so the message can come only
        // from the override.
        const OS::TPlatformChoice Choice = OS::ChoosePlatform({"x11", ":0", "", Row.Override, ""});
        EXPECT_EQ(Choice.Error, Row.Error);
    }
}

TEST(PlatformChoice, EachPlatformSaysWhatItCanDo)
{
    const OS::TSessionEnvironment Session{"", ":0", "", "", ""};
    EXPECT_EQ(OS::CreatePlatform(TPlatformKind::X11, Session)->Capabilities(),
              OS::TCapabilities::OpenDesktop());
    // Default capabilities are the empty set, so this says that the null platform offers nothing.
    EXPECT_EQ(OS::CreatePlatform(TPlatformKind::Null, Session)->Capabilities(), OS::TCapabilities());
    // Wayland picks on the program's own surface; no pointer, no keeping on top.
    const std::unique_ptr<OS::TPlatform> Wayland = OS::CreatePlatform(TPlatformKind::Wayland, Session);
    const OS::TCapabilities CanOnWayland = Wayland->Capabilities();
    EXPECT_TRUE(CanOnWayland.PickSurface);
    EXPECT_FALSE(CanOnWayland.ReadScreen || CanOnWayland.TrackPointer || CanOnWayland.MovePointer ||
                 CanOnWayland.StayOnTop);
    EXPECT_FALSE(Wayland->StartNotice());
    EXPECT_FALSE(OS::CreatePlatform(TPlatformKind::X11, Session)->StartNotice());
    EXPECT_FALSE(OS::CreatePlatform(TPlatformKind::Null, Session)->StartNotice());
}

// The Qt platform plugin each platform names while its start guard lives, and what the
// variable is again once the guard has gone.
TEST(PlatformChoice, QtsPluginFollowsThePlatformOnlyForTheStart)
{
    struct TCase
    {
        const char *Name;
        TPlatformKind Kind;
        // Its last field must agree with UserSetting: the platform is told there what the loop
        // puts into the real environment.
        OS::TSessionEnvironment Session;
        const char *UserSetting; // QT_QPA_PLATFORM before the start; null: unset
        // Null means that the variable must be unset during the start, leaving the choice to Qt.
        const char *DuringStart;
    };
    const TListeningSocket Compositor;
    // The null platform names "offscreen" just where there is neither a display nor a choice by
    // the user; Wayland replaces even a user's "xcb".
    const TCase Cases[] = {
        {"WaylandWithXWaylandBehind",
         TPlatformKind::Wayland,
         {"wayland", ":0", Compositor.Path(), "", ""},
         nullptr,
         "wayland"},
        {"WaylandOverTheUsersChoice",
         TPlatformKind::Wayland,
         {"wayland", ":0", Compositor.Path(), "", "xcb"},
         "xcb",
         "wayland"},
        {"NullWithoutAnyDisplay", TPlatformKind::Null, {"", "", "", "null", ""}, nullptr, "offscreen"},
        {"NullLeavesQtsOwnChoice", TPlatformKind::Null, {"", ":0", "", "null", ""}, nullptr, nullptr},
        {"NullKeepsTheUsersChoice",
         TPlatformKind::Null,
         {"", "", "", "null", "minimal"},
         "minimal",
         "minimal"},
    };
    const QByteArray Saved = qgetenv("QT_QPA_PLATFORM");
    // Asked separately because qgetenv gives an empty array both for an unset variable and for an
    // empty one, and the end of the test has to tell them apart.
    const bool WasSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Set or cleared afresh for each row, so that no row depends on what an earlier one left.
        if (Row.UserSetting)
            qputenv("QT_QPA_PLATFORM", Row.UserSetting);
        else
            qunsetenv("QT_QPA_PLATFORM");
        const std::unique_ptr<OS::TPlatform> Platform = OS::CreatePlatform(Row.Kind, Row.Session);
        std::string Problem;
        std::unique_ptr<OS::TDisplayStartGuard> Guard =
            Platform->PrepareDisplay(OS::TDisplayClient::Picker, Problem);
        ASSERT_TRUE(Guard) << Problem;
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), Row.DuringStart != nullptr);
        if (Row.DuringStart) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(Row.DuringStart));
        }
        // Ends the guard while the platform still exists; the checks below expect the user's
        // setting to be back from this moment.
        Guard.reset();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), Row.UserSetting != nullptr);
        if (Row.UserSetting) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(Row.UserSetting));
        }
    }
    if (WasSet)
        qputenv("QT_QPA_PLATFORM", Saved);
    else
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace
