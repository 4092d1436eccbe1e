#include "os/OSX11.h"

#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace OSX11 {

namespace {

constexpr TColor Unreadable = 0xFFFFFFFF;

// Every xcb reply is malloc'ed and freed by its receiver.
struct TFreeDeleter
{
    void operator()(void *Pointer) const { std::free(Pointer); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeDeleter>;

// A reply or nothing; an error that came instead is freed here, so that it never reaches
// Qt's event queue as a warning.
template <typename T>
TReply<T> Checked(T *Reply, xcb_generic_error_t *Error)
{
    std::free(Error);
    return TReply<T>(Reply);
}

const xcb_screen_t *ScreenOf(xcb_connection_t *Connection, int ScreenNumber)
{
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    const xcb_screen_t *First = It.data;
    for (; It.rem > 0; --ScreenNumber, xcb_screen_next(&It))
        if (ScreenNumber == 0)
            return It.data;
    return First;
}

// Qt connects to the display that DISPLAY names and works on its default screen.
const xcb_screen_t *DefaultScreen(xcb_connection_t *Connection)
{
    if (!Connection)
        return nullptr;
    char *Host = nullptr;
    int Display = 0;
    int ScreenNumber = 0;
    if (!xcb_parse_display(nullptr, &Host, &Display, &ScreenNumber))
        ScreenNumber = 0;
    std::free(Host);
    return ScreenOf(Connection, ScreenNumber);
}

TPixelFormat RootPixelFormat(xcb_connection_t *Connection, const xcb_screen_t &Screen)
{
    TPixelFormat Format;
    const xcb_setup_t *Setup = xcb_get_setup(Connection);
    Format.MostSignificantByteFirst = Setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    Format.BitsPerPixel = 0;
    for (xcb_format_iterator_t It = xcb_setup_pixmap_formats_iterator(Setup); It.rem > 0;
         xcb_format_next(&It))
        if (It.data->depth == Screen.root_depth) {
            Format.BitsPerPixel = It.data->bits_per_pixel;
            Format.ScanlinePad = It.data->scanline_pad;
        }
    Format.RedMask = Format.GreenMask = Format.BlueMask = 0;
    for (xcb_depth_iterator_t Depth = xcb_screen_allowed_depths_iterator(&Screen); Depth.rem > 0;
         xcb_depth_next(&Depth))
        for (xcb_visualtype_iterator_t Visual = xcb_depth_visuals_iterator(Depth.data); Visual.rem > 0;
             xcb_visualtype_next(&Visual))
            if (Visual.data->visual_id == Screen.root_visual) {
                Format.RedMask = Visual.data->red_mask;
                Format.GreenMask = Visual.data->green_mask;
                Format.BlueMask = Visual.data->blue_mask;
            }
    return Format;
}

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t *Connection, std::initializer_list<const char *> Names)
{
    std::vector<xcb_intern_atom_cookie_t> Cookies;
    for (const char *Name : Names)
        Cookies.push_back(
            xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name));
    std::vector<xcb_atom_t> Atoms;
    for (xcb_intern_atom_cookie_t Cookie : Cookies) {
        xcb_generic_error_t *Error = nullptr;
        TReply<xcb_intern_atom_reply_t> Reply =
            Checked(xcb_intern_atom_reply(Connection, Cookie, &Error), Error);
        Atoms.push_back(Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return Atoms;
}

TReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t *Connection, xcb_window_t Window,
                                             xcb_atom_t Property, xcb_atom_t Type, std::uint32_t LongLength)
{
    xcb_generic_error_t *Error = nullptr;
    return Checked(
        xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, LongLength), &Error),
        Error);
}

// The 32-bit values of a property reply (windows, atoms, cardinals).
std::span<const std::uint32_t> Values32(const xcb_get_property_reply_t *Reply)
{
    if (!Reply || Reply->format != 32)
        return {};
    return {static_cast<const std::uint32_t *>(xcb_get_property_value(Reply)), Reply->value_len};
}

void SendClientMessage(xcb_connection_t *Connection, xcb_window_t Destination, std::uint32_t EventMask,
                       xcb_window_t Window, xcb_atom_t Type, std::initializer_list<std::uint32_t> Data)
{
    xcb_client_message_event_t Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.response_type = XCB_CLIENT_MESSAGE;
    Event.format = 32;
    Event.window = Window;
    Event.type = Type;
    std::copy(Data.begin(), Data.end(), Event.data.data32);
    xcb_send_event(Connection, 0, Destination, EventMask, reinterpret_cast<const char *>(&Event));
}

