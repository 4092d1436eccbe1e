#pragma once

// A private virtual X server for one end-to-end test, so that its screen, pointer, key
// grabs and windows never meet another test's. Also starts helper programs (a window
// manager, xsetroot, xdotool) on that display.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace TestSupport {

/// A child process started with DISPLAY set, its standard output discarded. Ended
/// (SIGTERM, then waited for) when the object goes. A child that ends by a crash signal
/// (a fault of its own, or a sanitizer's report, which aborts) fails the running test
/// with what the child wrote on its standard error.
class TChildProcess
{
public:
    TChildProcess() = default;
    TChildProcess(const std::vector<std::string> &Args, const std::string &Display) { Start(Args, Display); }
    TChildProcess(TChildProcess &&Other) noexcept
        : FPid(std::exchange(Other.FPid, -1)), FName(std::move(Other.FName)),
          FErrors(std::exchange(Other.FErrors, nullptr))
    {}
    TChildProcess &operator=(TChildProcess &&Other) noexcept
    {
        if (this != &Other) {
            Stop();
            CloseErrors();
            FPid = std::exchange(Other.FPid, -1);
            FName = std::move(Other.FName);
            FErrors = std::exchange(Other.FErrors, nullptr);
        }
        return *this;
    }
    TChildProcess(const TChildProcess &) = delete;
    TChildProcess &operator=(const TChildProcess &) = delete;
    ~TChildProcess()
    {
        Stop();
        CloseErrors();
    }

    bool Start(const std::vector<std::string> &Args, const std::string &Display)
    {
        Stop();
        CloseErrors();
        FName = Args.empty() ? std::string() : Args.front();
        // Standard error is kept, unread, in a nameless file: only a crash shows it.
        FErrors = std::tmpfile();
        if (FErrors)
            fcntl(fileno(FErrors), F_SETFD, FD_CLOEXEC);
        const int ErrorDescriptor = FErrors ? fileno(FErrors) : -1;
        std::vector<std::string> Arguments = Args;
        std::vector<char *> Argv;
        for (std::string &Argument : Arguments)
            Argv.push_back(Argument.data());
        Argv.push_back(nullptr);
        std::vector<std::string> Environment;
        for (char **Entry = environ; *Entry != nullptr; ++Entry)
            if (std::string(*Entry).rfind("DISPLAY=", 0) != 0)
                Environment.emplace_back(*Entry);
        if (!Display.empty())
            Environment.push_back("DISPLAY=" + Display);
        std::vector<char *> Envp;
        for (std::string &Variable : Environment)
            Envp.push_back(Variable.data());
        Envp.push_back(nullptr);

        const pid_t Parent = getpid();
        const pid_t Pid = fork();
        if (Pid == 0) {
            // A test that crashes or is killed never runs its destructors: the child goes
            // with it instead of holding its display for ever.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != Parent)
                _exit(127);
            const int Null = open("/dev/null", O_RDWR);
            dup2(Null, 0);
            dup2(Null, 1);
            dup2(ErrorDescriptor >= 0 ? ErrorDescriptor : Null, 2);
            execvpe(Argv[0], Argv.data(), Envp.data());
            _exit(127);
        }
        FPid = Pid > 0 ? Pid : -1;
        return FPid > 0;
    }

    /// True while the process runs (it is reaped here once it has ended).
    bool Running()
    {
        if (FPid <= 0)
            return false;
        int Status = 0;
        if (waitpid(FPid, &Status, WNOHANG) == FPid) {
            Ended(Status);
            return false;
        }
        return true;
    }

