// The X11 desktop services under a real window manager (openbox) on a private X server:
// the single-instance search through the manager's client list, restoring an iconified
// window, activation, and staying on top; then the search after the manager has died.
#include "os/OSX11.h"
#include "support/XvfbServer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int PollMilliseconds = 10000;

xcb_connection_t *Connection()
{
    return OSX11::QtConnection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

xcb_atom_t Atom(const char *Name)
{
    xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), 0, std::uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Result;
}

std::vector<std::uint32_t> Property32(xcb_window_t Window, const char *Name)
{
    std::vector<std::uint32_t> Values;
    xcb_get_property_reply_t *Reply = xcb_get_property_reply(
        Connection(),
        xcb_get_property(Connection(), 0, Window, Atom(Name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (Reply && Reply->format == 32) {
        const auto *Data = static_cast<const std::uint32_t *>(xcb_get_property_value(Reply));
        Values.assign(Data, Data + Reply->value_len);
    }
    std::free(Reply);
    return Values;
}

bool Contains(const std::vector<std::uint32_t> &Values, std::uint32_t Value)
{
    return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

bool Iconic(xcb_window_t Window)
{
    const std::vector<std::uint32_t> State = Property32(Window, "WM_STATE");
    return (!State.empty() && State[0] == 3) ||
           Contains(Property32(Window, "_NET_WM_STATE"), Atom("_NET_WM_STATE_HIDDEN"));
}

// The manager's check window exists and names itself.
bool ManagerRunning()
{
    const std::vector<std::uint32_t> Check = Property32(Root(), "_NET_SUPPORTING_WM_CHECK");
    return !Check.empty() && Property32(Check[0], "_NET_SUPPORTING_WM_CHECK") == Check;
}

xcb_window_t ActiveWindow()
{
    const std::vector<std::uint32_t> Active = Property32(Root(), "_NET_ACTIVE_WINDOW");
    return Active.empty() ? XCB_NONE : Active[0];
}

// Counts the activation messages that reach this process.
class TActivationSpy : public QAbstractNativeEventFilter
{
public:
    TActivationSpy() : FAtom(Atom(OSX11::ActivateMessageAtom)) { qApp->installNativeEventFilter(this); }
    ~TActivationSpy() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &Type, void *Message, qintptr *) override
    {
        const auto *Event = static_cast<xcb_generic_event_t *>(Message);
        if (Type != "xcb_generic_event_t" || (Event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        if (reinterpret_cast<const xcb_client_message_event_t *>(Event)->type != FAtom)
            return false;
        ++Count;
        return true;
    }

    int Count = 0;

private:
    xcb_atom_t FAtom;
};

class TTitledWindow : public QWidget
{
public:
    TTitledWindow(const char *Title, int X)
    {
        setWindowTitle(QString::fromUtf8(Title));
        setGeometry(X, 100, 160, 100);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this)) << Title;
    }
    xcb_window_t Handle() { return xcb_window_t(winId()); }
};

class DesktopUnderWindowManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Server = std::make_unique<TestSupport::TXvfbServer>("800x600x24");
        if (!Server->Running())
            return;
        // Qt learns what the window manager supports when it starts, so it starts after
        // the manager.
        WindowManager = std::make_unique<TestSupport::TChildProcess>(StartWindowManager());
        if (!WindowManager->Running())
            return;
        setenv("DISPLAY", Server->Display().c_str(), 1);
        static char Name[] = "DesktopUnderWindowManagerTest";
        static char PlatformSwitch[] = "-platform";
        static char Platform[] = "xcb";
        static char *Argv[] = {Name, PlatformSwitch, Platform, nullptr};
        static int Argc = 3;
        Application = std::make_unique<QApplication>(Argc, Argv);
    }

    static void TearDownTestSuite()
    {
        Application.reset();
        WindowManager.reset();
        Server.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Server->Running()) << "cannot start Xvfb";
        ASSERT_NE(Application, nullptr) << "openbox did not come up";
        ASSERT_NE(Connection(), nullptr);
        // A test may have ended the manager; every test starts with one running.
        if (!WindowManager->Running())
            *WindowManager = StartWindowManager();
        ASSERT_TRUE(WindowManager->Running()) << "cannot start openbox";
        ASSERT_TRUE(QTest::qWaitFor([] { return ManagerRunning(); }, PollMilliseconds))
            << "openbox did not come up";
    }

    // Openbox runs its start-up command once it has taken over the screen; until then a
    // window shown may never be exposed.
    static TestSupport::TChildProcess StartWindowManager()
    {
        static int Started = 0;
        const std::filesystem::path Ready =
            std::filesystem::temp_directory_path() /
            ("hueloft-openbox-ready-" + std::to_string(getpid()) + "-" + std::to_string(++Started));
        std::filesystem::remove(Ready);
        TestSupport::TChildProcess Manager =
            Server->Start({"openbox", "--sm-disable", "--startup", "touch " + Ready.string()});
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PollMilliseconds);
        while (!std::filesystem::exists(Ready) && Manager.Running() &&
               std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!std::filesystem::exists(Ready))
            Manager.Stop();
        std::filesystem::remove(Ready);
        return Manager;
    }

    bool Managed(xcb_window_t Window)
    {
        return QTest::qWaitFor([&] { return Contains(Property32(Root(), "_NET_CLIENT_LIST"), Window); },
                               PollMilliseconds);
    }

    static std::unique_ptr<TestSupport::TXvfbServer> Server;
    static std::unique_ptr<TestSupport::TChildProcess> WindowManager;
    static std::unique_ptr<QApplication> Application;
    OSX11::TDesktop FDesktop;
};

