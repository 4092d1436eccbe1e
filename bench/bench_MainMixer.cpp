// Dragging a mixer slider: one change of position, the colour it mixes and the repaint of
// the lower panel (labels, slider, swatch and strips). It must stay far below a frame
// (16 ms) so that the drag stays fluid. Needs an X display (run it under xvfb-run).
#include "WindowBenchmark.h"

#include "os/OS.h"
#include "window/GUIMain.h"

#include <QApplication>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TfmZozezIruved *Window = nullptr;

// Everything from the current-colour swatch down.
QRegion PanelRegion()
{
    QRegion Panel;
    for (const char *Name : {"pbPickedColor", "rgMixingMode", "lbRValue", "lbGValue", "lbBValue", "sbRValue",
                             "sbGValue", "sbBValue", "pbGradient", "pbHarmonicColors"})
        Panel += Child<QWidget>(*Window, Name)->geometry();
    return Panel;
}

// The baseline: the same repaint with nothing changed.
void RepaintOnly(benchmark::State &State)
{
    QWidget &Client = *Child<QWidget>(*Window, "Client");
    const QRegion Panel = PanelRegion();
    for (auto _ : State)
        Client.repaint(Panel);
}
BENCHMARK(RepaintOnly)->Unit(benchmark::kMicrosecond);

void SliderChangeAndRepaint(benchmark::State &State)
{
    const int Mode = static_cast<int>(State.range(0));
    Window->SetMixingMode(Mode);
    QScrollBar &Slider = *Child<QScrollBar>(*Window, "sbGValue");
    QWidget &Client = *Child<QWidget>(*Window, "Client");
    const QRegion Panel = PanelRegion();
    int Step = 1;
    for (auto _ : State) {
        int Next = Slider.value() + Step;
        if (Next > Slider.maximum() || Next < 0) {
            Step = -Step;
            Next = Slider.value() + Step;
        }
        Slider.setValue(Next);
        Client.repaint(Panel);
    }
    State.SetLabel(Mode == 0 ? "RGB" : Mode == 1 ? "HSV" : "HSL");
}
BENCHMARK(SliderChangeAndRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir Home;
    if (!PrepareWindowBenchmark("bench_MainMixer", Home))
        return 1;
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const std::unique_ptr<OS::TPlatform> Platform = OS::CreateDesktopPlatform();
    auto Main = std::make_unique<TfmZozezIruved>(*Platform);
    Child<QTimer>(*Main, "Timer")->stop();
    Child<QPushButton>(*Main, "bbExpand")->click();
    Main->show();
    QCoreApplication::processEvents();
    Window = Main.get();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window = nullptr;
    return 0;
}
