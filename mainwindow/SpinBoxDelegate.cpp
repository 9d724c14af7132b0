/*
 * Draws and edits the indented number cells of a colour tree, and sets up such trees.
 * setupColorTree gives columns 1 and 2 one shared delegate; as the tree's own edit triggers are
 * off, a click goes to onModelItemClicked, which asks the view to edit, and the view calls
 * createEditor, setEditorData and setModelData in turn. m_editable governs both whether an editor
 * opens and whether the cell is drawn enabled.
 */
#include "mainwindow/SpinBoxDelegate.h"

#include "gui/style/StyleScaling.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QSpinBox>
#include <QTreeWidget>

#include <cmath>

int scaledIndent(int indent, double scale)
{
    // For example 20 at 1.25 gives 25, and 5 at 1.5 gives 7.5, rounded to 8.
    return int(std::lround(indent * scale));
}

c_SpinBoxDelegate::c_SpinBoxDelegate(int indent, bool editable, QObject* parent)
    : QStyledItemDelegate(parent), m_indent(indent), m_editable(editable)
{
}

int c_SpinBoxDelegate::scaledIndent() const
{
    return ::scaledIndent(m_indent, Orvik::Style::scale());
}

void c_SpinBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class paints only the shifted rectangle, so the highlight is filled over the full
    // cell first; otherwise the indent would stay an unselected strip.
    if (option.state & QStyle::State_Selected) {
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                    : QPalette::Inactive;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    QStyleOptionViewItem moved(option);
    moved.rect.setLeft(moved.rect.left() + scaledIndent());
    QStyledItemDelegate::paint(painter, moved, index);
    // Separator at the left edge of column 2, drawn in the unshifted rectangle. The painter is
    // shared by the cells, so the pen is restored afterwards.
    if (index.column() == 2) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
        painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        painter->restore();
    }
}

QWidget* c_SpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    if (!m_editable)
        return nullptr;
    auto* spin = new QSpinBox(parent);
    spin->setRange(10, 100);
    spin->setSingleStep(1);
    // Same indent as in paint, so the number does not jump to the cell's edge when the editor
    // opens.
    spin->setStyleSheet(QStringLiteral("QSpinBox { padding-left: %1px; }").arg(scaledIndent()));
    return spin;
}

void c_SpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The spin box clamps to its range: a model value of 5 shows as 10, and 10 is what
    // setModelData writes back.
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(index.data(Qt::EditRole).toInt());
}

void c_SpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes in text still being typed, so that value() matches what the user sees.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
}

void c_SpinBoxDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Affects the drawing only: the item's own flags stay, so rows remain selectable while weights
    // are off.
    if (!m_editable)
        option->state &= ~QStyle::State_Enabled;
}

void c_SpinBoxDelegate::onModelItemClicked(const QModelIndex& index)
{
    if (index.column() == 0)
        return;
    // The view is found through sender(), so the slot works only when invoked by a view's signal.
    if (auto* view = qobject_cast<QAbstractItemView*>(sender()))
        view->edit(index);
}

void setupColorTree(QTreeWidget* tree, int columns, bool weightsOn)
{
    tree->show();
    tree->clear();
    tree->setColumnCount(columns);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells open their editor on a single click through the delegate;
    // double clicks on the swatch recolour it.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setRootIsDecorated(false);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(columns == 1);
    if (columns > 1) {
        auto* delegate = new c_SpinBoxDelegate(20, true, tree);
        QObject::connect(tree, &QTreeWidget::clicked, delegate, &c_SpinBoxDelegate::onModelItemClicked);
        delegate->setEditable(weightsOn);
        tree->setItemDelegateForColumn(1, delegate);
        if (columns > 2)
            tree->setItemDelegateForColumn(2, delegate);
    }
    // Sets all sections at once, so it has to come before the calls for single columns, which it
    // would overwrite.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (columns > 1)
        header->setSectionResizeMode(1, QHeaderView::Fixed);
    if (columns > 2)
        header->setSectionResizeMode(2, QHeaderView::Fixed);
}

void setTreeWeightsEditable(QTreeWidget* tree, bool on)
{
    // Columns 1 and 2 share the delegate, so column 1 is enough. setEditable only stores the flag;
    // the repaint makes the change visible.
    if (auto* delegate = qobject_cast<c_SpinBoxDelegate*>(tree->itemDelegateForColumn(1))) {
        delegate->setEditable(on);
        tree->viewport()->update();
    }
}
