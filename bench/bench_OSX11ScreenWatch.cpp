// The X11 readout under a resting pointer: how long after another program changes the
// screen there the watcher reports it and the new colour is read, how often it reports
// while the place changes sixty times a second, and as the baseline one sample's round
// trip, all in one run. Needs an X display (run it under xvfb-run).
#include "os/OSX11.h"
#include "os/PointerWatcher.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr OS::TScreenPoint At{200, 150};

// Another program's window over the resting pointer, repainted in a new colour at will.
class TOtherWindow
{
public:
    TOtherWindow() : FConnection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        FWindow = xcb_generate_id(FConnection);
        const std::uint32_t Values[] = {0x2E8B57, 1};
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Screen->root, At.X - 50, At.Y - 50, 100,
                          100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
        xcb_map_window(FConnection, FWindow);
        Sync();
    }
    ~TOtherWindow() { xcb_disconnect(FConnection); }
    TOtherWindow(const TOtherWindow &) = delete;
    TOtherWindow &operator=(const TOtherWindow &) = delete;

    void Paint(std::uint32_t Pixel)
    {
        xcb_change_window_attributes(FConnection, FWindow, XCB_CW_BACK_PIXEL, &Pixel);
        xcb_clear_area(FConnection, 0, FWindow, 0, 0, 0, 0);
        xcb_flush(FConnection);
    }
    void Sync()
    {
        std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

private:
    xcb_connection_t *FConnection;
    xcb_window_t FWindow = 0;
};

OSX11::TColorSampler *Sampler = nullptr;
OSX11::TPointerWatcher *Watcher = nullptr;
TOtherWindow *Other = nullptr;

// Runs the event loop until the watcher reports a change; false when none came within Limit.
bool WaitForReport(std::chrono::milliseconds Limit = 1s)
{
    QEventLoop Loop;
    bool Reported = false;
    const QMetaObject::Connection Report =
        QObject::connect(Watcher, &OS::TPointerWatcher::ScreenChanged, &Loop, [&] {
            Reported = true;
            Loop.quit();
        });
    QTimer::singleShot(Limit, &Loop, &QEventLoop::quit);
    Loop.exec();
    QObject::disconnect(Report);
    return Reported;
}

// The reader's reads at the resting pointer, which the watcher watches: the sample square
// and the magnifier's area.
void ReadAtThePointer()
{
    benchmark::DoNotOptimize(Sampler->GetColor(At.X, At.Y, 7));
    Sampler->RequestSnapshot({At.X - 20, At.Y - 20, At.X + 21, At.Y + 21}, *Watcher, [](const QImage &) {});
}

// From another program's change to the new colour read, after a quiet spell.
void ResampleAfterAChange(benchmark::State &State)
{
    int Frame = 0;
    for (auto _ : State) {
        std::this_thread::sleep_for(150ms);
        QCoreApplication::processEvents();
        const std::uint32_t Pixel = ++Frame % 2 ? 0xFF8800 : 0x2E8B57;
        const auto Start = std::chrono::steady_clock::now();
        Other->Paint(Pixel);
        if (!WaitForReport()) {
            State.SkipWithError("the change was not reported");
            break;
        }
        const TColor Read = Sampler->GetColor(At.X, At.Y, 1);
        const auto End = std::chrono::steady_clock::now();
        ReadAtThePointer();
        if (Read != (((Pixel & 0xFF) << 16) | (Pixel & 0xFF00) | (Pixel >> 16))) {
            State.SkipWithError("the colour read is not the new one");
            break;
        }
        State.SetIterationTime(std::chrono::duration<double>(End - Start).count());
    }
}
BENCHMARK(ResampleAfterAChange)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A video-like place under the pointer: sixty changes a second for a second.
void ReportsWhileTheScreenChanges(benchmark::State &State)
{
    for (auto _ : State) {
        int Reports = 0;
        QObject Counter;
        QObject::connect(Watcher, &OS::TPointerWatcher::ScreenChanged, &Counter, [&] {
            ++Reports;
            ReadAtThePointer();
        });
        for (int Frame = 0; Frame < 60; ++Frame) {
            Other->Paint(Frame % 2 ? 0xFF8800 : 0x2E8B57);
            QEventLoop Loop;
            QTimer::singleShot(16, &Loop, &QEventLoop::quit);
            Loop.exec();
        }
        State.counters["reports_per_s"] = Reports;
    }
}
BENCHMARK(ReportsWhileTheScreenChanges)->Iterations(3)->Unit(benchmark::kMillisecond);

void BaselineOneSample(benchmark::State &State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(Sampler->GetColor(At.X, At.Y, 1));
}
BENCHMARK(BaselineOneSample)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!OSX11::DisplayAvailable()) {
        std::fprintf(stderr, "bench_OSX11ScreenWatch needs an X display\n");
        return 1;
    }
    static char Name[] = "bench_OSX11ScreenWatch";
    static char PlatformSwitch[] = "-platform";
    static char Platform[] = "xcb";
    static char *QtArgv[] = {Name, PlatformSwitch, Platform, nullptr};
    int QtArgc = 3;
    QGuiApplication Application(QtArgc, QtArgv);
    OSX11::TDesktop Desktop;
    Desktop.SetCursorPos(At);
    TOtherWindow TheOther;
    OSX11::TColorSampler TheSampler;
    OSX11::TPointerWatcher TheWatcher;
    Sampler = &TheSampler;
    Watcher = &TheWatcher;
    Other = &TheOther;
    if (!TheWatcher.WatchesScreen()) {
        std::fprintf(stderr, "the X server offers no DAMAGE extension\n");
        return 1;
    }
    ReadAtThePointer();
    TheWatcher.Rearm(At);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
