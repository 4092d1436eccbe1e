/*
 * Runs the contrast command: parses the options, reads two colours and prints their ratio with the
 * verdicts for normal and large text. A wrong number of arguments is a usage error, an unreadable
 * colour a failure.
 */
#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "color/Contrast.h"
#include "main/CliCommands.h"

#include <optional>
#include <ostream>

int RunContrastCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("contrast", Args, 0, Options, Context)) {
        return CliUsage;
    }
    if (Options.Positional.size() != 2) {
        return ReportUsageError(Context, "contrast needs a text colour and a background colour");
    }
    std::optional<TColor> Colors[2];
    int Status = CliSuccess;
    // The loop goes on after a bad colour so that both are reported in one run; the status check
    // below keeps an empty value from being dereferenced.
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
    const TContrast Contrast = MeasureContrast(*Colors[0], *Colors[1]);
    Context.Out << ContrastRatioText(Contrast.Ratio, UserDecimalSeparator())
                << ":1 normal=" << ContrastVerdictName(Contrast.Normal)
                << " large=" << ContrastVerdictName(Contrast.Large) << "\n";
    return CliSuccess;
}
