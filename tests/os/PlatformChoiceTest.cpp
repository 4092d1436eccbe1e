#include "os/PlatformChoice.h"

#include "os/DisplayStartGuard.h"
#include "os/OS.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using OS::TPlatformKind;

struct TChoiceCase
{
    const char *Name;
    const char *SessionType;
    const char *Display;
    const char *WaylandDisplay;
    const char *Override;
    TPlatformKind Expected;
};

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
    const TCase Cases[] = {
        {"Misspelt", "x12", "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"x12\""},
        {"Padded", " x11", "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \" x11\""},
        {"ControlCharacters", "x11\n\x1b[2J",
         "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not \"x11\\x0A\\x1B[2J\""},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const OS::TPlatformChoice Choice = OS::ChoosePlatform({"x11", ":0", "", Row.Override, ""});
        EXPECT_EQ(Choice.Error, Row.Error);
    }
}

TEST(PlatformChoice, EachPlatformSaysWhatItCanDo)
{
    const OS::TSessionEnvironment Session{"", ":0", "", "", ""};
    EXPECT_EQ(OS::CreatePlatform(TPlatformKind::X11, Session)->Capabilities(),
              OS::TCapabilities::OpenDesktop());
    EXPECT_EQ(OS::CreatePlatform(TPlatformKind::Null, Session)->Capabilities(), OS::TCapabilities());
    // No Wayland services yet: the session gets none, and a notice that says so.
    const std::unique_ptr<OS::TPlatform> Wayland = OS::CreatePlatform(TPlatformKind::Wayland, Session);
    EXPECT_EQ(Wayland->Capabilities(), OS::TCapabilities());
    ASSERT_TRUE(Wayland->StartNotice());
    EXPECT_EQ(Wayland->StartNotice()->Id, "WaylandNotice");
    EXPECT_NE(Wayland->StartNotice()->Text.find("cannot pick colours from the screen in this session"),
              std::string::npos);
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
        OS::TSessionEnvironment Session;
        const char *UserSetting; // QT_QPA_PLATFORM before the start; null: unset
        const char *DuringStart;
    };
    const TCase Cases[] = {
        {"WaylandWithXWaylandBehind",
         TPlatformKind::Wayland,
         {"wayland", ":0", "wayland-0", "", ""},
         nullptr,
         "wayland;xcb"},
        {"WaylandOverTheUsersChoice",
         TPlatformKind::Wayland,
         {"wayland", ":0", "wayland-0", "", "xcb"},
         "xcb",
         "wayland;xcb"},
        {"NullWithoutAnyDisplay", TPlatformKind::Null, {"", "", "", "null", ""}, nullptr, "offscreen"},
        {"NullLeavesQtsOwnChoice", TPlatformKind::Null, {"", ":0", "", "null", ""}, nullptr, nullptr},
        {"NullKeepsTheUsersChoice",
         TPlatformKind::Null,
         {"", "", "", "null", "minimal"},
         "minimal",
         "minimal"},
    };
    const QByteArray Saved = qgetenv("QT_QPA_PLATFORM");
    const bool WasSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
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
