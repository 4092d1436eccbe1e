// The end-to-end tests start the built program as a child: a child that crashes, or that
// a sanitizer's report aborts, must fail the test that started it, whichever way its end
// is seen.
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using TestSupport::TChildProcess;

// Writes a line on standard error, then aborts as a sanitizer does after its report.
const std::vector<std::string> Aborting = {"sh", "-c", "echo 'the report' >&2; kill -ABRT $$"};

TEST(ChildProcess, AnAbortSeenByWaitFailsTheTestWithWhatTheChildWrote)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TChildProcess Child(Aborting, "");
            Child.Wait();
        },
        "the report");
}

TEST(ChildProcess, AnAbortSeenWhileStoppingFailsTheTest)
{
    // Ends on SIGTERM by aborting, as a program whose leak check fails at its end does.
    EXPECT_NONFATAL_FAILURE(
        {
            const std::string Ready =
                (std::filesystem::temp_directory_path() / ("hueloft-child-ready-" + std::to_string(getpid())))
                    .string();
            std::filesystem::remove(Ready);
            TChildProcess Child({"sh", "-c",
                                 "trap 'echo leaked >&2; kill -ABRT $$' TERM; touch '" + Ready +
                                     "'; while :; do sleep 0.05; done"},
                                "");
            const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!std::filesystem::exists(Ready) && std::chrono::steady_clock::now() < Deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::filesystem::remove(Ready);
        },
        "leaked");
}

TEST(ChildProcess, AnEndBySigtermOrAnExitStatusIsNoFault)
{
    TChildProcess Sleeper({"sleep", "30"}, "");
    Sleeper.Stop();
    TChildProcess Failing({"false"}, "");
    EXPECT_EQ(Failing.Wait(), std::optional<int>(1));
}

TEST(ChildProcess, RunProgramFailsOnAnAbortWithWhatTheChildWrote)
{
    EXPECT_NONFATAL_FAILURE(
        TestSupport::RunProgram("/bin/sh", {"-c", "echo 'the report' >&2; kill -ABRT $$"}), "the report");
}

} // namespace
