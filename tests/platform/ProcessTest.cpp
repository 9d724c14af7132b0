#include "platform/Process.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <system_error>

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
