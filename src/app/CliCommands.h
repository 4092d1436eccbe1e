#pragma once

#include "color/DisplayType.h"

#include "color/ColorModels.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where a command's results go: a terminal interprets control characters, anything
/// else (a file, a pipe) takes the bytes as they are.
enum class TCliOutput
{
    Plain,
    Terminal
};

/// Where a command writes: results to Out, one line per error to Err, LF line ends.
struct TCliContext
{
    std::ostream &Out;
    std::ostream &Err;
    TCliOutput OutKind = TCliOutput::Plain;
};

/// Exit statuses of every command.
inline constexpr int CliSuccess = 0;
inline constexpr int CliFailure = 1; // a value, file or display failed
inline constexpr int CliUsage = 2;   // unknown command or bad option

// Each handler gets the arguments after the command name and returns the exit status.
// Cli.cpp lists them in its command table.
int RunFormatCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunListCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunConvertCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunPickCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunContrastCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunHarmonyCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunWheelCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunShowCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunCaptureCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunFreezeCommand(const std::vector<std::string> &Args, TCliContext &Context);
int RunSimulateCommand(const std::vector<std::string> &Args, TCliContext &Context);

/// The options a command may accept; combine with |.
enum TCliOption : unsigned
{
    coType = 1,     // --type N, a display type by its index
    coCss = 2,      // --css
    coSize = 4,     // --size S, sample size 1, 3, 5 or 7
    coSlices = 8,   // --slices S, 6, 18, 36 or 54
    coRYB = 16,     // --ryb
    coAPCA = 32,    // --apca
    coSuggest = 64, // --suggest LEVEL
    coVision = 128, // --cvd TYPE
    coDevice = 256, // --device, the display's own values without colour management
};

/// Options and the remaining (positional) arguments of one command.
struct TCliOptions
{
    TDisplayType DisplayType = TDisplayType::HTML;
    bool Css = false;
    int Size = 1;
    int Slices = 18;
    bool RYB = false;
    bool APCA = false;
    std::optional<std::string> Suggest; // a level name as given, checked by the command
    std::optional<std::string> Vision;  // a vision type name as given, checked by the command
    bool Device = false;
    std::vector<std::string> Positional;
};

/// Splits Args into the options that Accepted allows and the positional arguments, in
/// order. Options may stand anywhere; "--NAME=VALUE" equals "--NAME VALUE"; "--" ends the
/// options. An argument of "-" and a digit (a negative number) is positional. On an
/// unknown option, a missing or out-of-range value, prints one line on Context.Err and
/// returns false (the caller exits with CliUsage).
bool ParseCliOptions(std::string_view Command, const std::vector<std::string> &Args, unsigned Accepted,
                     TCliOptions &Options, TCliContext &Context);

/// Outside text (a comment read from a file) made safe for one line of a terminal: line
/// breaks become spaces, other control characters are escaped as in EscapeControls.
std::string TerminalText(std::string_view Text);

/// A message that quotes outside input (a path, file bytes) as TerminalText writes it, cut
/// after a few hundred bytes: then "..." and the message's whole size in bytes follow.
std::string SafeMessage(std::string_view Message);

/// Reads each positional argument like a value typed into the value box and prints what
/// Change makes of it in the options' display type (CSS form with --css), one line each;
/// an invalid value prints a message on Context.Err and makes the status CliFailure.
int PrintEachColor(const TCliOptions &Options, TCliContext &Context,
                   const std::function<TColor(TColor)> &Change);

/// Prints "hueloft: MESSAGE (see hueloft --help)" as one line on Context.Err and returns
/// CliUsage, for usage errors found after option parsing (such as a missing argument).
int ReportUsageError(TCliContext &Context, std::string_view Message);

/// Text in double quotes for a one-line message: quotes and backslashes are escaped and
/// control characters and broken UTF-8 written as in EscapeControls, so an argument can
/// never break the line or reach the terminal as an escape sequence. A text longer than a
/// few hundred bytes is cut: "..." and its whole size in bytes follow the closing quote.
std::string QuoteArgument(std::string_view Text);
