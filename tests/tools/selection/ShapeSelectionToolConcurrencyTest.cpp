// Escape while the tool's job feathers a shape on its own thread: the job
// stops and its transaction is rolled back, whenever the key comes.
#include "SelectionToolFixture.h"

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::Test::SelectionToolFixture;

TEST(ShapeSelectionToolJob, EscapeDuringAFeatheredJobRollsBack)
{
    SelectionToolFixture s(1, {1200, 900}, 0.25);
    ToolParameterMap map;
    map.insert(QStringLiteral("Feather"), 250);
    s.tool->setToolParameters(map);
    const int before = s.undoStates();
    s.drag(s.view(100, 100), s.view(1100, 800));
    ASSERT_TRUE(s.tool->shapeOutline().IsVisible());
    s.key(Qt::Key_Escape, false);
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before);
    EXPECT_FALSE(s.ws->IsInTransaction());
    EXPECT_TRUE(s.placedBounds().isEmpty());
    EXPECT_FALSE(s.tool->jobBusy());

    // The tool takes the next shape as usual.
    s.clockMs += 1000;
    s.drag(s.view(200, 200), s.view(600, 500));
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before + 1);
    EXPECT_FALSE(s.placedBounds().isEmpty());
}
