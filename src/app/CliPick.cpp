// The "pick" command: the colour at a screen point, read as the picker reads it.
#include "app/CliCommands.h"
#include "base/Unicode.h"
#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "os/DisplayStartGuard.h"
#include "os/OS.h"
#include "os/PlatformChoice.h"
#include "os/ScreenPixels.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QString>
#include <QTimer>

#include <charconv>
#include <csignal>
#include <memory>
#include <cstdio>
#include <optional>
#include <ostream>

namespace {

std::optional<int> ParseCoordinate(const std::string &Text)
{
    int Value = 0;
    const char *End = Text.data() + Text.size();
    const auto [Stop, Error] = std::from_chars(Text.data(), End, Value);
    if (Text.empty() || Error != std::errc() || Stop != End)
        return std::nullopt;
    return Value;
}

// Qt's own notes (a missing runtime folder, say) are not the command's errors, which go
// to standard error one line each; only what would end the program gets through.
void KeepOnlySeriousQtMessages(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "hueloft: %s\n", Message.toLocal8Bit().constData());
}

// Installs KeepOnlySeriousQtMessages for its lifetime.
class TQtMessageFilter
{
public:
    TQtMessageFilter() : FPrevious(qInstallMessageHandler(KeepOnlySeriousQtMessages)) {}
    ~TQtMessageFilter() { qInstallMessageHandler(FPrevious); }
    TQtMessageFilter(const TQtMessageFilter &) = delete;
    TQtMessageFilter &operator=(const TQtMessageFilter &) = delete;

private:
    QtMessageHandler FPrevious;
};

// A desktop that must be asked for the screen answers from the event loop; one that
// never answers must not hold the command for ever.
constexpr int AnswerTimeoutMilliseconds = 30000;

// The sampler's answer for Point; unreadable when none comes in time.
OS::TColorAnswer ReadColor(OS::TColorSampler &Sampler, OS::TScreenPoint Point, int Size)
{
    QEventLoop Wait;
    std::optional<OS::TColorAnswer> Answered;
    Sampler.RequestColor(Point.X, Point.Y, Size, Wait, [&](const OS::TColorAnswer &Answer) {
        Answered = Answer;
        Wait.quit();
    });
    if (!Answered) {
        QTimer::singleShot(AnswerTimeoutMilliseconds, &Wait, &QEventLoop::quit);
        Wait.exec();
    }
    return Answered.value_or(OS::TColorAnswer{OS::UnreadableColor, {}, "The desktop did not answer."});
}

} // namespace

int RunPickCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    // A display that closes its socket while xcb writes to it must end in the usual
    // message, not in a silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    TCliOptions Options;
    if (!ParseCliOptions("pick", Args, coType | coSize | coDevice, Options, Context))
        return CliUsage;
    std::optional<OS::TScreenPoint> Point;
    if (Options.Positional.size() == 2) {
        const std::optional<int> X = ParseCoordinate(Options.Positional[0]);
        const std::optional<int> Y = ParseCoordinate(Options.Positional[1]);
        if (!X || !Y)
            return ReportUsageError(Context, "pick takes whole numbers for X and Y, not " +
                                                 QuoteArgument(Options.Positional[X ? 1 : 0]));
        Point = OS::TScreenPoint{*X, *Y};
    } else if (!Options.Positional.empty()) {
        return ReportUsageError(Context, "pick takes both X and Y, or neither");
    }

    std::string Problem;
    const std::unique_ptr<OS::TPlatform> Desktop = OS::CreateSessionPlatform(Problem);
    if (!Desktop) {
        Context.Err << Problem << "\n";
        return CliUsage;
    }
    // A session that lets no program read its screen has no colour to give, and one that
    // hides the pointer cannot say where it is; no display is needed to say so.
    const OS::TCapabilities Capabilities = Desktop->Capabilities();
    const bool Readable = Capabilities.ReadScreen || Capabilities.PickSurface;
    if (!Readable || (!Point && !Capabilities.TrackPointer)) {
        Context.Err << (Readable ? "hueloft: this session does not tell programs where the pointer is; "
                                   "give X and Y\n"
                                 : "hueloft: cannot read the screen in this session\n");
        return CliFailure;
    }
    const TQtMessageFilter MessageFilter;
    std::unique_ptr<OS::TDisplayStartGuard> StartGuard =
        Desktop->PrepareDisplay(OS::TDisplayClient::PickCommand, Problem);
    if (!StartGuard) {
        Context.Err << Problem << "\n";
        return CliFailure;
    }
    static char Name[] = "hueloft";
    static char *Argv[] = {Name, nullptr};
    static int Argc = 1;
    QGuiApplication Application(Argc, Argv);
    StartGuard.reset();

    if (!Point) {
        Point = Desktop->CreateDesktop()->CursorPos();
        if (!Point) {
            Context.Err << "hueloft: cannot read the pointer position\n";
            return CliFailure;
        }
    }
    const std::unique_ptr<OS::TColorSampler> Sampler = Desktop->CreateColorSampler();
    Sampler->SetColorManaged(!Options.Device);
    // A square at the screen's edge averages what is on the screen: white for the points
    // beyond would print a colour shown nowhere.
    Sampler->SetUnreadablePoints(OS::TUnreadablePoints::LeftOut);
    const OS::TColorAnswer Answer = ReadColor(*Sampler, *Point, Options.Size);
    const TColor Color = Answer.Color;
    // A point, or a square without one readable point, that cannot be read has no colour;
    // printing white would pass off a failure as a result.
    if (Color == OS::UnreadableColor) {
        Context.Err << "hueloft: cannot read the screen at " << Point->X << ", " << Point->Y;
        // What the desktop said, on one line: its text must not reach the terminal raw.
        if (!Answer.Problem.empty())
            Context.Err << ": " << Unicode::EscapeControls(Answer.Problem);
        Context.Err << "\n";
        return CliFailure;
    }
    Context.Out << FormatColor(Color, Options.DisplayType, false, UserDecimalSeparator()) << "\n";
    return CliSuccess;
}
