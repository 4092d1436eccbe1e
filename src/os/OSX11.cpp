/*
 * Reads pixels from the X root window, moves the pointer, and asks the window manager to raise a
 * window or keep it above others, all over Qt's own X connection. A pixel read starts from a
 * requested rectangle, which is clipped to the cached root size, fetched as one image, patched
 * where the frozen-screen sign lies, and then either sampled, drawn or handed out as a snapshot.
 * Qt's screen signals mark the cached size and the output profiles stale, and the next read
 * refreshes the size before it clips. A null connection is the shared sign that there is no X
 * screen, and the public calls then do nothing or report unreadable results.
 */
#include "os/OSX11.h"

#include "color/ColorProfile.h"
#include "os/OSX11Shared.h"
#include "os/OSX11Xcb.h"
#include "os/ScreenPixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace OSX11 {

namespace {

// The decoded pixels of one image of the root, for the sampling rules every desktop shares.
class TImagePixels final : public OS::TPixelSource
{
public:
    TImagePixels(const TPixelFormat &Format, const TRect &Area, std::span<const std::uint8_t> Data)
        : FFormat(Format), FArea(Area), FData(Data)
    {}
    TRect Area() const override { return FArea; }
    // X and Y are root coordinates, while the data starts at the area's corner. With an area whose
    // Left is 100 and Top is 50, the point (103, 52) is column 3 of row 2.
    TColor Pixel(int X, int Y) const override
    {
        return DecodePixel(FFormat, FData, FArea.Width(), X - FArea.Left, Y - FArea.Top);
    }

private:
    // The format is held by reference and the bytes as a view, so the sampler's format and the
    // image reply must both outlive this object.
    const TPixelFormat &FFormat;
    TRect FArea;
    std::span<const std::uint8_t> FData;
};

} // namespace

TPixelFormat RootPixelFormat(xcb_connection_t *Connection, const xcb_screen_t &Screen)
{
    TPixelFormat Format;
    const xcb_setup_t *Setup = xcb_get_setup(Connection);
    Format.MostSignificantByteFirst = Setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Zero replaces the struct's default of 32, so a root depth that the server lists no pixmap
    // format for ends up undecodable instead of being read with a guessed layout.
    Format.BitsPerPixel = 0;
    for (xcb_format_iterator_t It = xcb_setup_pixmap_formats_iterator(Setup); It.rem > 0;
         xcb_format_next(&It))
        if (It.data->depth == Screen.root_depth) {
            Format.BitsPerPixel = It.data->bits_per_pixel;
            Format.ScanlinePad = It.data->scanline_pad;
        }
    // The masks are cleared for the same reason: if the root visual is not found, no default
    // channel order may pass for the real one.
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

xcb_connection_t *QtConnection()
{
    if (!qGuiApp)
        return nullptr;
    auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // A connection that has already failed is reported as null too, so callers need a single test.
    if (!X11 || !X11->connection() || xcb_connection_has_error(X11->connection()))
        return nullptr;
    return X11->connection();
}

// ---- Sampler

struct TColorSampler::TScreenImage
{
    // The rectangle in root coordinates that the reply covers, which may be smaller than what was
    // asked for.
    TRect Area;
    TReply<xcb_get_image_reply_t> Reply;

    // The view points into the reply's own memory and is valid only while this image lives.
    std::span<const std::uint8_t> Data() const
    {
        return {xcb_get_image_data(Reply.get()), std::size_t(xcb_get_image_data_length(Reply.get()))};
    }
};

TColorSampler::TColorSampler() : FConnection(QtConnection())
{
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    // Clearing the connection lets the one test in ReadClipped cover a missing screen as well;
    // FProfiles then stays null, which GetColor checks for.
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
    FRootWidth = Screen->width_in_pixels;
    FRootHeight = Screen->height_in_pixels;
    FFormat = RootPixelFormat(FConnection, *Screen);
    FProfiles = std::make_unique<TDisplayProfiles>(FConnection, FRoot);

    // The setup's size is the size at connection time; a change of monitors (RandR) can
    // resize the root later, and Qt reports that as a screen change.
    FScreenWatch = std::make_unique<QObject>();
    // Watch is the context of each connection below, so destroying it disconnects them. It is
    // declared after FProfiles and therefore destroyed first, which keeps the lambdas from
    // reaching profiles that are gone.
    QObject *Watch = FScreenWatch.get();
    // Only flags are set here. The server is asked at the next read, so a burst of signals costs
    // one size request.
    auto MarkStale = [this] {
        FRootSizeStale = true;
        FProfiles->MarkOutputsStale();
    };
    for (QScreen *Each : QGuiApplication::screens())
        QObject::connect(Each, &QScreen::virtualGeometryChanged, Watch, MarkStale);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, Watch, MarkStale);
    // The loop above reaches just the screens present at construction, so a screen that comes
    // later has its geometry signal connected here.
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, Watch, [this, Watch, MarkStale](QScreen *Added) {
        FRootSizeStale = true;
        FProfiles->MarkOutputsStale();
        QObject::connect(Added, &QScreen::virtualGeometryChanged, Watch, MarkStale);
    });
}

