// Ctrl-C or kill ends the program as the signal would, after removing its
// shared-memory object and ending its child.
#include "platform/Process.h"
#include "platform/TerminationCleanup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvik::Platform;

TEST(TerminationCleanup, EitherSignalRemovesTheObjectEndsTheChildAndEndsTheProgram)
{
    const std::string stem = "orvik-cleanup-" + std::to_string(::getpid()) + "-";
    const struct {
        int signal;
        std::string name;
        bool removed;
    } cases[] = {
        {SIGTERM, stem + "term", true},
        {SIGINT, stem + "int", true},
        // The longest name the handler keeps: '/', 254 characters and the end.
        {SIGTERM, stem + std::string(254 - stem.size(), 'x'), true},
        // One more does not fit: the handler keeps no name, the child still ends.
        {SIGTERM, stem + std::string(255 - stem.size(), 'y'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", name of " << c.name.size());
        const std::string object = "/" + c.name;
        const int fd = ::shm_open(object.c_str(), O_CREAT | O_RDWR, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        const ProcessId child = startProcess("/bin/sleep", {"30"});
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            installTerminationCleanup();
            setTerminationCleanup(c.name, child);
            ::raise(c.signal);
            ::_exit(0);
        }
        int raw = 0;
        ASSERT_EQ(::waitpid(program, &raw, 0), program);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == c.signal) << "status " << raw;
        const int left = ::shm_open(object.c_str(), O_RDONLY, 0);
        EXPECT_EQ(left < 0, c.removed);
        if (left >= 0) {
            ::close(left);
            ::shm_unlink(object.c_str());
        }
        const auto ended = waitForChild(child, std::chrono::milliseconds(200));
        if (!ended)
            killChild(child);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(ended->signalled);
        EXPECT_EQ(ended->code, SIGTERM);
    }
}
