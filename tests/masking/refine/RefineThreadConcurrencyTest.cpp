// Requests that reach the refinement thread while it computes: the newest
// one always ends up computed, with the result a quiet run gives, whether
// it came with a restart, without one, or at a random moment.
#include "RefineThreadSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <future>

using namespace RefineThreadTest;
using Orvik::ns_RefineEdge::eStageContrast;
using Orvik::ns_RefineEdge::eStageDecontame;
using Orvik::ns_RefineEdge::eStageFeather;
using Orvik::ns_RefineEdge::eStageRadiusMap;
using Orvik::ns_RefineEdge::eStageRadiusMix;
using Orvik::ns_RefineEdge::eStageRadiusStr;
using Orvik::ns_RefineEdge::eStageSmooth;
using Orvik::ns_RefineEdge::stageName;

namespace {

calcParams refineRecord(int radius, int contrast)
{
    calcParams p;
    p.edgeRadius = radius;
    p.smooth = 2;
    p.contrast = contrast;
    return p;
}

} // namespace

TEST(RefineThreadConcurrency, ChangeDuringAStageIsComputedNext)
{
    const int w = 96, h = 80;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    struct Case {
        const char* name;
        int stage;
        bool restart;
        calcParams next;
    } cases[] = {
        // The restart comes while the mix runs: its work must not be taken
        // for the new record's (only Contrast differs, so it would be reused).
        {"restart in RadiusMix", eStageRadiusMix, true, refineRecord(7, 50)},
        {"restart in RadiusMix, new radius", eStageRadiusMix, true, refineRecord(10, 20)},
        // Written after the last restart test, without a restart.
        {"late request", eStageContrast, false, refineRecord(7, 50)},
    };
    for (const Case& c : cases) {
        RefineCalc t;
        t.setSourceImage(image);
        t.setSourceAlpha(alpha);
        t.request(refineRecord(7, 20));
        bool sent = false;
        t.stageHook = [&](int stage) {
            if (stage != c.stage || sent)
                return;
            sent = true;
            t.request(c.next);
            if (c.restart)
                t.restart();
        };
        runRefine(t);
        ASSERT_TRUE(sent) << c.name;
        ASSERT_TRUE(t.hasResult()) << c.name;
        EXPECT_TRUE(calcParams::equals(t.finishedParams(), c.next)) << c.name;
        EXPECT_FALSE(t.needsRun()) << c.name;
        EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), quietRefine(image, alpha, c.next)) << c.name;
    }
}

TEST(RefineThreadConcurrency, LastRequestWinsAtAnyMoment)
{
    const int w = 128, h = 96;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    const calcParams last = refineRecord(9, 35);
    const auto expected = quietRefine(image, alpha, last);
    for (bool restart : {false, true}) {
        for (int round = 0; round < 4; ++round) {
            RefineCalc t;
            t.setSourceImage(image);
            t.setSourceAlpha(alpha);
            t.request(refineRecord(12, 10));
            t.start();
            if (round > 0)
                QThread::usleep(unsigned(round * 1500));
            t.request(refineRecord(5, 60));
            t.request(last);
            if (restart)
                t.restart();
            finishLikeTheDialog(t);
            ASSERT_TRUE(t.hasResult()) << restart << round;
            EXPECT_TRUE(calcParams::equals(t.finishedParams(), last)) << restart << round;
            EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), expected) << restart << round;
        }
    }
}

TEST(RefineThreadConcurrency, CancelEndsWithoutResultAndKeepsTheRecord)
{
    const PixelPlane image = discImage(96, 80);
    const DataChannel alpha = discMask(96, 80);
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    t.request(refineRecord(7, 20));
    t.stageHook = [&](int stage) {
        if (stage == eStageRadiusMix)
            t.cancel();
    };
    runRefine(t);
    EXPECT_FALSE(t.hasResult());
    EXPECT_TRUE(calcParams::equals(t.finishedParams(), calcParams()));
    // The next run computes everything the cancel left undone.
    t.stageHook = nullptr;
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), quietRefine(image, alpha, refineRecord(7, 20)));
}

