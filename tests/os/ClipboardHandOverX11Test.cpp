// The clipboard's hand-over at the program's end to a clipboard manager that takes its time:
// it asks the list of targets first and the text only a moment later, as a manager on a
// loaded machine does, and it never answers the request to save (as many do not).
#include "os/OSX11.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct TFree
{
    void operator()(void *Reply) const { std::free(Reply); }
};
template <class T>
using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t *Connection, const char *Name)
{
    const TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr));
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A clipboard manager on a connection of its own: it owns CLIPBOARD_MANAGER, and when the
// clipboard passes to a window other than Qt's, it asks that window for TARGETS, waits
// Pause, then asks for the text and keeps what it got.
class TSlowManager
{
public:
    TSlowManager(xcb_window_t QtOwner, std::chrono::milliseconds Pause)
        : FConnection(xcb_connect(nullptr, nullptr)), FQtOwner(QtOwner), FPause(Pause)
    {
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        FWindow = xcb_generate_id(FConnection);
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        FClipboard = Atom(FConnection, "CLIPBOARD");
        FTargets = Atom(FConnection, "TARGETS");
        FUtf8 = Atom(FConnection, "UTF8_STRING");
        FProperty = Atom(FConnection, "HUELOFT_TEST_COPY");
        xcb_set_selection_owner(FConnection, FWindow, Atom(FConnection, "CLIPBOARD_MANAGER"),
                                XCB_CURRENT_TIME);
        xcb_flush(FConnection);
        FThread = std::thread([this] { Run(); });
    }
    ~TSlowManager()
    {
        FStop = true;
        FThread.join();
        xcb_disconnect(FConnection);
    }
    TSlowManager(const TSlowManager &) = delete;
    TSlowManager &operator=(const TSlowManager &) = delete;

    std::string Kept() const
    {
        std::lock_guard Lock(FMutex);
        return FKept;
    }
    bool Done() const { return FDone; }

private:
    // Asks the clipboard's owner for Target and waits for the answer; the property's bytes,
    // or nothing when the owner refused or went.
    std::optional<std::string> Ask(xcb_atom_t Target)
    {
        xcb_convert_selection(FConnection, FWindow, FClipboard, Target, FProperty, XCB_CURRENT_TIME);
        xcb_flush(FConnection);
        const auto Deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < Deadline) {
            const TReply<xcb_generic_event_t> Event(xcb_poll_for_event(FConnection));
            if (!Event) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            if ((Event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                continue;
            const auto *Notify = reinterpret_cast<const xcb_selection_notify_event_t *>(Event.get());
            if (Notify->property == XCB_NONE)
                return std::nullopt;
            const TReply<xcb_get_property_reply_t> Value(xcb_get_property_reply(
                FConnection,
                xcb_get_property(FConnection, 1, FWindow, FProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr));
            if (!Value)
                return std::nullopt;
            return std::string(static_cast<const char *>(xcb_get_property_value(Value.get())),
                               xcb_get_property_value_length(Value.get()));
        }
        return std::nullopt;
    }

    void Run()
    {
        while (!FStop) {
            const TReply<xcb_get_selection_owner_reply_t> Owner(xcb_get_selection_owner_reply(
                FConnection, xcb_get_selection_owner(FConnection, FClipboard), nullptr));
            if (Owner && Owner->owner != XCB_NONE && Owner->owner != FQtOwner && Owner->owner != FWindow) {
                if (Ask(FTargets)) {
                    std::this_thread::sleep_for(FPause);
                    const std::optional<std::string> Text = Ask(FUtf8);
                    std::lock_guard Lock(FMutex);
                    FKept = Text.value_or("");
                }
                FDone = true;
                return;
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    xcb_connection_t *FConnection;
    xcb_window_t FQtOwner;
    std::chrono::milliseconds FPause;
    xcb_window_t FWindow = XCB_NONE;
    xcb_atom_t FClipboard = XCB_ATOM_NONE, FTargets = XCB_ATOM_NONE, FUtf8 = XCB_ATOM_NONE,
               FProperty = XCB_ATOM_NONE;
    std::atomic<bool> FStop = false;
    std::atomic<bool> FDone = false;
    mutable std::mutex FMutex;
    std::string FKept;
    std::thread FThread;
};

TEST(ClipboardHandOver, AManagerThatAsksForTheTextAMomentAfterTheTargetsStillGetsIt)
{
    QClipboard *Clipboard = QGuiApplication::clipboard();
    Clipboard->setText(QStringLiteral("ABCDEF"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Clipboard->ownsClipboard(); }));
    auto *Native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(Native, nullptr) << "needs an X display";
    xcb_connection_t *QtSide = Native->connection();
    const TReply<xcb_get_selection_owner_reply_t> QtOwner(xcb_get_selection_owner_reply(
        QtSide, xcb_get_selection_owner(QtSide, Atom(QtSide, "CLIPBOARD")), nullptr));
    ASSERT_TRUE(QtOwner && QtOwner->owner != XCB_NONE);

    TSlowManager Manager(QtOwner->owner, 400ms);
    OSX11::HandClipboardToManager(100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Manager.Done(); }, 10000));
    EXPECT_EQ(Manager.Kept(), "ABCDEF");
}

} // namespace
