// The X11 pointer watcher on a private X server: raw motion made through XTest, warps that
// make none (another program's XWarpPointer, as `xdotool mousemove X Y` does), and the
// requests it sends while the pointer rests.
#include "os/OSX11.h"

#include "support/PrivateDisplayApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::TPrivateDisplayApplication;

[[maybe_unused]] testing::Environment *const Display =
    testing::AddGlobalTestEnvironment(new TPrivateDisplayApplication);

constexpr int WaitMilliseconds = 5000;

class PointerWatcher : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(OSX11::QtConnection(), nullptr) << "these tests need their X display";
        Warp(200, 150);
        Watcher = std::make_unique<OSX11::TPointerWatcher>();
        ASSERT_TRUE(Watcher->FollowsRawMotion()) << "the X server offers no XInput 2.2";
        Reports = std::make_unique<QSignalSpy>(Watcher.get(), &OS::TPointerWatcher::Moved);
    }

    // Another program warps the pointer: no device moved, so no raw motion.
    static void Warp(int X, int Y)
    {
        ASSERT_EQ(
            TPrivateDisplayApplication::Run({"xdotool", "mousemove", std::to_string(X), std::to_string(Y)}),
            0);
    }
    // A device moves the pointer, as XTest makes it.
    static void MoveBy(int Dx, int Dy)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run(
                      {"xdotool", "mousemove_relative", "--", std::to_string(Dx), std::to_string(Dy)}),
                  0);
    }

    static OS::TScreenPoint Pointer()
    {
        return OSX11::TDesktop().CursorPos().value_or(OS::TScreenPoint{-1, -1});
    }

    // The sequence number the next request on Qt's connection gets (one request spent).
    static unsigned NextRequest()
    {
        xcb_connection_t *Connection = OSX11::QtConnection();
        const xcb_get_input_focus_cookie_t Cookie = xcb_get_input_focus(Connection);
        std::free(xcb_get_input_focus_reply(Connection, Cookie, nullptr));
        return Cookie.sequence + 1;
    }

    bool WaitForReports(int Count)
    {
        return QTest::qWaitFor([&] { return Reports->count() >= Count; }, WaitMilliseconds);
    }

    std::unique_ptr<OSX11::TPointerWatcher> Watcher;
    std::unique_ptr<QSignalSpy> Reports;
};

TEST_F(PointerWatcher, RawMotionIsReportedAndTheWatchEndsUntilRearmed)
{
    ASSERT_TRUE(Watcher->Armed());
    MoveBy(5, 3);
    ASSERT_TRUE(WaitForReports(1));
    // The reader follows the pointer now; the watcher stopped listening.
    EXPECT_FALSE(Watcher->Armed());

    // Rearmed where the pointer rests: nothing to report until it moves again.
    Watcher->Rearm(Pointer());
    EXPECT_TRUE(Watcher->Armed());
    QCoreApplication::processEvents();
    EXPECT_EQ(Reports->count(), 1);
    MoveBy(-2, 1);
    EXPECT_TRUE(WaitForReports(2));
}

TEST_F(PointerWatcher, AMoveWhileNothingListenedIsReportedWhenRearmed)
{
    MoveBy(5, 3);
    ASSERT_TRUE(WaitForReports(1));
    const OS::TScreenPoint SeenAt = Pointer();
    // The pointer moves between the reader's last look and the rearming.
    MoveBy(4, 4);
    Watcher->Rearm(SeenAt);
    EXPECT_TRUE(WaitForReports(2));
}

TEST_F(PointerWatcher, AnotherProgramsWarpIsFoundByTheSlowCheck)
{
    Watcher->Rearm(Pointer());
    Warp(300, 250);
    ASSERT_TRUE(WaitForReports(1));
    // No raw motion came (it would have ended the watch): the check found the jump.
    EXPECT_TRUE(Watcher->Armed());
}

TEST_F(PointerWatcher, WhileThePointerRestsItAsksAtMostOncePerCheck)
{
    Watcher->Rearm(Pointer());
    const unsigned First = NextRequest();
    constexpr int Checks = 2;
    QTest::qWait(int(Checks * OSX11::TPointerWatcher::FallbackCheckInterval.count() + 500));
    const unsigned Sent = NextRequest() - First - 1;
    EXPECT_LE(Sent, unsigned(Checks + 1)) << Sent;
    EXPECT_EQ(Reports->count(), 0);
}

} // namespace
