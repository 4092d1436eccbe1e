#pragma once

#include "os/OS.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>

/// The window's component named Name; a benchmark without it cannot measure anything.
template <class T>
T *Child(const QObject &Window, const char *Name)
{
    T *Found = Window.findChild<T *>(QString::fromLatin1(Name));
    if (!Found) {
        std::cerr << "no component " << Name << "\n";
        std::abort();
    }
    return Found;
}

/// Prepares the process for a benchmark of the main window, before the application object
/// exists: the X platform, Home as the home folder (the window must never touch a real
/// user's files) and the exact scale factor. False, with the reason printed, when there is
/// no X display.
inline bool PrepareWindowBenchmark(const char *Name, const QTemporaryDir &Home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!OS::CreateDesktopPlatform()->DesktopDisplayAvailable()) {
        std::cerr << Name << " needs an X display (run it under xvfb-run)\n";
        return false;
    }
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
    // A language chosen, as after the first start, so that no language dialog waits.
    QDir().mkpath(Home.path() + "/config/Hueloft");
    QFile Settings(Home.path() + "/config/Hueloft/Hueloft.cfg");
    if (Settings.open(QIODevice::WriteOnly))
        Settings.write("[Main]\r\nLanguage=English\r\n");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    return true;
}
