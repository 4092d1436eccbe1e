/*
 * Wraps raw xcb calls so that a failed lookup comes back as null, XCB_ATOM_NONE or an empty span.
 * Requests that have an answer go through WaitReply, which blocks until it arrives, while
 * SendClientMessage only queues its event and leaves flushing to the caller. A TXcbEventFilter
 * hooks itself into the application object and hands each xcb event to the derived class.
 */
#include "os/OSX11Xcb.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace OSX11 {

namespace {

const xcb_screen_t *ScreenOf(xcb_connection_t *Connection, int ScreenNumber)
{
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    const xcb_screen_t *First = It.data;
    // ScreenNumber counts down as the iterator advances: for screen 1 the first pass lowers it to
    // 0 and the second returns. A negative number or one past the last screen ends the loop and
    // falls back to First.
    for (; It.rem > 0; --ScreenNumber, xcb_screen_next(&It))
        if (ScreenNumber == 0)
            return It.data;
    return First;
}

} // namespace

const xcb_screen_t *DefaultScreen(xcb_connection_t *Connection)
{
    if (!Connection)
        return nullptr;
    char *Host = nullptr;
    int Display = 0;
    int ScreenNumber = 0;
    // A null name makes xcb read DISPLAY. Host starts as null, so freeing it below is also right
    // when parsing stored nothing.
    if (!xcb_parse_display(nullptr, &Host, &Display, &ScreenNumber))
        ScreenNumber = 0;
    std::free(Host);
    return ScreenOf(Connection, ScreenNumber);
}

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t *Connection, std::initializer_list<const char *> Names)
{
    std::vector<xcb_intern_atom_cookie_t> Cookies;
    for (const char *Name : Names)
        Cookies.push_back(
            xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name));
    std::vector<xcb_atom_t> Atoms;
    for (xcb_intern_atom_cookie_t Cookie : Cookies) {
        const TReply<xcb_intern_atom_reply_t> Reply = WaitReply(Connection, xcb_intern_atom_reply, Cookie);
        // A failed lookup still takes its slot, so that each atom stays at the index of its name
        // and InternAtom's front() has an element.
        Atoms.push_back(Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return Atoms;
}

xcb_atom_t InternAtom(xcb_connection_t *Connection, const char *Name)
{
    return InternAtoms(Connection, {Name}).front();
}

TReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t *Connection, xcb_window_t Window,
                                             xcb_atom_t Property, xcb_atom_t Type, std::uint32_t LongLength)
{
    // Reads from offset 0 without deleting the property. LongLength counts 32-bit units, so 1024
    // asks for at most 4096 bytes.
    return WaitReply(Connection, xcb_get_property_reply,
                     xcb_get_property(Connection, 0, Window, Property, Type, 0, LongLength));
}

std::span<const std::uint32_t> Values32(const xcb_get_property_reply_t *Reply)
{
    if (!Reply || Reply->format != 32)
        return {};
    // The span points into Reply, so it is valid only while the caller keeps the reply alive.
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
    // data32 has room for five values, so Data must not hold more; the memset leaves the unused
    // ones zero.
    std::copy(Data.begin(), Data.end(), Event.data.data32);
    xcb_send_event(Connection, 0, Destination, EventMask, reinterpret_cast<const char *>(&Event));
}

xcb_window_t TopLevelAncestor(xcb_connection_t *Connection, xcb_window_t Root, xcb_window_t Window)
{
    // Window trees are shallow; the bound only guards against a server that lies.
    for (int Depth = 0; Depth < 64 && Window != XCB_NONE; ++Depth) {
        const TReply<xcb_query_tree_reply_t> Tree =
            WaitReply(Connection, xcb_query_tree_reply, xcb_query_tree(Connection, Window));
        if (!Tree)
            return XCB_NONE;
        // With Root > frame > Window, the first pass climbs to the frame and the second returns
        // it. Starting at Root itself gives XCB_NONE, since Root has no parent.
        if (Tree->parent == Root)
            return Window;
        Window = Tree->parent;
    }
    return XCB_NONE;
}

TXcbEventFilter::TXcbEventFilter()
{
    if (QCoreApplication *Application = QCoreApplication::instance())
        Application->installNativeEventFilter(this);
}

TXcbEventFilter::~TXcbEventFilter()
{
    // The instance is asked for again because the application may already be gone when the filter
    // is destroyed.
    if (QCoreApplication *Application = QCoreApplication::instance())
        Application->removeNativeEventFilter(this);
}

bool TXcbEventFilter::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (EventType != "xcb_generic_event_t" || !Message)
        return false;
    return XcbEvent(static_cast<xcb_generic_event_t *>(Message));
}

} // namespace OSX11
