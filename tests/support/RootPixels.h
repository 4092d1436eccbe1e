#pragma once

// The screen as a user sees it: one image request on the root window, which shows whatever
// lies on top (no per-window composing).
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

/// The pixels of the Width x Height area at (X, Y) of Display's screen as 0xRRGGBB, row by
/// row; empty when the area cannot be read. Test servers run at depth 24, which comes in
/// 32 bits a pixel.
inline std::vector<std::uint32_t> RootPixels(const std::string &Display, int X, int Y, int Width, int Height)
{
    xcb_connection_t *Connection = xcb_connect(Display.c_str(), nullptr);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> Closer(Connection, xcb_disconnect);
    if (xcb_connection_has_error(Connection) || Width <= 0 || Height <= 0)
        return {};
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void *)> Image(
        xcb_get_image_reply(Connection,
                            xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Root, std::int16_t(X),
                                          std::int16_t(Y), std::uint16_t(Width), std::uint16_t(Height), ~0u),
                            nullptr),
        std::free);
    const std::size_t Count = std::size_t(Width) * std::size_t(Height);
    if (!Image || std::size_t(xcb_get_image_data_length(Image.get())) != Count * 4)
        return {};
    const std::uint8_t *Data = xcb_get_image_data(Image.get());
    std::vector<std::uint32_t> Pixels(Count);
    for (std::size_t I = 0; I < Count; ++I)
        Pixels[I] = std::uint32_t(Data[4 * I + 2]) << 16 | std::uint32_t(Data[4 * I + 1]) << 8 | Data[4 * I];
    return Pixels;
}

} // namespace TestSupport
