// The pick surface at the size of a full HD screen: what turning the desktop's screenshot
// into a shown surface costs (decoding the image, the first paint of a screen's window),
// how long the loupe takes to follow one move of the pointer (it must fit in a frame, 16.7
// ms), and the memory the surface holds while shown and gives back when it closes. Where a
// desktop portal answers (a Wayland session), the portal's whole round trip, the window's
// Pick button to the surface shown, and the capture from the command to the colour on the
// clipboard are measured too; elsewhere those two say
// why they are skipped. Run it on a 1920x1080 screen (scripts/bench does).
#include "os/DisplayStartGuard.h"
#include "os/OS.h"
#include "os/PlatformChoice.h"
#include "os/ScreenLayout.h"
#include "surface/GUIPickSurface.h"
#include "surface/GUISurfaceWindow.h"
#include "settings/Settings.h"
#include "window/GUIMain.h"
#include "window/GUIPickLoop.h"
#include "window/GUISurfacePicking.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <random>

namespace {

// A screen-like image: flat areas, gradients and noisy photo parts, so that PNG
// compression works about as hard as on a real desktop.
QImage DesktopLikeImage(QSize Size)
{
    QImage Image(Size, QImage::Format_RGB32);
    std::mt19937 Noise(7);
    for (int Y = 0; Y < Size.height(); ++Y) {
        auto *Row = reinterpret_cast<QRgb *>(Image.scanLine(Y));
        for (int X = 0; X < Size.width(); ++X) {
            if (X < Size.width() / 3)
                Row[X] = qRgb(0x30, 0x50, 0x70);
            else if (X < 2 * Size.width() / 3)
                Row[X] = qRgb(X & 0xFF, Y & 0xFF, (X + Y) & 0xFF);
            else
                Row[X] = qRgb(int(Noise() & 0xFF), int(Noise() & 0xFF), int(Noise() & 0xFF));
        }
    }
    return Image;
}

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

std::optional<OS::TLayoutImageMap> ScreenMap(QSize ImageSize)
{
    return OS::TLayoutImageMap::ForScreens(ImageSize.width(), ImageSize.height());
}

long ResidentKiB()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmRSS:", 0) == 0)
            return std::stol(Line.substr(6));
    return 0;
}

void DecodeScreenshot(benchmark::State &State)
{
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    DesktopLikeImage(ScreenSize()).save(&Buffer, "PNG");
    for (auto _ : State) {
        QBuffer In(&Png);
        QImageReader Reader(&In, "png");
        benchmark::DoNotOptimize(Reader.read());
    }
    State.counters["png_KiB"] = double(Png.size()) / 1024;
}
BENCHMARK(DecodeScreenshot)->Unit(benchmark::kMillisecond);

// The surface window of the primary screen painted whole, as its first paint does.
void SurfaceFirstPaint(benchmark::State &State)
{
    const QImage Image = DesktopLikeImage(ScreenSize());
    TPickSurface Surface(Image, *ScreenMap(Image.size()), {Image.width() / 2, Image.height() / 2});
    Surface.SetSampleSize(5);
    Surface.SetColorText([](TColor) { return QStringLiteral("#336699"); });
    TSurfaceWindow Window(Surface, *QGuiApplication::primaryScreen());
    QImage Target(Window.size(), QImage::Format_RGB32);
    for (auto _ : State) {
        Window.render(&Target);
        benchmark::DoNotOptimize(Target.bits());
    }
}
BENCHMARK(SurfaceFirstPaint)->Unit(benchmark::kMillisecond);

