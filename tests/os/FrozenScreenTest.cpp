// The X11 screen freezer on a private X server: what the screen shows, with the frame that
// tells it is frozen, and what the sampler reads while frozen.
#include "os/OSX11.h"

#include "support/PrivateDisplayApplication.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::TPrivateDisplayApplication;

// The variable exists for its initialiser, which registers the environment before main() runs the
// tests. GoogleTest takes ownership of the object and deletes it, so nothing here may do so.
[[maybe_unused]] testing::Environment *const Display = testing::AddGlobalTestEnvironment(
    new TPrivateDisplayApplication(TestSupport::ServerOptionsFromEnvironment()));

xcb_connection_t *Connection()
{
    return OSX11::QtConnection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// The root's children, bottom first.
std::vector<xcb_window_t> Stacking()
{
    // The reply is allocated by xcb and has to be freed by the caller. It is null on an error,
    // which leaves the list empty; free() accepts null.
    xcb_query_tree_reply_t *Tree =
        xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), Root()), nullptr);
    std::vector<xcb_window_t> Children;
    if (Tree) {
        const xcb_window_t *Each = xcb_query_tree_children(Tree);
        Children.assign(Each, Each + xcb_query_tree_children_length(Tree));
    }
    std::free(Tree);
    return Children;
}

// Waits until the server has handled every request sent so far.
void Sync()
{
    // The server handles one connection's requests in order, so the answer to this cheap query can
    // come only after the earlier ones are done. The answer itself is thrown away.
    std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

// Place of the window in the root's stacking order: 0 is the bottom and a larger number is nearer
// the viewer. The result is -1 for a window that is not a direct child of the root, which also
// covers a destroyed one.
std::ptrdiff_t StackIndex(xcb_window_t Window)
{
    const std::vector<xcb_window_t> Children = Stacking();
    const auto Found = std::find(Children.begin(), Children.end(), Window);
    return Found == Children.end() ? -1 : Found - Children.begin();
}

class FrozenScreen : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(Connection(), nullptr) << "these tests need their X display"; }

    // Paints the desktop from a separate program, as any other X client would change the screen.
    // The assertion sits in a helper, so a failure is recorded and leaves this function without
    // ending the calling test.
    static void SetRoot(const char *Colour)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run({"xsetroot", "-solid", Colour}), 0);
    }

    OSX11::TColorSampler FSampler;
    // The context object handed to RequestSnapshot together with its callback.
    QObject FContext;
};

TEST_F(FrozenScreen, AChangeOfTheScreenWhileFrozenChangesNothingThatIsReadAndUnfreezingGoesLive)
{
    SetRoot("#102030");
    // The sampler's value has red in the lowest byte, the reverse of the usual notation: #102030
    // is read as 0x302010.
    ASSERT_EQ(FSampler.GetColor(20, 30, 1), 0x302010u);
    OSX11::TScreenFreezer Freezer;
    Freezer.Toggle();
    ASSERT_TRUE(Freezer.Frozen());
    EXPECT_NE(Freezer.Window(), 0u);

    SetRoot("#A0B0C0");
    // The desktop is already repainted here, so the old colour can come only from the frozen copy.
    // The second sample uses another place and a larger third argument, which on a plain surface
    // must give the same value.
    EXPECT_EQ(FSampler.GetColor(20, 30, 1), 0x302010u);
    EXPECT_EQ(FSampler.GetColor(600, 400, 5), 0x302010u);

    Freezer.Toggle();
    EXPECT_FALSE(Freezer.Frozen());
    EXPECT_EQ(Freezer.Window(), 0u);
    EXPECT_EQ(FSampler.GetColor(20, 30, 1), 0xC0B0A0u);
}

