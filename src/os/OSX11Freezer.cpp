// The screen held still: a copy of the root shown in a window of its own.
#include "os/OSX11.h"

#include "os/OSX11Xcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>

#include <set>

namespace OSX11 {

namespace {

bool ExtensionPresent(xcb_connection_t *Connection, xcb_extension_t *Extension)
{
    const xcb_query_extension_reply_t *Data = xcb_get_extension_data(Connection, Extension);
    return Data && Data->present;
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

    // The server paints the window from its background pixmap, without us; the window
    // keeps the pixmap alive after our handle goes.
    FWindow = xcb_generate_id(FConnection);
    const std::uint32_t Values[] = {Pixmap, 1};
    xcb_create_window(FConnection, FDepth, FWindow, FRoot, 0, 0, std::uint16_t(Width), std::uint16_t(Height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, Values);
    xcb_free_pixmap(FConnection, Pixmap);
    // An empty input region: clicks and the pointer go to the windows below.
    if (ExtensionPresent(FConnection, &xcb_shape_id))
        xcb_shape_rectangles(FConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             FWindow, 0, 0, 0, nullptr);
    StackBelowOwnWindows();
    xcb_map_window(FConnection, FWindow);
    // A window manager may have raised its frames meanwhile: stack again once mapped.
    StackBelowOwnWindows();
    xcb_flush(FConnection);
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
    xcb_destroy_window(FConnection, FWindow);
    xcb_flush(FConnection);
    FWindow = 0;
}

void TScreenFreezer::StackBelowOwnWindows()
{
    // The windows of the program as the root's children hold them: their frames under a
    // window manager, themselves without one.
    std::set<xcb_window_t> Own;
    for (QWindow *Window : QGuiApplication::topLevelWindows())
        if (Window->isVisible() && Window->handle())
            if (const xcb_window_t TopLevel =
                    TopLevelAncestor(FConnection, FRoot, xcb_window_t(Window->winId()));
                TopLevel != XCB_NONE)
                Own.insert(TopLevel);
    if (Own.empty())
        return;
    const TReply<xcb_query_tree_reply_t> Tree =
        WaitReply(FConnection, xcb_query_tree_reply, xcb_query_tree(FConnection, FRoot));
    if (!Tree)
        return;
    // The children come bottom first: the first of ours is the lowest.
    const xcb_window_t *Children = xcb_query_tree_children(Tree.get());
    const int Count = xcb_query_tree_children_length(Tree.get());
    for (int I = 0; I < Count; ++I)
        if (Own.contains(Children[I])) {
            const std::uint32_t Values[] = {Children[I], XCB_STACK_MODE_BELOW};
            xcb_configure_window(FConnection, FWindow,
                                 XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, Values);
            return;
        }
}

} // namespace OSX11
