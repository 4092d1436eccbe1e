/*
 * Turns the program's arguments into one command run and an exit status. RunCommandLine matches
 * the first argument against the Commands table and hands the rest to that row's handler, which
 * calls ParseCliOptions with the set of options it accepts and then works on the TCliOptions it
 * filled. Results go to Context.Out and errors to Context.Err, so a script can tell them apart. A
 * usage mistake yields CliUsage, while an unreadable value or an exception yields CliFailure.
 * Outside text is shortened and escaped by QuoteArgument or SafeMessage before it enters a
 * message.
 */
#include "app/Cli.h"

#include "app/CliCommands.h"
#include "base/Error.h"
#include "base/Unicode.h"
#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>

namespace {

using TCommandHandler = int (*)(const std::vector<std::string> &Args, TCliContext &Context);

// One row of the command table. Name is compared exactly, case included, with the first argument,
// and Run receives only the arguments after it.
struct TCliCommand
{
    const char *Name;
    TCommandHandler Run;
};

// Every command of the command line. A command joins by declaring its handler in
// CliCommands.h, defining it in its own file and adding a row here.
constexpr TCliCommand Commands[] = {
    {"format", RunFormatCommand},     {"list", RunListCommand},         {"convert", RunConvertCommand},
    {"pick", RunPickCommand},         {"harmony", RunHarmonyCommand},   {"wheel", RunWheelCommand},
    {"contrast", RunContrastCommand}, {"simulate", RunSimulateCommand}, {"show", RunShowCommand},
    {"capture", RunCaptureCommand},   {"freeze", RunFreezeCommand},
};

// Written to Out by --help. The numbers and words listed here repeat what the option tables below
// accept, so a change to either has to be made in both.
const char *const UsageText =
    "Usage:\n"
    "  hueloft [-ini | /ini]\n"
    "      Start the colour picker. The switch -ini (or /ini) keeps the settings in\n"
    "      hueloft.ini beside the program.\n"
    "  hueloft format [--type N] [--css] VALUE...\n"
    "      Print each VALUE (HTML, HEX or three numbers 0..255) in display type N.\n"
    "      Three numbers are one VALUE and must be quoted: hueloft format \"0 0 0\".\n"
    "  hueloft list [--type N] FILE\n"
    "      Print the entries of a colour list file (.txt, .aco, .gpl, .ase, .act, .pal,\n"
    "      .hex, .json), top first.\n"
    "  hueloft convert [--type N] IN OUT\n"
    "      Open the colour list IN and save it as OUT (.txt, .htm, .html, .aco, .gpl,\n"
    "      .ase, .act, .pal, .hex, .css, .scss, .json).\n"
    "  hueloft pick [--type N] [--size S] [--device] [X Y]\n"
    "      Print the colour at screen point X, Y or under the mouse pointer, averaged\n"
    "      over an S by S square (1, 3, 5 or 7; default 1); at the screen's edge only\n"
    "      the square's points on the screen are averaged. Needs the display; on\n"
    "      Wayland X and Y, in the desktop's layout coordinates, are required.\n"
    "      Where the display has a colour profile, the colour is converted to sRGB;\n"
    "      --device prints the display's own values instead.\n"
    "  hueloft harmony [--type N] VALUE\n"
    "      Print the twelve harmonic colours of VALUE, left to right.\n"
    "  hueloft wheel [--type N] [--ryb] [--slices S] VALUE\n"
    "      Print the S slice colours (6, 18, 36 or 54; default 18) of the RGB wheel, or\n"
    "      with --ryb the RYB wheel, round VALUE, slice 1 first. A grey has no wheel.\n"
    "  hueloft contrast FG BG\n"
    "      Print the WCAG 2.x contrast ratio of text colour FG on background BG and\n"
    "      its verdicts (AAA, AA or Fail) for normal and large text.\n"
    "  hueloft contrast --apca FG BG\n"
    "      Print the APCA lightness contrast \"Lc VALUE\" of FG on BG (advisory: APCA\n"
    "      is not a published standard yet); negative for light text on dark.\n"
    "  hueloft contrast --suggest LEVEL FG BG\n"
    "      Print the colour nearest to FG, of the same hue, that reaches LEVEL (AA,\n"
    "      AAA, AA-large or AAA-large) on BG, in HTML notation; FG itself when it\n"
    "      passes already. Exit status 1 when no colour of that hue passes.\n"
    "  hueloft simulate --cvd protan|deutan|tritan|achroma [--type N] VALUE...\n"
    "      Print each VALUE as a reader with that colour vision sees it (protanopia,\n"
    "      deuteranopia, tritanopia or achromatopsia), in display type N.\n"
    "  hueloft show | capture | freeze\n"
    "      Ask the running picker to come to the front, to capture the colour under\n"
    "      the pointer, or to freeze or release the screen (as the hotkeys do). Bind\n"
    "      them to keys in the desktop's own settings. Needs the session bus.\n"
    "  hueloft --help | --version\n"
    "\n"
    "Display types N (default 0):\n"
    "  0 HTML, 1 RGB, 2 RGB [0,1], 3 RGB Integer, 4 HEX, 5 HSB/HSV, 6 HSL,\n"
    "  7 HSL (255), 8 HSL (240), 9 HWB, 10 CMY, 11 CMYK, 12 Delphi,\n"
    "  13 OKLCH, 14 OKLab, 15 CIE Lab, 16 CIE LCH, 17 Display P3.\n"
    "  --css writes the CSS form where the notation has one; 13 to 17 are always CSS\n"
    "  and always use a full stop as the decimal mark.\n"
    "\n"
    "Environment:\n"
    "  HUELOFT_PLATFORM=x11|wayland|null chooses the desktop platform of the picker\n"
    "  and of pick; without it the session decides (XDG_SESSION_TYPE, WAYLAND_DISPLAY,\n"
    "  DISPLAY). Any other value is a bad option.\n"
    "\n"
    "Exit status: 0 success, 1 a value, file or display failed, 2 unknown command or\n"
    "bad option.\n";

// A whole decimal number of a few digits, as options take; anything else is rejected.
std::optional<int> ParseOptionNumber(std::string_view Text)
{
    // Nine digits at most keep the sum below within a 32-bit int: the largest result is 999999999.
    // The empty text must be refused here, because the loop would otherwise turn the value of
    // "--type=" into 0.
    if (Text.empty() || Text.size() > 9) {
        return std::nullopt;
    }
    int Value = 0;
    for (char Character : Text) {
        if (Character < '0' || Character > '9') {
            return std::nullopt;
        }
        // Shifts the digits read so far one decimal place: "36" gives 0 * 10 + 3 = 3, then 3 * 10
        // + 6 = 36. Leading zeros are harmless, so "07" is 7.
        Value = Value * 10 + (Character - '0');
    }
    return Value;
}

// An option with a whole-number value. Flag is the bit that a command's Accepted mask must hold
// for the option to be known there. Allowed is a std::string because the text for --type is put
// together from DisplayTypeCount.
struct TNumberOption
{
    const char *Name;
    unsigned Flag;
    std::string Allowed; // for the message
    // Stores an allowed Value in Options; false when Value is not allowed.
    bool (*Store)(int Value, TCliOptions &Options);
};

const TNumberOption NumberOptions[] = {
    {"--type", coType, "a display type from 0 to " + std::to_string(DisplayTypeCount - 1),
     [](int Value, TCliOptions &Options) {
         // The conversion decides which indexes exist, so the accepted range follows the display
         // types without a second limit here. A refused Value leaves Options unchanged.
         const std::optional<TDisplayType> DisplayType = DisplayTypeFromIndex(Value);
         if (DisplayType) {
             Options.DisplayType = *DisplayType;
         }
         return DisplayType.has_value();
     }},
    {"--size", coSize, "1, 3, 5 or 7",
     [](int Value, TCliOptions &Options) {
         const bool Allowed = Value == 1 || Value == 3 || Value == 5 || Value == 7;
         if (Allowed) {
             Options.Size = Value;
         }
         return Allowed;
     }},
    {"--slices", coSlices, "6, 18, 36 or 54",
     [](int Value, TCliOptions &Options) {
         const bool Allowed = Value == 6 || Value == 18 || Value == 36 || Value == 54;
         if (Allowed) {
             Options.Slices = Value;
         }
         return Allowed;
     }},
};

// An option that is either present or absent. Field points to the member of TCliOptions to set, so
// a new switch needs a row and no parsing code.
struct TFlagOption
{
    const char *Name;
    unsigned Flag;
    bool TCliOptions::*Field;
};

const TFlagOption FlagOptions[] = {
    {"--css", coCss, &TCliOptions::Css},
    {"--ryb", coRYB, &TCliOptions::RYB},
    {"--device", coDevice, &TCliOptions::Device},
    {"--apca", coAPCA, &TCliOptions::APCA},
};

// Options that take a word; the command checks the word.
struct TWordOption
{
    const char *Name;
    unsigned Flag;
    std::optional<std::string> TCliOptions::*Field;
    const char *Needs; // for the message
};

const TWordOption WordOptions[] = {
    {"--suggest", coSuggest, &TCliOptions::Suggest, "a level: AA, AAA, AA-large or AAA-large"},
    {"--cvd", coVision, &TCliOptions::Vision, "a vision type: protan, deutan, tritan or achroma"},
};

// The most bytes of outside input (an argument, a file's text) that one message echoes:
// enough to recognise it, and a megabyte-long value still gives a one-line message.
constexpr std::size_t MaxEchoBytes = 300;

// Text as Escape writes it, then Close. When that is longer than MaxEchoBytes, a prefix
// of Text whose escaped form fits, cut at a character boundary and so never inside an
// escape, then Close, "..." and the whole input's size.
std::string BoundedEcho(std::string_view Text, std::string (*Escape)(std::string_view),
                        std::string_view Close)
{
    // The limit is measured on the escaped form, since that is what gets printed: a short input
    // full of control characters can exceed it too.
    std::string Escaped = Escape(Text);
    if (Escaped.size() <= MaxEchoBytes) {
        return Escaped.append(Close);
    }
    // An escape is at most six bytes for one input byte, so a few shorter tries always fit.
    std::size_t Keep = std::min(Text.size(), MaxEchoBytes);
    do {
        while (Keep > 0 && (static_cast<unsigned char>(Text[Keep]) & 0xC0) == 0x80) {
            --Keep;
        }
        Escaped = Escape(Text.substr(0, Keep));
        // Shrinks by a quarter for the next try. If every byte became six, the lengths tried would
        // be 300, 225, 168, 126, 94, 70, 52 and 39, the last giving 234 bytes. Keep is reduced
        // before the condition is tested, so after the loop it no longer tells how much of Text
        // was kept.
        Keep = Keep * 3 / 4;
    } while (Escaped.size() > MaxEchoBytes);
    // Close comes before the dots, so a quoted value ends visibly where the echo stops, as in
    // "abc"... (5000 bytes). The size is that of the unescaped input, and this tail is not counted
    // in MaxEchoBytes.
    return Escaped.append(Close).append("... (" + std::to_string(Text.size()) + " bytes)");
}

// Puts a backslash before each quote and backslash, so a quote within the value cannot be taken
// for its end: a"b\c becomes a\"b\\c. Control characters are handled last, so whatever
// EscapeControls inserts is not changed again by this loop. The surrounding quotes are left to
// QuoteArgument.
std::string QuotedAndEscaped(std::string_view Text)
{
    std::string Quoted;
    for (char Character : Text) {
        if (Character == '"' || Character == '\\') {
            Quoted += '\\';
        }
        Quoted += Character;
    }
    return Unicode::EscapeControls(Quoted);
}

// Looks at the first two characters only: "-5" and "-0.5" count, "-" and "-.5" do not. It lets
// ParseCliOptions pass a negative number on as a positional argument instead of reporting an
// unknown option.
bool IsNegativeNumber(std::string_view Argument)
{
    return Argument.size() >= 2 && Argument[0] == '-' && Argument[1] >= '0' && Argument[1] <= '9';
}

} // namespace

