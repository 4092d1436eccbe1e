// The program's place on the X desktop: its services, the lock that keeps one instance,
// and the requests of a later start to bring the running instance to the front.
#include "os/OSX11.h"

#include "os/OSX11Xcb.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <utility>

namespace OSX11 {

namespace {

// Sees every event of Qt's X connection before Qt handles it and picks out the
// activation request sent to one of the program's windows.
class TActivationWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    TActivationWatch(xcb_atom_t Request, std::function<void()> OnRequest)
        : FRequest(Request), FOnRequest(std::move(OnRequest))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~TActivationWatch() override
    {
        if (QCoreApplication *Application = QCoreApplication::instance())
            Application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) override
    {
        if (EventType != "xcb_generic_event_t" || !Message)
            return false;
        const auto *Event = static_cast<const xcb_generic_event_t *>(Message);
        // The top bit marks events that came through SendEvent, as this one does.
        if ((Event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *Client = static_cast<const xcb_client_message_event_t *>(Message);
        if (Client->type != FRequest)
            return false;
        // Raising a window from inside Qt's event dispatch is not safe: run it next.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FOnRequest)
                    FOnRequest();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    xcb_atom_t FRequest;
    std::function<void()> FOnRequest;
};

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

std::unique_ptr<OS::TColorSampler> TPlatform::CreateColorSampler()
{
    return std::make_unique<TColorSampler>();
}

std::unique_ptr<OS::TDesktop> TPlatform::CreateDesktop()
{
    return std::make_unique<TDesktop>();
}

std::unique_ptr<OS::TScreenFreezer> TPlatform::CreateScreenFreezer()
{
    return std::make_unique<TScreenFreezer>();
}

std::unique_ptr<OS::THotkeyGrabber> TPlatform::CreateHotkeyGrabber()
{
    return std::make_unique<THotkeyGrabber>();
}

std::unique_ptr<QObject> TPlatform::WatchActivationRequests(std::function<void()> OnRequest)
{
    xcb_connection_t *Connection = QtConnection();
    if (!Connection)
        return nullptr;
    const xcb_atom_t Request = InternAtom(Connection, ActivateMessageAtom);
    if (Request == XCB_ATOM_NONE)
        return nullptr;
    return std::make_unique<TActivationWatch>(Request, std::move(OnRequest));
}

bool TPlatform::DesktopDisplayAvailable()
{
    return DisplayAvailable();
}

bool TDesktop::ClaimInstanceLock(std::string_view Name)
{
    if (!FConnection)
        return true;
    const std::string AtomName(Name);
    const xcb_atom_t Selection = InternAtom(FConnection, AtomName.c_str());
    if (Selection == XCB_ATOM_NONE)
        return true;
    if (FLockWindow == 0) {
        FLockWindow = xcb_generate_id(FConnection);
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FLockWindow, FRoot, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // Reading the owner and taking the selection are two requests: with the server
    // grabbed no other start can run between them.
    xcb_grab_server(FConnection);
    const TReply<xcb_get_selection_owner_reply_t> Owner = WaitReply(
        FConnection, xcb_get_selection_owner_reply, xcb_get_selection_owner(FConnection, Selection));
    bool Claimed = false;
    if (Owner && Owner->owner == XCB_NONE) {
        xcb_set_selection_owner(FConnection, FLockWindow, Selection, XCB_CURRENT_TIME);
        const TReply<xcb_get_selection_owner_reply_t> Now = WaitReply(
            FConnection, xcb_get_selection_owner_reply, xcb_get_selection_owner(FConnection, Selection));
        Claimed = Now && Now->owner == FLockWindow;
    }
    xcb_ungrab_server(FConnection);
    xcb_flush(FConnection);
    // An unreadable owner means a failing connection: nothing to guard then.
    return Owner ? Claimed : true;
}

} // namespace OSX11
