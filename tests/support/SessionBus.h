#pragma once

// A private session bus for as long as the object lives: DBUS_SESSION_BUS_ADDRESS names it,
// so that the programs a test starts meet there, never on a real user's bus.
#include "support/XvfbServer.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace TestSupport {

class TPrivateSessionBus
{
public:
    TPrivateSessionBus()
    {
        if (const char *Old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            FHadAddress = true;
            FOldAddress = Old;
        }
        if (!FFolder.isValid())
            return;
        const std::string Socket = FFolder.path().toStdString() + "/bus";
        FDaemon.Start(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + Socket}, "");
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
