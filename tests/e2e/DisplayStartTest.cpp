// The built program against displays that fail it at its first connection: one that
// accepts and never answers, and one that goes away between the program's own check and
// Qt's connection. Both end with a message and status 1, never a hang or an abort.
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TestSupport::TRunResult;

std::string SocketPath(int Number)
{
    return "/tmp/.X11-unix/X" + std::to_string(Number);
}

// A listening socket where an X server's would be, on the first free display number from
// :400 up; what it does with connections is up to the test.
class TFakeDisplaySocket
{
public:
    TFakeDisplaySocket()
    {
        ::mkdir("/tmp/.X11-unix", 01777);
        for (int Number = 400; Number < 500 && FSocket < 0; ++Number) {
            struct stat Info;
            if (::stat(SocketPath(Number).c_str(), &Info) == 0 ||
                ::stat(("/tmp/.X" + std::to_string(Number) + "-lock").c_str(), &Info) == 0)
                continue;
            const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un Address{};
            Address.sun_family = AF_UNIX;
            SocketPath(Number).copy(Address.sun_path, sizeof(Address.sun_path) - 1);
            if (::bind(Socket, reinterpret_cast<sockaddr *>(&Address), sizeof(Address)) == 0 &&
                ::listen(Socket, 16) == 0) {
                FSocket = Socket;
                FNumber = Number;
            } else {
                ::close(Socket);
            }
        }
    }
    ~TFakeDisplaySocket()
    {
        if (FSocket < 0)
            return;
        ::close(FSocket);
        ::unlink(SocketPath(FNumber).c_str());
    }
    TFakeDisplaySocket(const TFakeDisplaySocket &) = delete;
    TFakeDisplaySocket &operator=(const TFakeDisplaySocket &) = delete;

    bool Valid() const { return FSocket >= 0; }
    int Socket() const { return FSocket; }
    std::string Display() const { return ":" + std::to_string(FNumber); }

private:
    int FSocket = -1;
    int FNumber = -1;
};

// Passes the first connection through to a real server and closes every later one at
// once: the display is there for the program's own check and gone for Qt's.
class TDisplayThatGoesAway
{
public:
    explicit TDisplayThatGoesAway(const std::string &RealSocket) : FReal(RealSocket)
    {
        FThread = std::thread([this] { Serve(); });
    }
    ~TDisplayThatGoesAway()
    {
        FStop = true;
        FThread.join();
    }
    TDisplayThatGoesAway(const TDisplayThatGoesAway &) = delete;
    TDisplayThatGoesAway &operator=(const TDisplayThatGoesAway &) = delete;

    bool Valid() const { return FListener.Valid(); }
    std::string Display() const { return FListener.Display(); }

private:
    void Serve()
    {
        int Client = -1;
        int Server = -1;
        bool FirstTaken = false;
        while (!FStop) {
            pollfd Watched[3] = {{FListener.Socket(), POLLIN, 0}, {Client, POLLIN, 0}, {Server, POLLIN, 0}};
            if (::poll(Watched, 3, 50) <= 0)
                continue;
            if (Watched[0].revents & POLLIN) {
                const int Accepted = ::accept4(FListener.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
                if (Accepted >= 0 && !FirstTaken) {
                    FirstTaken = true;
                    Client = Accepted;
                    Server = Connect();
                } else if (Accepted >= 0) {
                    ::close(Accepted);
                }
            }
            for (const auto &[From, To] : {std::pair{1, Server}, std::pair{2, Client}}) {
                if (!(Watched[From].revents & (POLLIN | POLLHUP)))
                    continue;
                char Buffer[65536];
                const ssize_t Read = ::read(Watched[From].fd, Buffer, sizeof(Buffer));
                if (Read <= 0 || ::write(To, Buffer, std::size_t(Read)) != Read) {
                    ::close(Client);
                    ::close(Server);
                    Client = Server = -1;
                    break;
                }
            }
        }
        if (Client >= 0)
            ::close(Client);
        if (Server >= 0)
            ::close(Server);
    }

    int Connect() const
    {
        const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        FReal.copy(Address.sun_path, sizeof(Address.sun_path) - 1);
        ::connect(Socket, reinterpret_cast<sockaddr *>(&Address), sizeof(Address));
        return Socket;
    }

    TFakeDisplaySocket FListener;
    std::string FReal;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

// Runs hueloft with Args on Display in a fixed locale and a fresh home.
TRunResult RunHueloft(const std::vector<std::string> &Args, const std::string &Display)
{
    QTemporaryDir Home;
    EXPECT_TRUE(Home.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Home.path().toStdString());
    Options.Display = Display;
    Options.Timeout = std::chrono::seconds(30);
    return TestSupport::RunProgram(HUELOFT_BINARY, Args, Options);
}

// The picker and the pick command on Display at the same time (each waits out the time
// limit); their results in that order.
std::vector<TRunResult> RunBoth(const std::string &Display)
{
    auto Picker = std::async(std::launch::async, [&] { return RunHueloft({}, Display); });
    auto Pick = std::async(std::launch::async, [&] { return RunHueloft({"pick", "5", "5"}, Display); });
    return {Picker.get(), Pick.get()};
}

TEST(DisplayStart, ADisplayThatAcceptsAndNeverAnswersEndsWithAMessage)
{
    TFakeDisplaySocket Silent; // never accepts: the kernel queues the connection
    ASSERT_TRUE(Silent.Valid());
    const std::string Expected = "hueloft: the X display \"" + Silent.Display() + "\" does not answer\n";
    for (const TRunResult &Result : RunBoth(Silent.Display())) {
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Err, Expected);
        EXPECT_EQ(Result.Out, "");
    }
}

TEST(DisplayStart, AStoppedServerEndsWithAMessage)
{
    TestSupport::TXvfbServer Server;
    ASSERT_TRUE(Server.Running());
    ASSERT_EQ(::kill(Server.Pid(), SIGSTOP), 0);
    const std::vector<TRunResult> Results = RunBoth(Server.Display());
    ::kill(Server.Pid(), SIGCONT);
    for (const TRunResult &Result : Results) {
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Err, "hueloft: the X display \"" + Server.Display() + "\" does not answer\n");
    }
}

TEST(DisplayStart, ADisplayGoneBeforeQtConnectsGivesTheUsualMessage)
{
    TestSupport::TXvfbServer Server;
    ASSERT_TRUE(Server.Running());
    const std::string Real = SocketPath(std::stoi(Server.Display().substr(1)));
    for (const bool Pick : {false, true}) {
        SCOPED_TRACE(Pick ? "pick" : "picker");
        TDisplayThatGoesAway Display(Real);
        ASSERT_TRUE(Display.Valid());
        const TRunResult Result =
            Pick ? RunHueloft({"pick", "5", "5"}, Display.Display()) : RunHueloft({}, Display.Display());
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(Result.Err, Pick ? std::string("hueloft: cannot open the X display\n")
                                   : "hueloft: the picker needs an X display, and the X display \"" +
                                         Display.Display() + "\" cannot be opened\n");
    }
}

} // namespace
