// The refine marks' owner: pen settings from the store, strokes through the
// stroke thread into the history, undo and redo, and state ids.
#include "masking/refine/ToolUtils.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "storage/PixelTransfer.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

std::vector<std::uint8_t> toolsMarks(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), 0);
    return v;
}

std::vector<std::uint8_t> toolsMarks(const DataPyramid& p)
{
    // Reads level 0 over its full rectangle. The bytes are copied into the vector within this one
    // expression, so the channel obtained here need not outlive it.
    return toolsMarks(*p.level(0).channelForRead(p.level(0).rect(), kChIndexed));
}

int markedCount(const std::vector<std::uint8_t>& v)
{
    int n = 0;
    // Any nonzero byte counts as marked, so the partly covered rim of a soft pen is included.
    for (std::uint8_t x : v)
        n += x != 0;
    return n;
}

// A stroke through the points; waits until the history announced it
// (pushes: how many announcements the stroke should add).
void drawStroke(ToolUtils& tu, QSignalSpy& changed, std::initializer_list<QPointF> points, int pushes = 1)
{
    // The baseline is taken just before the stroke, so announcements from earlier resets, undos
    // and strokes do not count towards it. The list must hold at least one point; a single point
    // gives a press and a release with no move between.
    const int before = changed.count();
    auto it = points.begin();
    tu.pen_key_pressed(true, *it);
    QPointF last = *it;
    for (++it; it != points.end(); ++it) {
        tu.pen_mouse_moved(last, *it);
        last = *it;
    }
    tu.pen_key_pressed(false, last);
    // The stroke is worked off on another thread. Both conditions are needed: no pen records left
    // to take, and the thread no longer busy with the last one it took.
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return tu.penEffect().recordCount() == 0 && tu.strokeThread().isIdle(); }));
    // The announcement can arrive after the thread has gone idle, so it gets a wait of its own.
    // With pushes = 0 this holds at once, and the exact count below does the checking.
    ASSERT_TRUE(OrvikTest::waitUntil([&] { return changed.count() >= before + pushes; }));
    EXPECT_EQ(changed.count(), before + pushes);
}

} // namespace

TEST(ToolUtils, StoredPenSettingsAreClampedAndWrittenBack)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    group.setValue("BluePen.size", 5000);
    group.setValue("RedPen.hard", -3);
    group.setValue("ErasePen.size", "wide");
    // The four stored values cover one above the range, one below it, one that is not a number and
    // one that is valid. RedPen.size and BluePen.hard are left unset to show the defaults.
    group.setValue("ErasePen.hard", 55);
    {
        ToolUtils tu(nullptr, &group);
        // PlusTool reads the BluePen keys and MinusTool the RedPen keys, so 5000 arrives here
        // limited to 3000.
        EXPECT_EQ(tu.penSettings(ToolUtils::PlusTool).size, 3000);
        EXPECT_EQ(tu.penSettings(ToolUtils::MinusTool).hard, 0);
        EXPECT_EQ(tu.penSettings(ToolUtils::MinusTool).size, 100);
        // Text that is no number does not become 0: the erase pen gets size 10, while the unset
        // red pen above gets 100.
        EXPECT_EQ(tu.penSettings(ToolUtils::EraseTool).size, 10);
        EXPECT_EQ(tu.penSettings(ToolUtils::EraseTool).hard, 55);
        // penSettings gives access to the live settings, so this assignment is what the group must
        // hold afterwards.
        tu.penSettings(ToolUtils::MinusTool).size = 250;
    }
    // The group is read only after the inner scope has destroyed the tools. By then it holds the
    // limited values, the edit to 250 and even the default 80 that was never stored.
    EXPECT_EQ(group.value("BluePen.size").toInt(), 3000);
    EXPECT_EQ(group.value("RedPen.hard").toInt(), 0);
    EXPECT_EQ(group.value("RedPen.size").toInt(), 250);
    EXPECT_EQ(group.value("BluePen.hard").toInt(), 80);
}

