/*
 * Starts real processes and checks what is reported about them: exit codes, signals, liveness,
 * open descriptors and arguments. startProcess() returns the number that the other calls take, and
 * a reaped child's result stays known under that number until a new child receives it. The message
 * box tests at the end check when the program counts as headless and that a box then becomes a
 * line on stderr. Several tests need Linux and its /proc.
 */
#include "platform/Process.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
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
    // An empty result here means that the time ran out while the child was still running.
    EXPECT_FALSE(waitForChild(sleeper, std::chrono::milliseconds(20)));
    // killChild() also reaps: it returns the final status, and the number no longer counts as
    // running afterwards.
    const auto killed = killChild(sleeper);
    ASSERT_TRUE(killed);
    EXPECT_TRUE(killed->signalled);
    EXPECT_FALSE(processIsRunning(sleeper));
}

TEST(Process, LivenessOfProcessesThatAreNotOurChildren)
{
    EXPECT_TRUE(processIsRunning(::getpid()));
    EXPECT_TRUE(processIsRunning(1)); // alive, whether or not we may signal it
    // To kill(), 0 and -1 mean groups of processes, and 1 << 40 cut down to 32 bits would be 0, so
    // none of them may pass for a live process.
    for (ProcessId bad : {ProcessId(0), ProcessId(-1), ProcessId(1) << 40})
        EXPECT_FALSE(processIsRunning(bad)) << bad;
    EXPECT_FALSE(waitForChild(1, std::chrono::milliseconds(0)));
}

TEST(Process, AZombieThatIsNotOurChildIsDead)
{
    // The shell's background child ends; its parent becomes sleep, which
    // never reaps it, so it stays a zombie of a process that is not us.
    const std::string pidFile = "/tmp/orvik-zombie-" + std::to_string(::getpid());
    // exec keeps the process number, so parent is the shell first and then the sleep; $! is the
    // number of the background child.
    const ProcessId parent =
        startProcess("/bin/sh", {"-c", "true & echo $! > " + pidFile + "; exec sleep 30"});
    ProcessId zombie = 0;
    // The shell writes the file some time after startProcess() returns, so it is read again until
    // a number is there, for at least 5 seconds (500 times 10 ms) before giving up.
    for (int i = 0; i < 500 && zombie == 0; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> zombie))
            zombie = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(zombie, 0);
    bool dead = false;
    // The number can be read before the child has ended, so its death is waited for as well.
    for (int i = 0; i < 500 && !dead; ++i) {
        dead = !processIsRunning(zombie);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(dead);
    // With its parent still there, the zombie has not been passed on to another process that would
    // reap it.
    EXPECT_TRUE(processIsRunning(parent));
    killChild(parent);
    std::remove(pidFile.c_str());
}

TEST(Process, ChildrenInheritNoDescriptorsBeyondTheStandardThree)
{
    const int fd = ::open("/dev/null", O_RDONLY); // inheritable on purpose
    // Numbers 0 to 2 are meant to reach the child, so a descriptor among them would prove nothing.
    ASSERT_GE(fd, 3);
    const std::string n = std::to_string(fd);
    // $$ is the shell's own number, so the child looks for the descriptor in itself and exits with
    // 1 if it is there.
    const ProcessId child = startProcess("/bin/sh", {"-c", "[ -e /proc/$$/fd/" + n + " ] && exit 1; exit 0"});
    const auto status = waitForChild(child, std::chrono::seconds(30));
    ::close(fd);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0) << "descriptor " << n << " reached the child";
}

TEST(Process, ArgumentsReachTheChildAsGivenWithoutAShell)
{
    // Empty, blank and shell-like arguments arrive one for one, unchanged.
    const ProcessId child = startProcess(
        "/bin/sh", {"-c", R"([ $# -eq 3 ] && [ -z "$1" ] && [ "$2" = 'a  b' ] && [ "$3" = '"; exit 9 #' ])", "sh", "",
                    "a  b", "\"; exit 9 #"});
    const auto status = waitForChild(child, std::chrono::seconds(30));
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->signalled);
    // The word sh fills $0, so counting starts at the empty argument. The code is 0 only if every
    // comparison held; 9 would mean that the last argument had been run as shell code.
    EXPECT_EQ(status->code, 0);
}

TEST(Process, OnlyOurOwnChildrenAreKilled)
{
    // The shell's background sleep is its child, not ours.
    const std::string pidFile = "/tmp/orvik-stranger-" + std::to_string(::getpid());
    const ProcessId parent = startProcess("/bin/sh", {"-c", "sleep 30 & echo $! > " + pidFile + "; exec sleep 30"});
    ProcessId stranger = 0;
    for (int i = 0; i < 500 && stranger == 0; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> stranger))
            stranger = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Removed before the assertion, which may leave the test.
    std::remove(pidFile.c_str());
    ASSERT_GT(stranger, 0);
    EXPECT_FALSE(killChild(stranger));
    // Being refused must also mean that no signal was sent.
    EXPECT_TRUE(processIsRunning(stranger));
    ::kill(pid_t(stranger), SIGKILL);
    EXPECT_TRUE(killChild(parent));
}

