// The "harmony" and "wheel" commands: the colours the harmonic strip and a colour wheel
// show for one value, one per line.
#include "app/CliCommands.h"
#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "color/HarmonicColors.h"
#include "color/WheelColors.h"

#include <optional>
#include <ostream>

namespace {

// The one VALUE of a command, read like typed entry; reports what is wrong on Context.Err.
std::optional<TColor> ReadOneValue(std::string_view Command, const TCliOptions &Options, TCliContext &Context,
                                   int &Status)
{
    if (Options.Positional.size() != 1) {
        Status = ReportUsageError(Context, std::string(Command) + " needs exactly one colour value");
        return std::nullopt;
    }
    const std::optional<TColor> Color = ParseColorText(Options.Positional[0]);
    if (!Color) {
        Context.Err << "hueloft: not a colour value: " << QuoteArgument(Options.Positional[0]) << "\n";
        Status = CliFailure;
    }
    return Color;
}

} // namespace

int RunHarmonyCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("harmony", Args, coType, Options, Context)) {
        return CliUsage;
    }
    int Status = CliSuccess;
    const std::optional<TColor> Color = ReadOneValue("harmony", Options, Context, Status);
    if (!Color) {
        return Status;
    }
    const std::string DecimalSeparator = UserDecimalSeparator();
    for (const TColor Harmonic : MakeHarmonicColors(*Color)) {
        Context.Out << FormatColor(Harmonic, Options.DisplayType, false, DecimalSeparator) << "\n";
    }
    return CliSuccess;
}

int RunWheelCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("wheel", Args, coType | coRYB | coSlices, Options, Context)) {
        return CliUsage;
    }
    int Status = CliSuccess;
    const std::optional<TColor> Color = ReadOneValue("wheel", Options, Context, Status);
    if (!Color) {
        return Status;
    }
    // The window's refusal (in English here): the value was read, but there is no wheel to
    // print, and a script reading the slices must not take the sentence for one.
    if (const std::optional<std::string_view> Refusal = ColorWheelRefusal(*Color)) {
        Context.Err << "hueloft: " << *Refusal << "\n";
        return CliFailure;
    }
    const std::string DecimalSeparator = UserDecimalSeparator();
    for (const TRGB Slice : WheelSliceColors(SplitColor(*Color), Options.Slices,
                                             Options.RYB ? TWheelType::RYB : TWheelType::RGB)) {
        Context.Out << FormatColor(JoinColor(Slice), Options.DisplayType, false, DecimalSeparator) << "\n";
    }
    return CliSuccess;
}
