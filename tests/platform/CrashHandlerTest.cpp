// A fatal signal leaves a text report and then ends the process as the
// signal would; a thread with its own alternate stack is reported even after
// it ran out of stack.
#include "platform/CrashHandler.h"
#include "platform/Sanitizers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <thread>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvik::Platform;

namespace {

volatile int* g_fault = nullptr;

int deeper(int n)
{
    volatile char frame[1024];
    frame[0] = char(n);
    if (n == -1) // never: the recursion only ends in the overflow
        return 0;
    return deeper(n + 1) + frame[0];
}

} // namespace

TEST(CrashHandler, TheReportNamesTheSignalAndTheFaultingAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    g_fault = static_cast<volatile int*>(page);
    char address[32];
    std::snprintf(address, sizeof address, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(page)));
    const struct {
        const char* what;
        void (*crash)();
    } cases[] = {
        {"fault", [] { *g_fault = 1; }},
        // Sanitizers keep their own alternate stacks and report overflows themselves.
        {"overflow", (ORVIK_ASAN || ORVIK_TSAN) ? nullptr : +[] { std::printf("%d", deeper(0)); }},
    };
    for (const auto& c : cases) {
        if (!c.crash)
            continue;
        SCOPED_TRACE(c.what);
        const QByteArray stem = QFile::encodeName(dir.filePath(QString::fromLatin1(c.what)));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashHandlerConfig config;
            config.reportStem = stem;
            config.comment = "*** report ***";
            config.contact = "nobody";
            if (!installCrashHandler(config))
                ::_exit(2);
            acquireAlternateStack();
            c.crash();
            ::_exit(3);
        }
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        // A sanitizer's handler, had it the signal before, ends the process
        // itself: by an exit code, or by abort() under abort_on_error.
        const bool sanitizer = ORVIK_ASAN || ORVIK_TSAN;
        EXPECT_TRUE((WIFSIGNALED(raw) && WTERMSIG(raw) == SIGSEGV) ||
                    (sanitizer && (WIFSIGNALED(raw) || (WIFEXITED(raw) && WEXITSTATUS(raw) != 0))))
            << "status " << raw;
        QFile report(QString::fromLocal8Bit(stem + ".dmp"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        EXPECT_TRUE(text.startsWith("*** report ***\nSignal   : SIGSEGV (11), code ")) << text.left(200).constData();
        if (c.crash == cases[0].crash) // a page without access: the kernel's access-error code
            EXPECT_TRUE(text.contains("code " + QByteArray::number(SEGV_ACCERR) + "\nAddress  : 0x" + QByteArray(address) + "\n"))
                << address;
    }
    ::munmap(page, 4096);
}

TEST(CrashHandler, AThreadsAlternateStackIsMadeOnlyWhereItHasNone)
{
    std::thread([] {
        stack_t current {};
        ASSERT_EQ(::sigaltstack(nullptr, &current), 0);
        if (!(current.ss_flags & SS_DISABLE)) { // a sanitizer's
            EXPECT_FALSE(acquireAlternateStack());
            return;
        }
        ASSERT_TRUE(acquireAlternateStack());
        EXPECT_FALSE(acquireAlternateStack()); // the first one stays
        ASSERT_EQ(::sigaltstack(nullptr, &current), 0);
        EXPECT_FALSE(current.ss_flags & SS_DISABLE);
        EXPECT_GE(current.ss_size, std::size_t(64 * 1024));
        releaseAlternateStack();
        ASSERT_EQ(::sigaltstack(nullptr, &current), 0);
        EXPECT_TRUE(current.ss_flags & SS_DISABLE);
    }).join();
}