TEST(Process, AMissingProgramIsAnError)
{
    // The call itself reports the failure; it does not return a child that ends with an error
    // code.
    EXPECT_THROW(startProcess("/nonexistent/program", {}), std::system_error);
}

namespace {

// Runs as the first process of a fresh pid namespace, where nobody else takes
// numbers: a child that has ended and was reaped, then a new child given the
// same number. 0 when the new one is seen as the running process it is.
int sameNumberTwice()
{
    // Private mounts come first so that the new /proc does not spread outside. /proc has to be
    // mounted again because the old one still shows the outer namespace's numbers.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("proc", "/proc", "proc", 0, nullptr) != 0)
        return 20;
    // The wait reaps the child, and only then can the kernel give its number out again.
    const ProcessId first = startProcess("/bin/true", {});
    if (!waitForChild(first, std::chrono::seconds(30)) || processIsRunning(first))
        return 21;
    // The kernel continues from the number written here: if first was 2, writing 1 makes the next
    // process 2 again.
    const int fd = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY);
    const std::string last = std::to_string(first - 1);
    if (fd < 0 || ::write(fd, last.data(), last.size()) != ssize_t(last.size()))
        return 22;
    ::close(fd);
    const ProcessId second = startProcess("/bin/sleep", {"30"});
    if (second != first)
        return 23;
    // The stored result of the first child must not answer for the second.
    const bool running = processIsRunning(second);
    const auto killed = killChild(second);
    if (!running)
        return 24;
    return killed && killed->signalled && killed->code == SIGKILL ? 0 : 25;
}

} // namespace

TEST(Process, AChildStartedUnderTheNumberOfAReapedOneIsTheNewChild)
{
    // A helper process enters the namespaces, so the test process stays in its own.
    const pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        // The user namespace is what lets an ordinary user create the other two. Where that is
        // refused, 77 turns into a skip below.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0)
            ::_exit(77);
        // unshare() moves only later children into the new pid namespace, so a second fork is
        // needed to get its first process.
        const pid_t init = ::fork();
        if (init == 0)
            ::_exit(sameNumberTwice());
        int raw = 0;
        ::waitpid(init, &raw, 0);
        ::_exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 99);
    }
    int raw = 0;
    ASSERT_EQ(::waitpid(helper, &raw, 0), helper);
    ASSERT_TRUE(WIFEXITED(raw));
    if (WEXITSTATUS(raw) == 77)
        GTEST_SKIP() << "no user and pid namespaces to pick a process number in";
    // 20 to 25 tell which step of sameNumberTwice() failed; 99 means that its process did not exit
    // normally.
    EXPECT_EQ(WEXITSTATUS(raw), 0);
}

TEST(MessageBox, HeadlessBoxesGoToStderrAndReturn)
{
    ASSERT_TRUE(isHeadless()); // the tests run on the offscreen platform
    ::testing::internal::CaptureStderr();
    showMessageBox("Error", "Slave: host is not running anymore");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Slave: host is not running anymore\n");
}

TEST(MessageBox, HeadlessByOverrideElseByPlatformElseByDisplay)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY"),
                     wayland = qgetenv("WAYLAND_DISPLAY");
    // An application object would have a say in the answer, as the last block shows, and the cases
    // are about the variables alone.
    ASSERT_FALSE(QCoreApplication::instance());
    const struct {
        const char* platform; // nullptr: unset
        const char* display;
        bool headless;
    } cases[] = {
        {"offscreen", ":0", true}, {"minimal", ":0", true}, {"xcb", nullptr, false},
        {nullptr, ":0", false},    {nullptr, nullptr, true},
    };
    // Cleared so that the display column alone says whether there is a display.
    qunsetenv("WAYLAND_DISPLAY");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.platform ? c.platform : "no platform") << ", "
                                        << (c.display ? c.display : "no display"));
        c.platform ? qputenv("QT_QPA_PLATFORM", c.platform) : qunsetenv("QT_QPA_PLATFORM");
        c.display ? qputenv("DISPLAY", c.display) : qunsetenv("DISPLAY");
        EXPECT_EQ(isHeadless(), c.headless);
        // The opposite of the environment's answer shows that the override wins; nullopt then
        // hands the decision back for the next case.
        overrideHeadless(!c.headless);
        EXPECT_EQ(isHeadless(), !c.headless);
        overrideHeadless(std::nullopt);
    }
    // A console application has no windows, whatever the display.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":0");
    {
        // QCoreApplication keeps referring to argc and argv, so they are declared first and
        // outlive it.
        int argc = 1;
        char name[] = "test_platform";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        EXPECT_TRUE(isHeadless());
    }
    // Null stands for a variable that was not set, so one that was set to empty comes back as
    // empty.
    platform.isNull() ? qunsetenv("QT_QPA_PLATFORM") : qputenv("QT_QPA_PLATFORM", platform);
    display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
    wayland.isNull() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", wayland);
}