// One move of the pick point: the surface's state, the loupe's text and the repaint of
// the area the loupe leaves and enters, on a shown surface.
void LoupeFollowsOneMove(benchmark::State &State)
{
    const QImage Image = DesktopLikeImage(ScreenSize());
    TPickSurface Surface(Image, *ScreenMap(Image.size()), {Image.width() / 2, Image.height() / 2});
    Surface.SetSampleSize(5);
    Surface.SetColorText(
        [](TColor Color) { return QStringLiteral("#%1").arg(Color, 6, 16, QLatin1Char('0')); });
    Surface.Show();
    QCoreApplication::processEvents();
    int Step = 1;
    for (auto _ : State) {
        Step = -Step;
        Surface.MovePickPointBy(Step, 0);
        QCoreApplication::sendPostedEvents();
        // The repaint the move asked for, now, as the next frame would do it.
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top->isVisible())
                Top->repaint(static_cast<TSurfaceWindow *>(Top)->LoupeRect());
    }
    Surface.Close();
}
BENCHMARK(LoupeFollowsOneMove)->Unit(benchmark::kMicrosecond);

// Resident memory before, while and after a surface is shown.
void SurfaceMemory(benchmark::State &State)
{
    long Before = 0;
    long Shown = 0;
    long After = 0;
    for (auto _ : State) {
        QCoreApplication::processEvents();
        Before = ResidentKiB();
        {
            QImage Image = DesktopLikeImage(ScreenSize());
            auto Surface = std::make_unique<TPickSurface>(std::move(Image), *ScreenMap(ScreenSize()),
                                                          OS::TScreenPoint{10, 10});
            Surface->Show();
            QElapsedTimer Wait;
            Wait.start();
            while (Wait.elapsed() < 200)
                QCoreApplication::processEvents();
            Shown = ResidentKiB();
            Surface->Close();
        }
        QElapsedTimer Wait;
        Wait.start();
        while (Wait.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        After = ResidentKiB();
    }
    const QSize Size = ScreenSize();
    State.counters["image_MiB"] = double(Size.width()) * Size.height() * 4 / 1048576;
    State.counters["shown_MiB"] = double(Shown - Before) / 1024;
    State.counters["after_close_MiB"] = double(After - Before) / 1024;
}
BENCHMARK(SurfaceMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<OS::TPlatform> Platform;

// The desktop's whole answer: the portal's round trip, the file read and decoded.
void PortalScreenshotRoundTrip(benchmark::State &State)
{
    std::unique_ptr<OS::TScreenCapture> Capture = Platform ? Platform->CreateScreenCapture() : nullptr;
    if (!Capture) {
        State.SkipWithError("no desktop portal here: run it inside a Wayland session");
        return;
    }
    for (auto _ : State) {
        QEventLoop Wait;
        bool Ok = false;
        Capture->RequestScreenImage(Wait, [&](const OS::TScreenImage &Shot) {
            Ok = !Shot.Image.isNull();
            Wait.quit();
        });
        Wait.exec();
        if (!Ok) {
            State.SkipWithError("the portal gave no image");
            return;
        }
    }
}
BENCHMARK(PortalScreenshotRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(10);

// The capture command to the colour on the clipboard: the portal's image, the surface
// shown, and the capture at its pick point (here by a second command: a headless desktop has
// no pointer to arrive on the surface).
void CaptureToClipboard(benchmark::State &State)
{
    if (!Platform || !Platform->Capabilities().PickSurface) {
        State.SkipWithError("no pick surface here: run it inside a Wayland session");
        return;
    }
    TPickLoop Loop(Platform->CreateColorSampler(), nullptr);
    Loop.SetSampleSize(1);
    Loop.SetAutoCopy(true);
    QWidget Window;
    TSurfacePicking Picking(Platform->CreateScreenCapture(), Loop, Window);
    QClipboard *Clipboard = QGuiApplication::clipboard();
    for (auto _ : State) {
        QEventLoop Wait;
        QObject::connect(&Picking, &TSurfacePicking::SurfaceShown, &Wait, [&] { Picking.Capture(); });
        QObject::connect(Clipboard, &QClipboard::dataChanged, &Wait, &QEventLoop::quit);
        QObject::connect(&Picking, &TSurfacePicking::Problem, &Wait, &QEventLoop::quit);
        Clipboard->clear();
        Picking.Capture();
        Wait.exec();
    }
}
BENCHMARK(CaptureToClipboard)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's Pick button to the surface on the screen: the click, the pointer hidden (where
// the session has one: run it with the tests' virtual pointer resting on the screen), the
// portal's image, the surface made and its window exposed by the desktop. The program's own window, with its
// settings in a folder of their own.
void PickButtonToSurfaceShown(benchmark::State &State)
{
    if (!Platform || !Platform->Capabilities().PickSurface) {
        State.SkipWithError("no pick surface here: run it inside a Wayland session");
        return;
    }
    QTemporaryDir Folder;
    QFile Ini(Folder.filePath(QStringLiteral("hueloft.ini")));
    if (!Folder.isValid() || !Ini.open(QIODevice::WriteOnly) ||
        Ini.write("[Main]\r\nLanguage=English\r\n") < 0) {
        State.SkipWithError("no folder for the settings");
        return;
    }
    Ini.close();
    TfmZozezIruved Window(*Platform,
                          TSettingsPlace{Folder.filePath(QStringLiteral("hueloft")).toStdString(), {"-ini"}});
    Window.show();
    // Looks every millisecond from a running event loop: waiting by spinning would take the
    // processor from the desktop and the portal, which the measurement waits for.
    const auto ProcessUntil = [](const auto &Done) {
        QEventLoop Wait;
        QTimer Look;
        Look.setInterval(1);
        QObject::connect(&Look, &QTimer::timeout, &Wait, [&] {
            if (Done())
                Wait.quit();
        });
        QTimer::singleShot(10000, &Wait, &QEventLoop::quit);
        Look.start();
        if (!Done())
            Wait.exec();
        return Done();
    };
    auto *Button = Window.findChild<QToolButton *>(QStringLiteral("bbPick"));
    TSurfacePicking *Picking = Window.SurfacePicking();
    if (!Button || !Picking || !ProcessUntil([&] { return Window.windowHandle()->isExposed(); })) {
        State.SkipWithError("the window did not show");
        return;
    }
    const auto SurfaceExposed = [] {
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (qobject_cast<TSurfaceWindow *>(Top) && Top->isVisible() && Top->windowHandle() &&
                Top->windowHandle()->isExposed())
                return true;
        return false;
    };
    // Where the time goes: until the desktop's image has come and the surface is made, and
    // from there until the desktop shows it.
    double ToRequest = 0;
    double ToImage = 0;
    double ToExposed = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        // What hiding the pointer costs: until the desktop is asked for its image.
        const QMetaObject::Connection Requested = QObject::connect(
            Picking, &TSurfacePicking::ImageRequested, [&] { ToRequest += Clock.nsecsElapsed() / 1e6; });
        Button->click();
        if (!ProcessUntil([&] { return Picking->Open(); })) {
            State.SkipWithError("no surface within 10 s");
            return;
        }
        ToImage += Clock.nsecsElapsed() / 1e6;
        QObject::disconnect(Requested);
        if (!ProcessUntil(SurfaceExposed)) {
            State.SkipWithError("the surface was not exposed within 10 s");
            return;
        }
        ToExposed += Clock.nsecsElapsed() / 1e6;
        State.PauseTiming();
        Picking->Freeze();
        ProcessUntil([&] { return !SurfaceExposed(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        State.ResumeTiming();
    }
    State.counters["pointer_hidden_ms"] = benchmark::Counter(ToRequest, benchmark::Counter::kAvgIterations);
    State.counters["image_and_surface_ms"] = benchmark::Counter(ToImage, benchmark::Counter::kAvgIterations);
    State.counters["exposed_ms"] = benchmark::Counter(ToExposed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PickButtonToSurfaceShown)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int Argc, char **Argv)
{
    std::string Problem;
    Platform = OS::CreateSessionPlatform(Problem);
    std::unique_ptr<OS::TDisplayStartGuard> Guard =
        Platform ? Platform->PrepareDisplay(OS::TDisplayClient::Picker, Problem) : nullptr;
    QApplication Application(Argc, Argv);
    Guard.reset();
    benchmark::Initialize(&Argc, Argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform.reset();
    return 0;
}
