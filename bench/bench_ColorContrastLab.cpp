#include "color/APCA.h"
#include "color/ContrastSuggestion.h"
#include "color/VisionSimulation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// The text sample window finds a suggestion at every change of its colours, and the
// magnifier simulates a reader's vision at every pick tick: a suggestion should take well
// under a millisecond, and a simulated magnifier area a small part of a tick.

namespace {

struct TPair
{
    const char *Name;
    TColor Text, Background;
    TContrastLevel Level;
};

// Colours as the list keeps them: blue in the high byte.
constexpr TPair Pairs[] = {
    {"GreyJustFailingAA", 0x777777, 0xFFFFFF, TContrastLevel::AA},
    {"RedOnWhiteAAA", 0x0000FF, 0xFFFFFF, TContrastLevel::AAA},
    {"YellowOnWhiteChromaGivesWay", 0x00FFFF, 0xFFFFFF, TContrastLevel::AA},
    {"BlueOnBlackLighter", 0x800000, 0x000000, TContrastLevel::AAA},
    {"NothingPassesOnMidGrey", 0x0080FF, 0x777777, TContrastLevel::AAA},
};

void BM_NearestPassingColor(benchmark::State &State)
{
    const TPair &Pair = Pairs[State.range(0)];
    for (auto _ : State) {
        benchmark::DoNotOptimize(NearestPassingColor(Pair.Text, Pair.Background, Pair.Level));
    }
    State.SetLabel(Pair.Name);
}
BENCHMARK(BM_NearestPassingColor)->DenseRange(0, std::size(Pairs) - 1)->Unit(benchmark::kMicrosecond);

void BM_APCAContrast(benchmark::State &State)
{
    TColor Text = 0x0080FF;
    for (auto _ : State) {
        benchmark::DoNotOptimize(APCAContrast(Text, 0xFFFFFF));
        Text = (Text + 0x010307) & 0xFFFFFF;
    }
}
BENCHMARK(BM_APCAContrast);

// A magnifier area of Side by Side device pixels. Distinct: every pixel another colour
// (the worst case); Screen: runs of a few colours, as text and interface areas are.
std::vector<std::uint32_t> Area(int Side, bool Distinct)
{
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Side) * Side);
    for (std::size_t Index = 0; Index < Pixels.size(); ++Index) {
        const std::uint32_t Colour = Distinct ? static_cast<std::uint32_t>(Index * 2654435761U)
                                              : static_cast<std::uint32_t>((Index / 9 % 4) * 0x3F2F1F);
        Pixels[Index] = 0xFF000000U | (Colour & 0xFFFFFF);
    }
    return Pixels;
}

void BM_SimulateVisionPixels(benchmark::State &State)
{
    const int Side = static_cast<int>(State.range(0));
    const std::vector<std::uint32_t> Source = Area(Side, State.range(1) != 0);
    std::vector<std::uint32_t> Pixels = Source;
    for (auto _ : State) {
        State.PauseTiming();
        Pixels = Source;
        State.ResumeTiming();
        SimulateVisionPixels(Pixels.data(), Pixels.size(), TVisionType::Deuteranopia);
        benchmark::DoNotOptimize(Pixels.data());
    }
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Source.size()));
    State.SetLabel(State.range(1) != 0 ? "distinct colours" : "screen-like runs");
}
// The screen area under a 9x magnifier (21 pixels a side) and the painted area at the
// largest box the layouts give (about 300 device pixels a side at 192 dpi).
BENCHMARK(BM_SimulateVisionPixels)->ArgsProduct({{21, 150, 300}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