// The copy holds the windows on the screen, not only the desktop's background.
TEST_F(FrozenScreen, AWindowOnTheScreenIsFrozenWithIt)
{
    SetRoot("#000000");
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
    const xcb_window_t Window = xcb_generate_id(Connection());
    // xcb reads the values in the order of the mask bits: first the background pixel, then
    // override-redirect. The 1 keeps a window manager from moving or framing the window.
    const std::uint32_t Values[] = {0x405060, 1};
    xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, Window, Root(), 600, 400, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
    xcb_map_window(Connection(), Window);
    // Creating and mapping are requests without an answer, so the test waits until the server has
    // handled them before it samples.
    Sync();
    // The window covers x from 600 to 699 and y from 400 to 499, so the point (639, 479) lies in
    // it, while (20, 30) further down shows the bare desktop.
    ASSERT_EQ(FSampler.GetColor(639, 479, 1), 0x605040u);

    OSX11::TScreenFreezer Freezer;
    Freezer.Freeze();
    // The window goes away while the screen is frozen. Its colour must still be read from the
    // copy, and give way to the black desktop after Unfreeze().
    xcb_destroy_window(Connection(), Window);
    Sync();
    EXPECT_EQ(FSampler.GetColor(639, 479, 1), 0x605040u);
    EXPECT_EQ(FSampler.GetColor(20, 30, 1), 0u);
    Freezer.Unfreeze();
    EXPECT_EQ(FSampler.GetColor(639, 479, 1), 0u);
}

TEST_F(FrozenScreen, TheFrozenImageTakesNoInputAndBypassesTheWindowManager)
{
    OSX11::TScreenFreezer Freezer;
    Freezer.Freeze();
    const xcb_window_t Window = Freezer.Window();
    ASSERT_NE(Window, 0u);
    xcb_get_window_attributes_reply_t *Attributes = xcb_get_window_attributes_reply(
        Connection(), xcb_get_window_attributes(Connection(), Window), nullptr);
    ASSERT_NE(Attributes, nullptr);
    // With override-redirect set, the window manager does not get to place, decorate or restack
    // the window.
    EXPECT_TRUE(Attributes->override_redirect);
    EXPECT_EQ(Attributes->map_state, XCB_MAP_STATE_VIEWABLE);
    std::free(Attributes);
    xcb_shape_get_rectangles_reply_t *Input = xcb_shape_get_rectangles_reply(
        Connection(), xcb_shape_get_rectangles(Connection(), Window, XCB_SHAPE_SK_INPUT), nullptr);
    ASSERT_NE(Input, nullptr);
    // An input shape of no rectangles at all lets pointer events fall through to the windows
    // below, so the image covers the screen without catching clicks.
    EXPECT_EQ(xcb_shape_get_rectangles_rectangles_length(Input), 0);
    std::free(Input);
}

TEST_F(FrozenScreen, TheProgramsOwnWindowsStayAboveTheFrozenImage)
{
    QWidget Own;
    Own.setGeometry(100, 100, 120, 80);
    Own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Own));
    OSX11::TScreenFreezer Freezer;
    Freezer.Freeze();
    const std::ptrdiff_t Frozen = StackIndex(Freezer.Window());
    const std::ptrdiff_t Window = StackIndex(xcb_window_t(Own.winId()));
    // Both windows must be found before their places are compared, because the -1 of a missing one
    // would make the sum below meaningless. This also needs the widget's window to be a direct
    // child of the root.
    ASSERT_GE(Frozen, 0);
    ASSERT_GE(Window, 0);
    // Between them only the sign, above the frozen image.
    EXPECT_EQ(Frozen + 1 + std::ptrdiff_t(Freezer.SignWindows().size()), Window);
    for (const std::uint32_t Sign : Freezer.SignWindows())
        EXPECT_GT(StackIndex(Sign), Frozen);
}

