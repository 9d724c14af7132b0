// Workspace tools: binding a tool and its canvas part to one workspace and
// its window, and recording commands.
#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceTool.h"
#include "DocumentTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// The tests bind one tool with its canvas part to workspaces through the static SetTool and read
// the outcome from two fakes: the window keeps the canvas tool it was last handed, and the canvas
// tool keeps the workspace it serves. Both also count their calls, which shows when a repeated
// binding does no work. The canvas tool finds its window through a lookup that the fixture
// installs, so this lookup has to be in place before a tool is bound. The last test follows a
// command to the WriteCommand signal.
class ToolWindowFake : public TestSupport::StubWindow {
public:
    void SetTool(WorkSpaceCanvasTool* tool) override
    {
        shown = tool;
        ++toolCalls;
    }

    WorkSpaceCanvasTool* shown = nullptr;
    int toolCalls = 0;
};

class CanvasToolFake : public WorkSpaceCanvasTool {
public:
    WorkSpace* ServedWorkSpace() const override { return served; }
    void SetServedWorkSpace(WorkSpace* ws) override
    {
        served = ws;
        // The window is looked up again at each change of workspace, and a null workspace clears
        // it without calling the lookup.
        window = ws ? windowOf(ws) : nullptr;
        ++serveCalls;
    }
    WorkSpaceWindow* AttachedWindow() const override { return window; }
    bool IsCompanionReady() const override { return ready; }
    void PrepareCompanion() override { ready = true; }

    // Which window belongs to which workspace, as the view knows it.
    std::function<WorkSpaceWindow*(WorkSpace*)> windowOf = [](WorkSpace*) { return nullptr; };
    WorkSpace* served = nullptr;
    WorkSpaceWindow* window = nullptr;
    bool ready = false;
    int serveCalls = 0;
};

class TestTool : public WorkSpaceTool {
public:
    void SaveParameters(SettingsGroupRW& group) const override { group.setValue(QStringLiteral("Size"), 12); }
};

struct WorkSpaceToolTest : ::testing::Test {
    WorkSpaceToolTest() : first(3, false), second(3, false)
    {
        first.SetImageWindow(&firstWindow);
        second.SetImageWindow(&secondWindow);
        auto canvasTool = std::make_unique<CanvasToolFake>();
        // The pointer is taken before ownership moves to the tool below. It is borrowed, and
        // usable only while the tool keeps its canvas part.
        canvas = canvasTool.get();
        canvas->windowOf = [this](WorkSpace* ws) -> WorkSpaceWindow* {
            return ws == &first ? &firstWindow : ws == &second ? &secondWindow : nullptr;
        };
        tool = std::make_shared<TestTool>();
        tool->SetCanvasTool(std::move(canvasTool));
    }

    // Declared before the workspaces, so the windows are destroyed after the workspaces that point
    // to them.
    ToolWindowFake firstWindow, secondWindow;
    WorkSpace first, second;
    std::shared_ptr<TestTool> tool;
    CanvasToolFake* canvas = nullptr;
};

TEST_F(WorkSpaceToolTest, BindingAttachesTheCanvasToolToTheWorkspacesWindow)
{
    WorkSpaceTool::SetTool(&first, tool);
    // GetTool hands out a WorkSpaceClient, so the tool is converted to that base before the
    // addresses are compared.
    EXPECT_EQ(first.GetTool().get(), static_cast<WorkSpaceClient*>(tool.get()));
    EXPECT_EQ(canvas->served, &first);
    EXPECT_TRUE(canvas->ready);
    EXPECT_EQ(firstWindow.shown, canvas);
    EXPECT_EQ(tool->GetImageWindow(), &firstWindow);
    EXPECT_TRUE(tool->IsAttachedToWindow());

    WorkSpaceTool::SetTool(&first, nullptr);
    EXPECT_FALSE(first.GetTool());
    EXPECT_EQ(firstWindow.shown, nullptr);
    EXPECT_EQ(canvas->served, nullptr);
    // Only the fixture's own reference is left: unbinding released the one the workspace held.
    EXPECT_EQ(tool.use_count(), 1);
}

TEST_F(WorkSpaceToolTest, SettingTheBoundToolAgainChangesNothing)
{
    WorkSpaceTool::SetTool(&first, nullptr); // none bound: nothing to do
    EXPECT_EQ(canvas->serveCalls, 0);
    EXPECT_EQ(firstWindow.toolCalls, 0);
    WorkSpaceTool::SetTool(&first, tool);
    // The counts are taken after the first binding, so any further call made by the second one
    // shows as a difference.
    const int serves = canvas->serveCalls, shows = firstWindow.toolCalls;
    WorkSpaceTool::SetTool(&first, tool);
    EXPECT_EQ(canvas->serveCalls, serves);
    EXPECT_EQ(firstWindow.toolCalls, shows);
    EXPECT_EQ(first.GetTool().get(), static_cast<WorkSpaceClient*>(tool.get()));
}

TEST_F(WorkSpaceToolTest, BindingToASecondWorkspaceUnbindsItFromTheFirst)
{
    WorkSpaceTool::SetTool(&first, tool);
    // No unbinding comes first: the second SetTool alone has to clear the first workspace and its
    // window.
    WorkSpaceTool::SetTool(&second, tool);
    EXPECT_FALSE(first.GetTool());
    EXPECT_EQ(firstWindow.shown, nullptr);
    EXPECT_EQ(second.GetTool().get(), static_cast<WorkSpaceClient*>(tool.get()));
    EXPECT_EQ(secondWindow.shown, canvas);
    EXPECT_EQ(canvas->served, &second);
}

TEST_F(WorkSpaceToolTest, AttachingAWindowHandsItTheCanvasToolOrNone)
{
    ToolWindowFake window;
    // This window belongs to neither workspace, so the canvas tool can only come from the tool
    // passed in.
    WorkSpaceTool::AttachToWindow(&first, tool.get(), &window);
    EXPECT_EQ(window.shown, canvas);
    WorkSpaceTool::AttachToWindow(&first, nullptr, &window);
    EXPECT_EQ(window.shown, nullptr);
    // A tool without a canvas part has no window to report and answers null.
    WorkSpaceTool bare;
    EXPECT_EQ(bare.GetImageWindow(), nullptr);
}

TEST_F(WorkSpaceToolTest, CommandsAreRecordedOnlyWhileRecording)
{
    QStringList written;
    // The lambda holds the test's locals by reference, so nothing may emit this signal once the
    // test body has ended.
    QObject::connect(tool.get(), &WorkSpaceTool::WriteCommand,
                     [&](const char* command, WorkSpace* ws, SettingsGroupRO* parameters) {
                         ASSERT_NE(parameters, nullptr);
                         // The comparison prints as 1 or 0, so a command sent for the first
                         // workspace with Size 12 reads "Brush 1 12".
                         written << QStringLiteral("%1 %2 %3")
                                        .arg(QString::fromLatin1(command))
                                        .arg(ws == &first)
                                        .arg(parameters->value(QStringLiteral("Size")).toInt());
                     });
    tool->SendCommand("Brush", &first);
    EXPECT_TRUE(written.isEmpty());
    tool->recording = true;
    tool->SendCommand("Brush", &first);
    EXPECT_EQ(written, QStringList{QStringLiteral("Brush 1 12")});
}

} // namespace