TEST(ToolUtils, PensMapToCodesAndSettings)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    EXPECT_EQ(tu.currentPenId(), ToolUtils::PlusTool);
    struct Case {
        int toolId, code, size;
    };
    // PlusTool comes last because it is already selected at the start; by then another pen is
    // active and selecting it is a real change.
    const Case cases[] = {{ToolUtils::MinusTool, ToolUtils::RedPen, 40},
                          {ToolUtils::EraseTool, ToolUtils::ErasePen, 60},
                          {ToolUtils::PlusTool, ToolUtils::BluePen, 300}};
    for (const Case& c : cases) {
        // The size is set before the pen is selected, and the pen tool must report it afterwards.
        tu.penSettings(c.toolId).size = c.size;
        tu.selectPen(c.toolId);
        EXPECT_EQ(tu.currentPenCode(), c.code);
        EXPECT_EQ(tu.currentPenId(), c.toolId);
        EXPECT_EQ(tu.penTool().PenSize(), c.size);
    }
    // Comparing addresses shows that the hand tool shares the eraser's settings object, so an edit
    // through either id reaches both.
    EXPECT_EQ(&tu.penSettings(ToolUtils::HandTool), &tu.penSettings(ToolUtils::EraseTool));
}

TEST(ToolUtils, EachPenStampsItsOwnSizeAsTheDiameter)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    QSignalSpy changed(&tu, &ToolUtils::UndoRedoChanged);
    tu.resetMarks(ISize{200, 150});
    tu.attachToWindow(nullptr);
    tu.penSettings(ToolUtils::MinusTool).size = 20;
    tu.penSettings(ToolUtils::MinusTool).hard = 100;
    tu.penSettings(ToolUtils::PlusTool).size = 60;
    tu.penSettings(ToolUtils::PlusTool).hard = 100;
    struct Case {
        int toolId, diameter;
        bool red;
    };
    // The sizes differ by a factor of three, so a stamp made with the other pen's size falls far
    // outside the tolerance.
    const Case cases[] = {{ToolUtils::MinusTool, 20, true}, {ToolUtils::PlusTool, 60, false}};
    for (const Case& c : cases) {
        // A fresh reset removes the previous pen's marks. Its own announcement comes before
        // drawStroke takes its baseline and so is not counted as a stroke.
        tu.resetMarks(ISize{200, 150});
        tu.selectPen(c.toolId);
        // The point is the centre of pixel (100, 75), so row 75 crosses the stamp at its widest.
        drawStroke(tu, changed, {QPointF(100.5, 75.5)});
        const auto marks = toolsMarks(c.red ? tu.redMarks() : tu.blueMarks());
        int across = 0;
        for (int x = 0; x < 200; ++x)
            across += marks[std::size_t(75) * 200 + std::size_t(x)] != 0;
        // The marked pixels in the row give the diameter, with 2 pixels allowed for the rim. Were
        // the size used as a radius, 20 would give about 40.
        EXPECT_NEAR(across, c.diameter, 2) << c.toolId;
    }
    tu.detachFromWindow(nullptr);
}

