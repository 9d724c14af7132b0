/*
 * Checks where registry stores are kept, how memory is described, and that a worker thread can
 * lower its own priority without touching others. The registry test changes the process
 * environment and puts it back at its end. The priority test builds on Linux giving each thread a
 * nice value of its own.
 */
#include "platform/KnownFolders.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <algorithm>
#include <thread>

using namespace Orvik::Platform;

TEST(Registry, StoresFollowTheRootAndKeepScopesApart)
{
    const QByteArray saved = qgetenv(kRootOverrideVariable);
    qputenv(kRootOverrideVariable, "/tmp/orvik-root");
    EXPECT_EQ(registryStorePath(RegistryScope::User, "ORVIK", "Merrowlight"),
              QStringLiteral("/tmp/orvik-root/registry-user/ORVIK/Merrowlight.ini"));
    EXPECT_EQ(registryStorePath(RegistryScope::Machine, "ORVIK", "Quillmere"),
              QStringLiteral("/tmp/orvik-root/registry-machine/ORVIK/Quillmere.ini"));
    // An empty last name gives ORVIK.ini beside the ORVIK folder, not a nameless file inside it.
    EXPECT_EQ(registryStorePath(RegistryScope::Machine, "ORVIK", ""),
              QStringLiteral("/tmp/orvik-root/registry-machine/ORVIK.ini"));
    qunsetenv(kRootOverrideVariable);
    EXPECT_EQ(registryStorePath(RegistryScope::Machine, "ORVIK", "Quillmere"), QStringLiteral("/etc/xdg/ORVIK/Quillmere.ini"));
    // The user's stores live with the roaming settings.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(registryStorePath(RegistryScope::User, "ORVIK", "Q"), QStringLiteral("/x/config/ORVIK/Q.ini"));
    savedConfig.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
    saved.isEmpty() ? qunsetenv(kRootOverrideVariable) : qputenv(kRootOverrideVariable, saved);
}

TEST(SystemInfo, MemoryLine)
{
    const unsigned long long gib = 1ull << 30;
    // 4 of 16 GiB is the 25%; each pair is printed in argument order, in GiB with one decimal.
    EXPECT_EQ(formatMemoryDescription(4 * gib, 16 * gib, gib / 2, 2 * gib),
              QStringLiteral("Free 25%, Phys: 4.0/16.0, Swap: 0.5/2.0"));
    // A total of 0 must not be divided by and reads as 100% free.
    EXPECT_EQ(formatMemoryDescription(0, 0, 0, 0), QStringLiteral("Free 100%, Phys: 0.0/0.0, Swap: 0.0/0.0"));
    EXPECT_FALSE(osDescription().isEmpty());
    EXPECT_NE(currentThreadId(), 0ul);
    // Any machine this runs on has more than 64 MiB and less than 64 TiB.
    EXPECT_GT(physicalMemoryBytes(), 64ull << 20);
    EXPECT_LT(physicalMemoryBytes(), 64ull << 40);
}

TEST(ThreadPriority, AWorkThreadGoesOneNiceStepDownOnce)
{
    int before = 0, after = 0, again = 0;
    // Runs in a thread of its own because without privileges a nice value can't be lowered again,
    // so the change would stay with the test's thread.
    std::thread worker([&] {
        before = currentThreadNice();
        lowerCurrentThreadPriority();
        after = currentThreadNice();
        lowerCurrentThreadPriority();
        again = currentThreadNice();
    });
    worker.join();
    EXPECT_EQ(after, std::min(before + 1, 19)); // 19 is the lowest there is
    EXPECT_EQ(again, after);
    // A new thread inherits its creator's nice value, so before holds for this thread too.
    EXPECT_EQ(currentThreadNice(), before); // other threads keep theirs
}
