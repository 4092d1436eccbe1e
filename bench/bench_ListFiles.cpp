// Reading, writing and showing a colour list of 65,535 entries, the most an ACO file holds,
// in every format that can hold them.
#include "list/ACOImpExp.h"
#include "list/ColorListFiles.h"
#include "list/ColorListModel.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int EntryCount = 65535;

// Mostly distinct colours, some repeated, every fourth with a comment: a long history of
// picked colours rather than a synthetic best case.
const TColorListData &SampleList()
{
    static const TColorListData Data = [] {
        TColorListData List;
        List.Colors.reserve(EntryCount);
        for (int I = 0; I < EntryCount; ++I) {
            const TColor Color = (static_cast<TColor>(I) * 2654435761u) % 60000u * 279u & 0xFFFFFF;
            List.Colors.push_back(Color);
            if (I % 4 == 0) {
                List.Comments.SetComment(Color, "Colour number " + std::to_string(I), false);
            }
        }
        return List;
    }();
    return Data;
}

const TColorTextStyle Style{TDisplayType::HSV, "."};

std::string SampleBytes(TListFileFormat Format)
{
    const TColorListData &List = SampleList();
    return ColorListFileBytes(Format, List.Colors, List.Comments, Style, "/tmp/bench.gpl");
}

void BM_Read(benchmark::State &State, TListFileFormat Format)
{
    const std::string Bytes = SampleBytes(Format);
    for (auto _ : State) {
        TColorListData Data = ReadColorList(Bytes, Format);
        benchmark::DoNotOptimize(Data.Colors.data());
    }
    State.counters["bytes"] = static_cast<double>(Bytes.size());
}

void BM_Write(benchmark::State &State, TListFileFormat Format)
{
    const TColorListData &List = SampleList();
    for (auto _ : State) {
        std::string Bytes = ColorListFileBytes(Format, List.Colors, List.Comments, Style, "/tmp/bench.gpl");
        benchmark::DoNotOptimize(Bytes.data());
    }
}

void BM_FillModel(benchmark::State &State)
{
    const TColorListData &List = SampleList();
    TColorListModel Model;
    for (auto _ : State) {
        std::vector<TColor> Colors = List.Colors;
        TComments Copy = List.Comments;
        Model.ReplaceAll(std::move(Colors), std::move(Copy));
        benchmark::DoNotOptimize(Model.Count());
    }
}

// A hostile list: every line names the same colour differently, so every line merges a
// new name into one comment. Time should grow in step with the line count.
std::string OneColourManyNames(int Lines)
{
    std::string Bytes;
    for (int Index = 0; Index < Lines; ++Index) {
        Bytes += "FF 00 00 Name number " + std::to_string(Index) + "\r\n";
    }
    return Bytes;
}

void BM_MergeOneColour(benchmark::State &State)
{
    const std::string Bytes = OneColourManyNames(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        benchmark::DoNotOptimize(ReadColorList(Bytes, TListFileFormat::Text));
    }
    State.SetComplexityN(State.range(0));
}

// The same for the ACO names, with a non-ASCII letter so that case folding goes through Qt.
void BM_MergeOneColourACO(benchmark::State &State)
{
    TNamedColorList Pairs;
    for (int Index = 0; Index < 65535; ++Index) {
        Pairs.push_back({"Gr\xC3\xBCn " + std::to_string(Index), 0x00FF00});
    }
    const std::string Bytes = TACOReadWrite::WriteColors(Pairs);
    for (auto _ : State) {
        benchmark::DoNotOptimize(ReadColorList(Bytes, TListFileFormat::ACO));
    }
}

// Distinct colours, one per line, as a text list: Lines of them.
std::string DistinctColours(std::size_t Lines)
{
    std::string Bytes;
    Bytes.reserve(Lines * 10);
    const TColorTextStyle Plain{TDisplayType::HTML, "."};
    for (std::size_t Index = 0; Index < Lines; ++Index) {
        const TColor Color = static_cast<TColor>(Index * 2654435761u) & 0xFFFFFF;
        Bytes += ColorListFileBytes(TListFileFormat::Text, {Color}, TComments(), Plain, "");
    }
    return Bytes;
}

// The most colours a list file may give, and a file near the size limit with 33 times as
// many, which is refused at the colour beyond the limit.
void BM_ReadAtTheLimit(benchmark::State &State)
{
    const std::string Bytes = DistinctColours(MaxListEntries);
    for (auto _ : State) {
        benchmark::DoNotOptimize(ReadColorList(Bytes, TListFileFormat::Text));
    }
}

void BM_RefuseAFullFile(benchmark::State &State)
{
    const std::string Bytes = DistinctColours(3'300'000);
    for (auto _ : State) {
        try {
            ReadColorList(Bytes, TListFileFormat::Text);
        } catch (const std::exception &Error) {
            benchmark::DoNotOptimize(Error.what());
        }
    }
    State.counters["bytes"] = static_cast<double>(Bytes.size());
}

BENCHMARK(BM_ReadAtTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseAFullFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeOneColour)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeOneColourACO)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, Text, TListFileFormat::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, ACO, TListFileFormat::ACO)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, GPL, TListFileFormat::GPL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, Text, TListFileFormat::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, HTML, TListFileFormat::HTML)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, ACO, TListFileFormat::ACO)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, GPL, TListFileFormat::GPL)->Unit(benchmark::kMillisecond);
// The exchange and code formats beside them. An ACT file holds 256 colours at most, a
// fixed 772 bytes, so it has no place among 65,535-colour files.
BENCHMARK_CAPTURE(BM_Read, ASE, TListFileFormat::ASE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, PAL, TListFileFormat::PAL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, HEX, TListFileFormat::HEX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, JSON, TListFileFormat::JSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, ASE, TListFileFormat::ASE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, PAL, TListFileFormat::PAL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, HEX, TListFileFormat::HEX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, CSS, TListFileFormat::CSS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, SCSS, TListFileFormat::SCSS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, JSON, TListFileFormat::JSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillModel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
