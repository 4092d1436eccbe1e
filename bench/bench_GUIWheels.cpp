#include "color/GUIWheels.h"

#include "WindowBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

// One paint of the largest wheel at the window's designed size: resizing the window
// repaints it at every step, so it must stay far below a frame (16 ms).

namespace {

void BM_PaintWheel(benchmark::State &State)
{
    const int Count = static_cast<int>(State.range(0));
    const TWheelType Type = State.range(1) != 0 ? TWheelType::RYB : TWheelType::RGB;
    QImage Image(462, 462, QImage::Format_RGB32);
    const TWheelLabels Labels{QStringLiteral("Current Color"), QStringLiteral("Complement"),
                              QStringLiteral("Triad")};
    for (auto _ : State) {
        Image.fill(Qt::lightGray);
        QPainter Canvas(&Image);
        PaintColorWheel(Canvas, Image.rect(), MakeRGB(200, 100, 50), Count, Type, Labels);
        Canvas.end();
        benchmark::DoNotOptimize(Image.constBits());
    }
}
BENCHMARK(BM_PaintWheel)->ArgsProduct({{18, 54}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir Home;
    if (!PrepareWindowBenchmark("bench_GUIWheels", Home))
        return 1;
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
