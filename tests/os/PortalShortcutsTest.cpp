// Global shortcuts through a fake portal on a private session bus: one session for both
// actions, preferred triggers, the keys the desktop chose, presses, unbinding and failures.
#include "os/OSWaylandPortal.h"
#include "os/OSWaylandPortalRequest.h"
#include "os/OSWaylandPortalShortcuts.h"

#include "support/FakePortal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using OS::THotkeyAction;
using OS::THotkeyStatus;
using TestSupport::RunEventsUntil;
using TestSupport::TFakePortal;

// The call runs while globals are set up, before main starts the tests, because gtest wants its
// environments registered before the run begins. Gtest takes ownership of the object, so nothing
// here deletes it, and the variable exists only to give the call a place to happen.
[[maybe_unused]] testing::Environment *const Bus =
    testing::AddGlobalTestEnvironment(new TestSupport::TPortalTestBus);

// The low byte is the key and the high bits are the modifiers: 0x8058 is 0x8000 (Alt) with 0x58
// (X), and 0x605A is 0x2000 (Shift) plus 0x4000 (Ctrl) with 0x5A (Z). The portal is expected to
// see them as ALT+x and SHIFT+CTRL+z.
constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;

// A line is compared as a whole, so the expected text must spell out the arguments and their order
// just as the fake portal logs them.
int Count(const std::vector<std::string> &Lines, const std::string &Line)
{
    return static_cast<int>(std::count(Lines.begin(), Lines.end(), Line));
}

// A grabber with what it was told.
struct TWatchedGrabber
{
    // Both callbacks capture this, so the object must stay at the address where it was built. The
    // tests keep each one as a local and pass it by reference.
    explicit TWatchedGrabber(THotkeyAction Action) : Grabber(OSWayland::CreatePortalHotkeyGrabber(Action))
    {
        Grabber->OnHotkey = [this](OS::THotkeyGrabber *) { ++Presses; };
        Grabber->OnReregistered = [this](OS::THotkeyGrabber *, const OS::THotkeyResult &Result) {
            Results.push_back(Result);
        };
    }
    std::unique_ptr<OS::THotkeyGrabber> Grabber;
    int Presses = 0;
    // One entry for each OnReregistered call, oldest first. Later rebinds and key changes add
    // entries too, so tests wait for a size and then read the last entry or the exact count.
    std::vector<OS::THotkeyResult> Results;
};

class PortalShortcuts : public testing::Test
{
protected:
    // The time limits and the remembered offer belong to the process, not to a grabber. Without
    // this reset, a short limit or a stored "no" from one test would decide the outcome of the
    // next.
    void TearDown() override
    {
        OSWayland::Portal::SetTimeLimits({});
        OSWayland::Portal::ForgetGlobalShortcutsOffer();
    }

    // Both grabbers with their codes, waited for until the desktop has answered both.
    void Bind(TWatchedGrabber &Capture, TWatchedGrabber &Freeze)
    {
        // Done here means only that the request was accepted, so it is expected even in tests
        // where the desktop then refuses. The real outcome comes through OnReregistered once
        // events run. Both codes are set before any events are run, which lets a single bind
        // request carry both actions.
        EXPECT_EQ(Capture.Grabber->SetShortCut(AltX).Status, THotkeyStatus::Done);
        EXPECT_EQ(Freeze.Grabber->SetShortCut(CtrlShiftZ).Status, THotkeyStatus::Done);
        EXPECT_TRUE(RunEventsUntil([&] { return !Capture.Results.empty() && !Freeze.Results.empty(); }));
    }
};

TEST_F(PortalShortcuts, ThePortalIsAskedOnceWhetherItOffersShortcuts)
{
    {
        // The block destroys this portal before the next one is built, so the later answers cannot
        // come from it.
        TFakePortal Portal({"--without=shortcuts"});
        ASSERT_TRUE(Portal.Running());
        EXPECT_FALSE(OSWayland::PortalOffersGlobalShortcuts());
    }
    TFakePortal Portal({});
    ASSERT_TRUE(Portal.Running());
    EXPECT_FALSE(OSWayland::PortalOffersGlobalShortcuts()) << "the first answer holds for the process";
    // Dropping the stored answer is what makes the next question reach the second portal, which
    // does offer shortcuts.
    OSWayland::Portal::ForgetGlobalShortcutsOffer();
    EXPECT_TRUE(OSWayland::PortalOffersGlobalShortcuts());
}

TEST_F(PortalShortcuts, APortalThatDoesNotAnswerInTimeIsAskedAgainLater)
{
    OSWayland::Portal::TTimeLimits Short;
    // Limits the wait for the property that tells whether shortcuts are offered, so the silent
    // portal costs the test a tenth of a second.
    Short.Property = std::chrono::milliseconds(100);
    OSWayland::Portal::SetTimeLimits(Short);
    {
        TFakePortal Starting({"--silent-properties"});
        ASSERT_TRUE(Starting.Running());
        EXPECT_FALSE(OSWayland::PortalOffersGlobalShortcuts());
    }
    TFakePortal Portal({});
    ASSERT_TRUE(Portal.Running());
    // Nothing was forgotten in between: a timeout counts as false for that call but is not kept,
    // unlike a portal's real answer.
    EXPECT_TRUE(OSWayland::PortalOffersGlobalShortcuts());
}

