// The requests of a later start of the program to bring the running instance to the front.
#include "os/OS.h"
#include "os/OSX11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace OS {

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

std::unique_ptr<QObject> WatchActivationRequests(std::function<void()> OnRequest)
{
    xcb_connection_t *Connection = OSX11::QtConnection();
    if (!Connection)
        return nullptr;
    const std::string_view Name = OSX11::ActivateMessageAtom;
    xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(Name.size()), Name.data()),
        nullptr);
    if (!Reply)
        return nullptr;
    const xcb_atom_t Request = Reply->atom;
    std::free(Reply);
    return std::make_unique<TActivationWatch>(Request, std::move(OnRequest));
}

} // namespace OS