TColorSampler::~TColorSampler() = default;

// Returns true only when the size really changed, which ReadClipped takes as its reason to try a
// failed read again. Without a reply the old size stays.
bool TColorSampler::RefreshRootSize()
{
    // Cleared before the request, so a failed reply does not make every later read ask again.
    FRootSizeStale = false;
    TReply<xcb_get_geometry_reply_t> Geometry =
        WaitReply(FConnection, xcb_get_geometry_reply, xcb_get_geometry(FConnection, FRoot));
    if (!Geometry || (Geometry->width == FRootWidth && Geometry->height == FRootHeight))
        return false;
    FRootWidth = Geometry->width;
    FRootHeight = Geometry->height;
    return true;
}

// Area must be non-empty and inside the root, since the server refuses an image request that
// reaches outside it. A refusal comes back as null.
std::unique_ptr<TColorSampler::TScreenImage> TColorSampler::ReadScreen(const TRect &Area)
{
    auto Image = std::make_unique<TScreenImage>();
    Image->Area = Area;
    Image->Reply = WaitReply(FConnection, xcb_get_image_reply,
                             xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot,
                                           std::int16_t(Area.Left), std::int16_t(Area.Top),
                                           std::uint16_t(Area.Width()), std::uint16_t(Area.Height()), ~0u));
    if (!Image->Reply)
        return nullptr;
    return Image;
}

// The edges come in as 64-bit values and are narrowed only after clipping, so a square near the
// limits of int cannot wrap round. Null means that nothing could be read.
std::unique_ptr<TColorSampler::TScreenImage>
TColorSampler::ReadClipped(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom)
{
    if (!FConnection || !FFormat.Decodable())
        return nullptr;
    if (FRootSizeStale)
        RefreshRootSize();
    TRect Area = OS::ClipToScreen(Left, Top, Right, Bottom, FRootWidth, FRootHeight);
    if (Area.Width() <= 0 || Area.Height() <= 0)
        return nullptr;
    std::unique_ptr<TScreenImage> Image = ReadScreen(Area);
    // A request reaching past a root that has shrunk fails whole: read the size again.
    if (!Image && RefreshRootSize()) {
        // Clipping starts again from the requested edges, not from the earlier Area, because the
        // root may have grown in one direction while it shrank in the other.
        Area = OS::ClipToScreen(Left, Top, Right, Bottom, FRootWidth, FRootHeight);
        if (Area.Width() > 0 && Area.Height() > 0)
            Image = ReadScreen(Area);
    }
    if (Image) {
        // The patch comes before the image is returned, so every caller decodes pixels without the
        // sign.
        ReadPastFrozenSign(*Image);
        TScreenReads::Instance().Record(Image->Area);
    }
    return Image;
}

void TColorSampler::ReadPastFrozenSign(TScreenImage &Image)
{
    // The sign that the screen is frozen is no part of the screen: where it lies, the copy
    // of the screen below it is read instead.
    const TFrozenImage &Frozen = FrozenImage();
    if (Frozen.Pixmap == XCB_NONE)
        return;
    const std::size_t PixelBytes = std::size_t(FFormat.BitsPerPixel / 8);
    // Rows are padded, so the stride can exceed the pixel bytes: 5 pixels of 24 bits take 15
    // bytes, and a 32-bit pad makes that 16.
    const std::size_t Stride = BytesPerLine(FFormat, Image.Area.Width());
    std::uint8_t *Data = xcb_get_image_data(Image.Reply.get());
    const std::size_t Size = std::size_t(xcb_get_image_data_length(Image.Reply.get()));
    for (const TRect &Sign : Frozen.Sign) {
        // The part is also cut to the pixmap's bounds, because a request reaching outside the
        // pixmap would fail as a whole.
        const TRect Part = Intersection(Intersection(Sign, Image.Area), {0, 0, Frozen.Width, Frozen.Height});
        if (IsEmpty(Part))
            continue;
        const TReply<xcb_get_image_reply_t> Copy =
            WaitReply(FConnection, xcb_get_image_reply,
                      xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, Frozen.Pixmap,
                                    std::int16_t(Part.Left), std::int16_t(Part.Top),
                                    std::uint16_t(Part.Width()), std::uint16_t(Part.Height()), ~0u));
        // Without a copy this part keeps the pixels as they were read, and the remaining parts are
        // still tried.
        if (!Copy)
            continue;
        const std::uint8_t *From = xcb_get_image_data(Copy.get());
        const std::size_t FromSize = std::size_t(xcb_get_image_data_length(Copy.get()));
        const std::size_t FromStride = BytesPerLine(FFormat, Part.Width());
        const std::size_t RowBytes = std::size_t(Part.Width()) * PixelBytes;
        for (int Row = 0; Row < Part.Height(); ++Row) {
            // With 32-bit pixels, an image 8 wide at (10, 20) and a part at (12, 21), row 0 goes
            // to 1 * 32 + 2 * 4 = byte 40. The two images have different widths and so different
            // strides; only RowBytes, without padding, is copied.
            const std::size_t To = std::size_t(Part.Top - Image.Area.Top + Row) * Stride +
                                   std::size_t(Part.Left - Image.Area.Left) * PixelBytes;
            const std::size_t Source = std::size_t(Row) * FromStride;
            if (To + RowBytes <= Size && Source + RowBytes <= FromSize)
                std::memcpy(Data + To, From + Source, RowBytes);
        }
    }
}