TEST_F(PortalShortcuts, AHungPortalIsAskedOnlyAFewTimes)
{
    OSWayland::Portal::TTimeLimits Short;
    Short.Property = std::chrono::milliseconds(50);
    OSWayland::Portal::SetTimeLimits(Short);
    TFakePortal Hung({"--silent-properties"});
    ASSERT_TRUE(Hung.Running());
    for (int I = 0; I < 5; ++I)
        EXPECT_FALSE(OSWayland::PortalOffersGlobalShortcuts());
    // Five questions lead to three property reads. After the third timeout the answer stays false
    // without asking again, so a hung portal costs about 150 ms here instead of 250.
    EXPECT_EQ(Count(Hung.Log(), "Get org.freedesktop.portal.GlobalShortcuts"), 3);
}

TEST_F(PortalShortcuts, BothActionsAreBoundInOneSessionAndAPressReachesItsGrabber)
{
    TFakePortal Portal({});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    Bind(Capture, Freeze);
    EXPECT_TRUE(Capture.Grabber->Registered());
    EXPECT_TRUE(Freeze.Grabber->Registered());
    // Exactly one result shows that setting the two codes one after the other did not bind Capture
    // alone first and then again with Freeze.
    ASSERT_EQ(Capture.Results.size(), 1u);
    EXPECT_EQ(Capture.Results[0].Status, THotkeyStatus::Done);
    EXPECT_EQ(Capture.Grabber->DesktopTrigger(), "ALT+x");
    const std::vector<std::string> Log = Portal.Log();
    EXPECT_EQ(Count(Log, "CreateSession"), 1);
    // Both actions stand in one request, each as its identifier and preferred trigger. The
    // modifiers follow the portal's fixed order, Shift before Ctrl.
    EXPECT_EQ(Count(Log, "BindShortcuts capture-colour=ALT+x freeze-screen=SHIFT+CTRL+z"), 1);

    Portal.Activate("freeze-screen");
    EXPECT_TRUE(RunEventsUntil([&] { return Freeze.Presses == 1; }));
    // The activation names only freeze-screen, so it must be routed by identifier and not handed
    // to each grabber in the session.
    EXPECT_EQ(Capture.Presses, 0);
}

// Plasma 5.27 registers only what CreateSession names and answers BindShortcuts with that.
TEST_F(PortalShortcuts, ADesktopThatTakesShortcutsOnlyFromTheSessionBindsBoth)
{
    // With this option the shortcuts have to be named when the session is created; naming them
    // only in the later bind would leave both grabbers unregistered. The second option makes the
    // desktop pick its own keys for one action.
    TFakePortal Portal({"--shortcuts-from=session", "--trigger=freeze-screen=Meta+F"});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    Bind(Capture, Freeze);
    EXPECT_TRUE(Capture.Grabber->Registered());
    EXPECT_TRUE(Freeze.Grabber->Registered());
    // The fake was given no keys for this action, so the preferred trigger is the one reported
    // back.
    EXPECT_EQ(Capture.Grabber->DesktopTrigger(), "ALT+x");
    EXPECT_EQ(Freeze.Grabber->DesktopTrigger(), "Meta+F");
    Portal.Activate("capture-colour");
    EXPECT_TRUE(RunEventsUntil([&] { return Capture.Presses == 1; }));
}

// The desktop keeps what the user assigned in its settings under the session's token.
TEST_F(PortalShortcuts, TheSessionTokenIsTheSameFromRunToRun)
{
    std::vector<std::string> Sessions;
    for (int Run = 0; Run < 2; ++Run) {
        // Portal and grabbers are built anew in each round, so the second session is created from
        // scratch and not reused from the first.
        TFakePortal Portal({});
        ASSERT_TRUE(Portal.Running());
        TWatchedGrabber Capture(THotkeyAction::CaptureColor);
        TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
        Bind(Capture, Freeze);
        for (const std::string &Line : Portal.Log())
            if (Line.starts_with("Session "))
                Sessions.push_back(Line);
    }
    ASSERT_EQ(Sessions.size(), 2u);
    EXPECT_EQ(Sessions[0], Sessions[1]);
    // Both rounds share one process, so equality alone would also hold for a token made up once at
    // startup. Comparing with the fixed text rules that out.
    EXPECT_EQ(
        Sessions[0],
        "Session token=io_github_hueloft_Hueloft shortcuts=capture-colour=ALT+x freeze-screen=SHIFT+CTRL+z");
}

TEST_F(PortalShortcuts, TheKeysTheDesktopChoseAreTheTriggerShown)
{
    TFakePortal Portal({"--trigger=capture-colour=Ctrl+Alt+K"});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    Bind(Capture, Freeze);
    EXPECT_EQ(Capture.Grabber->DesktopTrigger(), "Ctrl+Alt+K");

    // The user changes the keys in the desktop's settings later on.
    Portal.ChangeTrigger("capture-colour", "Meta+P");
    // The first result came from the bind and the second from the changed keys, without another
    // SetShortCut call.
    EXPECT_TRUE(RunEventsUntil([&] { return Capture.Results.size() == 2; }));
    EXPECT_EQ(Capture.Grabber->DesktopTrigger(), "Meta+P");
    EXPECT_EQ(Capture.Results.back().Status, THotkeyStatus::Done);
}

