// Escape while the tool's job feathers a shape on its own thread: the job
// stops and its transaction is rolled back, whenever the key comes.
#include "SelectionToolFixture.h"

#include "view/ProgressWidgets.h"

#include <QPointer>
#include <QWidget>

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

// The tool's progress bar comes from the window's factory when the tool is
// made current, is placed over the view around each job and goes with the tool.
TEST(ShapeSelectionToolJob, ProgressBarIsPlacedAroundTheJobAndGoesWithTheTool)
{
    struct Made {
        QPointer<QWidget> bar;
        DataStorage::ProgressData* progress = nullptr;
        QWidget* parent = nullptr;
        int count = 0;
    } made;
    DataView::setProgressWidgetFactory([&made](DataStorage::ProgressData* progress, QWidget* parent) {
        made.bar = new QWidget(parent);
        made.progress = progress;
        made.parent = parent;
        ++made.count;
        return made.bar.data();
    });
    struct Unset {
        ~Unset() { DataView::setProgressWidgetFactory(nullptr); }
    } unset;

    SelectionToolFixture s(1, {600, 400});
    ASSERT_EQ(made.count, 1);
    EXPECT_EQ(made.progress, &s.tool->job().Progress());
    EXPECT_EQ(made.parent, s.f.window.get());
    EXPECT_EQ(made.bar->windowFlags() & Qt::Tool, Qt::WindowFlags());

    ToolParameterMap map;
    map.insert(QStringLiteral("Feather"), 20);
    s.tool->setToolParameters(map);
    s.drag(s.view(50, 50), s.view(500, 300));
    s.settleJob();
    // Placed while the job ran (the window makes it a floating tool), gone after.
    EXPECT_EQ(made.bar->windowFlags() & Qt::Tool, Qt::Tool);
    EXPECT_EQ(s.f.window->GetProgressWidget(), nullptr);
    EXPECT_FALSE(s.placedBounds().isEmpty());

    s.f.window->SetTool(nullptr);
    EXPECT_TRUE(made.bar.isNull());
}
