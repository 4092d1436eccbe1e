// The screen held still: a copy of the root shown in a window of its own.
#include "os/OSX11.h"

#include "os/OSX11Xcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/shm.h>

#include <algorithm>
#include <set>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace OSX11 {

namespace {

// The bytes of one row of a Z-format image of Depth, Width pixels wide; 0 when the
// server names no format for Depth.
std::size_t RowBytes(xcb_connection_t *Connection, std::uint8_t Depth, int Width)
{
    TPixelFormat Format;
    Format.BitsPerPixel = 0;
    for (xcb_format_iterator_t It = xcb_setup_pixmap_formats_iterator(xcb_get_setup(Connection)); It.rem > 0;
         xcb_format_next(&It))
        if (It.data->depth == Depth) {
            Format.BitsPerPixel = It.data->bits_per_pixel;
            Format.ScanlinePad = It.data->scanline_pad;
        }
    return Format.BitsPerPixel > 0 ? BytesPerLine(Format, Width) : 0;
}

bool ExtensionPresent(xcb_connection_t *Connection, xcb_extension_t *Extension)
{
    const xcb_query_extension_reply_t *Data = xcb_get_extension_data(Connection, Extension);
    return Data && Data->present;
}

// A System V shared memory segment attached here and, once Attach succeeds, by the server.
class TSharedSegment
{
public:
    TSharedSegment(xcb_connection_t *Connection, std::size_t Size) : FConnection(Connection)
    {
        FId = shmget(IPC_PRIVATE, Size, IPC_CREAT | 0600);
        if (FId < 0)
            return;
        void *Address = shmat(FId, nullptr, 0);
        FAddress = Address == reinterpret_cast<void *>(-1) ? nullptr : Address;
    }
    ~TSharedSegment()
    {
        if (FAttached)
            xcb_shm_detach(FConnection, FSegment);
        if (FAddress)
            shmdt(FAddress);
        if (FId >= 0)
            shmctl(FId, IPC_RMID, nullptr);
    }
    TSharedSegment(const TSharedSegment &) = delete;
    TSharedSegment &operator=(const TSharedSegment &) = delete;

    // Whether the server can share memory with us is known only by trying: a remote
    // server, or one in another namespace, refuses the attach.
    bool Attach()
    {
        if (!FAddress)
            return false;
        FSegment = xcb_generate_id(FConnection);
        FAttached = !CheckRequest(FConnection, xcb_shm_attach_checked(FConnection, FSegment, FId, 0));
        return FAttached;
    }

    xcb_shm_seg_t Segment() const { return FSegment; }

private:
    xcb_connection_t *FConnection;
    int FId = -1;
    void *FAddress = nullptr;
    xcb_shm_seg_t FSegment = 0;
    bool FAttached = false;
};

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
    const xcb_gcontext_t Gc = xcb_generate_id(FConnection);
    xcb_create_gc(FConnection, Gc, Pixmap, 0, nullptr);
    bool Captured = false;
    if (FSharedMemoryAllowed && CaptureWithSharedMemory(Pixmap, Gc, Width, Height)) {
        FLastMethod = TCaptureMethod::SharedMemory;
        Captured = true;
    } else if (CaptureWithImageRequest(Pixmap, Gc, Width, Height)) {
        FLastMethod = TCaptureMethod::ImageRequest;
        Captured = true;
    }
    xcb_free_gc(FConnection, Gc);
    if (!Captured) {
        xcb_free_pixmap(FConnection, Pixmap);
        xcb_flush(FConnection);
        return;
    }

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

bool TScreenFreezer::CaptureWithSharedMemory(std::uint32_t Pixmap, std::uint32_t Gc, int Width, int Height)
{
    if (!ExtensionPresent(FConnection, &xcb_shm_id))
        return false;
    const std::size_t Size = RowBytes(FConnection, FDepth, Width) * std::size_t(Height);
    if (Size == 0)
        return false;
    TSharedSegment Segment(FConnection, Size);
    if (!Segment.Attach())
        return false;
    const TReply<xcb_shm_get_image_reply_t> Image =
        WaitReply(FConnection, xcb_shm_get_image_reply,
                  xcb_shm_get_image(FConnection, FRoot, 0, 0, std::uint16_t(Width), std::uint16_t(Height),
                                    ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, Segment.Segment(), 0));
    if (!Image)
        return false;
    xcb_shm_put_image(FConnection, Pixmap, Gc, std::uint16_t(Width), std::uint16_t(Height), 0, 0,
                      std::uint16_t(Width), std::uint16_t(Height), 0, 0, FDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      Segment.Segment(), 0);
    // The server reads the segment before it handles the detach that the segment's end
    // sends, since it handles our requests in order.
    return true;
}

bool TScreenFreezer::CaptureWithImageRequest(std::uint32_t Pixmap, std::uint32_t Gc, int Width, int Height)
{
    const TReply<xcb_get_image_reply_t> Image =
        WaitReply(FConnection, xcb_get_image_reply,
                  xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, 0, 0, std::uint16_t(Width),
                                std::uint16_t(Height), ~0u));
    if (!Image)
        return false;
    const std::size_t Stride = RowBytes(FConnection, FDepth, Width);
    const std::size_t Length = std::size_t(xcb_get_image_data_length(Image.get()));
    if (Stride == 0 || Length < Stride * std::size_t(Height))
        return false;
    // A request may carry only so many bytes: send the image in bands of whole rows.
    constexpr std::size_t RequestHeader = 24;
    const std::size_t MaxRequest = std::size_t(xcb_get_maximum_request_length(FConnection)) * 4;
    if (MaxRequest <= RequestHeader + Stride)
        return false;
    const int BandRows =
        int(std::min<std::size_t>((MaxRequest - RequestHeader) / Stride, std::size_t(Height)));
    const std::uint8_t *Data = xcb_get_image_data(Image.get());
    for (int Top = 0; Top < Height; Top += BandRows) {
        const int Rows = std::min(BandRows, Height - Top);
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, Pixmap, Gc, std::uint16_t(Width),
                      std::uint16_t(Rows), 0, std::int16_t(Top), 0, FDepth,
                      std::uint32_t(Stride * std::size_t(Rows)), Data + Stride * std::size_t(Top));
    }
    return true;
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
