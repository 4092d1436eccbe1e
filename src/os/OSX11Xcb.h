#pragma once

// The xcb helpers shared by the X11 services: replies and errors held by RAII pointers,
// atoms, properties, client messages and the events of Qt's connection. Internal to the
// X11 files.
#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace OSX11 {

// Every xcb reply and error is malloc'ed and freed by its receiver.
struct TFreeDeleter
{
    void operator()(void *Pointer) const { std::free(Pointer); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeDeleter>;
using TError = TReply<xcb_generic_error_t>;

/// The reply to Cookie, or null. An error that came instead is freed here, so that it
/// never reaches Qt's event queue as a warning.
template <typename TReplyFunction, typename TCookie>
auto WaitReply(xcb_connection_t *Connection, TReplyFunction Function, TCookie Cookie)
{
    xcb_generic_error_t *Error = nullptr;
    using TValue = std::remove_pointer_t<decltype(Function(Connection, Cookie, &Error))>;
    TReply<TValue> Reply(Function(Connection, Cookie, &Error));
    std::free(Error);
    return Reply;
}

/// The error of a checked request, or null when it succeeded.
inline TError CheckRequest(xcb_connection_t *Connection, xcb_void_cookie_t Cookie)
{
    return TError(xcb_request_check(Connection, Cookie));
}

/// The X error code of BadAccess: a grab or a resource that another client holds.
inline constexpr std::uint8_t BadAccess = 10;

/// The screen Qt works on: the one that DISPLAY names, else the first.
const xcb_screen_t *DefaultScreen(xcb_connection_t *Connection);

/// The atoms of Names, in order; XCB_ATOM_NONE for any the server did not give. All
/// requests are sent before the first reply is awaited.
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t *Connection, std::initializer_list<const char *> Names);
xcb_atom_t InternAtom(xcb_connection_t *Connection, const char *Name);

TReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t *Connection, xcb_window_t Window,
                                             xcb_atom_t Property, xcb_atom_t Type, std::uint32_t LongLength);

/// The 32-bit values of a property reply (windows, atoms, cardinals); empty for any other
/// format or no reply.
std::span<const std::uint32_t> Values32(const xcb_get_property_reply_t *Reply);

void SendClientMessage(xcb_connection_t *Connection, xcb_window_t Destination, std::uint32_t EventMask,
                       xcb_window_t Window, xcb_atom_t Type, std::initializer_list<std::uint32_t> Data);

/// The child of Root that holds Window (the window manager's frame, or Window itself when
/// it is not reparented); XCB_NONE when the tree cannot be read.
xcb_window_t TopLevelAncestor(xcb_connection_t *Connection, xcb_window_t Root, xcb_window_t Window);

/// Sees every X event of Qt's connection, on the GUI thread, from its construction (once
/// the application object exists) to its destruction.
class TXcbEventFilter : public QAbstractNativeEventFilter
{
public:
    TXcbEventFilter();
    ~TXcbEventFilter() override;
    TXcbEventFilter(const TXcbEventFilter &) = delete;
    TXcbEventFilter &operator=(const TXcbEventFilter &) = delete;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) final;

protected:
    /// One event, never null. True takes it from Qt and from the filters after this one.
    virtual bool XcbEvent(xcb_generic_event_t *Event) = 0;
};

} // namespace OSX11