// The root's children, and their children for managers that reparent clients into
// frames without keeping a client list.
std::vector<xcb_window_t> TopLevelWindows(xcb_connection_t *Connection, xcb_window_t Root)
{
    std::vector<xcb_window_t> Windows;
    xcb_generic_error_t *Error = nullptr;
    TReply<xcb_query_tree_reply_t> Tree =
        Checked(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Root), &Error), Error);
    if (!Tree)
        return Windows;
    const xcb_window_t *Children = xcb_query_tree_children(Tree.get());
    const int Count = xcb_query_tree_children_length(Tree.get());
    std::vector<xcb_query_tree_cookie_t> Cookies;
    for (int I = 0; I < Count; ++I) {
        Windows.push_back(Children[I]);
        Cookies.push_back(xcb_query_tree(Connection, Children[I]));
    }
    for (xcb_query_tree_cookie_t Cookie : Cookies) {
        TReply<xcb_query_tree_reply_t> Inner =
            Checked(xcb_query_tree_reply(Connection, Cookie, &Error), Error);
        if (!Inner)
            continue;
        const xcb_window_t *Grandchildren = xcb_query_tree_children(Inner.get());
        Windows.insert(Windows.end(), Grandchildren,
                       Grandchildren + xcb_query_tree_children_length(Inner.get()));
    }
    return Windows;
}

} // namespace

bool DisplayAvailable()
{
    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    // A failed connect still returns an object that must be released.
    const bool Available = Connection && !xcb_connection_has_error(Connection);
    if (Connection)
        xcb_disconnect(Connection);
    return Available;
}

xcb_connection_t *QtConnection()
{
    if (!qGuiApp)
        return nullptr;
    auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->connection() || xcb_connection_has_error(X11->connection()))
        return nullptr;
    return X11->connection();
}

// ---- Sampler

struct TColorSampler::TScreenImage
{
    TRect Area;
    TReply<xcb_get_image_reply_t> Reply;

    std::span<const std::uint8_t> Data() const
    {
        return {xcb_get_image_data(Reply.get()), std::size_t(xcb_get_image_data_length(Reply.get()))};
    }
};

TColorSampler::TColorSampler() : FConnection(QtConnection())
{
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
    FRootWidth = Screen->width_in_pixels;
    FRootHeight = Screen->height_in_pixels;
    FFormat = RootPixelFormat(FConnection, *Screen);

    // The setup's size is the size at connection time; a change of monitors (RandR) can
    // resize the root later, and Qt reports that as a screen change.
    FScreenWatch = std::make_unique<QObject>();
    QObject *Watch = FScreenWatch.get();
    auto MarkStale = [this] { FRootSizeStale = true; };
    for (QScreen *Each : QGuiApplication::screens())
        QObject::connect(Each, &QScreen::virtualGeometryChanged, Watch, MarkStale);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, Watch, MarkStale);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, Watch, [this, Watch, MarkStale](QScreen *Added) {
        FRootSizeStale = true;
        QObject::connect(Added, &QScreen::virtualGeometryChanged, Watch, MarkStale);
    });
}

TColorSampler::~TColorSampler() = default;

bool TColorSampler::RefreshRootSize()
{
    FRootSizeStale = false;
    xcb_generic_error_t *Error = nullptr;
    TReply<xcb_get_geometry_reply_t> Geometry =
        Checked(xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, FRoot), &Error), Error);
    if (!Geometry || (Geometry->width == FRootWidth && Geometry->height == FRootHeight))
        return false;
    FRootWidth = Geometry->width;
    FRootHeight = Geometry->height;
    return true;
}

TRect TColorSampler::ClipToRoot(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom)
{
    const auto Clamp = [](std::int64_t Value, int Limit) {
        return int(std::clamp<std::int64_t>(Value, 0, Limit));
    };
    return {Clamp(Left, FRootWidth), Clamp(Top, FRootHeight), Clamp(Right, FRootWidth),
            Clamp(Bottom, FRootHeight)};
}

std::unique_ptr<TColorSampler::TScreenImage> TColorSampler::ReadScreen(const TRect &Area)
{
    xcb_generic_error_t *Error = nullptr;
    auto Image = std::make_unique<TScreenImage>();
    Image->Area = Area;
    Image->Reply = Checked(
        xcb_get_image_reply(FConnection,
                            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot,
                                          std::int16_t(Area.Left), std::int16_t(Area.Top),
                                          std::uint16_t(Area.Width()), std::uint16_t(Area.Height()), ~0u),
                            &Error),
        Error);
    if (!Image->Reply)
        return nullptr;
    return Image;
}

