/*
 * Logs from six threads at once into one file, then reads it back to check that every record is
 * there and whole.
 */
#include "app/CrashReporter.h"
#include "app/LogCategories.h"
#include "app/Logger.h"
#include "app/Locations.h"

#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <thread>
#include <vector>

using namespace Orvik;

TEST(AppServicesConcurrency, LinesFromManyThreadsNeverInterleave)
{
    ScopedTestRoot root;
    // The rules are in the environment only while init() runs, so later tests do not inherit them.
    qputenv("ORVIK_LOG_RULES", "lib.kernel=debug");
    Logger::init();
    qunsetenv("ORVIK_LOG_RULES");
    constexpr int kThreads = 6;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            CrashReporter reporter;
            for (int i = 0; i < kLines; ++i)
                qCDebug(lcKernel, "thread %d line %d end", t, i);
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(CrashReporter::nestingCount(), 0);

    QFile log(Locations::dirs(Locations::Kind::Log).value(0) + QStringLiteral("/ORVIK.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    int records = 0;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (!line.contains("[lib.kernel] thread "))
            continue;
        // Two records mixed into one line would show as a missing end mark or a second category
        // mark, and a lost one as a total below 6 · 200 = 1200.
        ++records;
        EXPECT_TRUE(line.endsWith(" end")) << line.constData();
        EXPECT_EQ(line.count("[lib.kernel]"), 1) << line.constData();
    }
    EXPECT_EQ(records, kThreads * kLines);
    // The log lies in this test's root, which goes with it.
    Logger::shutdown();
}
