#pragma once

#include "os/OS.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QImage;
class QObject;
struct xcb_connection_t;

// The platform services on an X11 desktop, spoken to through xcb on Qt's own connection
// so that every position is in physical pixels.
namespace OSX11 {

/// The type of the client message that ActivateWindowTitled sends to the window it found.
/// A running instance restores, raises and activates itself on it; with no window manager
/// running nothing else would.
inline constexpr const char *ActivateMessageAtom = "_HUELOFT_ACTIVATE";

/// True when a connection to the X display that DISPLAY names can be opened.
bool DisplayAvailable();

/// Qt's X connection, or null when the application does not run on X11 (or has no
/// application object).
xcb_connection_t *QtConnection();

/// The layout of the pixels of a Z-format image of the root window: the root visual's
/// channel masks, the bits per pixel and scanline padding of its depth, and the server's
/// image byte order.
struct TPixelFormat
{
    int BitsPerPixel = 32;
    int ScanlinePad = 32; ///< each row is padded to a multiple of this many bits
    bool MostSignificantByteFirst = false;
    std::uint32_t RedMask = 0x00FF0000;
    std::uint32_t GreenMask = 0x0000FF00;
    std::uint32_t BlueMask = 0x000000FF;

    /// True for whole-byte pixels (8, 16, 24 or 32 bits) with a mask for every channel;
    /// images in other formats are unreadable.
    bool Decodable() const;
};

/// The length in bytes of one row of a Z-format image Width pixels wide.
std::size_t BytesPerLine(const TPixelFormat &Format, int Width);

/// The colour of pixel (X, Y) of a Z-format image Width pixels wide. Channels narrower or
/// wider than 8 bits are scaled to 0..255 and rounded. 0xFFFFFFFF (unreadable) when the
/// format cannot be decoded or the pixel lies outside Data.
TColor DecodePixel(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int X, int Y);

/// The whole image as opaque RGB (a null image when the format cannot be decoded or Data
/// is too short).
QImage DecodeImage(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int Height);

/// The channel sums of an averaged square. Only bits 0 to 23 of a colour count, so the
/// unreadable value 0xFFFFFFFF adds white.
struct TChannelSums
{
    std::uint64_t Red = 0;
    std::uint64_t Green = 0;
    std::uint64_t Blue = 0;

    void Add(TColor Color);
    /// Adds Count white points: the unreadable points of a square.
    void AddWhite(std::uint64_t Count);
};

/// Each sum divided by Size x Size, rounded to the nearest integer with halves to even,
/// bits 0 to 7 kept; blue is computed first, then green, then red. The division is exact
/// (integer quotient and remainder), which rounds as the true quotient would. Size must be
/// at least 1 (anything less is taken as 1).
TColor AverageColor(const TChannelSums &Sums, int Size);

/// Reads the root window of Qt's default X screen with one image request per call.
class TColorSampler final : public OS::TColorSampler
{
public:
    /// On Qt's connection; without one every point is unreadable.
    TColorSampler();
    ~TColorSampler() override;
    TColorSampler(const TColorSampler &) = delete;
    TColorSampler &operator=(const TColorSampler &) = delete;

    /// Size below 1 reads one pixel.
    TColor GetColor(int X, int Y, int Size) override;
    void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) override;

    /// The root window's size in physical pixels as last read from the server.
    int RootWidth() const { return FRootWidth; }
    int RootHeight() const { return FRootHeight; }
    const TPixelFormat &PixelFormat() const { return FFormat; }

private:
    struct TScreenImage;
    std::unique_ptr<TScreenImage> ReadScreen(const TRect &Area);
    std::unique_ptr<TScreenImage> ReadClipped(std::int64_t Left, std::int64_t Top, std::int64_t Right,
                                              std::int64_t Bottom);
    bool RefreshRootSize();
    TRect ClipToRoot(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom);

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    int FRootWidth = 0;
    int FRootHeight = 0;
    bool FRootSizeStale = false;
    TPixelFormat FFormat;
    // Receives Qt's screen-change signals, which mark the cached root size stale.
    std::unique_ptr<QObject> FScreenWatch;
};

/// The pointer, window search and stacking on the X desktop.
class TDesktop final : public OS::TDesktop
{
public:
    TDesktop();

    std::optional<OS::TScreenPoint> CursorPos() override;
    /// Coordinates are clamped to the protocol's 16-bit range.
    void SetCursorPos(OS::TScreenPoint Position) override;
    /// Searches the window manager's client list, or without a manager the root's
    /// children and their children, for _NET_WM_NAME or WM_NAME equal to Title. The window
    /// found is mapped when iconic, then gets _NET_ACTIVE_WINDOW (through the root) and the
    /// ActivateMessageAtom client message.
    bool ActivateWindowTitled(std::string_view Title) override;
    /// _NET_WM_STATE_ABOVE: asked of the window manager while Window is mapped, written
    /// into the property while it is not (Qt keeps it when it maps the window).
    void SetStayOnTop(QWidget &Window, bool StayOnTop) override;

private:
    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
};

} // namespace OSX11
