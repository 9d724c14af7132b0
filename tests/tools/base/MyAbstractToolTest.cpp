/*
 * Checks the tool base class through two small subclasses, one keeping a size per tool id and
 * logging cursor states, the other leaving the base's behaviour as it is. The current id selects
 * what a tool answers: titles, icons, hints and the sizes all follow the last setToolId, so the
 * tests switch the id before they read or write. The last test attaches tools to a fixture's
 * window and follows their viewport and cursor calls.
 */
#include "tools/base/DataUtils.h" // compiled here: the holder has no source of its own
#include "tools/base/MyAbstractTool.h"

#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Orvik::MyAbstractTool;
using Orvik::ToolParameterMap;

namespace {

// A tool with one parameter per id, as the brush serves several ids.
class SizeTool : public MyAbstractTool {
public:
    using MyAbstractTool::MyAbstractTool;
    // Keyed by tool id; reading an id that was never set adds it with size 0.
    std::map<int, int> sizes;
    std::vector<int> cursorStates;

    void UpdateCursor(int state) override { cursorStates.push_back(state); }
    void getToolParameters(ToolParameterMap& map) override
    {
        // Drops keys left by another tool, so the map holds this tool's parameters alone.
        map.clear();
        map.insert(QStringLiteral("penSize"), sizes[toolId()]);
    }
    void setToolParameters(const ToolParameterMap& map) override
    {
        // Without this test a map lacking the key would set the size to 0.
        if (map.contains(QStringLiteral("penSize")))
            sizes[toolId()] = map.value(QStringLiteral("penSize")).toInt();
    }
};

// Adds nothing to the base.
class BareTool : public MyAbstractTool {
public:
    using MyAbstractTool::MyAbstractTool;
    void UpdateCursor(int) override {}
};

} // namespace

TEST(MyAbstractTool, RegistryAnswersForTheCurrentId)
{
    BareTool tool;
    EXPECT_EQ(tool.toolId(), 0);
    tool.setToolTitle(6, QLatin1String("PluginUIClass"), QLatin1String("Magic Brush"));
    tool.setToolIcon(6, QLatin1String("tools/magic_brush"));
    tool.setToolTitle(14, QLatin1String("UndoRedo"), QLatin1String("Rectangle Selection"));
    tool.setToolIcon(14, QLatin1String("tools/rectangle_selection"));
    tool.setToolHint(14, QLatin1String("RectangleSelectionTool_HINT"));

    struct Case {
        int id;
        const char* context;
        const char* title;
        const char* icon;
        const char* hint;
    };
    // Id 6 has a title and icon but no hint; 0 and 99 were never registered and must give empty
    // strings.
    const Case cases[] = {
        {6, "PluginUIClass", "Magic Brush", "tools/magic_brush", ""},
        {14, "UndoRedo", "Rectangle Selection", "tools/rectangle_selection", "RectangleSelectionTool_HINT"},
        {0, "", "", "", ""},
        {99, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tool.setToolId(c.id);
        EXPECT_EQ(tool.toolContext(), QLatin1String(c.context));
        EXPECT_EQ(tool.toolTitle(), QLatin1String(c.title));
        EXPECT_EQ(tool.toolIcon(), QLatin1String(c.icon));
        EXPECT_EQ(tool.toolHint(), QLatin1String(c.hint));
    }

    // Registering again replaces the entry.
    tool.setToolIcon(6, QLatin1String("tools/erase"));
    // The loop left the id at 99, so 6 has to be selected again before its icon is read.
    tool.setToolId(6);
    EXPECT_EQ(tool.toolIcon(), QLatin1String("tools/erase"));
}

TEST(MyAbstractTool, BaseParametersAndPanelAreEmpty)
{
    BareTool tool;
    // Starts with a key in it, to show that the base empties the map and does not merely add
    // nothing.
    ToolParameterMap map{{QStringLiteral("stale"), 1}};
    tool.getToolParameters(map);
    EXPECT_TRUE(map.isEmpty());
    tool.setToolParameters({{QStringLiteral("penSize"), 5}});
    EXPECT_EQ(tool.CreateParamsUI(), nullptr);
    EXPECT_EQ(tool.InputFlags(), 1u);
    EXPECT_EQ(BareTool(true, nullptr).InputFlags(), 2u);
}

TEST(MyAbstractTool, ParameterMapsRoundTripPerId)
{
    // What the main window does when it switches between two ids of one
    // object: store the map of the id it leaves, restore the next one's.
    SizeTool tool;
    std::map<int, ToolParameterMap> stored;
    stored[6].insert(QStringLiteral("penSize"), 100);
    stored[9].insert(QStringLiteral("penSize"), 50);
    std::vector<int> active;
    auto activate = [&](int id) {
        for (int other : active) {
            // A reference, so getToolParameters below writes straight into the stored map.
            ToolParameterMap& map = stored[other];
            if (other == id || map.isEmpty())
                continue;
            // Must come before the read, which takes the size of the current id: activate(9) saves
            // 130 under 6, then restores 50 for 9.
            tool.setToolId(other);
            tool.getToolParameters(map);
        }
        tool.setToolId(id);
        tool.setToolParameters(stored[id]);
        active.push_back(id);
    };

    activate(6);
    tool.sizes[6] = 130;
    activate(9);
    EXPECT_EQ(tool.sizes[9], 50);
    EXPECT_EQ(stored[6].value(QStringLiteral("penSize")).toInt(), 130);
    tool.sizes[9] = 20;
    activate(6);
    EXPECT_EQ(tool.sizes[6], 130);
    EXPECT_EQ(stored[9].value(QStringLiteral("penSize")).toInt(), 20);

    // A map without the key leaves the value alone.
    tool.setToolParameters({{QStringLiteral("other"), 1}});
    EXPECT_EQ(tool.sizes[6], 130);
}

TEST(MyAbstractTool, ViewportFollowsTheAttachedWindow)
{
    SizeTool first;
    EXPECT_EQ(first.ToolViewport(), nullptr);

    Orvik::Test::ImageWindowFixture f(64, 48);
    first.AttachWindow(f.window.get());
    ASSERT_NE(f.window->MasterViewport(), nullptr);
    EXPECT_EQ(first.ToolViewport(), f.window->MasterViewport());
    // With true as first argument the tool takes the slave viewport of the same window.
    SizeTool second(true, nullptr);
    second.AttachWindow(f.window.get());
    EXPECT_EQ(second.ToolViewport(), f.window->SlaveViewport());
    second.DetachWindow();
    // This tool was declared before the fixture and outlives its window, so it is detached while
    // the window still exists.
    first.DetachWindow();
    EXPECT_EQ(first.ToolViewport(), nullptr);

    // Entering and leaving refresh and release the cursor.
    first.enterEvent({1, 1});
    first.leaveEvent({1, 1});
    // Entering gives state 0 and leaving 2; comparing the whole list also shows that attaching and
    // detaching logged no state.
    EXPECT_EQ(first.cursorStates, (std::vector<int>{0, 2}));
}
