// Closing while the stroke thread waits in a notification for the GUI
// thread: the stop must let that notification run instead of waiting on it.
#include "support/PostedCalls.h"

#include "masking/refine/ToolUtils.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "support/QueuedCall.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Orvik;

TEST(ToolUtilsConcurrency, ClosingMidStrokeWithANotificationPendingEnds)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    for (int round = 0; round < 24; ++round) {
        tu.resetMarks(ISize{300, 200});
        tu.attachToWindow(nullptr);
        tu.pen_key_pressed(true, QPointF(50 + round, 60));
        for (int k = 1; k <= round % 5; ++k)
            tu.pen_mouse_moved(QPointF(50 + round, 60), QPointF(50 + round + 20 * k, 60 + 5 * k));
        if (round % 3 == 0)
            tu.pen_key_pressed(false, QPointF(200, 100));
        // The GUI thread is busy: the stroke thread blocks in its notification.
        QThread::msleep(unsigned(round % 4));
        tu.detachFromWindow(nullptr);
        EXPECT_FALSE(tu.strokeThread().isRunning());
        tu.resetMarks(ISize{0, 0});
        EXPECT_EQ(tu.currentStateId(), 0);
    }
}

TEST(ToolUtilsConcurrency, DestroyingDuringAStrokeEnds)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        auto tu = std::make_unique<ToolUtils>(nullptr, &group);
        tu->resetMarks(ISize{128, 128});
        tu->attachToWindow(nullptr);
        std::atomic<bool> ended{false};
        int released = 0;
        // Emitted by the stroke thread itself as it leaves its loop.
        QObject::connect(&tu->strokeThread(), &QThread::finished, [&ended] { ended = true; });
        QObject::connect(&tu->strokeThread(), &QObject::destroyed, [&released] { ++released; });
        QObject::connect(&tu->penEffect(), &QObject::destroyed, [&released] { ++released; });
        tu->pen_key_pressed(true, QPointF(64, 64));
        tu->pen_mouse_moved(QPointF(64, 64), QPointF(100, 90));
        ASSERT_TRUE(tu->strokeThread().isRunning()); // the stroke is under way
        QThread::msleep(unsigned(round % 3));
        tu.reset();
        EXPECT_TRUE(ended) << "the stroke thread was left running";
        EXPECT_EQ(released, 2) << "the stroke thread or its pen state outlived the tools";
        // Nothing of the stroke is still queued for the tools that are gone.
        QCoreApplication::processEvents();
    }
}

// Closed from inside a queued call while the stroke thread's notification
// is queued behind that call: the stop must deliver it itself.
TEST(ToolUtilsConcurrency, ClosingInsideAQueuedCallRunsTheNotificationQueuedBehindIt)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    tu.resetMarks(ISize{128, 128});
    tu.attachToWindow(nullptr);
    OrvikTest::QueuedCall call([&] { tu.detachFromWindow(nullptr); });
    // The stroke thread's notifications come through its relay.
    auto relay = [](const QObject* to) {
        return qstrcmp(to->metaObject()->className(), "Orvik::ToolNotifyRelay") == 0;
    };
    ASSERT_EQ(OrvikTest::postedCalls(relay), 0);
    tu.pen_key_pressed(true, QPointF(64, 64));
    // The stroke thread now waits in its notification, behind the call.
    ASSERT_TRUE(OrvikTest::waitUntilCallPosted(relay)) << "the stroke's notification never came";
    ASSERT_TRUE(tu.strokeThread().isRunning());
    EXPECT_TRUE(call.finish()) << "the stop never ended";
    EXPECT_FALSE(tu.strokeThread().isRunning());
}
