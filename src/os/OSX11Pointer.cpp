// The pointer watcher: XInput 2 raw motion on the root window, a slow check for warps, and
// the screen under the resting pointer watched for changes.
#include "os/OSX11.h"

#include "os/OSX11ScreenWatch.h"
#include "os/OSX11Xcb.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include <xcb/xinput.h>

namespace OSX11 {

namespace {

// Raw events need XInput 2.0; asking for 2.2 keeps the version Qt itself announces on the
// shared connection (the server refuses a client that asks for less than 2.2 after more).
constexpr std::uint16_t XInputMajor = 2;
constexpr std::uint16_t XInputMinor = 2;

// The extension's major opcode, which marks its events; 0 when the server lacks XInput 2.2.
std::uint8_t XInputOpcode(xcb_connection_t *Connection)
{
    const xcb_query_extension_reply_t *Extension = xcb_get_extension_data(Connection, &xcb_input_id);
    if (!Extension || !Extension->present)
        return 0;
    const TReply<xcb_input_xi_query_version_reply_t> Version =
        WaitReply(Connection, xcb_input_xi_query_version_reply,
                  xcb_input_xi_query_version(Connection, XInputMajor, XInputMinor));
    if (!Version || Version->major_version < XInputMajor)
        return 0;
    return Extension->major_opcode;
}

} // namespace

// Picks the raw motion out of Qt's X events.
class TPointerWatcher::TEventFilter final : public QAbstractNativeEventFilter
{
public:
    TEventFilter(TPointerWatcher &Watcher, std::uint8_t Opcode) : FWatcher(Watcher), FOpcode(Opcode)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TEventFilter() override
    {
        if (QCoreApplication *Application = QCoreApplication::instance())
            Application->removeNativeEventFilter(this);
    }
    TEventFilter(const TEventFilter &) = delete;
    TEventFilter &operator=(const TEventFilter &) = delete;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) override
    {
        if (EventType != "xcb_generic_event_t" || !Message)
            return false;
        const auto *Event = static_cast<const xcb_ge_generic_event_t *>(Message);
        if ((Event->response_type & 0x7F) != XCB_GE_GENERIC || Event->extension != FOpcode ||
            Event->event_type != XCB_INPUT_RAW_MOTION)
            return false;
        FWatcher.RawMotion();
        // Qt asked for no raw events; they are this watcher's alone.
        return true;
    }

private:
    TPointerWatcher &FWatcher;
    std::uint8_t FOpcode;
};

TPointerWatcher::TPointerWatcher() : FConnection(QtConnection())
{
    FCheckTimer = std::make_unique<QTimer>();
    FCheckTimer->setInterval(FallbackCheckInterval);
    QObject::connect(FCheckTimer.get(), &QTimer::timeout, this, [this] { CheckPosition(); });
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
    FXInputOpcode = XInputOpcode(FConnection);
    if (FXInputOpcode != 0)
        FEventFilter = std::make_unique<TEventFilter>(*this, FXInputOpcode);
    FScreenWatch = std::make_unique<TScreenWatch>(FConnection, FRoot, [this] { ReportScreenChange(); });
    Listen(true);
    FLastChecked = QueryPosition();
    // A timer is the fallback here: no event tells of another program's warp.
    FCheckTimer->start();
}

TPointerWatcher::~TPointerWatcher()
{
    FEventFilter.reset();
    FScreenWatch.reset();
    if (FConnection && QtConnection() == FConnection)
        Listen(false);
}

void TPointerWatcher::Listen(bool Listen)
{
    FArmed = Listen;
    if (FXInputOpcode == 0)
        return;
    // Raw motion of the master pointers (each device's motion reaches its master), on the
    // root window: the server sends it whatever window the pointer is over. Qt selects its
    // own events on the root for all devices, a separate selection that this one leaves
    // alone. Unchecked: a refusal comes as an error event, and the slow check still works.
    struct
    {
        xcb_input_event_mask_t Header;
        std::uint32_t Mask;
    } Selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                Listen ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0};
    xcb_input_xi_select_events(FConnection, FRoot, 1, &Selection.Header);
    xcb_flush(FConnection);
}

void TPointerWatcher::RawMotion()
{
    // Steps already on their way when the watch ended change nothing.
    if (!FArmed)
        return;
    Listen(false);
    FScreenWatch->Stop();
    ReportMove();
}

void TPointerWatcher::DoRearm(OS::TScreenPoint Position)
{
    if (!FConnection)
        return;
    if (FArmed) {
        FLastChecked = Position;
        FScreenWatch->WatchAround(Position);
        return;
    }
    Listen(true);
    // Asked after the selection, on the same connection: a move before it shows here, a
    // move after it comes as raw motion.
    FLastChecked = QueryPosition();
    if (FLastChecked != Position)
        ReportMove();
    else
        FScreenWatch->WatchAround(Position);
}

std::optional<OS::TScreenPoint> TPointerWatcher::QueryPosition()
{
    const TReply<xcb_query_pointer_reply_t> Pointer =
        WaitReply(FConnection, xcb_query_pointer_reply, xcb_query_pointer(FConnection, FRoot));
    if (!Pointer)
        return std::nullopt;
    return OS::TScreenPoint{Pointer->root_x, Pointer->root_y};
}

void TPointerWatcher::CheckPosition()
{
    // While disarmed the reader follows the pointer itself.
    if (!FConnection || !FArmed)
        return;
    const std::optional<OS::TScreenPoint> Position = QueryPosition();
    if (Position == FLastChecked)
        return;
    FLastChecked = Position;
    ReportMove();
}

bool TPointerWatcher::WatchesScreen() const
{
    return FScreenWatch && FScreenWatch->Available();
}

std::unique_ptr<OS::TPointerWatcher> TPlatform::CreatePointerWatcher()
{
    return std::make_unique<TPointerWatcher>();
}

} // namespace OSX11
