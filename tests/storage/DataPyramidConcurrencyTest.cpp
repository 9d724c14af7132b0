#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"

#include "PlaneTestUtil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <utility>

using namespace Orvik::DataStorage;
using namespace PlaneTestUtil;
using Orvik::IRect;

namespace {

// Event loops need an application object; it lives for one test only.
std::unique_ptr<QCoreApplication> scopedApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return {};
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// A receiver on another thread gets the changed area with the signal, even
// though the pyramid clears its pending region as soon as the emission returns.
TEST(DataPyramidConcurrency, QueuedReceiverGetsTheArea)
{
    const auto app = scopedApp();
    DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, {300, 300}, {});
    p.flushUpdates();
    std::promise<std::pair<int, Region>> delivered;
    std::future<std::pair<int, Region>> result = delivered.get_future();
    QThread thread;
    QObject receiver;
    receiver.moveToThread(&thread);
    QObject::connect(
        &p, &DataPyramid::Updated, &receiver,
        [&](int t, const Region& area) { delivered.set_value({t, area}); },
        Qt::QueuedConnection);
    thread.start();
    DataChannel dot({1, 1}, kTypeUInt8);
    p.copyData(dot, kChGray, dot.rect(), {200, 10});
    p.flushUpdates();
    EXPECT_TRUE(p.pendingRegion().isEmpty());
    const auto [transaction, seen] = result.get();
    thread.quit();
    thread.wait();
    EXPECT_NE(transaction, 0);
    ASSERT_EQ(seen.rects().size(), 1u);
    EXPECT_EQ(seen.rects()[0], (IRect{192, 0, 256, 64}));
}

// Levels are built on the worker pool, tile chunks at once: every level
// equals the halving of the one before, done on one thread.
TEST(DataPyramidConcurrency, LevelsBuiltOnThePoolAreTheHalvings)
{
    const ChannelSet set((1u << kChRed) | (1u << kChAlpha));
    const PixelPlane plane = patternPlane(set, {2100, 1700}); // level 1: 238 tiles, several chunks
    DataPyramid p(plane);
    const DataPyramid::Level& last = p.level(p.levelCount() - 1);
    for (int id : set)
        ASSERT_NE(last.channelForRead(last.rect(), id), nullptr);
    for (int id : set) {
        DataChannel expected(*plane.getChannel(id));
        for (int i = 1; i < p.levelCount(); ++i) {
            expected = halvedChannel(expected, true);
            const DataChannel* got = p.level(i).channelForRead(p.level(i).rect(), id);
            ASSERT_EQ(read<std::uint8_t>(*got), read<std::uint8_t>(expected)) << id << " level " << i;
        }
    }
}