TColor TColorSampler::GetColor(int X, int Y, int Size)
{
    // Reset first, so that a sample returned without conversion does not report the previous
    // sample's profile.
    FLastSampleProfile = {};
    const TColor Device = DeviceColor(X, Y, Size);
    // The square is averaged in the display's values and only the average converted: one
    // conversion per sample, and the average of what the panel shows.
    const TColorProfile *Profile = FColorManaged && FProfiles ? FProfiles->ProfileAt(X, Y) : nullptr;
    // Values above 0xFFFFFF, such as the unreadable 0xFFFFFFFF, are no colours and must not go
    // through the conversion.
    if (!Profile || Device > 0xFFFFFF)
        return Device;
    const TManagedColor Managed = Profile->ToSRGB(Device);
    FLastSampleProfile.Converted = true;
    FLastSampleProfile.OutsideSRGB = Managed.OutsideSRGB;
    FLastSampleProfile.Description = Profile->Description();
    return Managed.Color;
}

TColor TColorSampler::DeviceColor(int X, int Y, int Size)
{
    const OS::TSampleSquare Square = OS::SampleSquare(X, Y, Size);
    const std::unique_ptr<TScreenImage> Image =
        ReadClipped(Square.Left, Square.Top, Square.Right(), Square.Bottom());
    // An empty area makes every point of the square unreadable, and FUnreadablePoints decides what
    // comes of that. The square is passed unclipped in both cases, so points off the screen fall
    // under the same rule.
    if (!Image)
        return OS::SampleColor(Square, TImagePixels(FFormat, {}, {}), FUnreadablePoints);
    return OS::SampleColor(Square, TImagePixels(FFormat, Image->Area, Image->Data()), FUnreadablePoints);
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
    // Only the readable part is drawn; the unreadable part stays undrawn.
    OS::DrawScreenPart(Canvas, DecodeImage(FFormat, Image->Data(), Area.Width(), Area.Height()), Area, Source,
                       Dest);
}

