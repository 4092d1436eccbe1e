// The colour list as the user meets it: 65,535 entries opened from each readable format
// and shown in the main window's list, and that list scrolled a page at a time. Needs an
// X display (run it under xvfb-run).
#include "WindowBenchmark.h"

#include "list/ColorListFiles.h"
#include "list/ColorListHistory.h"
#include "list/ColorListModel.h"
#include "os/OS.h"
#include "window/GUIColorListView.h"
#include "window/GUIMain.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int EntryCount = 65535;

struct TBench
{
    std::unique_ptr<OS::TPlatform> Platform;
    std::unique_ptr<TfmZozezIruved> Window;
    std::string Folder;
};

TBench *Bench = nullptr;

std::string ListPath(TListFileFormat Format)
{
    switch (Format) {
    case TListFileFormat::ACO:
        return Bench->Folder + "/list.aco";
    case TListFileFormat::GPL:
        return Bench->Folder + "/list.gpl";
    default:
        return Bench->Folder + "/list.txt";
    }
}

void WriteFixtures()
{
    std::vector<TColor> Colors;
    TComments Comments;
    for (int Index = 0; Index < EntryCount; ++Index) {
        const TColor Color = static_cast<TColor>(Index * 2654435761u) & 0xFFFFFF;
        Colors.push_back(Color);
        if (Index % 4 == 0)
            Comments.SetComment(Color, "Swatch " + std::to_string(Index), false);
    }
    const TColorTextStyle Style{TDisplayType::HTML, "."};
    for (TListFileFormat Format : {TListFileFormat::Text, TListFileFormat::ACO, TListFileFormat::GPL})
        SaveColorListFile(ListPath(Format), Format, Colors, Comments, Style);
}

// Reading the file, replacing the list and painting the visible rows, as Open does.
void OpenAndShow(benchmark::State &State)
{
    const auto Format = static_cast<TListFileFormat>(State.range(0));
    TfmZozezIruved &Window = *Bench->Window;
    QWidget &Rows = *Child<TColorListView>(Window, "lbDraw")->viewport();
    for (auto _ : State) {
        TColorListData Data = OpenColorListFile(ListPath(Format));
        Window.ColorList().ReplaceAll(std::move(Data.Colors), std::move(Data.Comments));
        Rows.repaint();
    }
    State.SetLabel(Format == TListFileFormat::ACO ? "ACO" : Format == TListFileFormat::GPL ? "GPL" : "text");
}
BENCHMARK(OpenAndShow)
    ->Arg(static_cast<int>(TListFileFormat::Text))
    ->Arg(static_cast<int>(TListFileFormat::ACO))
    ->Arg(static_cast<int>(TListFileFormat::GPL))
    ->Unit(benchmark::kMillisecond);

// What the window's thread does when a read list arrives: the list of the most colours a
// file may give, every fourth named, replaces the one shown (an undo step keeps both) and
// the visible rows are painted. This is the window's longest pause for a file.
void ArriveAtTheLimit(benchmark::State &State)
{
    TColorListData List;
    for (std::size_t Index = 0; Index < MaxListEntries; ++Index) {
        const TColor Color = static_cast<TColor>(Index * 2654435761u) & 0xFFFFFF;
        List.Colors.push_back(Color);
        if (Index % 4 == 0)
            List.Comments.SetComment(Color, "Swatch " + std::to_string(Index), false);
    }
    TfmZozezIruved &Window = *Bench->Window;
    QWidget &Rows = *Child<TColorListView>(Window, "lbDraw")->viewport();
    TColorListHistory History(Window.ColorList());
    for (auto _ : State) {
        State.PauseTiming();
        TColorListData Copy = List;
        State.ResumeTiming();
        History.ReplaceAll(std::move(Copy.Colors), std::move(Copy.Comments));
        Rows.repaint();
    }
}
BENCHMARK(ArriveAtTheLimit)->Unit(benchmark::kMillisecond);

// One page down and its repaint; only the visible rows are painted, so the cost must not
// depend on the length of the list.
void ScrollOnePage(benchmark::State &State)
{
    TfmZozezIruved &Window = *Bench->Window;
    if (Window.ColorList().Count() != EntryCount) {
        TColorListData Data = OpenColorListFile(ListPath(TListFileFormat::Text));
        Window.ColorList().ReplaceAll(std::move(Data.Colors), std::move(Data.Comments));
    }
    TColorListView &View = *Child<TColorListView>(Window, "lbDraw");
    QScrollBar &Bar = *View.verticalScrollBar();
    for (auto _ : State) {
        const int Next = Bar.value() + Bar.pageStep();
        Bar.setValue(Next > Bar.maximum() ? 0 : Next);
        View.viewport()->repaint();
    }
    State.SetLabel(std::to_string(Window.ColorList().Count()) + " entries");
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir Home;
    if (!PrepareWindowBenchmark("bench_MainListView", Home))
        return 1;
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);

    TBench State;
    State.Folder = Home.path().toStdString();
    State.Platform = OS::CreateDesktopPlatform();
    State.Window = std::make_unique<TfmZozezIruved>(*State.Platform);
    Child<QTimer>(*State.Window, "Timer")->stop();
    State.Window->show();
    QCoreApplication::processEvents();
    Bench = &State;
    WriteFixtures();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench = nullptr;
    return 0;
}