TEST(ToolUtils, UndoRedoFollowStrokes)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    QSignalSpy changed(&tu, &ToolUtils::UndoRedoChanged);
    tu.resetMarks(ISize{200, 150});
    // A reset announces itself once and leaves a single base state, which is not something to
    // undo.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(tu.canUndo());
    EXPECT_FALSE(tu.canRedo());
    EXPECT_FALSE(tu.hasHistory());
    const std::int32_t first = tu.currentStateId();
    tu.attachToWindow(nullptr);

    tu.penSettings(ToolUtils::PlusTool).size = 30;
    drawStroke(tu, changed, {QPointF(40, 40), QPointF(90, 60), QPointF(120, 70)});
    EXPECT_TRUE(tu.canUndo());
    EXPECT_FALSE(tu.canRedo());
    // The path is about 85 pixels long and the pen 30 wide, so 500 is a low bound that does not
    // depend on the exact shape of the rim.
    EXPECT_GT(markedCount(toolsMarks(tu.blueMarks())), 500);
    // The state kept in the history and the marks being displayed must agree once the stroke has
    // ended.
    EXPECT_EQ(markedCount(toolsMarks(tu.currentMarks().blue)), markedCount(toolsMarks(tu.blueMarks())));
    const std::int32_t stroked = tu.currentStateId();
    EXPECT_GT(stroked, first);

    tu.undo();
    // Three announcements so far: the reset, the stroke and the undo.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(tu.canUndo());
    EXPECT_TRUE(tu.canRedo());
    EXPECT_EQ(markedCount(toolsMarks(tu.blueMarks())), 0);
    // Undo brings back the earlier state's id along with its marks, so an id stands for the same
    // content whenever it is current.
    EXPECT_EQ(tu.currentStateId(), first);
    tu.undo(); // nothing earlier: no announcement
    EXPECT_EQ(changed.count(), 3);

    tu.redo();
    // Redo likewise returns to the stroke's own id instead of handing out a new one.
    EXPECT_EQ(tu.currentStateId(), stroked);
    EXPECT_GT(markedCount(toolsMarks(tu.blueMarks())), 500);
    tu.undo();

    // A new stroke after undo drops the redo state.
    tu.selectPen(ToolUtils::MinusTool);
    drawStroke(tu, changed, {QPointF(150, 100), QPointF(160, 110)});
    EXPECT_FALSE(tu.canRedo());
    // The id must exceed even that of the redo state just dropped. Otherwise two different sets of
    // marks could appear under one id.
    EXPECT_GT(tu.currentStateId(), stroked);
    // The new stroke builds on the undone state, so the blue stroke is absent and only red marks
    // are present.
    EXPECT_EQ(markedCount(toolsMarks(tu.blueMarks())), 0);
    EXPECT_GT(markedCount(toolsMarks(tu.redMarks())), 0);
    tu.undo();
    EXPECT_FALSE(tu.canUndo());
    tu.detachFromWindow(nullptr);
}

TEST(ToolUtils, OnlyStrokesThatTouchTheImagePushAState)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    QSignalSpy changed(&tu, &ToolUtils::UndoRedoChanged);
    tu.resetMarks(ISize{100, 100});
    tu.attachToWindow(nullptr);
    // Both points lie far outside the 100 by 100 image, so the stroke must end with no
    // announcement and no state.
    drawStroke(tu, changed, {QPointF(-400, -400), QPointF(-300, -350)}, 0);
    EXPECT_FALSE(tu.canUndo());
    // Erasing where nothing is marked still records a state.
    tu.selectPen(ToolUtils::EraseTool);
    // What counts is that the stroke reaches the image, not that it alters a pixel: both planes
    // stay empty and there is still one state to undo.
    drawStroke(tu, changed, {QPointF(50, 50)});
    EXPECT_TRUE(tu.canUndo());
    EXPECT_EQ(markedCount(toolsMarks(tu.redMarks())) + markedCount(toolsMarks(tu.blueMarks())), 0);
    tu.detachFromWindow(nullptr);
}

TEST(ToolUtils, StateIdsAreNeverReused)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineTools");
    ToolUtils tu(nullptr, &group);
    QSignalSpy changed(&tu, &ToolUtils::UndoRedoChanged);
    // Collects ids across all rounds. insert reports false for a value already present, so the
    // reset and stroke ids of three rounds must be six different numbers.
    std::set<std::int32_t> seen;
    for (int round = 0; round < 3; ++round) {
        tu.resetMarks(ISize{64, 64});
        EXPECT_TRUE(seen.insert(tu.currentStateId()).second);
        tu.attachToWindow(nullptr);
        drawStroke(tu, changed, {QPointF(20, 20)});
        EXPECT_TRUE(seen.insert(tu.currentStateId()).second);
        tu.detachFromWindow(nullptr);
        tu.resetMarks(ISize{0, 0});
        // Resetting to a zero size leaves no state and no pyramid levels. Id 0 stands for that
        // empty condition and is not put into the set, as it recurs in each round.
        EXPECT_EQ(tu.currentStateId(), 0);
        EXPECT_EQ(tu.redMarks().levelCount(), 0);
    }
}
