#include "platform/Process.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

using namespace Orvik::Platform;

TEST(Process, ExitCodesAndSignalsOfChildrenAreReported)
{
    const ProcessId exits = startProcess("/bin/sh", {"-c", "exit 7"});
    const auto status = waitForChild(exits, std::chrono::seconds(30));
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->signalled);
    EXPECT_EQ(status->code, 7);
    // Reaped once, still known.
    EXPECT_EQ(waitForChild(exits, std::chrono::milliseconds(0))->code, 7);
    EXPECT_FALSE(processIsRunning(exits));

    const ProcessId sleeper = startProcess("/bin/sleep", {"30"});
    EXPECT_TRUE(processIsRunning(sleeper));
    EXPECT_FALSE(waitForChild(sleeper, std::chrono::milliseconds(20)));
    const auto killed = killChild(sleeper);
    ASSERT_TRUE(killed);
    EXPECT_TRUE(killed->signalled);
    EXPECT_FALSE(processIsRunning(sleeper));
}

TEST(Process, LivenessOfProcessesThatAreNotOurChildren)
{
    EXPECT_TRUE(processIsRunning(::getpid()));
    EXPECT_TRUE(processIsRunning(1)); // alive, whether or not we may signal it
    for (ProcessId bad : {ProcessId(0), ProcessId(-1), ProcessId(1) << 40})
        EXPECT_FALSE(processIsRunning(bad)) << bad;
    EXPECT_FALSE(waitForChild(1, std::chrono::milliseconds(0)));
}

TEST(Process, AZombieThatIsNotOurChildIsDead)
{
    // The shell's background child ends; its parent becomes sleep, which
    // never reaps it, so it stays a zombie of a process that is not us.
    const std::string pidFile = "/tmp/orvik-zombie-" + std::to_string(::getpid());
    const ProcessId parent =
        startProcess("/bin/sh", {"-c", "true & echo $! > " + pidFile + "; exec sleep 30"});
    ProcessId zombie = 0;
    for (int i = 0; i < 500 && zombie == 0; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> zombie))
            zombie = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(zombie, 0);
    bool dead = false;
    for (int i = 0; i < 500 && !dead; ++i) {
        dead = !processIsRunning(zombie);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(dead);
    EXPECT_TRUE(processIsRunning(parent));
    killChild(parent);
    std::remove(pidFile.c_str());
}

TEST(Process, AMissingProgramIsAnError)
{
    EXPECT_THROW(startProcess("/nonexistent/program", {}), std::system_error);
}

TEST(MessageBox, HeadlessBoxesGoToStderrAndReturn)
{
    ASSERT_TRUE(isHeadless()); // the tests run on the offscreen platform
    ::testing::internal::CaptureStderr();
    showMessageBox("Error", "Slave: host is not running anymore");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Slave: host is not running anymore\n");
}