// Answer is called exactly once on each path and before this returns, which is why Context is not
// needed. An area that SnapshotFits turns down gets a null image.
void TColorSampler::RequestSnapshot(const TRect &Area, const QObject &Context,
                                    std::function<void(const QImage &)> Answer)
{
    (void)Context;
    if (!SnapshotFits(Area)) {
        Answer(QImage());
        return;
    }
    const std::unique_ptr<TScreenImage> Image = ReadClipped(Area.Left, Area.Top, Area.Right, Area.Bottom);
    const QImage Pixels =
        Image ? DecodeImage(FFormat, Image->Data(), Image->Area.Width(), Image->Area.Height()) : QImage();
    // The areas are equal only when clipping removed nothing; the decoded image can then be handed
    // over without a second copy.
    if (!Pixels.isNull() && Image->Area == Area) {
        Answer(Pixels);
        return;
    }
    // Part of the area lies off the screen: that part stays transparent.
    QImage Snapshot(Area.Width(), Area.Height(), QImage::Format_ARGB32_Premultiplied);
    Snapshot.fill(Qt::transparent);
    if (!Pixels.isNull()) {
        QPainter Canvas(&Snapshot);
        // The offset puts the readable part where it belongs: with Area.Left at -10 and the image
        // starting at 0, it is drawn from column 10.
        Canvas.drawImage(Image->Area.Left - Area.Left, Image->Area.Top - Area.Top, Pixels);
    }
    Answer(Snapshot);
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

TDesktop::~TDesktop() = default;

std::optional<OS::TScreenPoint> TDesktop::CursorPos()
{
    if (!FConnection)
        return std::nullopt;
    TReply<xcb_query_pointer_reply_t> Pointer =
        WaitReply(FConnection, xcb_query_pointer_reply, xcb_query_pointer(FConnection, FRoot));
    if (!Pointer)
        return std::nullopt;
    return OS::TScreenPoint{Pointer->root_x, Pointer->root_y};
}

void TDesktop::SetCursorPos(OS::TScreenPoint Position)
{
    if (!FConnection)
        return;
    // A plain cast would wrap: 40000 would become -25536 and throw the pointer to the opposite
    // side, while the clamp gives 32767.
    const auto Clamp16 = [](int Value) {
        return std::int16_t(std::clamp<int>(Value, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max()));
    };
    // With no source window the move does not depend on where the pointer is now, and the target
    // counts from the root's origin.
    xcb_warp_pointer(FConnection, XCB_NONE, FRoot, 0, 0, 0, 0, Clamp16(Position.X), Clamp16(Position.Y));
    // No reply is awaited, so without the flush the request could sit in the output buffer.
    xcb_flush(FConnection);
}

void TDesktop::Activate(QWidget &Window)
{
    if (!FConnection)
        return;
    // Window managers deal with top-level windows, so a child widget is resolved to its window
    // first.
    const auto Handle = xcb_window_t(Window.window()->winId());
    // These values index the list of atoms below and must keep its order.
    enum
    {
        WmState,
        NetWmState,
        Hidden,
        ActiveWindow
    };
    const std::vector<xcb_atom_t> Atoms =
        InternAtoms(FConnection, {"WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_ACTIVE_WINDOW"});
    // WM_STATE is a property whose type is the atom of the same name, hence the atom given twice.
    auto State = GetProperty(FConnection, Handle, Atoms[WmState], Atoms[WmState], 2);
    auto NetState = GetProperty(FConnection, Handle, Atoms[NetWmState], XCB_ATOM_ATOM, 1024);
    constexpr std::uint32_t IconicState = 3;
    const auto NetStates = Values32(NetState.get());
    // Either sign is enough, since a manager may set just one of them. The emptiness test must
    // come before the first value is read.
    const bool Iconic = (!Values32(State.get()).empty() && Values32(State.get())[0] == IconicState) ||
                        std::find(NetStates.begin(), NetStates.end(), Atoms[Hidden]) != NetStates.end();
    // Mapping an iconic window is how a client asks to have it back.
    if (Iconic)
        xcb_map_window(FConnection, Handle);
    // Managers may refuse an application that asks for focus by itself; a request naming a pager
    // as its source counts as the user's own wish.
    constexpr std::uint32_t SourceIsPager = 2;
    // The message names the window but goes to the root with the substructure masks, because that
    // is where the window manager listens.
    SendClientMessage(FConnection, FRoot,
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, Handle,
                      Atoms[ActiveWindow], {SourceIsPager, XCB_CURRENT_TIME, 0});
    xcb_flush(FConnection);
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
    TReply<xcb_get_window_attributes_reply_t> Attributes = WaitReply(
        FConnection, xcb_get_window_attributes_reply, xcb_get_window_attributes(FConnection, Handle));
    if (!Attributes)
        return;

    // A window that is mapped but not viewable, because an ancestor is unmapped, also takes this
    // branch.
    if (Attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
        // A mapped window's state belongs to the window manager: ask it.
        constexpr std::uint32_t Remove = 0, Add = 1, SourceIsApplication = 1;
        SendClientMessage(
            FConnection, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            Handle, Atoms[NetWmState], {StayOnTop ? Add : Remove, Atoms[Above], 0, SourceIsApplication});
    } else {
        // The property is replaced as a whole further down, so the present states are read first
        // and carried over.
        auto Current = GetProperty(FConnection, Handle, Atoms[NetWmState], XCB_ATOM_ATOM, 1024);
        const auto Values = Values32(Current.get());
        std::vector<xcb_atom_t> States(Values.begin(), Values.end());
        // Removing the atom before adding it keeps repeated calls from listing it twice: a list of
        // Above and one other state becomes that state and Above when switched on, and that state
        // alone when switched off.
        std::erase(States, Atoms[Above]);
        if (StayOnTop)
            States.push_back(Atoms[Above]);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, Handle, Atoms[NetWmState], XCB_ATOM_ATOM, 32,
                            std::uint32_t(States.size()), States.data());
    }
    xcb_flush(FConnection);
}

} // namespace OSX11
