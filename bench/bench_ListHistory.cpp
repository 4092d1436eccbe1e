// What undo costs on a long colour list of 100,000 entries: a capture recorded with a full
// history against the same capture on the bare model, and Clear All taken back.
#include "list/ColorListHistory.h"
#include "list/ColorListModel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int EntryCount = 100000;

std::vector<TColor> SampleColors()
{
    std::vector<TColor> Colors;
    Colors.reserve(EntryCount);
    for (int I = 0; I < EntryCount; ++I) {
        Colors.push_back((static_cast<TColor>(I) * 2654435761u) & 0xFFFFFF);
    }
    return Colors;
}

// The baseline: a capture that nothing records.
void BM_CaptureWithoutHistory(benchmark::State &State)
{
    TColorListModel Model;
    Model.ReplaceAll(SampleColors(), {});
    for (auto _ : State) {
        Model.AddCurrentColor(0x123456);
        Model.Delete(0);
    }
}
BENCHMARK(BM_CaptureWithoutHistory);

// A capture recorded while the history is full, so the oldest step is forgotten each time.
void BM_CaptureWithFullHistory(benchmark::State &State)
{
    TColorListModel Model;
    Model.ReplaceAll(SampleColors(), {});
    TColorListHistory History(Model);
    for (int Step = 0; Step < static_cast<int>(TColorListHistory::DefaultLimit); ++Step) {
        History.SetComment(static_cast<TColor>(Step), "step");
    }
    for (auto _ : State) {
        History.AddCurrentColor(0x123456);
        Model.Delete(0);
    }
}
BENCHMARK(BM_CaptureWithFullHistory);

void BM_ClearAllAndUndo(benchmark::State &State)
{
    TColorListModel Model;
    Model.ReplaceAll(SampleColors(), {});
    TColorListHistory History(Model);
    for (auto _ : State) {
        History.Clear();
        History.Undo();
    }
}
BENCHMARK(BM_ClearAllAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
