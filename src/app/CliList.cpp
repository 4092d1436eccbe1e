// The "list" and "convert" commands: a colour list file opened like the Open command,
// printed or written again in another format.
#include "app/CliCommands.h"
#include "base/Error.h"
#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "list/ColorListFiles.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace {

// Opens Path like the window's Open command, except that a missing file is an error here
// (the window ignores it, for the start-up list). Reports failures on Context.Err.
std::optional<TColorListData> OpenForCommand(const std::string &Path, TCliContext &Context)
{
    std::error_code Error;
    if (!std::filesystem::exists(Path, Error)) {
        Context.Err << "hueloft: no such file: " << QuoteArgument(Path) << "\n";
        return std::nullopt;
    }
    try {
        return OpenColorListFile(Path);
    } catch (const THueloftError &Failure) {
        Context.Err << SafeMessage(Path)
                    << " is not a correct colour list file: " << SafeMessage(Failure.what()) << "\n";
        return std::nullopt;
    }
}

} // namespace

int RunListCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("list", Args, coType, Options, Context)) {
        return CliUsage;
    }
    if (Options.Positional.size() != 1) {
        return ReportUsageError(Context, "list needs exactly one FILE");
    }
    const std::optional<TColorListData> Data = OpenForCommand(Options.Positional[0], Context);
    if (!Data) {
        return CliFailure;
    }
    const std::string DecimalSeparator = UserDecimalSeparator();
    for (const TColor Color : Data->Colors) {
        Context.Out << FormatColor(Color, Options.DisplayType, false, DecimalSeparator);
        const std::string &Comment = Data->Comments.GetComment(Color);
        if (!Comment.empty()) {
            // One entry per output line, whatever a comment read from a file holds; on a
            // terminal its control characters are shown, not obeyed.
            Context.Out << ' '
                        << (Context.OutKind == TCliOutput::Terminal ? TerminalText(Comment)
                                                                    : CommentOnOneLine(Comment));
        }
        Context.Out << '\n';
    }
    return CliSuccess;
}

int RunConvertCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("convert", Args, coType, Options, Context)) {
        return CliUsage;
    }
    if (Options.Positional.size() != 2) {
        return ReportUsageError(Context, "convert needs IN and OUT");
    }
    const std::string &In = Options.Positional[0];
    const std::string &Out = Options.Positional[1];
    const std::optional<TListFileFormat> Format = WriterFormatForPath(Out);
    // A name the writers do not know is a file that fails, not a misused command.
    if (!Format) {
        Context.Err << "hueloft: convert writes .txt, .htm, .html, .aco, .gpl, .ase, .act, .pal, .hex, .css, "
                       ".scss or .json files, not "
                    << QuoteArgument(Out) << "\n";
        return CliFailure;
    }
    const std::optional<TColorListData> Data = OpenForCommand(In, Context);
    if (!Data) {
        return CliFailure;
    }
    try {
        SaveColorListFile(Out, *Format, Data->Colors, Data->Comments,
                          TColorTextStyle{Options.DisplayType, UserDecimalSeparator()});
    } catch (const THueloftError &Failure) {
        Context.Err << "hueloft: " << SafeMessage(Failure.what()) << "\n";
        return CliFailure;
    }
    return CliSuccess;
}
