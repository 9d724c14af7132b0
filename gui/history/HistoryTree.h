#pragma once
// The list of the history panel: a one-column tree painted by its own
// delegate. A click reaches the panel only after the tree has finished the
// press (selection, expansion, start of editing), as one deferred
// CurrentItemChanged.

#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace Orvik::GUI {

class HistoryDelegate;

// Item data roles of the history list, column 0.
enum HistoryRole : int {
    NodeRole = Qt::UserRole,     // the item's node address, 64-bit
    RowRole = Qt::UserRole + 1,  // pre-order row number from 1
    LastRowRole = Qt::UserRole + 2, // last row number of the subtree
    ChildCountRole = Qt::UserRole + 3, // number of children (only with children)
    PlainRole = Qt::UserRole + 4, // 1 for plain states and folded runs
    BrushIconRole = Qt::UserRole + 5, // the history-brush icon or an empty one
};

class HistoryTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit HistoryTree(QWidget* parent = nullptr);

    void SetLastActiveRow(int row);
    int LastActiveRow() const;
    HistoryDelegate* Delegate() const { return m_delegate; }
    QTreeWidgetItem* ItemFromIndex(const QModelIndex& index) const { return itemFromIndex(index); }
    QModelIndex IndexFromItem(const QTreeWidgetItem* item) const { return indexFromItem(item); }

signals:
    void CurrentItemChanged(QTreeWidgetItem* current);
    void EndEditor(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void OnCurrentItemChanged(QTreeWidgetItem* item, QTreeWidgetItem* previous);
    void OnTreeHistory_currentItemChanged();

private:
    HistoryDelegate* m_delegate = nullptr;
    int m_pressDepth = 0;
    // Held as an index: the panel may rebuild the list before the queued call.
    QPersistentModelIndex m_deferredItem;
};

} // namespace Orvik::GUI
