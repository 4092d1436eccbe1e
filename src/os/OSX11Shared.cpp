// What the X11 services of one process share: the areas read, the frozen screen, and where
// the outputs and the program's own windows lie.
#include "os/OSX11Shared.h"

#include "os/OSX11Xcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xinerama.h>

#include <algorithm>

namespace OSX11 {

// Keeps the process-wide list of areas read and the one frozen image, and asks the server where
// the outputs and the program's windows lie. Each read enters through Record, which updates the
// list and passes the area to the listener; Holding later picks out the areas around a point. The
// window functions start from Qt's visible top-level windows or from X window ids.
TScreenReads &TScreenReads::Instance()
{
    static TScreenReads Reads;
    return Reads;
}

void TScreenReads::Record(const TRect &Area)
{
    // The same area read again (the next sample at a resting pointer) is remembered once.
    std::erase(FRecent, Area);
    FRecent.push_back(Area);
    if (FRecent.size() > Remembered)
        FRecent.erase(FRecent.begin());
    // Told last and within this call, so a listener that asks Holding finds the new area already
    // there.
    if (FListener)
        FListener->AreaRead(Area);
}

// Right and Bottom are exclusive: an area from Left 10 to Right 20 holds X 10 to 19. The result is
// a copy, which later reads leave alone.
std::vector<TRect> TScreenReads::Holding(OS::TScreenPoint Point) const
{
    std::vector<TRect> Result;
    for (const TRect &Area : FRecent)
        if (Point.X >= Area.Left && Point.X < Area.Right && Point.Y >= Area.Top && Point.Y < Area.Bottom)
            Result.push_back(Area);
    return Result;
}

TFrozenImage &FrozenImage()
{
    static TFrozenImage Image;
    return Image;
}

// The order matters: TDisplayProfiles names each output's property by its index here, so sorting
// or dropping entries would pair profiles with the wrong outputs. The list is never empty.
std::vector<TRect> OutputAreas(xcb_connection_t *Connection)
{
    std::vector<TRect> Areas;
    const xcb_query_extension_reply_t *Xinerama = xcb_get_extension_data(Connection, &xcb_xinerama_id);
    if (Xinerama && Xinerama->present) {
        TReply<xcb_xinerama_is_active_reply_t> Active =
            WaitReply(Connection, xcb_xinerama_is_active_reply, xcb_xinerama_is_active(Connection));
        TReply<xcb_xinerama_query_screens_reply_t> Screens =
            Active && Active->state ? WaitReply(Connection, xcb_xinerama_query_screens_reply,
                                                xcb_xinerama_query_screens(Connection))
                                    : nullptr;
        if (Screens) {
            const xcb_xinerama_screen_info_t *Info = xcb_xinerama_query_screens_screen_info(Screens.get());
            const int Count = xcb_xinerama_query_screens_screen_info_length(Screens.get());
            // Origin plus size gives the exclusive edge: x_org 1920 with width 1280 ends at Right
            // 3200.
            for (int Index = 0; Index < Count; ++Index)
                Areas.push_back({Info[Index].x_org, Info[Index].y_org, Info[Index].x_org + Info[Index].width,
                                 Info[Index].y_org + Info[Index].height});
        }
    }
    // Also reached when Xinerama is inactive or a reply fails.
    if (Areas.empty()) {
        const xcb_screen_t *Screen = DefaultScreen(Connection);
        Areas.push_back({0, 0, Screen ? Screen->width_in_pixels : 0, Screen ? Screen->height_in_pixels : 0});
    }
    return Areas;
}

std::vector<xcb_window_t> OwnTopLevels(xcb_connection_t *Connection, xcb_window_t Root)
{
    std::vector<xcb_window_t> Own;
    // winId() would create a native window where none exists, so handle() is tested first.
    for (QWindow *Window : QGuiApplication::topLevelWindows())
        if (Window->isVisible() && Window->handle())
            if (const xcb_window_t TopLevel =
                    TopLevelAncestor(Connection, Root, xcb_window_t(Window->winId()));
                TopLevel != XCB_NONE && std::find(Own.begin(), Own.end(), TopLevel) == Own.end())
                Own.push_back(TopLevel);
    return Own;
}

std::vector<TRect> WindowAreas(xcb_connection_t *Connection, const std::vector<xcb_window_t> &Windows)
{
    std::vector<xcb_get_geometry_cookie_t> Cookies;
    for (const xcb_window_t Window : Windows)
        Cookies.push_back(xcb_get_geometry(Connection, Window));
    std::vector<TRect> Areas;
    // A window that is gone gives no reply and is skipped, so the result can be shorter than
    // Windows and its indexes need not match.
    for (const xcb_get_geometry_cookie_t Cookie : Cookies)
        if (const TReply<xcb_get_geometry_reply_t> Geometry =
                WaitReply(Connection, xcb_get_geometry_reply, Cookie)) {
            // The border is drawn outside the window's own size.
            const int Border = Geometry->border_width;
            // At x 10 with width 100 and border 2, Right is 10 + 100 + 4 = 114.
            Areas.push_back({Geometry->x, Geometry->y, Geometry->x + Geometry->width + 2 * Border,
                             Geometry->y + Geometry->height + 2 * Border});
        }
    return Areas;
}

std::vector<TRect> OwnPaintedAreas(xcb_connection_t *Connection, xcb_window_t Root)
{
    struct TAsked
    {
        xcb_translate_coordinates_cookie_t Place;
        xcb_get_geometry_cookie_t Size;
    };
    std::vector<TAsked> Asked;
    for (QWindow *Window : QGuiApplication::topLevelWindows())
        if (Window->isVisible() && Window->handle()) {
            const auto Handle = xcb_window_t(Window->winId());
            // A window may sit inside a frame, and its geometry then counts from that parent; so
            // the place comes from translating its corner to the root, and only the size from the
            // geometry.
            Asked.push_back({xcb_translate_coordinates(Connection, Handle, Root, 0, 0),
                             xcb_get_geometry(Connection, Handle)});
        }
    std::vector<TRect> Areas;
    for (const TAsked &Each : Asked) {
        const TReply<xcb_translate_coordinates_reply_t> Place =
            WaitReply(Connection, xcb_translate_coordinates_reply, Each.Place);
        const TReply<xcb_get_geometry_reply_t> Size =
            WaitReply(Connection, xcb_get_geometry_reply, Each.Size);
        if (Place && Size)
            Areas.push_back(
                {Place->dst_x, Place->dst_y, Place->dst_x + Size->width, Place->dst_y + Size->height});
    }
    return Areas;
}

} // namespace OSX11
