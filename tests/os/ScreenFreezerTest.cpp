// The freezer's state machine: each platform step runs only when the state changes.
#include "os/OS.h"

#include <gtest/gtest.h>

namespace {

class TCountingFreezer final : public OS::TScreenFreezer
{
public:
    // Count the calls to the platform steps, not the requests, so a request that changes nothing
    // leaves them as they are.
    int Freezes = 0;
    int Unfreezes = 0;

protected:
    // The base class calls these hooks from Toggle, Freeze and Unfreeze and keeps the frozen state
    // itself, which is why they only count.
    void DoFreeze() override { ++Freezes; }
    void DoUnfreeze() override { ++Unfreezes; }
};

TEST(ScreenFreezer, StartsUnfrozen)
{
    TCountingFreezer Freezer;
    EXPECT_FALSE(Freezer.Frozen());
}

TEST(ScreenFreezer, TogglingFreezesUnfreezesAndFreezesAgain)
{
    TCountingFreezer Freezer;
    Freezer.Toggle();
    EXPECT_TRUE(Freezer.Frozen());
    Freezer.Toggle();
    EXPECT_FALSE(Freezer.Frozen());
    Freezer.Toggle();
    EXPECT_TRUE(Freezer.Frozen());
    // Three toggles pass through frozen, unfrozen and frozen, so freezing ran twice and unfreezing
    // once.
    EXPECT_EQ(Freezer.Freezes, 2);
    EXPECT_EQ(Freezer.Unfreezes, 1);
}

TEST(ScreenFreezer, UnfreezingWhileUnfrozenDoesNothing)
{
    TCountingFreezer Freezer;
    Freezer.Unfreeze();
    EXPECT_FALSE(Freezer.Frozen());
    EXPECT_EQ(Freezer.Unfreezes, 0);
}

TEST(ScreenFreezer, CaptureWhileFrozenUnfreezesOnceAndTheNextToggleFreezes)
{
    TCountingFreezer Freezer;
    Freezer.Toggle();
    Freezer.Unfreeze();
    // The state is already unfrozen, so this call must not reach the platform step again.
    Freezer.Unfreeze();
    EXPECT_FALSE(Freezer.Frozen());
    EXPECT_EQ(Freezer.Unfreezes, 1);
    // The extra Unfreeze leaves nothing pending that would swallow or reverse this toggle.
    Freezer.Toggle();
    EXPECT_TRUE(Freezer.Frozen());
    EXPECT_EQ(Freezer.Freezes, 2);
}

TEST(ScreenFreezer, FreezingTwiceFreezesOnce)
{
    TCountingFreezer Freezer;
    Freezer.Freeze();
    Freezer.Freeze();
    EXPECT_TRUE(Freezer.Frozen());
    EXPECT_EQ(Freezer.Freezes, 1);
}

} // namespace
