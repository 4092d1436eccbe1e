// The screen held still: a copy of the root shown in a window of its own, framed by a sign.
#include "os/OSX11.h"

#include "os/OSX11Shared.h"
#include "os/OSX11Xcb.h"

#include <QRect>
#include <QRegion>

#include <xcb/shape.h>

#include <algorithm>

namespace OSX11 {

namespace {

bool ExtensionPresent(xcb_connection_t *Connection, xcb_extension_t *Extension)
{
    const xcb_query_extension_reply_t *Data = xcb_get_extension_data(Connection, Extension);
    return Data && Data->present;
}

// The sign's stripes: amber and black show on any colour, and stripes read as "held" on
// sight. The pattern is a tile the server repeats.
constexpr TColor SignAmber = 0x00B0FF;
constexpr TColor SignBlack = 0x000000;
constexpr int SignTile = 8;

QRect ToQRect(const TRect &Rect)
{
    return {Rect.Left, Rect.Top, Rect.Width(), Rect.Height()};
}

} // namespace

TScreenFreezer::TScreenFreezer() : FConnection(QtConnection())
{
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
    FDepth = Screen->root_depth;
    FVisual = Screen->root_visual;
    FFormat = RootPixelFormat(FConnection, *Screen);
}

TScreenFreezer::~TScreenFreezer()
{
    // A frozen screen would otherwise stay frozen until the program's connection closes.
    if (QtConnection() == FConnection)
        Remove();
}

void TScreenFreezer::DoFreeze()
{
    if (!FConnection)
        return;
    Remove();
    // The root's size now: monitors may have changed since the connection was made.
    const TReply<xcb_get_geometry_reply_t> Geometry =
        WaitReply(FConnection, xcb_get_geometry_reply, xcb_get_geometry(FConnection, FRoot));
    if (!Geometry || Geometry->width == 0 || Geometry->height == 0)
        return;
    const int Width = Geometry->width;
    const int Height = Geometry->height;

    const xcb_pixmap_t Pixmap = xcb_generate_id(FConnection);
    // A screen too large for the server's memory fails here, and the screen stays live.
    if (CheckRequest(FConnection, xcb_create_pixmap_checked(FConnection, FDepth, Pixmap, FRoot,
                                                            std::uint16_t(Width), std::uint16_t(Height))))
        return;
    // The server copies the screen into the pixmap itself: no image crosses the
    // connection, so a freeze takes a few milliseconds, on a remote display too. Copying
    // the root with its inferiors reads what the screen shows, as an image request would.
    const xcb_gcontext_t Gc = xcb_generate_id(FConnection);
    const std::uint32_t GcValues[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
    xcb_create_gc(FConnection, Gc, Pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, GcValues);
    xcb_copy_area(FConnection, FRoot, Pixmap, Gc, 0, 0, 0, 0, std::uint16_t(Width), std::uint16_t(Height));
    xcb_free_gc(FConnection, Gc);

    // The server paints the window from its background pixmap, without us. The pixmap is
    // kept too: the samplers read it where the sign covers the screen.
    FPixmap = Pixmap;
    FWindow = xcb_generate_id(FConnection);
    const std::uint32_t Values[] = {Pixmap, 1};
    xcb_create_window(FConnection, FDepth, FWindow, FRoot, 0, 0, std::uint16_t(Width), std::uint16_t(Height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, Values);
    // An empty input region: clicks and the pointer go to the windows below.
    if (ExtensionPresent(FConnection, &xcb_shape_id))
        xcb_shape_rectangles(FConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             FWindow, 0, 0, 0, nullptr);
    StackBelow(FWindow, LowestOwnWindow());
    xcb_map_window(FConnection, FWindow);
    FrozenImage() = {FPixmap, Width, Height, {}};
    ShowSign();
    // A window manager may have raised its frames meanwhile: stack again once mapped,
    // the copy first, so that the sign ends above it.
    const xcb_window_t Lowest = LowestOwnWindow();
    StackBelow(FWindow, Lowest);
    for (const xcb_window_t Sign : FSignWindows)
        StackBelow(Sign, Lowest);
    xcb_flush(FConnection);
}

void TScreenFreezer::ShowSign()
{
    // A frame round each output, where none of the program's own windows lies: those stay
    // above the frozen screen, and the sign would only hide under them.
    QRegion Frame;
    for (const TRect &Output : OutputAreas(FConnection)) {
        if (Output.Width() <= 2 * SignWidth || Output.Height() <= 2 * SignWidth)
            continue;
        Frame += ToQRect(Output);
        Frame -= ToQRect(InflateRect(Output, -SignWidth, -SignWidth));
    }
    for (const TRect &Own : WindowAreas(FConnection, OwnTopLevels(FConnection, FRoot)))
        Frame -= ToQRect(Own);
    if (Frame.isEmpty())
        return;

    const xcb_window_t Lowest = LowestOwnWindow();
    const std::uint32_t Pattern = SignPattern();
    const bool Shape = ExtensionPresent(FConnection, &xcb_shape_id);
    for (const QRect &Part : Frame) {
        const xcb_window_t Window = xcb_generate_id(FConnection);
        const std::uint32_t Values[] = {Pattern, 1};
        xcb_create_window(FConnection, FDepth, Window, FRoot, std::int16_t(Part.x()), std::int16_t(Part.y()),
                          std::uint16_t(Part.width()), std::uint16_t(Part.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, Values);
        if (Shape)
            xcb_shape_rectangles(FConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                                 XCB_CLIP_ORDERING_UNSORTED, Window, 0, 0, 0, nullptr);
        StackBelow(Window, Lowest);
        xcb_map_window(FConnection, Window);
        FSignWindows.push_back(Window);
        FrozenImage().Sign.push_back({Part.x(), Part.y(), Part.x() + Part.width(), Part.y() + Part.height()});
    }
    xcb_free_pixmap(FConnection, Pattern);
}

std::uint32_t TScreenFreezer::SignPattern()
{
    const xcb_pixmap_t Pattern = xcb_generate_id(FConnection);
    xcb_create_pixmap(FConnection, FDepth, Pattern, FRoot, SignTile, SignTile);
    const xcb_gcontext_t Gc = xcb_generate_id(FConnection);
    std::uint32_t Foreground = EncodePixel(FFormat, SignBlack);
    xcb_create_gc(FConnection, Gc, Pattern, XCB_GC_FOREGROUND, &Foreground);
    const xcb_rectangle_t Whole{0, 0, SignTile, SignTile};
    xcb_poly_fill_rectangle(FConnection, Pattern, Gc, 1, &Whole);
    Foreground = EncodePixel(FFormat, SignAmber);
    xcb_change_gc(FConnection, Gc, XCB_GC_FOREGROUND, &Foreground);
    // Diagonal stripes half a tile wide.
    std::vector<xcb_rectangle_t> Amber;
    for (int Y = 0; Y < SignTile; ++Y)
        for (int X = 0; X < SignTile; ++X)
            if ((X + Y) % SignTile < SignTile / 2)
                Amber.push_back({std::int16_t(X), std::int16_t(Y), 1, 1});
    xcb_poly_fill_rectangle(FConnection, Pattern, Gc, std::uint32_t(Amber.size()), Amber.data());
    xcb_free_gc(FConnection, Gc);
    return Pattern;
}

void TScreenFreezer::DoUnfreeze()
{
    if (FConnection)
        Remove();
}

void TScreenFreezer::Remove()
{
    if (FWindow == 0)
        return;
    for (const xcb_window_t Sign : FSignWindows)
        xcb_destroy_window(FConnection, Sign);
    FSignWindows.clear();
    xcb_destroy_window(FConnection, FWindow);
    xcb_free_pixmap(FConnection, FPixmap);
    xcb_flush(FConnection);
    FWindow = 0;
    FPixmap = 0;
    FrozenImage() = {};
}

std::uint32_t TScreenFreezer::LowestOwnWindow()
{
    const std::vector<xcb_window_t> Own = OwnTopLevels(FConnection, FRoot);
    if (Own.empty())
        return XCB_NONE;
    const TReply<xcb_query_tree_reply_t> Tree =
        WaitReply(FConnection, xcb_query_tree_reply, xcb_query_tree(FConnection, FRoot));
    if (!Tree)
        return XCB_NONE;
    // The children come bottom first: the first of ours is the lowest.
    const xcb_window_t *Children = xcb_query_tree_children(Tree.get());
    const int Count = xcb_query_tree_children_length(Tree.get());
    for (int I = 0; I < Count; ++I)
        if (std::find(Own.begin(), Own.end(), Children[I]) != Own.end())
            return Children[I];
    return XCB_NONE;
}

void TScreenFreezer::StackBelow(std::uint32_t Window, std::uint32_t Sibling)
{
    if (Sibling == XCB_NONE)
        return;
    const std::uint32_t Values[] = {Sibling, XCB_STACK_MODE_BELOW};
    xcb_configure_window(FConnection, Window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         Values);
}

} // namespace OSX11
