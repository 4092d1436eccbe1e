// hueloft show | capture | freeze: ask the running picker, so that any desktop can bind
// keys to it.
#include "app/CliCommands.h"

#include "os/SessionInstance.h"

#include <ostream>

namespace {

// Shared by the three commands below, which differ only in their name and the request they send.
// Wrong usage returns before anything is sent, so a mistyped command leaves the running picker
// alone.
int SendToRunningInstance(std::string_view Command, OS::TRemoteCommand Remote,
                          const std::vector<std::string> &Args, TCliContext &Context)
{
    TCliOptions Options;
    // Accepting 0 makes every option an error; words left over, including those after "--", are
    // refused by the next check.
    if (!ParseCliOptions(Command, Args, 0, Options, Context))
        return CliUsage;
    if (!Options.Positional.empty())
        return ReportUsageError(Context, std::string(Command) + " takes no arguments");
    std::string Error;
    // Error is read only when the call returns false, and passes through SafeMessage to stay on
    // one line.
    if (OS::SendRemoteCommand(Remote, Error))
        return CliSuccess;
    Context.Err << "hueloft: " << SafeMessage(Error) << '\n';
    return CliFailure;
}

} // namespace

int RunShowCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    return SendToRunningInstance("show", OS::TRemoteCommand::Activate, Args, Context);
}

int RunCaptureCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    return SendToRunningInstance("capture", OS::TRemoteCommand::Capture, Args, Context);
}

int RunFreezeCommand(const std::vector<std::string> &Args, TCliContext &Context)
{
    return SendToRunningInstance("freeze", OS::TRemoteCommand::Freeze, Args, Context);
}
