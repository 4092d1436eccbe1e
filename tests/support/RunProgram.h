#pragma once

// Starts a program as a user would from a shell, in an environment the test controls, and
// collects its exit status and what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace TestSupport {

/// What a finished program left behind. Status is -1 when it could not start, did not
/// exit normally or had to be stopped.
struct TRunResult
{
    int Status = -1;
    std::string Out;
    std::string Err;
};

/// How RunProgram starts a program: in the test's own environment, changed as these say.
struct TRunOptions
{
    /// Names taken out of the environment; one ending in '*' takes out every name that
    /// starts with the rest.
    std::vector<std::string> Remove;
    /// NAME=VALUE entries put in after the removals; the last one of a name wins.
    std::vector<std::string> Set;
    /// When given, the only display the program sees: this X display (none when empty),
    /// and never a Wayland display, a session type, a Qt platform or a platform override
    /// of the test's.
    std::optional<std::string> Display;
    /// When not empty, standard output goes to this file instead of into the result.
    std::string OutPath;
    /// A program still running after this long is stopped, and the test fails.
    std::chrono::seconds Timeout{60};
};

/// The whole content of a file, empty when it cannot be read.
inline std::string ReadWholeFile(const std::string &Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
}

/// A fixed locale (C.UTF-8, with "." as decimal separator) and Home as the home folder,
/// with the settings below it, so that a program's output depends on nothing of the
/// machine it runs on.
inline TRunOptions FixedLocaleAndHome(const std::string &Home)
{
    TRunOptions Options;
    Options.Remove = {"LANG", "LANGUAGE", "LC_*"};
    Options.Set = {"LC_ALL=C.UTF-8", "HOME=" + Home, "XDG_CONFIG_HOME=" + Home + "/config"};
    return Options;
}

namespace RunProgramDetail {

inline std::string NameOf(const std::string &Variable)
{
    return Variable.substr(0, Variable.find('='));
}

inline bool Matches(const std::string &Name, const std::string &Pattern)
{
    if (!Pattern.empty() && Pattern.back() == '*')
        return Name.starts_with(Pattern.substr(0, Pattern.size() - 1));
    return Name == Pattern;
}

inline std::vector<std::string> Environment(const TRunOptions &Options)
{
    std::vector<std::string> Remove = Options.Remove;
    std::vector<std::string> Set = Options.Set;
    if (Options.Display) {
        Remove.insert(Remove.end(), {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
                                     "HUELOFT_PLATFORM"});
        if (!Options.Display->empty())
            Set.push_back("DISPLAY=" + *Options.Display);
    }
    std::vector<std::string> Result;
    for (char **Entry = environ; *Entry != nullptr; ++Entry) {
        const std::string Variable = *Entry;
        const std::string Name = NameOf(Variable);
        if (std::none_of(Remove.begin(), Remove.end(),
                         [&](const std::string &Pattern) { return Matches(Name, Pattern); }))
            Result.push_back(Variable);
    }
    for (const std::string &Variable : Set) {
        const std::string Name = NameOf(Variable);
        std::erase_if(Result, [&](const std::string &Existing) { return NameOf(Existing) == Name; });
        Result.push_back(Variable);
    }
    return Result;
}

// A nameless temporary file that collects one stream of the program; it goes when closed.
class TCapture
{
public:
    TCapture() : FFile(std::tmpfile())
    {
        if (FFile)
            fcntl(fileno(FFile), F_SETFD, FD_CLOEXEC);
    }
    ~TCapture()
    {
        if (FFile)
            std::fclose(FFile);
    }
    TCapture(const TCapture &) = delete;
    TCapture &operator=(const TCapture &) = delete;

    int Descriptor() const { return FFile ? fileno(FFile) : -1; }

    std::string Text() const
    {
        std::string Result;
        if (!FFile || lseek(Descriptor(), 0, SEEK_SET) != 0)
            return Result;
        char Buffer[4096];
        while (true) {
            const ssize_t Read = read(Descriptor(), Buffer, sizeof(Buffer));
            if (Read <= 0)
                break;
            Result.append(Buffer, static_cast<std::size_t>(Read));
        }
        return Result;
    }

private:
    std::FILE *FFile;
};

} // namespace RunProgramDetail

/// Runs Program with Args, standard input from /dev/null, and waits for its end.
inline TRunResult RunProgram(const std::string &Program, const std::vector<std::string> &Args,
                             const TRunOptions &Options = {})
{
    TRunResult Result;
    RunProgramDetail::TCapture Out;
    RunProgramDetail::TCapture Err;
    if (Out.Descriptor() < 0 || Err.Descriptor() < 0) {
        ADD_FAILURE() << "cannot make a temporary file for the output of " << Program;
        return Result;
    }

    std::vector<std::string> Arguments = {Program};
    Arguments.insert(Arguments.end(), Args.begin(), Args.end());
    std::vector<char *> Argv;
    for (std::string &Argument : Arguments)
        Argv.push_back(Argument.data());
    Argv.push_back(nullptr);
    std::vector<std::string> Environment = RunProgramDetail::Environment(Options);
    std::vector<char *> Envp;
    for (std::string &Variable : Environment)
        Envp.push_back(Variable.data());
    Envp.push_back(nullptr);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    if (Options.OutPath.empty())
        posix_spawn_file_actions_adddup2(&Actions, Out.Descriptor(), 1);
    else
        posix_spawn_file_actions_addopen(&Actions, 1, Options.OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    posix_spawn_file_actions_adddup2(&Actions, Err.Descriptor(), 2);
    pid_t Child = 0;
    const int SpawnError = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
    posix_spawn_file_actions_destroy(&Actions);
    if (SpawnError != 0) {
        ADD_FAILURE() << "cannot start " << Program << ": " << std::strerror(SpawnError);
        return Result;
    }

    const auto Deadline = std::chrono::steady_clock::now() + Options.Timeout;
    int WaitStatus = 0;
    pid_t Waited = 0;
    while ((Waited = waitpid(Child, &WaitStatus, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
            ADD_FAILURE() << Program << " did not finish in " << Options.Timeout.count() << " seconds";
            return Result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (Waited != Child || !WIFEXITED(WaitStatus)) {
        // A crash, or a sanitizer's report (which aborts): what it wrote says which.
        ADD_FAILURE() << Program << " did not exit normally"
                      << (WIFSIGNALED(WaitStatus) ? std::string(" (") + strsignal(WTERMSIG(WaitStatus)) + ")"
                                                  : "")
                      << "; its standard error:\n"
                      << Err.Text();
        return Result;
    }
    Result.Status = WEXITSTATUS(WaitStatus);
    Result.Out = Out.Text();
    Result.Err = Err.Text();
    return Result;
}

} // namespace TestSupport