    /// Waits for the process to end on its own; its exit status, or nothing when it did
    /// not end in time (it is then stopped).
    std::optional<int> Wait(std::chrono::milliseconds Timeout = std::chrono::seconds(10))
    {
        const auto Deadline = std::chrono::steady_clock::now() + Timeout;
        while (FPid > 0) {
            int Status = 0;
            if (waitpid(FPid, &Status, WNOHANG) == FPid) {
                Ended(Status);
                return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
            }
            if (std::chrono::steady_clock::now() > Deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Stop();
        return std::nullopt;
    }

    void Stop()
    {
        if (FPid <= 0)
            return;
        kill(FPid, SIGTERM);
        int Status = 0;
        if (waitpid(FPid, &Status, 0) == FPid)
            Ended(Status);
        FPid = -1;
    }

    pid_t Pid() const { return FPid; }

private:
    // A reaped child: a crash signal is a fault the test must not pass over.
    void Ended(int Status)
    {
        FPid = -1;
        if (!WIFSIGNALED(Status))
            return;
        const int Signal = WTERMSIG(Status);
        if (Signal != SIGABRT && Signal != SIGSEGV && Signal != SIGBUS && Signal != SIGILL &&
            Signal != SIGFPE)
            return;
        ADD_FAILURE() << FName << " ended by signal " << Signal << " (" << strsignal(Signal)
                      << "); its standard error:\n"
                      << Errors();
    }

    std::string Errors() const
    {
        std::string Text;
        if (!FErrors || lseek(fileno(FErrors), 0, SEEK_SET) != 0)
            return Text;
        char Buffer[4096];
        ssize_t Read = 0;
        while ((Read = read(fileno(FErrors), Buffer, sizeof(Buffer))) > 0)
            Text.append(Buffer, static_cast<std::size_t>(Read));
        return Text;
    }

    void CloseErrors()
    {
        if (FErrors)
            std::fclose(FErrors);
        FErrors = nullptr;
    }

    pid_t FPid = -1;
    std::string FName;
    std::FILE *FErrors = nullptr;
};

/// Runs Args on Display to its end; its exit status, or -1 when it could not run or took
/// longer than ten seconds.
inline int RunOnDisplay(const std::vector<std::string> &Args, const std::string &Display)
{
    TChildProcess Child;
    if (!Child.Start(Args, Display))
        return -1;
    return Child.Wait().value_or(-1);
}

/// Extra Xvfb options that the environment asks for: the words of
/// HUELOFT_TEST_XVFB_OPTIONS ("-extension MIT-SHM" runs a test without shared memory).
inline std::vector<std::string> ServerOptionsFromEnvironment()
{
    std::vector<std::string> Options;
    std::istringstream Words(
        std::getenv("HUELOFT_TEST_XVFB_OPTIONS") ? std::getenv("HUELOFT_TEST_XVFB_OPTIONS") : "");
    for (std::string Word; Words >> Word;)
        Options.push_back(Word);
    return Options;
}

/// Xvfb on the first free display from :90 up, started with -noreset so that the screen
/// keeps what clients leave on it. Ready when constructed (check Running()).
class TXvfbServer
{
public:
    /// Options go to Xvfb as they are ("-extension", "MIT-SHM" removes shared memory).
    explicit TXvfbServer(const std::string &Screen = "640x480x24",
                         const std::vector<std::string> &Options = {})
    {
        for (int Number = 90; Number < 190 && FDisplay.empty(); ++Number) {
            if (Taken(Number))
                continue;
            const std::string Name = ":" + std::to_string(Number);
            std::vector<std::string> Args = {"Xvfb", Name,      "-noreset", "-nolisten",
                                             "tcp",  "-screen", "0",        Screen};
            Args.insert(Args.end(), Options.begin(), Options.end());
            if (!FServer.Start(Args, ""))
                return;
            if (WaitUntilServing(Number))
                FDisplay = Name;
            else
                FServer.Stop();
        }
    }

    bool Running() { return !FDisplay.empty() && FServer.Running(); }

    /// The server's process, for measurements of its own.
    pid_t Pid() const { return FServer.Pid(); }

    /// ":N", or empty when no server could be started.
    const std::string &Display() const { return FDisplay; }

    /// Starts a program on this display and keeps it running until the returned object
    /// goes (a window manager, say).
    TChildProcess Start(const std::vector<std::string> &Args) const { return TChildProcess(Args, FDisplay); }

    /// Openbox, once it has taken over the screen: it runs its start-up command only after
    /// it manages every window, so a window mapped earlier may be lost while one mapped
    /// after that never is. Neither a published desktop count nor a visible probe window
    /// shows this: both look the same without a manager. Not running when it failed.
    TChildProcess StartWindowManager() const
    {
        static int Started = 0;
        const std::string Ready =
            (std::filesystem::temp_directory_path() /
             ("hueloft-openbox-" + std::to_string(getpid()) + "-" + std::to_string(++Started)))
                .string();
        std::filesystem::remove(Ready);
        TChildProcess Manager = Start({"openbox", "--sm-disable", "--startup", "touch " + Ready});
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(Ready) && Manager.Running() &&
               std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!std::filesystem::exists(Ready))
            Manager.Stop();
        std::filesystem::remove(Ready);
        return Manager;
    }

    /// Runs a program on this display to its end; its exit status.
    int Run(const std::vector<std::string> &Args) const { return RunOnDisplay(Args, FDisplay); }

private:
    static bool Taken(int Number)
    {
        struct stat Info;
        return stat(("/tmp/.X" + std::to_string(Number) + "-lock").c_str(), &Info) == 0 ||
               stat(("/tmp/.X11-unix/X" + std::to_string(Number)).c_str(), &Info) == 0;
    }

    // Ready once the lock file names our server (another test may have raced us to the
    // same number; then ours exits) and its socket accepts a connection.
    bool WaitUntilServing(int Number)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < Deadline) {
            if (!FServer.Running())
                return false;
            if (LockOwner(Number) == FServer.Pid() && Accepts(Number))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static pid_t LockOwner(int Number)
    {
        std::ifstream Lock("/tmp/.X" + std::to_string(Number) + "-lock");
        long Pid = -1;
        return Lock >> Pid ? pid_t(Pid) : -1;
    }

    static bool Accepts(int Number)
    {
        const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        if (Socket < 0)
            return false;
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const std::string Path = "/tmp/.X11-unix/X" + std::to_string(Number);
        Path.copy(Address.sun_path, sizeof(Address.sun_path) - 1);
        const bool Connected = connect(Socket, reinterpret_cast<sockaddr *>(&Address), sizeof(Address)) == 0;
        close(Socket);
        return Connected;
    }

    TChildProcess FServer;
    std::string FDisplay;
};

} // namespace TestSupport
