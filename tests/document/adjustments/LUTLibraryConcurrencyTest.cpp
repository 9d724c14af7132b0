// ensureLoaded from three threads at once: one read of the file, one shared record.
#include "document/adjustments/LUTLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <thread>

using namespace Orvik::Document;

// Every round races three threads through loading, registering and listing on a new library over
// the same one-file folder, and checks the results after all have joined.
TEST(LUTLibraryConcurrency, EnsureLoadedFromThreeThreads)
{
    const QString root = qEnvironmentVariable("ORVIK_TEST_ROOT", QDir::tempPath()) + QStringLiteral("/lutlib_threads");
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/user");
    {
        QFile f(root + "/user/Look.cube");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LUT_3D_SIZE 17\n");
        // All 4913 nodes are equal, so the order of the axes cannot affect the value checked
        // below.
        for (int i = 0; i < 17 * 17 * 17; ++i)
            f.write("0.25 0.5 0.75\n");
    }
    for (int round = 0; round < 20; ++round) {
        LUTLibrary lib(root + "/user", root + "/installed");
        LUTLibrary::sParams records[3];
        std::thread threads[3];
        bool ok[3] = {};
        for (int t = 0; t < 3; ++t) {
            records[t].name = "Look.cube";
            // t is captured by value because the loop changes it while the threads run.
            threads[t] = std::thread([&, t] {
                ok[t] = lib.ensureLoaded(records[t]);
                if (t == 1)
                    lib.registerIfMissing(records[t]);
                lib.entries();
            });
        }
        // Joined before any ASSERT can return, since destroying a joinable std::thread terminates
        // the process.
        for (auto& th : threads)
            th.join();
        for (int t = 0; t < 3; ++t) {
            ASSERT_TRUE(ok[t]);
            // Compares pointers: equal tables from separate reads would fail.
            EXPECT_EQ(records[t].lut, records[0].lut);
        }
        // Index 5 is 1 * 3 + 2, the second node's third channel.
        EXPECT_EQ(records[2].lut->lattice.nodes[5], 0.75f);
    }
    QDir(root).removeRecursively();
}
