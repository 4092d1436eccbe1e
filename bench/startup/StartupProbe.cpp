// Whole-process start-up: runs a program on the X display again and again and reports the
// median wall-clock time from its start to the first window it maps, beside the same for
// a baseline program run in turn with it.
//
//   startup_probe RUNS -- PROGRAM [ARGS...] -- BASELINE [ARGS...]
//
// Each run waits for the MapNotify of a new child of the root window (or, under a window
// manager, of the frame it is reparented into), then ends the program with SIGTERM.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto RunLimit = std::chrono::seconds(20);

pid_t Start(const std::vector<char *> &Argv)
{
    const pid_t Pid = fork();
    if (Pid == 0) {
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    return Pid;
}

// Milliseconds to the first window mapped after the start, or a negative number when none
// came within the limit.
double TimeToFirstWindow(xcb_connection_t *Connection, const std::vector<char *> &Argv)
{
    // Events of earlier runs are stale.
    while (xcb_generic_event_t *Event = xcb_poll_for_event(Connection))
        std::free(Event);
    const auto Begin = TClock::now();
    const pid_t Pid = Start(Argv);
    double Result = -1;
    while (Result < 0 && TClock::now() - Begin < RunLimit) {
        pollfd Wait{xcb_get_file_descriptor(Connection), POLLIN, 0};
        poll(&Wait, 1, 100);
        while (xcb_generic_event_t *Event = xcb_poll_for_event(Connection)) {
            if ((Event->response_type & 0x7F) == XCB_MAP_NOTIFY && Result < 0)
                Result = std::chrono::duration<double, std::milli>(TClock::now() - Begin).count();
            std::free(Event);
        }
    }
    kill(Pid, SIGTERM);
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return Result;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<char *>> Programs;
    int Runs = argc > 1 ? std::atoi(argv[1]) : 0;
    for (int I = 2; I < argc; ++I) {
        if (std::strcmp(argv[I], "--") == 0)
            Programs.emplace_back();
        else if (!Programs.empty())
            Programs.back().push_back(argv[I]);
    }
    if (Runs < 1 || Programs.size() != 2 || Programs[0].empty() || Programs[1].empty()) {
        std::fprintf(stderr, "usage: startup_probe RUNS -- PROGRAM [ARGS...] -- BASELINE [ARGS...]\n");
        return 2;
    }
    for (std::vector<char *> &Argv : Programs)
        Argv.push_back(nullptr);

    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 1;
    }
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);

    // The two programs take turns, so that a slow moment of the machine falls on both.
    std::vector<double> Times[2];
    for (int Run = 0; Run < Runs; ++Run)
        for (int Which = 0; Which < 2; ++Which) {
            const double Time = TimeToFirstWindow(Connection, Programs[std::size_t(Which)]);
            if (Time < 0) {
                std::fprintf(stderr, "startup_probe: %s mapped no window within %lld s\n",
                             Programs[std::size_t(Which)][0], static_cast<long long>(RunLimit.count()));
                return 1;
            }
            Times[Which].push_back(Time);
        }
    const double Program = Median(Times[0]);
    const double Baseline = Median(Times[1]);
    std::printf("%-40s median %7.1f ms to the first window (%d runs)\n", Programs[0][0], Program, Runs);
    std::printf("%-40s median %7.1f ms to the first window (%d runs)\n", Programs[1][0], Baseline, Runs);
    std::printf("ratio %.2f\n", Program / Baseline);
    xcb_disconnect(Connection);
    return 0;
}
