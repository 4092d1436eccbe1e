// Runs GoogleTest inside a QApplication, for tests of windows and X11 services.
#include "support/XvfbServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A test that makes its window the active one gets an X server of its own: on a shared
    // one, another test's window may take the keyboard focus from it at any moment.
    std::optional<TestSupport::TXvfbServer> OwnServer;
    if (std::getenv("HUELOFT_TEST_OWN_DISPLAY")) {
        OwnServer.emplace("1280x1024x24");
        if (!OwnServer->Running()) {
            std::fprintf(stderr, "could not start an X server of its own\n");
            return 1;
        }
        setenv("DISPLAY", OwnServer->Display().c_str(), 1);
    }
    // As the program does: a whole device pixel ratio, the rest in the logical DPI.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
