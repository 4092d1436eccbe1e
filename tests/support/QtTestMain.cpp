// Runs GoogleTest inside a QApplication, for tests of windows and X11 services.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // As the program does: a whole device pixel ratio, the rest in the logical DPI.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
