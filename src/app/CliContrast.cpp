// The "contrast" command (the WCAG ratio, the APCA Lc or the nearest passing colour of a
// pair) and the "simulate" command (colours as readers with a colour-vision deficiency
// see them).
#include "app/CliCommands.h"
#include "base/UserLocale.h"
#include "color/APCA.h"
#include "color/ColorModels.h"
#include "color/Contrast.h"
#include "color/ContrastSuggestion.h"
#include "color/VisionSimulation.h"

#include <optional>
#include <ostream>

// Usage is checked before any colour is read: a bad option, level or argument count returns
// CliUsage, while a value that is no colour returns CliFailure. A successful run prints exactly
// one line, in one of three forms: the Lc, the suggested colour, or the ratio with its two
// verdicts.
int RunContrastCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("contrast", Args, coAPCA | coSuggest, Options, Context)) {
        return CliUsage;
    }
    // Each of the two options replaces the default output with a form of its own, so only one can
    // be given.
    if (Options.APCA && Options.Suggest) {
        return ReportUsageError(Context, "--apca and --suggest cannot be combined");
    }
    // Stays empty without --suggest; further down, that alone decides between the suggestion and
    // the plain ratio.
    std::optional<TContrastLevel> Level;
    if (Options.Suggest) {
        Level = ContrastLevelFromName(*Options.Suggest);
        if (!Level) {
            return ReportUsageError(Context, "--suggest takes AA, AAA, AA-large or AAA-large, not " +
                                                 QuoteArgument(*Options.Suggest));
        }
    }
    if (Options.Positional.size() != 2) {
        return ReportUsageError(Context, "contrast needs a text colour and a background colour");
    }
    std::optional<TColor> Colors[2];
    int Status = CliSuccess;
    // Both values are parsed before giving up, so two bad ones give two error lines in one run.
    // Index 0 is the text and 1 the background; the order matters, as APCA gives another result
    // when they are swapped.
    for (std::size_t Index = 0; Index < 2; ++Index) {
        Colors[Index] = ParseColorText(Options.Positional[Index]);
        if (!Colors[Index]) {
            Context.Err << "hueloft: not a colour value: " << QuoteArgument(Options.Positional[Index])
                        << "\n";
            Status = CliFailure;
        }
    }
    if (Status != CliSuccess) {
        return Status;
    }
    if (Options.APCA) {
        Context.Out << "Lc " << APCAContrastText(APCAContrast(*Colors[0], *Colors[1]), UserDecimalSeparator())
                    << "\n";
        return CliSuccess;
    }
    if (Level) {
        // A level that cannot be reached on this background is a failure with nothing on Out, so a
        // script never takes an error for a colour.
        const std::optional<TColor> Suggestion = NearestPassingColor(*Colors[0], *Colors[1], *Level);
        if (!Suggestion) {
            Context.Err << "hueloft: no colour of that hue reaches " << ContrastLevelName(*Level)
                        << " on that background\n";
            return CliFailure;
        }
        // The separator is a fixed point, unlike the user's own in the Lc and ratio lines, so the
        // printed colour does not change with the locale.
        Context.Out << FormatColor(*Suggestion, TDisplayType::HTML, true, ".") << "\n";
        return CliSuccess;
    }
    // A pair that misses the levels still returns CliSuccess: the verdicts are in the line, not in
    // the exit status.
    const TContrast Contrast = MeasureContrast(*Colors[0], *Colors[1]);
    Context.Out << ContrastRatioText(Contrast.Ratio, UserDecimalSeparator())
                << ":1 normal=" << ContrastVerdictName(Contrast.Normal)
                << " large=" << ContrastVerdictName(Contrast.Large) << "\n";
    return CliSuccess;
}

int RunSimulateCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    // --css is not accepted here, so Options.Css stays false and PrintEachColor writes in the type
    // chosen with --type.
    if (!ParseCliOptions("simulate", Args, coVision | coType, Options, Context)) {
        return CliUsage;
    }
    if (!Options.Vision) {
        return ReportUsageError(Context, "simulate needs --cvd protan, deutan, tritan or achroma");
    }
    const std::optional<TVisionType> Vision = VisionTypeFromName(*Options.Vision);
    // Normal vision would leave nothing to simulate, so it is refused with the same message as an
    // unknown name.
    if (!Vision || *Vision == TVisionType::Normal) {
        return ReportUsageError(Context, "--cvd takes protan, deutan, tritan or achroma, not " +
                                             QuoteArgument(*Options.Vision));
    }
    if (Options.Positional.empty()) {
        return ReportUsageError(Context, "simulate needs at least one colour value");
    }
    return PrintEachColor(Options, Context,
                          [Vision](TColor Color) { return SimulateVision(Color, *Vision); });
}
