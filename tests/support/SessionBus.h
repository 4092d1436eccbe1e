#pragma once

// A private session bus for as long as the object lives: DBUS_SESSION_BUS_ADDRESS names it,
// so that the programs a test starts meet there, never on a real user's bus.
#include "support/XvfbServer.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace TestSupport {

/// Whether the bus starts the services installed on the machine when a name is asked for.
enum class TBusActivation
{
    Installed,
    /// None: a test's fake service is the only one, and a missing service stays missing
    /// instead of starting the real one (the desktop portal would).
    None,
};

class TPrivateSessionBus
{
public:
    explicit TPrivateSessionBus(TBusActivation Activation = TBusActivation::Installed)
    {
        if (const char *Old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            FHadAddress = true;
            FOldAddress = Old;
        }
        if (!FFolder.isValid())
            return;
        const std::string Socket = FFolder.path().toStdString() + "/bus";
        if (Activation == TBusActivation::None) {
            const std::string Config = FFolder.path().toStdString() + "/bus.conf";
            std::ofstream(Config)
                << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:path="
                << Socket
                << "</listen><policy context=\"default\"><allow send_destination=\"*\"/><allow "
                   "receive_sender=\"*\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n";
            FDaemon.Start({"dbus-daemon", "--config-file=" + Config, "--nofork", "--nopidfile"}, "");
        } else {
            FDaemon.Start(
                {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + Socket}, "");
        }
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(Socket) && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        FRunning = std::filesystem::exists(Socket);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Socket).c_str(), 1);
    }
    ~TPrivateSessionBus()
    {
        if (FHadAddress)
            setenv("DBUS_SESSION_BUS_ADDRESS", FOldAddress.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    TPrivateSessionBus(const TPrivateSessionBus &) = delete;
    TPrivateSessionBus &operator=(const TPrivateSessionBus &) = delete;

    bool Running() const { return FRunning; }

private:
    QTemporaryDir FFolder;
    TChildProcess FDaemon;
    bool FRunning = false;
    bool FHadAddress = false;
    std::string FOldAddress;
};

} // namespace TestSupport
