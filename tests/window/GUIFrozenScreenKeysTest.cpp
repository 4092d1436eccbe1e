// While the screen is frozen the arrow keys, grabbed from the whole desktop, move the
// pointer and Escape thaws it; they are let go on every way out of the freeze.
#include "window/GUIMain.h"

#include "settings/DontAskAgain.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::TFakeHotkeyGrabber;

class FrozenScreenKeys : public TestSupport::TMainWindowTest
{
protected:
    // The fake desktop's grabber that holds Code; null when none does.
    TFakeHotkeyGrabber *GrabberOf(std::uint16_t Code)
    {
        const auto &Grabbers = Platform.Record.Grabbers;
        const auto Found = std::ranges::find_if(Grabbers, [Code](const TFakeHotkeyGrabber *G) {
            return G->Registered() && G->ShortCut() == Code;
        });
        return Found == Grabbers.end() ? nullptr : *Found;
    }

    static constexpr std::uint16_t Escape = 0x001B;
    static constexpr std::uint16_t Left = 0x0025;
    static constexpr std::uint16_t Down = 0x0028;
    static constexpr std::uint16_t ShiftDown = 0x2028;
    static constexpr std::uint16_t ShiftRight = 0x2027;
};

TEST_F(FrozenScreenKeys, ArrowsMoveThePointerByOneAndShiftArrowsByTenOnlyWhileFrozen)
{
    EXPECT_EQ(GrabberOf(Left), nullptr) << "the arrows stay with other programs until the screen freezes";
    Platform.Record.Pointer = OS::TScreenPoint{100, 100};
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    ASSERT_TRUE(Platform.Record.Freezer->Frozen());
    ASSERT_NE(GrabberOf(Left), nullptr);
    GrabberOf(Left)->Press();
    GrabberOf(ShiftDown)->Press();
    GrabberOf(ShiftRight)->Press();
    GrabberOf(Down)->Press();
    EXPECT_EQ(Platform.Record.Pointer, (OS::TScreenPoint{109, 111}));

    // A capture thaws the screen and lets the keys go.
    Window->RunRemoteCommand(OS::TRemoteCommand::Capture);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Platform.Record.Freezer->Frozen());
    EXPECT_EQ(GrabberOf(Left), nullptr);

    // So does the freeze hotkey's second press.
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    ASSERT_NE(GrabberOf(Down), nullptr);
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    EXPECT_EQ(GrabberOf(Down), nullptr);
}

TEST_F(FrozenScreenKeys, EscapeThawsTheScreenAndLetsEveryKeyGo)
{
    EXPECT_EQ(GrabberOf(Escape), nullptr) << "Escape stays with other programs until the screen freezes";
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    ASSERT_NE(GrabberOf(Escape), nullptr);
    GrabberOf(Escape)->Press();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Platform.Record.Freezer->Frozen());
    for (const std::uint16_t Code : {Escape, Left, Down, ShiftDown, ShiftRight})
        EXPECT_EQ(GrabberOf(Code), nullptr) << Code;

    // The next freeze grabs them again.
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    EXPECT_NE(GrabberOf(Escape), nullptr);
    EXPECT_NE(GrabberOf(Left), nullptr);
}

TEST_F(FrozenScreenKeys, ClosingTheWindowWhileFrozenLetsTheKeysGo)
{
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    ASSERT_NE(GrabberOf(Left), nullptr);
    // The close question answered for good beforehand, as "don't ask again" does.
    DontAskAgain::Set("{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}");
    ASSERT_TRUE(Window->close());
    EXPECT_EQ(GrabberOf(Left), nullptr);
    EXPECT_EQ(GrabberOf(Escape), nullptr);
}

TEST_F(FrozenScreenKeys, AnArrowAnotherProgramHoldsIsLeftToIt)
{
    Platform.Record.TakenCodes.push_back(Left);
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    EXPECT_EQ(GrabberOf(Left), nullptr);
    EXPECT_NE(GrabberOf(Down), nullptr);
}

} // namespace
