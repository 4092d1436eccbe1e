// The pick loop's tick with the real X11 services: a tick that sees the pointer move and
// samples a 7 by 7 square, a tick after a reported move that finds the pointer resting,
// and as the baseline 49 single-pixel reads, all in one run. Needs an X display (run it
// under xvfb-run).
#include "WindowBenchmark.h"

#include "os/OS.h"
#include "window/GUIMain.h"
#include "window/GUIPickLoop.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TBench
{
    std::unique_ptr<OS::TPlatform> Platform;
    std::unique_ptr<OS::TDesktop> Desktop;
    std::unique_ptr<OS::TColorSampler> Sampler;
    std::unique_ptr<TfmZozezIruved> Window;
};

TBench *Bench = nullptr;

constexpr OS::TScreenPoint PointA{200, 150};
constexpr OS::TScreenPoint PointB{201, 150};

void TickWithMove7x7(benchmark::State &State)
{
    Child<QAction>(*Bench->Window, "acColorPickingArea7Px")->setChecked(true);
    bool AtA = false;
    int Ticks = 0;
    for (auto _ : State) {
        State.PauseTiming();
        AtA = !AtA;
        Bench->Desktop->SetCursorPos(AtA ? PointA : PointB);
        // Let the repaints that the ticks ask for happen now and then, outside the
        // measurement, so that they do not pile up.
        if (++Ticks % 64 == 0)
            QCoreApplication::processEvents();
        // A warp makes no raw motion: the report the watcher would give for a move.
        Bench->Window->PickLoop().PointerMoved();
        State.ResumeTiming();
        Bench->Window->PickLoopTick();
    }
}
BENCHMARK(TickWithMove7x7)->Unit(benchmark::kMicrosecond);

// A tick after a report that finds the pointer where the last tick saw it.
void TickWithoutMove(benchmark::State &State)
{
    Bench->Desktop->SetCursorPos(PointA);
    Bench->Window->PickLoop().PointerMoved();
    Bench->Window->PickLoopTick();
    for (auto _ : State) {
        Bench->Window->PickLoop().PointerMoved();
        Bench->Window->PickLoopTick();
    }
}
BENCHMARK(TickWithoutMove)->Unit(benchmark::kMicrosecond);

void Sample7x7(benchmark::State &State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(Bench->Sampler->GetColor(PointA.X, PointA.Y, 7));
}
BENCHMARK(Sample7x7)->Unit(benchmark::kMicrosecond);

void Baseline49SinglePixelReads(benchmark::State &State)
{
    for (auto _ : State)
        for (int Index = 0; Index < 49; ++Index)
            benchmark::DoNotOptimize(
                Bench->Sampler->GetColor(PointA.X - 3 + Index % 7, PointA.Y - 3 + Index / 7, 1));
}
BENCHMARK(Baseline49SinglePixelReads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir Home;
    if (!PrepareWindowBenchmark("bench_PickLoop", Home))
        return 1;
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);

    TBench State;
    State.Platform = OS::CreateDesktopPlatform();
    State.Desktop = State.Platform->CreateDesktop();
    State.Sampler = State.Platform->CreateColorSampler();
    State.Window = std::make_unique<TfmZozezIruved>(*State.Platform);
    // Ticks come from the benchmarks alone.
    Child<QTimer>(*State.Window, "Timer")->stop();
    Bench = &State;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench = nullptr;
    return 0;
}