// Adds only the opening quote here; the closing one goes through BoundedEcho, which has to place
// it before the "..." of a shortened value.
std::string QuoteArgument(std::string_view Text)
{
    return '"' + BoundedEcho(Text, QuotedAndEscaped, "\"");
}

// For a whole message rather than a value in it: nothing is put around the text, and its quotes
// stay as they are.
std::string SafeMessage(std::string_view Message)
{
    return BoundedEcho(Message, TerminalText, "");
}

// CommentOnOneLine has to see the text before EscapeControls rewrites its control characters, so
// the order of the two calls matters.
std::string TerminalText(std::string_view Text)
{
    return Unicode::EscapeControls(CommentOnOneLine(Text));
}

// Returns CliUsage so that a handler can report and leave in one statement. Message is written as
// it is, which is why callers pass outside text through QuoteArgument first.
int ReportUsageError(TCliContext &Context, std::string_view Message)
{
    Context.Err << "hueloft: " << Message << " (see hueloft --help)\n";
    return CliUsage;
}

// Walks Args once, collecting positional arguments in their order and storing options wherever
// they stand between them. A repeated option overwrites the earlier value. On false the error has
// already been reported and Options may be partly filled, so the caller should just return
// CliUsage.
bool ParseCliOptions(std::string_view Command, const std::vector<std::string> &Args, unsigned Accepted,
                     TCliOptions &Options, TCliContext &Context)
{
    bool OptionsEnded = false;
    for (std::size_t Index = 0; Index < Args.size(); ++Index) {
        const std::string &Argument = Args[Index];
        // An empty argument and a lone "-" are positional as well, as is everything after "--",
        // even if it looks like an option.
        if (OptionsEnded || Argument.size() < 2 || Argument[0] != '-' || IsNegativeNumber(Argument)) {
            Options.Positional.push_back(Argument);
            continue;
        }
        if (Argument == "--") {
            OptionsEnded = true;
            continue;
        }
        // Splits at the first equals sign: "--type=5" gives the name "--type" and the value "5".
        // Without one, find returns npos and substr takes the whole argument.
        const std::size_t EqualSign = Argument.find('=');
        const std::string Name = Argument.substr(0, EqualSign);
        // Optional, because "--type=" and "--type" differ: the first has an empty value, the
        // second takes the next argument.
        std::optional<std::string> InlineValue;
        if (EqualSign != std::string::npos) {
            InlineValue = Argument.substr(EqualSign + 1);
        }

        bool Known = false;
        for (const TFlagOption &Flag : FlagOptions) {
            if (Name == Flag.Name && (Accepted & Flag.Flag) != 0) {
                if (InlineValue) {
                    ReportUsageError(Context, std::string(Flag.Name) + " takes no value");
                    return false;
                }
                Options.*Flag.Field = true;
                Known = true;
            }
        }
        for (const TNumberOption &Number : NumberOptions) {
            if (Name == Number.Name && (Accepted & Number.Flag) != 0) {
                std::string Value;
                if (InlineValue) {
                    Value = *InlineValue;
                } else if (Index + 1 < Args.size()) {
                    // Advancing Index consumes the next argument, so the outer loop does not see
                    // it again as a positional or an option. It is taken even when it starts with
                    // a dash: "--type --css" is reported as a bad value "--css".
                    Value = Args[++Index];
                } else {
                    ReportUsageError(Context, std::string(Number.Name) + " needs " + Number.Allowed);
                    return false;
                }
                const std::optional<int> Parsed = ParseOptionNumber(Value);
                // Store is called only once the digits have parsed. "--size=x" fails the first
                // test, "--size=4" the second, and both get the same message.
                if (!Parsed || !Number.Store(*Parsed, Options)) {
                    ReportUsageError(Context, std::string(Number.Name) + " takes " + Number.Allowed +
                                                  ", not " + QuoteArgument(Value));
                    return false;
                }
                Known = true;
            }
        }
        for (const TWordOption &Word : WordOptions) {
            if (Name == Word.Name && (Accepted & Word.Flag) != 0) {
                if (InlineValue) {
                    // The word is stored unchecked, so "--cvd=" leaves an empty string in the
                    // field, which is still distinct from the option not being given.
                    Options.*Word.Field = *InlineValue;
                } else if (Index + 1 < Args.size()) {
                    Options.*Word.Field = Args[++Index];
                } else {
                    ReportUsageError(Context, std::string(Word.Name) + " needs " + Word.Needs);
                    return false;
                }
                Known = true;
            }
        }
        // Also reached for an option that exists but is missing from Accepted: "format --ryb" is
        // refused just like a misspelt name.
        if (!Known) {
            ReportUsageError(Context,
                             "unknown option " + QuoteArgument(Argument) + " for " + std::string(Command));
            return false;
        }
    }
    return true;
}

int RunFormatCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    if (!ParseCliOptions("format", Args, coType | coCss, Options, Context)) {
        return CliUsage;
    }
    if (Options.Positional.empty()) {
        return ReportUsageError(Context, "format needs at least one colour value");
    }
    // The values are printed unchanged, so the function passed to PrintEachColor returns its
    // argument.
    return PrintEachColor(Options, Context, [](TColor Color) { return Color; });
}

// Parses each positional value, applies Change and prints one line. An unreadable value does not
// stop the others: with a bad second value of three, the first and third are printed and the
// status is CliFailure. An empty list prints nothing and counts as success, so a command that
// needs a value has to check first, as RunFormatCommand does.
int PrintEachColor(const TCliOptions &Options, TCliContext &Context,
                   const std::function<TColor(TColor)> &Change)
{
    const std::string DecimalSeparator = UserDecimalSeparator();
    int Status = CliSuccess;
    for (const std::string &Value : Options.Positional) {
        const std::optional<TColor> Color = ParseColorText(Value);
        if (!Color) {
            Context.Err << "hueloft: not a colour value: " << QuoteArgument(Value) << "\n";
            Status = CliFailure;
            continue;
        }
        Context.Out << FormatColor(Change(*Color), Options.DisplayType, Options.Css, DecimalSeparator)
                    << "\n";
    }
    return Status;
}

