// Mark states: undo, redo, a push after undo drops the redo states, and ids
// keep growing across clear.
#include "masking/refine/StrokeHistory.h"

#include "storage/ElementTypes.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

MarkSnapshot historyState(std::uint8_t value)
{
    // Only the red plane carries the value, which is enough to tell the states apart.
    MarkSnapshot s{DataChannel(ISize{8, 8}, kTypeUInt8), DataChannel(ISize{8, 8}, kTypeUInt8)};
    s.red.fillRect(s.red.rect(), &value);
    return s;
}

std::uint8_t redOf(const MarkSnapshot& s)
{
    std::uint8_t v = 0;
    // One tile is enough to read, since historyState fills the whole plane with a single value.
    s.red.getTileValue(0, &v);
    return v;
}

} // namespace

TEST(StrokeHistory, UndoRedoAndPushAfterUndo)
{
    StrokeHistory h;
    // An empty history reports id 0 and a zero-size state, and undo returns null.
    EXPECT_EQ(h.currentId(), 0);
    EXPECT_EQ(h.current().red.width(), 0);
    EXPECT_EQ(h.undo(), nullptr);

    h.push(historyState(0));
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    h.push(historyState(10));
    h.push(historyState(20));
    EXPECT_EQ(h.currentId(), 3);
    ASSERT_NE(h.undo(), nullptr);
    ASSERT_NE(h.undo(), nullptr);
    // The first state is the floor: a failed undo leaves it current.
    EXPECT_EQ(h.undo(), nullptr);
    EXPECT_EQ(redOf(h.current()), 0);
    ASSERT_NE(h.redo(), nullptr);
    EXPECT_EQ(redOf(h.current()), 10);
    EXPECT_TRUE(h.canRedo());

    h.push(historyState(30));
    EXPECT_FALSE(h.canRedo());
    // The states are now 0, 10 and 30. The push replaced 20 but took id 4, not the dropped state's
    // 3.
    EXPECT_EQ(h.size(), 3);
    EXPECT_EQ(h.currentId(), 4);
    EXPECT_EQ(redOf(*h.undo()), 10);
    EXPECT_EQ(redOf(*h.undo()), 0);

    h.clear();
    EXPECT_EQ(h.currentId(), 0);
    EXPECT_FALSE(h.canUndo() || h.canRedo());
    h.push(historyState(0));
    EXPECT_EQ(h.currentId(), 5);
}
