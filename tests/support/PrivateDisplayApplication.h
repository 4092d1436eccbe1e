#pragma once

// A QApplication on a private Xvfb of its own, for test programs whose key grabs, lock
// keys or screen freezes would disturb other tests on a shared display. A test file
// registers it once:
//     const auto *const Display = testing::AddGlobalTestEnvironment(new
//     TestSupport::TPrivateDisplayApplication);
#include "support/XvfbServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class TPrivateDisplayApplication : public testing::Environment
{
public:
    explicit TPrivateDisplayApplication(std::vector<std::string> ServerOptions = {},
                                        std::string Screen = "640x480x24")
        : FServerOptions(std::move(ServerOptions)), FScreen(std::move(Screen))
    {
        Current = this;
    }

    void SetUp() override
    {
        FServer = std::make_unique<TXvfbServer>(FScreen, FServerOptions);
        ASSERT_TRUE(FServer->Running()) << "Xvfb could not be started";
        setenv("DISPLAY", FServer->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        static char Name[] = "test";
        static char PlatformSwitch[] = "-platform";
        static char Platform[] = "xcb";
        static char *Argv[] = {Name, PlatformSwitch, Platform, nullptr};
        static int Argc = 3;
        // As the program does: a whole device pixel ratio, the rest in the logical DPI.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
        FApplication = std::make_unique<QApplication>(Argc, Argv);
    }

    void TearDown() override
    {
        FApplication.reset();
        FServer.reset();
    }

    static const TXvfbServer &Server() { return *Current->FServer; }

    /// Runs a program (xdotool, xsetroot) on the private display to its end.
    static int Run(const std::vector<std::string> &Args) { return Server().Run(Args); }

private:
    static inline TPrivateDisplayApplication *Current = nullptr;

    std::vector<std::string> FServerOptions;
    std::string FScreen;
    std::unique_ptr<TXvfbServer> FServer;
    std::unique_ptr<QApplication> FApplication;
};

} // namespace TestSupport