std::unique_ptr<TColorSampler::TScreenImage>
TColorSampler::ReadClipped(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom)
{
    if (!FConnection || !FFormat.Decodable())
        return nullptr;
    if (FRootSizeStale)
        RefreshRootSize();
    TRect Area = ClipToRoot(Left, Top, Right, Bottom);
    if (Area.Width() <= 0 || Area.Height() <= 0)
        return nullptr;
    std::unique_ptr<TScreenImage> Image = ReadScreen(Area);
    // A request reaching past a root that has shrunk fails whole: read the size again.
    if (!Image && RefreshRootSize()) {
        Area = ClipToRoot(Left, Top, Right, Bottom);
        if (Area.Width() > 0 && Area.Height() > 0)
            Image = ReadScreen(Area);
    }
    return Image;
}

TColor TColorSampler::GetColor(int X, int Y, int Size)
{
    const std::int64_t Half = Size > 1 ? Size / 2 : 0;
    const std::unique_ptr<TScreenImage> Image =
        ReadClipped(std::int64_t(X) - Half, std::int64_t(Y) - Half, std::int64_t(X) + Half + 1,
                    std::int64_t(Y) + Half + 1);
    if (Size <= 1)
        return Image ? DecodePixel(FFormat, Image->Data(), Image->Area.Width(), 0, 0) : Unreadable;

    TChannelSums Sums;
    std::uint64_t Read = 0;
    if (Image)
        for (int Column = 0; Column < Image->Area.Width(); ++Column)
            for (int Row = 0; Row < Image->Area.Height(); ++Row, ++Read)
                Sums.Add(DecodePixel(FFormat, Image->Data(), Image->Area.Width(), Column, Row));
    const std::uint64_t Side = std::uint64_t(2 * Half + 1);
    Sums.AddWhite(Side * Side - Read);
    return AverageColor(Sums, Size);
}

void TColorSampler::CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas)
{
    if (Source.Width() <= 0 || Source.Height() <= 0 || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    const std::unique_ptr<TScreenImage> Image =
        ReadClipped(Source.Left, Source.Top, Source.Right, Source.Bottom);
    if (!Image)
        return;
    const TRect &Area = Image->Area;
    const QImage Pixels = DecodeImage(FFormat, Image->Data(), Area.Width(), Area.Height());
    if (Pixels.isNull())
        return;

    // Map source pixels onto Dest as a whole and draw only the readable part in that
    // mapping, so that its blocks line up exactly as they would for a fully readable
    // source and the unreadable part stays undrawn.
    const double ScaleX = double(Dest.Width()) / Source.Width();
    const double ScaleY = double(Dest.Height()) / Source.Height();
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.setTransform(
        QTransform(ScaleX, 0, 0, ScaleY, Dest.Left - Source.Left * ScaleX, Dest.Top - Source.Top * ScaleY),
        true);
    Canvas.drawImage(QPointF(Area.Left, Area.Top), Pixels);
    Canvas.restore();
}

// ---- Desktop

TDesktop::TDesktop() : FConnection(QtConnection())
{
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
}

std::optional<OS::TScreenPoint> TDesktop::CursorPos()
{
    if (!FConnection)
        return std::nullopt;
    xcb_generic_error_t *Error = nullptr;
    TReply<xcb_query_pointer_reply_t> Pointer =
        Checked(xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), &Error), Error);
    if (!Pointer)
        return std::nullopt;
    return OS::TScreenPoint{Pointer->root_x, Pointer->root_y};
}

void TDesktop::SetCursorPos(OS::TScreenPoint Position)
{
    if (!FConnection)
        return;
    const auto Clamp16 = [](int Value) {
        return std::int16_t(std::clamp<int>(Value, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max()));
    };
    xcb_warp_pointer(FConnection, XCB_NONE, FRoot, 0, 0, 0, 0, Clamp16(Position.X), Clamp16(Position.Y));
    xcb_flush(FConnection);
}

