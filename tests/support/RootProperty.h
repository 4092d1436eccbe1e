#pragma once

// Sets and deletes properties on the root window of a test's X server, as a colour
// management daemon publishes display profiles: from a connection of its own.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace TestSupport {

/// Replaces property Name of Display's first root window with Bytes (type CARDINAL, format
/// 8, or Format: 16 or 32 take Bytes as items of that size in the machine's order), or
/// deletes it when Bytes is empty. False when the server cannot be reached.
inline bool SetRootProperty(const std::string &Display, const std::string &Name,
                            const std::vector<std::uint8_t> &Bytes, std::uint8_t Format = 8)
{
    xcb_connection_t *Connection = xcb_connect(Display.c_str(), nullptr);
    if (xcb_connection_has_error(Connection)) {
        xcb_disconnect(Connection);
        return false;
    }
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    xcb_intern_atom_reply_t *Atom = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(Name.size()), Name.c_str()),
        nullptr);
    bool Done = false;
    if (Atom) {
        const xcb_void_cookie_t Cookie =
            Bytes.empty()
                ? xcb_delete_property_checked(Connection, Root, Atom->atom)
                : xcb_change_property_checked(
                      Connection, XCB_PROP_MODE_REPLACE, Root, Atom->atom, XCB_ATOM_CARDINAL, Format,
                      static_cast<std::uint32_t>(Bytes.size() / (Format / 8)), Bytes.data());
        xcb_generic_error_t *Error = xcb_request_check(Connection, Cookie);
        Done = Error == nullptr;
        std::free(Error);
        std::free(Atom);
    }
    xcb_disconnect(Connection);
    return Done;
}

} // namespace TestSupport
