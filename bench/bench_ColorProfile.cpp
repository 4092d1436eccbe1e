// The colour management's share of a pick: one conversion of an averaged sample from the
// display's values to sRGB, which should stay well under a microsecond. The baseline is the
// same loop without a conversion, as a display without a profile runs it.
#include "color/ColorProfile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// An Adobe RGB colour three steps outside sRGB (red 60, green 107, blue 204).
constexpr TColor EdgeColor = 0xCC6B3C;

std::shared_ptr<const TColorProfile> AdobeRGB()
{
    std::ifstream File("/usr/share/color/icc/colord/AdobeRGB1998.icc", std::ios::binary);
    const std::vector<std::uint8_t> Bytes((std::istreambuf_iterator<char>(File)),
                                          std::istreambuf_iterator<char>());
    return TColorProfile::Load(Bytes).Profile;
}

void BM_NoProfile(benchmark::State &State)
{
    TColor Color = 0x0080FF;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Color);
        Color = (Color + 0x010307) & 0xFFFFFF;
    }
}
BENCHMARK(BM_NoProfile);

// Colours across the cube, many of them outside sRGB; those close to its edge take the
// neighbour check.
void BM_ToSRGB(benchmark::State &State)
{
    const std::shared_ptr<const TColorProfile> Profile = AdobeRGB();
    if (!Profile) {
        State.SkipWithError("colord-data's AdobeRGB1998.icc is not installed");
        return;
    }
    TColor Color = 0x0080FF;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Profile->ToSRGB(Color));
        Color = (Color + 0x010307) & 0xFFFFFF;
    }
}
BENCHMARK(BM_ToSRGB);

// Greys only: inside sRGB, one transform each.
void BM_ToSRGBInside(benchmark::State &State)
{
    const std::shared_ptr<const TColorProfile> Profile = AdobeRGB();
    if (!Profile) {
        State.SkipWithError("colord-data's AdobeRGB1998.icc is not installed");
        return;
    }
    TColor Color = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Profile->ToSRGB(Color));
        Color = (Color + 0x010101) & 0xFFFFFF;
    }
}
BENCHMARK(BM_ToSRGBInside);

// A colour just outside sRGB: the conversion and the eight neighbours, the worst case.
void BM_ToSRGBAtTheEdge(benchmark::State &State)
{
    const std::shared_ptr<const TColorProfile> Profile = AdobeRGB();
    if (!Profile) {
        State.SkipWithError("colord-data's AdobeRGB1998.icc is not installed");
        return;
    }
    for (auto _ : State)
        benchmark::DoNotOptimize(Profile->ToSRGB(State.range(0)));
}
BENCHMARK(BM_ToSRGBAtTheEdge)->Arg(EdgeColor);

// The whole cost of a profile that arrives: reading it and making its transform.
void BM_LoadProfile(benchmark::State &State)
{
    std::ifstream File("/usr/share/color/icc/colord/AdobeRGB1998.icc", std::ios::binary);
    const std::vector<std::uint8_t> Bytes((std::istreambuf_iterator<char>(File)),
                                          std::istreambuf_iterator<char>());
    for (auto _ : State)
        benchmark::DoNotOptimize(TColorProfile::Load(Bytes));
}
BENCHMARK(BM_LoadProfile);

} // namespace

BENCHMARK_MAIN();
