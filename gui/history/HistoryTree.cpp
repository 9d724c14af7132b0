/*
 * Passes changes of the current row on to the panel: at once when no mouse press is running,
 * otherwise through a zero timer after control has returned to the event loop. The last active row
 * is stored in the delegate alone, so setter and getter go straight there.
 */
#include "gui/history/HistoryTree.h"

#include "gui/history/HistoryDelegate.h"

#include <QTimer>

namespace Orvik::GUI {

HistoryTree::HistoryTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    m_delegate = new HistoryDelegate(this);
    setItemDelegate(m_delegate);
    connect(m_delegate, &HistoryDelegate::EndEditor, this, &HistoryTree::EndEditor);
    connect(this, &QTreeWidget::currentItemChanged, this, &HistoryTree::OnCurrentItemChanged);
}

void HistoryTree::SetLastActiveRow(int row)
{
    m_delegate->lastActiveRow = row;
}

int HistoryTree::LastActiveRow() const
{
    return m_delegate->lastActiveRow;
}

void HistoryTree::mousePressEvent(QMouseEvent* event)
{
    ++m_pressDepth;
    QTreeWidget::mousePressEvent(event);
    --m_pressDepth;
}

void HistoryTree::OnCurrentItemChanged(QTreeWidgetItem* item, QTreeWidgetItem*)
{
    if (m_pressDepth == 0) {
        emit CurrentItemChanged(item);
        return;
    }
    m_deferredItem = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    QTimer::singleShot(0, this, &HistoryTree::OnTreeHistory_currentItemChanged);
}

void HistoryTree::OnTreeHistory_currentItemChanged()
{
    // The index turns invalid once its row is removed, and the panel then gets null instead of a
    // dangling item.
    emit CurrentItemChanged(m_deferredItem.isValid() ? itemFromIndex(m_deferredItem) : nullptr);
}

} // namespace Orvik::GUI
