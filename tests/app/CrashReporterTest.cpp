/*
 * Checks how crash reports are named, how reporters share one handler and what a crash leaves on
 * disk. Tests that create a reporter do so in a forked child through runChild, so a crash ends the
 * child and not the test run. The child answers through its wait status or through the files it
 * writes. Where files matter, the parent creates the ScopedTestRoot before the fork, so that both
 * processes look in the same place.
 */
#include "app/CrashReporter.h"
#include "app/LogCategories.h"
#include "app/Logger.h"
#include "platform/CrashHandler.h"
#include "platform/KnownFolders.h"

#include "app/TestRoot.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body in a forked child, which is expected to die of a signal or to be
// ended by a sanitizer; returns the child's wait status.
template <class Body>
int runChild(Body body)
{
    const pid_t pid = ::fork();
    // _exit ends the child without the exit handlers it inherited from the test process. Returning
    // from here instead would let the child carry on with the remaining tests.
    if (pid == 0) {
        body();
        ::_exit(0); // not reached when the body crashes
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(CrashReporter, ReportNamesAndKinds)
{
    EXPECT_EQ(CrashReporter::reportPath("/docs", 0), QStringLiteral("/docs/ORVIK/crash.dmp"));
    EXPECT_EQ(CrashReporter::reportPath("/docs/", 1), QStringLiteral("/docs/ORVIK/crash1.dmp"));
    EXPECT_EQ(CrashReporter::reportPath("/docs", 12), QStringLiteral("/docs/ORVIK/crash12.dmp"));

    char buf[32];
    // The result is the length without the terminator: "/a/crash.dmp" has 12 characters. A buffer
    // of 12 bytes therefore lacks room for the closing zero and yields -1.
    EXPECT_EQ(Orvik::Platform::formatCrashReportPath(buf, sizeof buf, "/a/crash", 0), 12);
    EXPECT_STREQ(buf, "/a/crash.dmp");
    EXPECT_EQ(Orvik::Platform::formatCrashReportPath(buf, sizeof buf, "/a/crash", 3), 13);
    EXPECT_STREQ(buf, "/a/crash3.dmp");
    EXPECT_EQ(Orvik::Platform::formatCrashReportPath(buf, 12, "/a/crash", 0), -1);

    // A missing value and text that is not a number both fall back to 0x81104; a number is taken
    // as it is, also when given as text.
    EXPECT_EQ(CrashReporter::reportKind(QVariant()), 0x81104u);
    EXPECT_EQ(CrashReporter::reportKind(QVariant(QStringLiteral("full"))), 0x81104u);
    EXPECT_EQ(CrashReporter::reportKind(QVariant(QStringLiteral("2"))), 2u);
    EXPECT_EQ(CrashReporter::reportKind(QVariant(0x104)), 0x104u);

    EXPECT_EQ(CrashReporter::comment(), QByteArray("*** Quillmere 15.1.3019.30546 oxb (64bit) ***"));
}

// Installation is once per process, so every test that installs runs in a child.
TEST(CrashReporter, ReportersOnSeveralThreadsShareOneInstallation)
{
    const int status = runChild([] {
        // A failure recorded by the test framework in the child would be lost with it, so the body
        // counts failed checks and passes the sum on as its exit code. join() comes before the
        // next check, so the two threads do not write the count at once.
        int failures = 0;
        {
            CrashReporter first;
            failures += !Orvik::Platform::crashHandlerInstalled();
            std::thread other([&failures] {
                CrashReporter second;
                failures += CrashReporter::nestingCount() != 2;
            });
            other.join();
            failures += CrashReporter::nestingCount() != 1;
        }
        // The count returns to zero with the last reporter, but the handler stays installed.
        failures += CrashReporter::nestingCount() != 0;
        failures += !Orvik::Platform::crashHandlerInstalled();
        ::_exit(failures);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CrashReporter, CrashingChildWritesAReport)
{
    ScopedTestRoot root;
    const QString folder = Orvik::Platform::knownFolderPath(Orvik::Platform::KnownFolder::CommonDocuments)
                           + QStringLiteral("/ORVIK");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString report = folder + QStringLiteral("/crash.dmp");

    const int status = runChild([] {
        CrashReporter reporter;
        Orvik::Logger::init();
        qCWarning(Orvik::lcKernel, "before the crash");
        // The signal is raised on a second thread while reporters of both threads are alive; the
        // check for crash1.dmp below expects a single report all the same.
        std::thread([] {
            CrashReporter worker;
            std::raise(SIGSEGV);
        }).join();
    });
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    const QByteArray text = OrvikTest::fileBytes(report);
    ASSERT_FALSE(text.isEmpty()) << "no report at " << report.toStdString();
    EXPECT_TRUE(text.startsWith("*** Quillmere 15.1.3019.30546 oxb (64bit) ***\n"));
    EXPECT_TRUE(text.contains("Signal   : SIGSEGV (11)"));
    EXPECT_TRUE(text.contains("Backtrace:\n"));
    EXPECT_TRUE(text.contains("Modules:\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(report).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/crash1.dmp")));
    // The log notes where the report is.
    const QByteArray log = OrvikTest::fileBytes(folder + QStringLiteral("/ORVIK.log"));
    EXPECT_TRUE(log.contains("before the crash\nCrash dump saved:" + QFile::encodeName(report) + "\n")) << log.constData();
}

TEST(CrashReporter, AbortIsReportedAndAMissingFolderWritesNothing)
{
    ScopedTestRoot root;
    const QString folder = Orvik::Platform::knownFolderPath(Orvik::Platform::KnownFolder::CommonDocuments)
                           + QStringLiteral("/ORVIK");
    // The folder is the log's; the reporter does not create it.
    int status = runChild([] {
        CrashReporter reporter;
        std::abort();
    });
    // Without a report the process still ends by the signal itself.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/crash.dmp")));

    // The same abort again, now with the folder in place: the report appears, and the process
    // still ends by SIGABRT.
    ASSERT_TRUE(QDir().mkpath(folder));
    status = runChild([] {
        CrashReporter reporter;
        std::abort();
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_TRUE(
        OrvikTest::fileBytes(folder + QStringLiteral("/crash.dmp")).contains("Signal   : SIGABRT (6)"));
}