// The switch counts only when it stands alone; with further arguments the result is false, and
// RunCommandLine has its own message for that case.
bool StartsProgram(const std::vector<std::string> &Args)
{
    return Args.empty() || (Args.size() == 1 && (Args[0] == "-ini" || Args[0] == "/ini"));
}

int RunCommandLine(const std::vector<std::string> &Args, std::ostream &Out, std::ostream &Err,
                   TCliOutput OutKind)
{
    TCliContext Context{Out, Err, OutKind};
    if (Args.empty()) {
        return ReportUsageError(Context, "no command given");
    }
    const std::string &Command = Args[0];
    // Only the first argument is compared, so anything after --help or --version is ignored, while
    // "format --help" reaches the handler and is an unknown option there.
    if (Command == "--help") {
        Out << UsageText;
        return CliSuccess;
    }
    if (Command == "--version") {
        Out << "Hueloft " << HUELOFT_VERSION << "\n";
        return CliSuccess;
    }
    for (const TCliCommand &Entry : Commands) {
        if (Command == Entry.Name) {
            const std::vector<std::string> CommandArgs(Args.begin() + 1, Args.end());
            // A failing reader or writer throws; the command line is the place that reports it.
            try {
                return Entry.Run(CommandArgs, Context);
            } catch (const std::exception &Error) {
                // Lines the handler had already written to Out stay there; the exit status tells
                // the caller that the output may be incomplete. The text may quote outside input,
                // hence SafeMessage.
                Err << "hueloft: " << SafeMessage(Error.what()) << "\n";
                return CliFailure;
            }
        }
    }
    // Without this case, the switch followed by more arguments would be called an unknown command,
    // although it is valid on its own.
    if (Command == "-ini" || Command == "/ini") {
        return ReportUsageError(Context,
                                QuoteArgument(Command) + " starts the picker and takes no other arguments");
    }
    return ReportUsageError(Context, "unknown command " + QuoteArgument(Command));
}