TEST_F(PortalShortcuts, CodeZeroUnbindsItsActionAndItsPressesDoNothing)
{
    TFakePortal Portal({});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    Bind(Capture, Freeze);
    // Clearing takes effect at once: Registered is already false on the next line, before any
    // events have run.
    EXPECT_EQ(Capture.Grabber->SetShortCut(0).Status, THotkeyStatus::Done);
    EXPECT_FALSE(Capture.Grabber->Registered());
    // Removing one action binds the remaining one again, so Freeze gets a second result although
    // its own code did not change.
    EXPECT_TRUE(RunEventsUntil([&] { return Freeze.Results.size() == 2; }));
    EXPECT_EQ(Count(Portal.Log(), "BindShortcuts freeze-screen=SHIFT+CTRL+z"), 1);
    // The press that must be ignored is sent first. Once the later freeze-screen press has
    // arrived, the earlier one has had its chance to be delivered, so a count of zero for Capture
    // means something.
    Portal.Activate("capture-colour");
    Portal.Activate("freeze-screen");
    EXPECT_TRUE(RunEventsUntil([&] { return Freeze.Presses == 1; }));
    EXPECT_EQ(Capture.Presses, 0);
}

TEST_F(PortalShortcuts, OneCombinationForBothIsRefusedToTheSecond)
{
    TFakePortal Portal({});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    EXPECT_EQ(Capture.Grabber->SetShortCut(AltX).Status, THotkeyStatus::Done);
    // The clash is found inside the program, so the refusal is the direct return value and needs
    // no answer from the desktop. Bind can't be used here because it expects Done for both.
    EXPECT_EQ(Freeze.Grabber->SetShortCut(AltX).Status, THotkeyStatus::TakenByThisProgram);
    EXPECT_TRUE(RunEventsUntil([&] { return !Capture.Results.empty(); }));
    // The refused action is left out of the request, and the first one keeps its keys.
    EXPECT_EQ(Count(Portal.Log(), "BindShortcuts capture-colour=ALT+x"), 1);
    EXPECT_FALSE(Freeze.Grabber->Registered());
}

TEST_F(PortalShortcuts, ARefusingOrSilentDesktopLeavesTheHotkeysFailedWithAReason)
{
    OSWayland::Portal::TTimeLimits Short;
    // This limit covers the wait for the desktop's answer. Its 100 ms are also what the "0.1
    // seconds" in the silent case's expected reason comes from.
    Short.User = std::chrono::milliseconds(100);
    OSWayland::Portal::SetTimeLimits(Short);
    struct TCase
    {
        const char *Mode;
        // A fragment looked for inside the reason, so the rest of the wording may change freely.
        const char *Says;
    };
    for (const TCase &Case : {TCase{"refuse", "refused"}, TCase{"cancel", "cancelled"},
                              TCase{"silent", "did not answer within 0.1 seconds"}}) {
        SCOPED_TRACE(Case.Mode);
        TFakePortal Portal({std::string("--shortcuts=") + Case.Mode});
        ASSERT_TRUE(Portal.Running());
        TWatchedGrabber Capture(THotkeyAction::CaptureColor);
        TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
        // Works for failures too: SetShortCut still returns Done, and the refusal, cancellation or
        // timeout comes as the result that Bind waits for.
        Bind(Capture, Freeze);
        ASSERT_EQ(Capture.Results.size(), 1u);
        EXPECT_EQ(Capture.Results[0].Status, THotkeyStatus::Failed);
        EXPECT_NE(Capture.Results[0].Reason.find(Case.Says), std::string::npos) << Capture.Results[0].Reason;
        EXPECT_FALSE(Capture.Grabber->Registered());
        EXPECT_EQ(Capture.Grabber->DesktopTrigger(), "");
    }
}

// Debian's portal names GlobalShortcuts even on desktops none of whose backends provides
// it; the session it cannot give means no global hotkeys, not a refused combination.
TEST_F(PortalShortcuts, APortalWithoutABackendForShortcutsMakesThemUnavailable)
{
    TFakePortal Portal({"--session=refuse"});
    ASSERT_TRUE(Portal.Running());
    TWatchedGrabber Capture(THotkeyAction::CaptureColor);
    TWatchedGrabber Freeze(THotkeyAction::FreezeScreen);
    Bind(Capture, Freeze);
    ASSERT_EQ(Capture.Results.size(), 1u);
    // A refused session gives Unavailable, while the refused shortcuts of the test above give
    // Failed. Callers can therefore tell a desktop without the feature from one that turned the
    // keys down.
    EXPECT_EQ(Capture.Results[0].Status, THotkeyStatus::Unavailable);
    EXPECT_FALSE(Capture.Grabber->Registered());
    EXPECT_EQ(Count(Portal.Log(), "BindShortcuts"), 0);
}

} // namespace
