// The X11 desktop services under a real window manager (openbox) on a private X server:
// staying on top is asked of the manager for a shown window.
#include "os/OSX11.h"
#include "support/XvfbServer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The longest time a single wait may take, not the interval between two looks.
constexpr int PollMilliseconds = 10000;

xcb_connection_t *Connection()
{
    return OSX11::QtConnection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// The second argument 0 makes the server create an unknown atom, so XCB_ATOM_NONE comes back only
// when there was no reply.
xcb_atom_t Atom(const char *Name)
{
    xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), 0, std::uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Result;
}

// Copies the values out before the reply is freed. A missing property, a vanished window and items
// of another size all give an empty vector, so callers cannot tell them apart. The 1024 counts
// 32-bit units, which limits the result to 1024 values.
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

// The root's property names a window, and that window must carry the same property naming itself.
// A value left on the root by a manager that has ended fails the second look, since its window is
// gone and Property32() returns nothing.
bool ManagerRunning()
{
    const std::vector<std::uint32_t> Check = Property32(Root(), "_NET_SUPPORTING_WM_CHECK");
    return !Check.empty() && Property32(Check[0], "_NET_SUPPORTING_WM_CHECK") == Check;
}

// Shows itself and waits for exposure in the constructor, so a test gets a window that is already
// on the screen. The wait is checked with EXPECT because a fatal ASSERT cannot be used in a
// constructor.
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

// The server, the window manager and the application are shared by the suite, while each test gets
// its own FDesktop.
class DesktopUnderWindowManagerTest : public testing::Test
{
protected:
    // Starts the three in the order they depend on each other. A failed start returns early and
    // leaves Application null, which SetUp() then reports for each test.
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
        // Has to be set before the application is built, which is when Qt connects to the display.
        setenv("DISPLAY", Server->Display().c_str(), 1);
        static char Name[] = "DesktopUnderWindowManagerTest";
        static char PlatformSwitch[] = "-platform";
        static char Platform[] = "xcb";
        // QApplication keeps referring to argc and argv for its whole life, and it outlives this
        // function, so they are static.
        static char *Argv[] = {Name, PlatformSwitch, Platform, nullptr};
        static int Argc = 3;
        Application = std::make_unique<QApplication>(Argc, Argv);
    }

    // The reverse of the start: the application closes its connection while the server is still
    // there to answer.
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
        // A running process is not enough: the wait that follows checks that the manager has also
        // announced itself on the root window.
        ASSERT_TRUE(WindowManager->Running()) << "cannot start openbox";
        ASSERT_TRUE(QTest::qWaitFor([] { return ManagerRunning(); }, PollMilliseconds))
            << "openbox did not come up";
    }

    static TestSupport::TChildProcess StartWindowManager() { return Server->StartWindowManager(); }

    // Waits until the manager lists the window among its clients; false if that does not happen in
    // time.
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

TEST_F(DesktopUnderWindowManagerTest, StayOnTopIsAskedOfTheManagerForAShownWindow)
{
    TTitledWindow Window("Stacking", 50);
    // The state is asked of the manager, so the window must be under its control first.
    ASSERT_TRUE(Managed(Window.Handle()));
    const xcb_atom_t Above = Atom("_NET_WM_STATE_ABOVE");
    FDesktop.SetStayOnTop(Window, true);
    // The manager answers in its own time, so the property is looked at repeatedly instead of
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Contains(Property32(Window.Handle(), "_NET_WM_STATE"), Above); },
                                PollMilliseconds));
    FDesktop.SetStayOnTop(Window, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Contains(Property32(Window.Handle(), "_NET_WM_STATE"), Above); }, PollMilliseconds));
    // Still shown: the window's flags were left alone.
    EXPECT_TRUE(Window.isVisible());
    // Changing this flag through setWindowFlags() would hide the window, so the flag must stay
    // unset even after staying on top was switched on and off.
    EXPECT_FALSE(Window.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
