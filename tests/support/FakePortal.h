#pragma once

// The fake desktop portal (tests/support/fake-portal/FakePortal.cpp, whose head tells its
// options) on the test's private session bus, for as long as the object lives. The test
// target needs hueloft_uses_fake_portal(Target) in CMake.
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

/// What application object a portal test runs with: a plain one, or a GUI one on Qt's
/// offscreen platform, whose one screen is 800 x 600, for the layout's screens.
enum class TPortalTestApplication
{
    Core,
    OffscreenScreen,
};

/// A private session bus and an application object for a whole test program, registered
/// once:
///     testing::AddGlobalTestEnvironment(new TestSupport::TPortalTestBus);
/// The bus comes first: Qt keeps its session connection for the life of the process.
class TPortalTestBus : public testing::Environment
{
public:
    explicit TPortalTestBus(TPortalTestApplication Kind = TPortalTestApplication::Core) : FKind(Kind) {}

    void SetUp() override
    {
        FBus = std::make_unique<TPrivateSessionBus>(TBusActivation::None);
        ASSERT_TRUE(FBus->Running()) << "dbus-daemon could not be started";
        static char Name[] = "test";
        static char *Argv[] = {Name, nullptr};
        static int Argc = 1;
        if (FKind == TPortalTestApplication::OffscreenScreen) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            FApplication = std::make_unique<QGuiApplication>(Argc, Argv);
        } else {
            FApplication = std::make_unique<QCoreApplication>(Argc, Argv);
        }
    }
    void TearDown() override { FApplication.reset(); }

private:
    TPortalTestApplication FKind;
    std::unique_ptr<TPrivateSessionBus> FBus;
    std::unique_ptr<QCoreApplication> FApplication;
};

/// Runs the event loop until Done() or Milliseconds have passed; Done() at the end.
inline bool RunEventsUntil(const std::function<bool()> &Done, int Milliseconds = 5000)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    // Wakes the loop now and then, so that the deadline is seen when nothing else happens.
    QTimer Wake;
    Wake.start(10);
    while (!Done() && std::chrono::steady_clock::now() < Deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Done();
}

class TFakePortal
{
public:
    static constexpr const char *Name = "org.freedesktop.portal.Desktop";

    explicit TFakePortal(const std::vector<std::string> &Options)
    {
        std::vector<std::string> Arguments{HUELOFT_FAKE_PORTAL};
        Arguments.insert(Arguments.end(), Options.begin(), Options.end());
        FProcess.Start(Arguments, "");
        FRunning = WaitForName(true);
    }
    ~TFakePortal()
    {
        FProcess.Stop();
        // The next test's portal takes the name only once this one has let it go.
        WaitForName(false);
    }
    TFakePortal(const TFakePortal &) = delete;
    TFakePortal &operator=(const TFakePortal &) = delete;

    /// True once the portal owns its name on the bus.
    bool Running() const { return FRunning; }

    /// Emits Activated for shortcut Id of the last session made.
    void Activate(const std::string &Id) { Call("Activate", {QString::fromStdString(Id)}); }
    /// Emits ShortcutsChanged: the desktop now describes shortcut Id's keys as Trigger.
    void ChangeTrigger(const std::string &Id, const std::string &Trigger)
    {
        Call("ChangeTrigger", {QString::fromStdString(Id), QString::fromStdString(Trigger)});
    }
    /// The calls the portal served, one line each, in order.
    std::vector<std::string> Log()
    {
        const QDBusMessage Reply = Call("Log", {});
        std::vector<std::string> Lines;
        for (const QString &Line : Reply.arguments().value(0).toStringList())
            Lines.push_back(Line.toStdString());
        return Lines;
    }

private:
    static bool WaitForName(bool Owned)
    {
        QDBusConnectionInterface *Bus = QDBusConnection::sessionBus().interface();
        if (!Bus)
            return false;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < Deadline) {
            if (Bus->isServiceRegistered(QString::fromLatin1(Name)).value() == Owned)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    QDBusMessage Call(const char *Method, const QVariantList &Arguments)
    {
        QDBusMessage Message = QDBusMessage::createMethodCall(
            QString::fromLatin1(Name), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("io.github.hueloft.FakePortal"), QString::fromLatin1(Method));
        Message.setArguments(Arguments);
        return QDBusConnection::sessionBus().call(Message, QDBus::Block, 5000);
    }

    TChildProcess FProcess;
    bool FRunning = false;
};

} // namespace TestSupport
