#include "color/ColorModels.h"

#include <benchmark/benchmark.h>

#include <string_view>

// Text forms run once per list row in paint handlers and typed entry once per Enter; both
// should stay far below a microsecond per call.

namespace {

void BM_FormatColor(benchmark::State &State)
{
    const TDisplayType DisplayType = *DisplayTypeFromIndex(static_cast<int>(State.range(0)));
    const bool Css = State.range(1) != 0;
    TColor Color = 0x0080FF;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatColor(Color, DisplayType, Css));
        // A different colour every time keeps branch history and caches honest.
        Color = (Color + 0x010307) & 0xFFFFFF;
    }
    State.SetLabel(DisplayTypeName(DisplayType));
}
BENCHMARK(BM_FormatColor)->ArgsProduct({benchmark::CreateDenseRange(0, DisplayTypeCount - 1, 1), {0, 1}});

void BM_ParseColorText(benchmark::State &State, std::string_view Text)
{
    for (auto _ : State) {
        benchmark::DoNotOptimize(ParseColorText(Text));
    }
}
BENCHMARK_CAPTURE(BM_ParseColorText, Html, std::string_view("#FF8000"));
BENCHMARK_CAPTURE(BM_ParseColorText, ThreeNumbers, std::string_view("255, 128, 0"));
BENCHMARK_CAPTURE(BM_ParseColorText, RejectedCss, std::string_view("rgb(255, 128, 0)"));
BENCHMARK_CAPTURE(BM_ParseColorText, RejectedFourNumbers, std::string_view("1, 2, 3, 4"));

} // namespace

BENCHMARK_MAIN();
