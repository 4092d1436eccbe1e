// The screen freezer on a private 1920x1080 X server: a freeze (the server copies the
// screen) against a plain image request of the whole root (the baseline), the whole path
// from the freeze hotkey's key event to the frozen window mapped, and what a freeze costs
// in memory.
#include "os/OSX11.h"

#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::uint16_t F12 = 0x7B; // the freeze hotkey of these runs: no modifiers to fake

TestSupport::TXvfbServer *Server = nullptr;
OSX11::TScreenFreezer *Freezer = nullptr;

// Waits until the server has handled everything sent so far.
void Sync()
{
    xcb_connection_t *Connection = OSX11::QtConnection();
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
}

double ResidentMegabytes(pid_t Pid)
{
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmRSS:", 0) == 0)
            return std::stod(Line.substr(6)) / 1024.0;
    return 0;
}

void BM_Freeze(benchmark::State &State)
{
    for (auto _ : State) {
        const auto Start = TClock::now();
        Freezer->Freeze();
        Sync();
        State.SetIterationTime(std::chrono::duration<double>(TClock::now() - Start).count());
        Freezer->Unfreeze();
        Sync();
    }
}
BENCHMARK(BM_Freeze)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a capture through the client would cost at the least: the whole root in one
// image request, streamed over the connection.
void BM_RootImageRequest(benchmark::State &State)
{
    xcb_connection_t *Connection = OSX11::QtConnection();
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    for (auto _ : State) {
        xcb_get_image_reply_t *Image =
            xcb_get_image_reply(Connection,
                                xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Screen->root, 0, 0,
                                              Screen->width_in_pixels, Screen->height_in_pixels, ~0u),
                                nullptr);
        benchmark::DoNotOptimize(Image);
        std::free(Image);
    }
}
BENCHMARK(BM_RootImageRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second client presses the key through XTest and watches the root for the frozen
// window's MapNotify, as a user would see it appear.
void BM_KeyEventToFrozenWindowMapped(benchmark::State &State)
{
    OSX11::THotkeyGrabber Grabber;
    Grabber.OnHotkey = [](OS::THotkeyGrabber *) { Freezer->Toggle(); };
    Grabber.SetShortCut(F12);
    if (!Grabber.Registered()) {
        State.SkipWithError("the freeze key could not be grabbed");
        return;
    }
    xcb_connection_t *Observer = xcb_connect(Server->Display().c_str(), nullptr);
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Observer)).data;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Observer, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    const xcb_keycode_t Keycode = Grabber.Grabs().front().Keycode;
    xcb_flush(Observer);

    const auto WaitFor = [&](std::uint8_t Type) {
        for (;;) {
            QCoreApplication::processEvents();
            while (xcb_generic_event_t *Event = xcb_poll_for_event(Observer)) {
                const bool Seen = (Event->response_type & 0x7F) == Type;
                std::free(Event);
                if (Seen)
                    return;
            }
        }
    };
    for (auto _ : State) {
        const auto Start = TClock::now();
        xcb_test_fake_input(Observer, XCB_KEY_PRESS, Keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(Observer, XCB_KEY_RELEASE, Keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(Observer);
        WaitFor(XCB_MAP_NOTIFY);
        State.SetIterationTime(std::chrono::duration<double>(TClock::now() - Start).count());
        Freezer->Unfreeze();
        WaitFor(XCB_DESTROY_NOTIFY);
    }
    xcb_disconnect(Observer);
}
BENCHMARK(BM_KeyEventToFrozenWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond);

// Not a timing: the resident memory of this process and of the server before a freeze,
// while frozen and after unfreezing, as counters.
void BM_ResidentMemory(benchmark::State &State)
{
    double Before = 0, Frozen = 0, After = 0, ServerBefore = 0, ServerFrozen = 0, ServerAfter = 0;
    for (auto _ : State) {
        Sync();
        Before = ResidentMegabytes(getpid());
        ServerBefore = ResidentMegabytes(Server->Pid());
        Freezer->Freeze();
        Sync();
        Frozen = ResidentMegabytes(getpid());
        ServerFrozen = ResidentMegabytes(Server->Pid());
        Freezer->Unfreeze();
        Sync();
        After = ResidentMegabytes(getpid());
        ServerAfter = ResidentMegabytes(Server->Pid());
    }
    State.counters["ProgramMBBefore"] = Before;
    State.counters["ProgramMBFrozen"] = Frozen;
    State.counters["ProgramMBAfter"] = After;
    State.counters["ServerMBBefore"] = ServerBefore;
    State.counters["ServerMBFrozen"] = ServerFrozen;
    State.counters["ServerMBAfter"] = ServerAfter;
}
BENCHMARK(BM_ResidentMemory)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TestSupport::TXvfbServer TheServer("1920x1080x24");
    if (!TheServer.Running()) {
        std::fprintf(stderr, "bench_OSX11Freezer could not start Xvfb\n");
        return 1;
    }
    Server = &TheServer;
    setenv("DISPLAY", TheServer.Display().c_str(), 1);
    static char Name[] = "bench_OSX11Freezer";
    static char PlatformSwitch[] = "-platform";
    static char Platform[] = "xcb";
    static char *QtArgv[] = {Name, PlatformSwitch, Platform, nullptr};
    int QtArgc = 3;
    QGuiApplication Application(QtArgc, QtArgv);
    TheServer.Run({"xsetroot", "-solid", "#336699"});
    OSX11::TScreenFreezer TheFreezer;
    Freezer = &TheFreezer;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