bool TDesktop::ActivateWindowTitled(std::string_view Title)
{
    if (!FConnection)
        return false;
    enum
    {
        SupportingCheck,
        ClientList,
        WmName,
        Utf8String,
        WmState,
        NetWmState,
        Hidden,
        ActiveWindow,
        Activate
    };
    const std::vector<xcb_atom_t> Atoms =
        InternAtoms(FConnection, {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST", "_NET_WM_NAME",
                                  "UTF8_STRING", "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_ACTIVE_WINDOW", ActivateMessageAtom});

    // A manager that has died leaves its check window's id behind on the root; only a
    // check window that still exists and names itself shows a running manager.
    bool ManagerRunning = false;
    if (auto Check = GetProperty(FConnection, FRoot, Atoms[SupportingCheck], XCB_ATOM_WINDOW, 1);
        !Values32(Check.get()).empty()) {
        const xcb_window_t CheckWindow = Values32(Check.get())[0];
        auto Self = GetProperty(FConnection, CheckWindow, Atoms[SupportingCheck], XCB_ATOM_WINDOW, 1);
        ManagerRunning = !Values32(Self.get()).empty() && Values32(Self.get())[0] == CheckWindow;
    }

    const auto FindTitled = [&](const std::vector<xcb_window_t> &Candidates) {
        // Ask for every name at once, then compare; one byte more than the title is
        // enough to tell a longer name.
        const std::uint32_t Longs = std::uint32_t(Title.size() / 4 + 2);
        std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> Names;
        for (xcb_window_t Window : Candidates)
            Names.emplace_back(
                xcb_get_property(FConnection, 0, Window, Atoms[WmName], Atoms[Utf8String], 0, Longs),
                xcb_get_property(FConnection, 0, Window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                 Longs));
        const auto Matches = [&](xcb_get_property_cookie_t Cookie) {
            xcb_generic_error_t *Error = nullptr;
            TReply<xcb_get_property_reply_t> Name =
                Checked(xcb_get_property_reply(FConnection, Cookie, &Error), Error);
            if (!Name || Name->format != 8 || Name->bytes_after != 0 || Name->value_len != Title.size())
                return false;
            return std::memcmp(xcb_get_property_value(Name.get()), Title.data(), Title.size()) == 0;
        };
        xcb_window_t Found = XCB_NONE;
        for (std::size_t I = 0; I < Candidates.size(); ++I) {
            // Every reply is collected, also after a match, so that none is left waiting.
            const bool NetName = Matches(Names[I].first);
            const bool IcccmName = Matches(Names[I].second);
            if (Found == XCB_NONE && (NetName || IcccmName))
                Found = Candidates[I];
        }
        return Found;
    };

    xcb_window_t Found = XCB_NONE;
    if (ManagerRunning) {
        auto List = GetProperty(FConnection, FRoot, Atoms[ClientList], XCB_ATOM_WINDOW, 1 << 16);
        const auto Clients = Values32(List.get());
        Found = FindTitled(std::vector<xcb_window_t>(Clients.begin(), Clients.end()));
    }
    if (Found == XCB_NONE)
        Found = FindTitled(TopLevelWindows(FConnection, FRoot));
    if (Found == XCB_NONE)
        return false;

    auto State = GetProperty(FConnection, Found, Atoms[WmState], Atoms[WmState], 2);
    auto NetState = GetProperty(FConnection, Found, Atoms[NetWmState], XCB_ATOM_ATOM, 1024);
    constexpr std::uint32_t IconicState = 3;
    const auto NetStates = Values32(NetState.get());
    const bool Iconic = (!Values32(State.get()).empty() && Values32(State.get())[0] == IconicState) ||
                        std::find(NetStates.begin(), NetStates.end(), Atoms[Hidden]) != NetStates.end();
    if (Iconic)
        xcb_map_window(FConnection, Found);

    constexpr std::uint32_t SourceIsPager = 2;
    SendClientMessage(FConnection, FRoot,
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, Found,
                      Atoms[ActiveWindow], {SourceIsPager, XCB_CURRENT_TIME, 0});
    // With no event mask the event goes to the client that created the window.
    SendClientMessage(FConnection, Found, XCB_EVENT_MASK_NO_EVENT, Found, Atoms[Activate],
                      {XCB_CURRENT_TIME});
    xcb_flush(FConnection);
    return true;
}

void TDesktop::SetStayOnTop(QWidget &Window, bool StayOnTop)
{
    if (!FConnection)
        return;
    const auto Handle = xcb_window_t(Window.window()->winId());
    enum
    {
        NetWmState,
        Above
    };
    const std::vector<xcb_atom_t> Atoms = InternAtoms(FConnection, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE"});
    xcb_generic_error_t *Error = nullptr;
    TReply<xcb_get_window_attributes_reply_t> Attributes = Checked(
        xcb_get_window_attributes_reply(FConnection, xcb_get_window_attributes(FConnection, Handle), &Error),
        Error);
    if (!Attributes)
        return;

    if (Attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
        // A mapped window's state belongs to the window manager: ask it.
        constexpr std::uint32_t Remove = 0, Add = 1, SourceIsApplication = 1;
        SendClientMessage(
            FConnection, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            Handle, Atoms[NetWmState], {StayOnTop ? Add : Remove, Atoms[Above], 0, SourceIsApplication});
    } else {
        auto Current = GetProperty(FConnection, Handle, Atoms[NetWmState], XCB_ATOM_ATOM, 1024);
        const auto Values = Values32(Current.get());
        std::vector<xcb_atom_t> States(Values.begin(), Values.end());
        std::erase(States, Atoms[Above]);
        if (StayOnTop)
            States.push_back(Atoms[Above]);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, Handle, Atoms[NetWmState], XCB_ATOM_ATOM, 32,
                            std::uint32_t(States.size()), States.data());
    }
    xcb_flush(FConnection);
}

} // namespace OSX11
