// The X11 pointer watcher on a private X server: raw motion made through XTest, warps that
// make none (another program's XWarpPointer, as `xdotool mousemove X Y` does), changes of
// the screen under the resting pointer, and the requests it sends while the pointer rests.
#include "os/OSX11.h"

#include "os/OSX11ScreenWatch.h"

#include "support/PrivateDisplayApplication.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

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
        Changes = std::make_unique<QSignalSpy>(Watcher.get(), &OS::TPointerWatcher::ScreenChanged);
    }

    void TearDown() override
    {
        for (const xcb_window_t Window : Windows)
            xcb_destroy_window(OSX11::QtConnection(), Window);
        xcb_flush(OSX11::QtConnection());
    }

    // Another client's window of one colour, shown at once.
    void ShowWindow(int X, int Y, int Width, int Height, std::uint32_t Pixel)
    {
        xcb_connection_t *Connection = OSX11::QtConnection();
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
        const xcb_window_t Window = xcb_generate_id(Connection);
        const std::uint32_t Values[] = {Pixel, 1};
        xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, Screen->root, std::int16_t(X),
                          std::int16_t(Y), std::uint16_t(Width), std::uint16_t(Height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
        xcb_map_window(Connection, Window);
        xcb_flush(Connection);
        Windows.push_back(Window);
    }

    // The pointer rests where the set-up put it, after the reader has read there as the pick
    // loop does: the sample square and the magnifier's area.
    void RestAfterReading()
    {
        const OS::TScreenPoint At = Pointer();
        ASSERT_EQ(At, (OS::TScreenPoint{200, 150}));
        (void)Sampler.GetColor(At.X, At.Y, 3);
        Sampler.RequestSnapshot({At.X - 20, At.Y - 20, At.X + 21, At.Y + 21}, *Watcher,
                                [](const QImage &) {});
        Watcher->Rearm(At);
        ASSERT_TRUE(Watcher->Armed());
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

    OSX11::TColorSampler Sampler;
    std::unique_ptr<OSX11::TPointerWatcher> Watcher;
    std::unique_ptr<QSignalSpy> Reports;
    std::unique_ptr<QSignalSpy> Changes;
    std::vector<xcb_window_t> Windows;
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

TEST_F(PointerWatcher, AWindowAppearingUnderTheRestingPointerIsReportedAndOneBesideItIsNot)
{
    ASSERT_TRUE(Watcher->WatchesScreen()) << "the X server offers no DAMAGE extension";
    RestAfterReading();
    ShowWindow(400, 300, 50, 50, 0xFF8800);
    QTest::qWait(300);
    EXPECT_EQ(Changes->count(), 0) << "a change beside what was read";
    ShowWindow(190, 140, 5, 5, 0xFF8800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Changes->count() >= 1; }, WaitMilliseconds));
    EXPECT_EQ(Reports->count(), 0) << "a change of the screen is no move of the pointer";

    // Every change is told, also long after the first.
    QTest::qWait(300);
    const int Before = int(Changes->count());
    ShowWindow(195, 145, 5, 5, 0x0000FF);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Changes->count() > Before; }, WaitMilliseconds));
}

TEST_F(PointerWatcher, AScreenChangingBesideTheRestingPointerCostsNoRequest)
{
    ASSERT_TRUE(Watcher->WatchesScreen()) << "the X server offers no DAMAGE extension";
    RestAfterReading();
    // Another program plays a video-like area away from the pointer.
    xcb_connection_t *Other = xcb_connect(TPrivateDisplayApplication::Server().Display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(Other));
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Other)).data;
    const xcb_window_t Video = xcb_generate_id(Other);
    const std::uint32_t Values[] = {0xFF8800, 1};
    xcb_create_window(Other, XCB_COPY_FROM_PARENT, Video, Screen->root, 400, 300, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
    xcb_map_window(Other, Video);
    xcb_flush(Other);
    const unsigned First = NextRequest();
    for (int Frame = 0; Frame < 30; ++Frame) {
        const std::uint32_t Pixel = Frame % 2 ? 0x0000FF : 0xFF8800;
        xcb_change_window_attributes(Other, Video, XCB_CW_BACK_PIXEL, &Pixel);
        xcb_clear_area(Other, 0, Video, 0, 0, 0, 0);
        xcb_flush(Other);
        QTest::qWait(30);
    }
    xcb_disconnect(Other);
    const unsigned Sent = NextRequest() - First - 1;
    // Only the slow check for warps, once a second.
    EXPECT_LE(Sent, 2u) << Sent;
    EXPECT_EQ(Changes->count(), 0);
}

TEST_F(PointerWatcher, AScreenChangingUnderThePointerIsReportedAtMostTenTimesASecond)
{
    ASSERT_TRUE(Watcher->WatchesScreen()) << "the X server offers no DAMAGE extension";
    RestAfterReading();
    // The reader reads again at each report, as the pick loop does.
    QObject::connect(Watcher.get(), &OS::TPointerWatcher::ScreenChanged, Watcher.get(),
                     [this] { (void)Sampler.GetColor(200, 150, 3); });
    QElapsedTimer Clock;
    Clock.start();
    for (int Frame = 0; Frame < 40; ++Frame) {
        ShowWindow(180, 130, 40, 40, Frame % 2 ? 0xFF0000 : 0x00FF00);
        QTest::qWait(10);
    }
    QTest::qWait(200);
    const qint64 Elapsed = Clock.elapsed();
    EXPECT_GE(Changes->count(), 2);
    EXPECT_LE(Changes->count(), int(Elapsed / OSX11::TScreenWatch::MinInterval.count()) + 1)
        << Changes->count() << " reports in " << Elapsed << " ms";
}

TEST_F(PointerWatcher, TheProgramsOwnRepaintsUnderThePointerAreNoChange)
{
    ASSERT_TRUE(Watcher->WatchesScreen()) << "the X server offers no DAMAGE extension";
    // The program's own window lies under the pointer, as its magnifier would: its repaints
    // after each report must not wake the reader again, for ever.
    QWidget Own;
    Own.setGeometry(200, 100, 100, 100);
    Own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Own));
    RestAfterReading();
    for (int Repaint = 0; Repaint < 5; ++Repaint) {
        Own.repaint();
        QTest::qWait(50);
    }
    EXPECT_EQ(Changes->count(), 0);
    // Another program's window beside the program's own, in what was read, still counts.
    ShowWindow(185, 145, 5, 5, 0xFF8800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Changes->count() >= 1; }, WaitMilliseconds));
}

TEST_F(PointerWatcher, AChangeWhileThePointerMovedIsReportedWhenItRests)
{
    ASSERT_TRUE(Watcher->WatchesScreen()) << "the X server offers no DAMAGE extension";
    RestAfterReading();
    MoveBy(1, 0);
    ASSERT_TRUE(WaitForReports(1));
    // The reader read at the new place, then the screen changed there before it rested.
    (void)Sampler.GetColor(201, 150, 3);
    ShowWindow(195, 145, 10, 10, 0xFF8800);
    std::free(xcb_get_input_focus_reply(OSX11::QtConnection(), xcb_get_input_focus(OSX11::QtConnection()),
                                        nullptr));
    QTest::qWait(100);
    Watcher->Rearm({201, 150});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Changes->count() >= 1; }, WaitMilliseconds));
}

} // namespace
