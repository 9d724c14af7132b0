#include "mainwindow/StandIns.h"

#include "document/UndoTree.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleIcons.h"
#include "mainwindow/DataUtils.h"
#include "tools/quickselect/SmartTool.h"
#include "tools/selection/ShapeSelectionTool.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace Orvik::MainWindow {

namespace {

QString stateCaption(const Document::UndoRedo::sState& state)
{
    if (state.kind == Document::UndoRedo::Checkpoint)
        return state.name;
    QString caption = Document::UndoRedoTree::DisplayText(state.name);
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

} // namespace

HistoryComponent::HistoryComponent(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(3, 2, 3, 2);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeHistory"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onCurrentItemChanged(item); });
}

void HistoryComponent::connectWorkSpace(Document::WorkSpace* workspace)
{
    if (workspace == m_workspace)
        return;
    if (m_workspace)
        disconnect(m_workspace, nullptr, this, nullptr);
    m_workspace = workspace;
    if (m_workspace)
        connect(m_workspace, &Document::WorkSpace::WorkSpaceChanges, this,
                &HistoryComponent::onWorkSpaceChanges);
    updateTree();
}

void HistoryComponent::onWorkSpaceChanges(int changes)
{
    if (changes & 0xC000) // a move in the history or another node
        updateTree();
}

// Items are reused row by row, so a rebuild during the panel's own click
// never destroys the item the tree is reporting.
void HistoryComponent::updateTree()
{
    ++m_updating;
    const Document::UndoRedo* node = nullptr;
    if (m_workspace && m_workspace->GetDocument())
        node = m_workspace->UndoTree().CurrentNode();
    const int count = node ? int(node->states.size()) : 0;
    while (m_tree->topLevelItemCount() > count)
        delete m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (!item)
            item = new QTreeWidgetItem(m_tree);
        const Document::UndoRedo::sState& state = node->states[std::size_t(i)];
        item->setText(0, stateCaption(state));
        item->setIcon(0, Style::icon(state.icon));
        item->setData(0, Qt::UserRole, node->id);
        item->setData(0, Qt::UserRole + 1, i);
    }
    QTreeWidgetItem* current = node && node->position >= 0 ? m_tree->topLevelItem(node->position) : nullptr;
    m_tree->setCurrentItem(current);
    if (current)
        m_tree->scrollToItem(current);
    --m_updating;
}

void HistoryComponent::onCurrentItemChanged(QTreeWidgetItem* item)
{
    if (m_updating > 0 || !item || !m_workspace || m_workspace->IsInTransaction())
        return;
    m_workspace->SetUndoPosition(item->data(0, Qt::UserRole).toInt(),
                                 item->data(0, Qt::UserRole + 1).toInt());
}

void HistoryComponent::setControlVisible(int control, bool visible)
{
    (void)control; // the empty panel has no controls yet
    (void)visible;
}

std::unique_ptr<MyAbstractTool> makeQuickSelectionTool(::DataUtils* data)
{
    auto tool = std::make_unique<SmartTool>();
    tool->setDataUtils(data);
    return tool;
}

std::unique_ptr<MyAbstractTool> makeShapeSelectionTool(int kind, ::DataUtils* data)
{
    std::unique_ptr<ShapeSelectionTool> tool;
    switch (kind) {
    case 0:
        tool = std::make_unique<RectangleSelectionTool>();
        break;
    case 1:
        tool = std::make_unique<EllipseSelectionTool>();
        break;
    case 2:
        tool = std::make_unique<FreelinesSelectionTool>();
        break;
    default:
        tool = std::make_unique<PolylinesSelectionTool>();
        break;
    }
    if (data)
        tool->setWorkSpace(data->workspace());
    return tool;
}

} // namespace Orvik::MainWindow