std::unique_ptr<TestSupport::TXvfbServer> DesktopUnderWindowManagerTest::Server;
std::unique_ptr<TestSupport::TChildProcess> DesktopUnderWindowManagerTest::WindowManager;
std::unique_ptr<QApplication> DesktopUnderWindowManagerTest::Application;

TEST_F(DesktopUnderWindowManagerTest, FindsTheClientByItsExactTitleAndActivatesIt)
{
    TTitledWindow Instance("Hueloft ", 50);
    TTitledWindow Other("Hueloft", 300);
    ASSERT_TRUE(Managed(Instance.Handle()));
    ASSERT_TRUE(Managed(Other.Handle()));
    // Other was shown last, so it has the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == Other.Handle(); }, PollMilliseconds));

    TActivationSpy Spy;
    EXPECT_TRUE(FDesktop.ActivateWindowTitled("Hueloft "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == Instance.Handle(); }, PollMilliseconds));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Spy.Count == 1; }, PollMilliseconds));
    EXPECT_FALSE(FDesktop.ActivateWindowTitled("Hueloft  "));
    EXPECT_FALSE(FDesktop.ActivateWindowTitled("Hueloft x"));
}

TEST_F(DesktopUnderWindowManagerTest, RestoresAnIconifiedWindow)
{
    TTitledWindow Instance("Hueloft ", 50);
    ASSERT_TRUE(Managed(Instance.Handle()));
    Instance.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Iconic(Instance.Handle()); }, PollMilliseconds));

    EXPECT_TRUE(FDesktop.ActivateWindowTitled("Hueloft "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Iconic(Instance.Handle()); }, PollMilliseconds));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == Instance.Handle(); }, PollMilliseconds));
}

TEST_F(DesktopUnderWindowManagerTest, StayOnTopIsAskedOfTheManagerForAShownWindow)
{
    TTitledWindow Window("Stacking", 50);
    ASSERT_TRUE(Managed(Window.Handle()));
    const xcb_atom_t Above = Atom("_NET_WM_STATE_ABOVE");
    FDesktop.SetStayOnTop(Window, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Contains(Property32(Window.Handle(), "_NET_WM_STATE"), Above); },
                                PollMilliseconds));
    FDesktop.SetStayOnTop(Window, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Contains(Property32(Window.Handle(), "_NET_WM_STATE"), Above); }, PollMilliseconds));
    // Still shown: the window's flags were left alone.
    EXPECT_TRUE(Window.isVisible());
    EXPECT_FALSE(Window.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(DesktopUnderWindowManagerTest, StillFindsTheWindowAfterTheManagerDied)
{
    TTitledWindow Instance("Hueloft ", 50);
    ASSERT_TRUE(Managed(Instance.Handle()));
    const std::uint32_t CheckWindow = Property32(Root(), "_NET_SUPPORTING_WM_CHECK").at(0);
    WindowManager->Stop();
    // The manager's id stays on the root, but its window is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Property32(CheckWindow, "_NET_SUPPORTING_WM_CHECK").empty(); },
                                PollMilliseconds));
    ASSERT_FALSE(Property32(Root(), "_NET_SUPPORTING_WM_CHECK").empty());

    TActivationSpy Spy;
    EXPECT_TRUE(FDesktop.ActivateWindowTitled("Hueloft "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Spy.Count == 1; }, PollMilliseconds));
}

} // namespace
