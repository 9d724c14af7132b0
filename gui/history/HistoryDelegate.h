#pragma once
// Paints the rows of the history list: undone plain states dimmed, the
// number of children at the right end, the history-brush icon before it;
// places and commits the editor that renames checkpoints.

#include <QIcon>
#include <QItemDelegate>
#include <QVariant>

class QTreeWidgetItem;

namespace Orvik::GUI {

class HistoryDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit HistoryDelegate(QObject* parent = nullptr);

    // Rows after this one (roles 257/258) belong to undone states.
    int lastActiveRow = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    void EndEditor(QTreeWidgetItem* item);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;

private:
    // Per painted item (paint is const, the item delegate's interface).
    mutable bool m_dimmed = false;
    mutable QVariant m_childCount;
    mutable QIcon m_trailingIcon;
};

} // namespace Orvik::GUI
