// The History box of the window: the states of the edits made in it, the
// current one selected, following undo and a click on a row.
#include "MainWindowFixture.h"

#include "document/UndoTree.h"
#include "document/WorkSpace.h"
#include "gui/history/HistoryComponent.h"

#include <QToolButton>
#include <QTreeWidget>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

QStringList historyRows(const QTreeWidget& tree)
{
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        rows << tree.topLevelItem(i)->text(0);
    return rows;
}

int currentHistoryRow(const QTreeWidget& tree)
{
    return tree.currentItem() ? tree.indexOfTopLevelItem(tree.currentItem()) : -1;
}

} // namespace

TEST(HistoryBox, ListsTheEditsAndFollowsUndoAndClicks)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    auto* tree = window->historyComponent->findChild<QTreeWidget*>(QStringLiteral("treeHistory"));
    ASSERT_NE(tree, nullptr);
    Document::WorkSpace& ws = window->workSpace();
    const int before = int(ws.UndoTree().CurrentNode()->states.size());

    window->AllSelect();
    window->delInnerSelect(); // a masking edit: the mask cleared under the selection
    window->DeSelect();
    const Document::UndoRedo* node = ws.UndoTree().CurrentNode();
    ASSERT_EQ(int(node->states.size()), before + 3);
    QStringList expected;
    for (const Document::UndoRedo::sState& state : node->states)
        expected << Document::UndoRedoTree::DisplayText(state.name);
    for (int i = before; i < expected.size(); ++i)
        EXPECT_FALSE(expected[i].isEmpty()) << i;
    EXPECT_EQ(historyRows(*tree), expected);
    EXPECT_EQ(currentHistoryRow(*tree), node->position);
    EXPECT_EQ(node->position, before + 2);

    window->btnUndo->click();
    EXPECT_EQ(currentHistoryRow(*tree), before + 1);
    EXPECT_EQ(historyRows(*tree), expected); // undone states stay listed

    // A click on the first edit goes back to the state it made.
    QTreeWidgetItem* first = tree->topLevelItem(before);
    ASSERT_NE(first, nullptr);
    tree->scrollToItem(first);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
    QCoreApplication::processEvents(); // the list reports a click once the press is handled
    node = ws.UndoTree().CurrentNode();
    EXPECT_EQ(node->position, before);
    EXPECT_EQ(static_cast<const Document::UndoTreeDocument*>(ws.GetDocument().data()),
              node->states[std::size_t(before)].document.data());
    EXPECT_EQ(currentHistoryRow(*tree), before);
    EXPECT_EQ(historyRows(*tree), expected);
}
