#pragma once
// The transition and weight cells of the Keep list: edited in place with a
// spin box of 10 to 100, indented, and drawn disabled while the Magic
// Brush does not use weights (then no editor opens at all).

#include <QStyledItemDelegate>

class QTreeWidget;

class c_SpinBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // indent: left indent of the cell content in unscaled pixels.
    c_SpinBoxDelegate(int indent, bool editable, QObject* parent);

    int indent() const { return m_indent; }
    bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
    // A single click on a transition or weight cell opens its editor.
    void onModelItemClicked(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int scaledIndent() const;

    int m_indent;
    bool m_editable;
};

// The indent at an interface scale, rounded half away from zero.
int scaledIndent(int indent, double scale);

// Prepares one colour list with columns columns (1: Drop, 3: Keep); lists
// with more than one column get the delegate, editable when weightsOn.
void setupColorTree(QTreeWidget* tree, int columns, bool weightsOn);
// Follows the brush's weight option; a tree without the delegate is left alone.
void setTreeWeightsEditable(QTreeWidget* tree, bool on);
