// The cost of the pick loop's screen reads on a real X server: one averaged 7 by 7 sample,
// the same square read as 49 single pixels (the baseline), one pointer query (all a tick
// does when the pointer has not moved) and one magnifier copy; and the 7 by 7 sample again
// where the root window publishes a display profile (Adobe RGB), converted to sRGB.
#include "os/OS.h"
#include "os/OSX11.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

OSX11::TColorSampler *Sampler = nullptr;
OSX11::TColorSampler *ManagedSampler = nullptr;
OSX11::TDesktop *Desktop = nullptr;

// Requests that Action sends, from the sequence numbers of two cheap requests around it.
double RequestsSentBy(const std::function<void()> &Action)
{
    xcb_connection_t *Connection = OSX11::QtConnection();
    const unsigned Before = xcb_get_input_focus(Connection).sequence;
    xcb_discard_reply(Connection, Before);
    Action();
    const unsigned After = xcb_get_input_focus(Connection).sequence;
    xcb_discard_reply(Connection, After);
    return After - Before - 1;
}

void BM_GetColor7x7(benchmark::State &State)
{
    State.counters["Requests"] = RequestsSentBy([] { Sampler->GetColor(400, 300, 7); });
    for (auto _ : State)
        benchmark::DoNotOptimize(Sampler->GetColor(400, 300, 7));
}
BENCHMARK(BM_GetColor7x7);

void BM_GetColor7x7ColorManaged(benchmark::State &State)
{
    ManagedSampler->GetColor(400, 300, 7);
    if (!ManagedSampler->LastSampleProfile().Converted) {
        State.SkipWithError("no display profile: colord-data's AdobeRGB1998.icc is not installed");
        return;
    }
    State.counters["Requests"] = RequestsSentBy([] { ManagedSampler->GetColor(400, 300, 7); });
    for (auto _ : State)
        benchmark::DoNotOptimize(ManagedSampler->GetColor(400, 300, 7));
}
BENCHMARK(BM_GetColor7x7ColorManaged);

void BM_FortyNineSinglePixels(benchmark::State &State)
{
    const auto ReadAll = [] {
        TColor Sum = 0;
        for (int X = 397; X <= 403; ++X)
            for (int Y = 297; Y <= 303; ++Y)
                Sum += Sampler->GetColor(X, Y, 1);
        return Sum;
    };
    State.counters["Requests"] = RequestsSentBy([&] { ReadAll(); });
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadAll());
}
BENCHMARK(BM_FortyNineSinglePixels);

void BM_CursorPos(benchmark::State &State)
{
    State.counters["Requests"] = RequestsSentBy([] { Desktop->CursorPos(); });
    for (auto _ : State)
        benchmark::DoNotOptimize(Desktop->CursorPos());
}
BENCHMARK(BM_CursorPos);

void BM_MagnifierCopy(benchmark::State &State)
{
    QImage Canvas(124, 124, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    State.counters["Requests"] = RequestsSentBy([&] {
        Sampler->CopyScreenRect({380, 280, 421, 321}, {0, 0, 124, 124}, Painter);
    });
    for (auto _ : State)
        Sampler->CopyScreenRect({380, 280, 421, 321}, {0, 0, 124, 124}, Painter);
}
BENCHMARK(BM_MagnifierCopy);

// Publishes Bytes as the first output's display profile, or removes it when empty.
void PublishProfile(const std::vector<char> &Bytes)
{
    xcb_connection_t *Connection = OSX11::QtConnection();
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const char Name[] = "_ICC_PROFILE";
    xcb_intern_atom_reply_t *Atom =
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
    if (!Atom)
        return;
    if (Bytes.empty())
        xcb_delete_property(Connection, Root, Atom->atom);
    else
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Root, Atom->atom, XCB_ATOM_CARDINAL, 8,
                            static_cast<std::uint32_t>(Bytes.size()), Bytes.data());
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    std::free(Atom);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!OSX11::DisplayAvailable()) {
        std::fprintf(stderr, "bench_OSX11Sampler needs an X display\n");
        return 1;
    }
    static char Name[] = "bench_OSX11Sampler";
    static char PlatformSwitch[] = "-platform";
    static char Platform[] = "xcb";
    static char *QtArgv[] = {Name, PlatformSwitch, Platform, nullptr};
    int QtArgc = 3;
    QGuiApplication Application(QtArgc, QtArgv);
    OSX11::TColorSampler TheSampler;
    OSX11::TDesktop TheDesktop;
    Sampler = &TheSampler;
    Desktop = &TheDesktop;
    // Each sampler reads the root's profiles when made: the plain one before the profile
    // is published, the managed one after.
    std::ifstream File("/usr/share/color/icc/colord/AdobeRGB1998.icc", std::ios::binary);
    PublishProfile(
        std::vector<char>((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>()));
    OSX11::TColorSampler TheManagedSampler;
    ManagedSampler = &TheManagedSampler;
    benchmark::RunSpecifiedBenchmarks();
    PublishProfile({});
    benchmark::Shutdown();
    return 0;
}
