#pragma once
// The hot-key editor of the options dialog: one table per group of the
// registry (icon, name, four key cells), a capture widget for the key cells,
// conflicts cleared as a key is entered, OK applying the tables to the
// entries and Default restoring the registered keys.
#include <QItemDelegate>
#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QWidget>

class QTableWidget;

namespace Orvik::GUI {
class RollupBox;
}

namespace Orvik::MainWindow {

struct HotkeyEntry;

// Captures one key with its modifiers; while only modifiers are held it
// follows them, so a lone modifier pressed and released leaves it empty.
class KeySequenceEditor : public QWidget {
    Q_OBJECT

public:
    explicit KeySequenceEditor(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QKeySequence sequence;
    // Set by the first key press after loading.
    bool changed = false;
    int group = 0;
    int column = -1;
    int row = -1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The key cells' delegate: a KeySequenceEditor for values that are key
// sequences, the sequence and its native text stored on commit.
class KeySequenceDelegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// A cell of a table; row -1 is no cell.
struct HotkeyCell {
    int row = -1;
    int column = -1;
};

// The Hot Keys page's tables over the process-wide registry. Nothing
// reaches the entries before applyTables.
class HotkeyEditor : public QObject {
    Q_OBJECT

public:
    // The dialog owns the tables and the delegate.
    explicit HotkeyEditor(QWidget* dialog);

    // One table per group 1 to 4 in its box (other ids are skipped), a row
    // per entry in registry order.
    void build(const QMap<int, GUI::RollupBox*>& boxes);
    QTableWidget* table(int group) const { return m_tables.value(group); }
    KeySequenceDelegate* delegate() const { return m_delegate; }

    void addHotkeyRow(QTableWidget* table, const HotkeyEntry& entry);
    // Empties every key cell but except that holds key.
    static void clearDuplicateKeys(QTableWidget* table, const QKeySequence& key, HotkeyCell except = {});
    static bool findDuplicateKey(const QTableWidget* table, const QKeySequence& key, HotkeyCell except = {});

    // OK: changed rows become the entries' keys, shortcuts and tooltips
    // (the dialog then saves the registry).
    void applyTables();
    // Default: registered keys back; a user key of an entry without
    // defaults stays unless it now collides.
    void resetToDefaults();
    // The table of a box sized to its header and rows (an expanded box).
    static void fitTable(QWidget* box);

public slots:
    void keySequenceEntered(QWidget* editor);
    void my_expandClicked(bool expanded);

private:
    QWidget* m_dialog;
    KeySequenceDelegate* m_delegate;
    QMap<int, QTableWidget*> m_tables;
};

} // namespace Orvik::MainWindow