// The pixel at (X, Y) as another program reads it from the screen, 0xRRGGBB in the usual
// depth 24.
std::uint32_t ScreenPixel(int X, int Y)
{
    // A connection of its own makes this reader a separate client, so it gets what the server
    // shows and not what the sampler chooses to return.
    xcb_connection_t *Other = xcb_connect(TPrivateDisplayApplication::Server().Display().c_str(), nullptr);
    const xcb_window_t OtherRoot = xcb_setup_roots_iterator(xcb_get_setup(Other)).data->root;
    xcb_get_image_reply_t *Image =
        xcb_get_image_reply(Other,
                            xcb_get_image(Other, XCB_IMAGE_FORMAT_Z_PIXMAP, OtherRoot, std::int16_t(X),
                                          std::int16_t(Y), 1, 1, ~0u),
                            nullptr);
    // If the image cannot be read, this start value stays and the function returns 0xFFFFFF, a
    // colour the tests here do not expect on the screen.
    std::uint32_t Pixel = 0xFFFFFFFF;
    if (Image && xcb_get_image_data_length(Image) >= 4)
        std::memcpy(&Pixel, xcb_get_image_data(Image), 4);
    std::free(Image);
    xcb_disconnect(Other);
    return Pixel & 0xFFFFFF;
}

TEST_F(FrozenScreen, AFrameRoundTheScreenShowsTheFreezeAndNoSampleHoldsIt)
{
    SetRoot("#102030");
    OSX11::TScreenFreezer Freezer;
    Freezer.Freeze();
    ASSERT_FALSE(Freezer.SignWindows().empty());
    // The screen shows the frame at every edge...
    for (const auto &[X, Y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 1}, std::pair{2, 240}})
        EXPECT_NE(ScreenPixel(X, Y), 0x102030u) << X << ", " << Y;
    // The middle of the screen keeps the desktop's colour, so the frame stays at the edges and
    // does not tint the picture.
    EXPECT_EQ(ScreenPixel(320, 240), 0x102030u);
    // ...and the samples and the magnifier read the frozen screen below it.
    EXPECT_EQ(FSampler.GetColor(0, 0, 1), 0x302010u);
    EXPECT_EQ(FSampler.GetColor(634, 474, 7), 0x302010u);
    QImage Corner;
    // Corner is checked right after the call, so the test also requires that the callback has run
    // by then. A later delivery would leave the image empty and fail the size check.
    FSampler.RequestSnapshot({0, 0, 12, 12}, FContext, [&](const QImage &Image) { Corner = Image; });
    ASSERT_EQ(Corner.size(), QSize(12, 12));
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 12; ++X)
            ASSERT_EQ(Corner.pixel(X, Y) & 0xFFFFFF, 0x102030u) << X << ", " << Y;

    Freezer.Unfreeze();
    EXPECT_TRUE(Freezer.SignWindows().empty());
    EXPECT_EQ(ScreenPixel(0, 0), 0x102030u);
}

TEST_F(FrozenScreen, TheFrameLeavesTheProgramsOwnWindowsAlone)
{
    QWidget Own;
    Own.setGeometry(0, 0, 120, 80);
    Own.setStyleSheet(QStringLiteral("background: #405060"));
    Own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Own));
    // The colour is read from the screen and not taken from the style sheet, so the test does not
    // depend on how the style paints the widget's edge.
    const std::uint32_t Before = ScreenPixel(1, 1);
    OSX11::TScreenFreezer Freezer;
    Freezer.Freeze();
    ASSERT_FALSE(Freezer.SignWindows().empty());
    EXPECT_EQ(ScreenPixel(1, 1), Before);
    EXPECT_NE(ScreenPixel(200, 1), 0x102030u);
    // Swaps red and blue to get the sampler's order. For 0x405060 the three parts are 0x600000,
    // 0x005000 and 0x000040, together 0x605040.
    EXPECT_EQ(FSampler.GetColor(1, 1, 1) & 0xFFFFFF,
              ((Before & 0xFF) << 16) | (Before & 0xFF00) | (Before >> 16));
}

TEST_F(FrozenScreen, TheFreezersEndRemovesTheFrozenImage)
{
    // The id is kept outside the block, because it has to be looked up once more after the freezer
    // is gone.
    xcb_window_t Window = 0;
    {
        OSX11::TScreenFreezer Freezer;
        Freezer.Freeze();
        Window = Freezer.Window();
        ASSERT_GE(StackIndex(Window), 0);
    }
    EXPECT_EQ(StackIndex(Window), -1);
}

} // namespace
