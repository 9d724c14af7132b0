// Closing while the stroke thread waits in a notification for the GUI
// thread: the stop must let that notification run instead of waiting on it.
#include "masking/refine/ToolUtils.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"

#include <QThread>

#include <gtest/gtest.h>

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
        auto tu = std::make_unique<ToolUtils>(nullptr, &group);
        tu->resetMarks(ISize{128, 128});
        tu->attachToWindow(nullptr);
        tu->pen_key_pressed(true, QPointF(64, 64));
        tu->pen_mouse_moved(QPointF(64, 64), QPointF(100, 90));
        QThread::msleep(unsigned(round % 3));
        tu.reset();
    }
}