// A cancel given after start but before the run began its first pass (the
// thread was slow to be scheduled) ends the run as one given later does; the
// next start computes again.
TEST(RefineThreadConcurrency, CancelBeforeTheFirstPassHolds)
{
    const PixelPlane image = discImage(96, 80);
    const DataChannel alpha = discMask(96, 80);
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    t.request(refineRecord(7, 20));
    std::promise<void> entered, open;
    const std::shared_future<void> opened = open.get_future().share();
    // On the new thread, before run.
    const auto held = QObject::connect(
        &t, &QThread::started, &t,
        [&entered, opened] {
            entered.set_value();
            opened.wait();
        },
        Qt::DirectConnection);
    std::atomic<int> stages{0};
    t.stageHook = [&stages](int) { ++stages; };
    t.start();
    entered.get_future().wait();
    t.cancel();
    open.set_value();
    t.waitForEnd();
    QObject::disconnect(held);
    EXPECT_LE(stages, 1);
    EXPECT_FALSE(t.hasResult());
    EXPECT_TRUE(calcParams::equals(t.finishedParams(), calcParams()));

    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), quietRefine(image, alpha, refineRecord(7, 20)));
}

// A cancel in any stage leaves no channel that a later pass takes for
// complete: records the caches of the first run would serve up to the
// curve or up to the radius map, and the cancelled one itself, give what a
// quiet run gives, colours included.
TEST(RefineThreadConcurrency, CancelInAnyStageLeavesNoHalfWrittenCache)
{
    const int w = 96, h = 80;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    DataChannel blue(alpha.size(), kTypeUInt8);
    const std::uint8_t full = 255;
    blue.fillRect({20, 20, 40, 40}, &full);
    const auto record = [](int version, int radius, int transDrop, int smooth, int feather, int contrast,
                           int desaturate) {
        calcParams p;
        p.noStrokes = 0;
        p.strokeVersion = version;
        p.edgeRadius = radius;
        p.transDrop = transDrop;
        p.smooth = smooth;
        p.feather = feather;
        p.contrast = contrast;
        p.maskMode = 1;
        p.desaturate = desaturate;
        return p;
    };
    const calcParams first = record(1, 6, 50, 3, 15, 20, 40);
    const calcParams cancelled = record(2, 9, 50, 6, 25, 50, 70);
    const calcParams later[] = {record(1, 6, 50, 3, 15, 30, 40), record(1, 6, 70, 3, 15, 20, 40), cancelled};
    struct Quiet {
        std::vector<std::uint8_t> alpha;
        std::vector<std::uint16_t> colours;
    };
    const auto quiet = [&](const calcParams& p) {
        RefineCalc q;
        q.setSourceImage(image);
        q.setSourceAlpha(alpha);
        q.setMarks(DataChannel(), blue, p.strokeVersion);
        q.request(p);
        runRefine(q);
        EXPECT_TRUE(q.hasResult());
        return Quiet{refineSamples<std::uint8_t>(q.resultAlpha()),
                     refineSamples<std::uint16_t>(*q.resultColours().getChannel(kChA))};
    };
    std::vector<Quiet> expected;
    for (const calcParams& p : later)
        expected.push_back(quiet(p));
    for (const int stage : {int(eStageRadiusStr), int(eStageRadiusMap), int(eStageRadiusMix), int(eStageSmooth),
                            int(eStageFeather), int(eStageContrast), int(eStageDecontame)}) {
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(testing::Message() << stageName(stage) << ", then record " << k);
            RefineCalc t;
            t.setSourceImage(image);
            t.setSourceAlpha(alpha);
            t.setMarks(DataChannel(), blue, 1);
            t.request(first);
            runRefine(t);
            ASSERT_TRUE(t.hasResult());

            t.setMarks(DataChannel(), blue, 2);
            t.request(cancelled);
            bool hit = false;
            t.stageHook = [&](int s) {
                if (s == stage) {
                    hit = true;
                    t.cancel();
                }
            };
            runRefine(t);
            t.stageHook = nullptr;
            ASSERT_TRUE(hit);
            EXPECT_FALSE(t.hasResult());

            t.setMarks(DataChannel(), blue, later[k].strokeVersion);
            t.request(later[k]);
            runRefine(t);
            ASSERT_TRUE(t.hasResult());
            EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), expected[k].alpha);
            EXPECT_EQ(refineSamples<std::uint16_t>(*t.resultColours().getChannel(kChA)), expected[k].colours);
        }
    }
}
