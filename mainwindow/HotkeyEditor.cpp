/*
 * Lets the user edit hot keys in one table per group and keeps conflicting keys apart. A key cell
 * opens a KeySequenceEditor through the shared KeySequenceDelegate. When the editor commits,
 * keySequenceEntered first clears the same key from the competing cells, then the delegate writes
 * the new one into the model. Until applyTables runs, edits and resetToDefaults change only the
 * tables; applyTables then moves the keys into the hot key entries and on to their buttons and
 * actions. Rows find their entry through the untranslated name stored in the name cell.
 */
#include "mainwindow/HotkeyEditor.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/Hotkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace Orvik::MainWindow {

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
// Column 0 holds the icon, column 1 the name, and columns 2 to 5 the keys.
constexpr int kFirstKeyColumn = 2;
constexpr int kKeyColumns = 4;

// A key cell keeps the sequence (edit role) apart from its text (display
// role); a plain item holds the two in one slot. The sequence lives in a
// private role, so a change still reaches the view.
class KeyCellItem : public QTableWidgetItem {
public:
    // One above Qt::UserRole, because that role already holds the cell's group number.
    static constexpr int kKeyRole = Qt::UserRole + 1;

    KeyCellItem(const QKeySequence& key, int group)
    {
        // Stores the key under the private role and the text under the display role. Later writers
        // must likewise set both, as setKeyAt and setModelData do, or the cell shows an outdated
        // key.
        setData(Qt::EditRole, QVariant::fromValue(key));
        QTableWidgetItem::setData(Qt::DisplayRole, key.toString(QKeySequence::NativeText));
        setData(Qt::UserRole, group);
        setTextAlignment(kCentred);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    }
    QVariant data(int role) const override
    {
        // Redirects edit reads to the private role, so the delegate gets a QKeySequence and not
        // the display text that the base class would return for the edit role.
        return QTableWidgetItem::data(role == Qt::EditRole ? kKeyRole : role);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::EditRole)
            QTableWidgetItem::setData(kKeyRole, QVariant::fromValue(value.value<QKeySequence>()));
        else
            QTableWidgetItem::setData(role, value);
    }
};

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr;
}

// AltGr has no flag here although isModifierKey accepts it. Pressed alone it adds nothing beyond
// the modifiers the event itself reports.
Qt::KeyboardModifiers modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

bool convertsToKey(const QVariant& value)
{
    return value.isValid() && value.canConvert<QKeySequence>();
}

// A missing cell reads as an empty sequence, the same as a cell without a key.
QKeySequence keyAt(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell ? cell->data(Qt::EditRole).value<QKeySequence>() : QKeySequence();
}

void setKeyAt(QTableWidget* table, int row, int column, const QKeySequence& key)
{
    if (QTableWidgetItem* cell = table->item(row, column)) {
        cell->setData(Qt::EditRole, QVariant::fromValue(key));
        cell->setData(Qt::DisplayRole, key.toString(QKeySequence::NativeText));
    }
}

// Looks the entry up by the Latin-1 name in the name cell's user role, not by the visible text,
// which may be a translation or a tool tip. Returns null for a row without a name cell, so callers
// must check.
HotkeyEntry* entryOfRow(const QTableWidget* table, int row)
{
    const QTableWidgetItem* name = table->item(row, 1);
    return name ? findHotkeyEntry(name->data(Qt::UserRole).toString().toLatin1().constData()) : nullptr;
}

} // namespace

KeySequenceEditor::KeySequenceEditor(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QSize KeySequenceEditor::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {10 * metrics.averageCharWidth(), metrics.height()};
}

// Each accepted press replaces the whole sequence, so the editor holds a single combination, not a
// series. Pressing Ctrl shows the modifier alone; pressing K while it is held gives Ctrl+K.
void KeySequenceEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->isAutoRepeat() || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock ||
        key == Qt::Key_unknown) {
        event->ignore();
        return;
    }
    // The keypad flag is dropped so that a digit from the keypad and the same digit from the main
    // row give the same key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The view's own editing keys, unless a modifier makes them a hot key.
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    // Some platforms leave a pressed modifier out of its own event.
    int value = int(modifiers | modifierOf(key));
    // A modifier's own key code is left out. Only its flag goes into the value, which is how
    // keyReleaseEvent tells an unfinished combination from a finished one.
    if (!isModifierKey(key))
        value |= key;
    sequence = QKeySequence(value);
    changed = true;
    event->accept();
    update();
}

// Takes back modifiers that were shown while waiting for a key. After Ctrl+Shift, releasing Shift
// leaves Ctrl, and releasing Ctrl as well leaves an empty sequence.
void KeySequenceEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || !isModifierKey(event->key()))
        return;
    // Any code left after masking the modifiers is a real key. The combination is then complete
    // and must survive the release: Ctrl+K stays when Ctrl goes up.
    for (int i = 0; i < sequence.count(); ++i)
        if (sequence[i] & ~Qt::KeyboardModifierMask)
            return;
    // Platforms differ on whether the released modifier is still reported.
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~Qt::KeypadModifier & ~modifierOf(event->key());
    sequence = held ? QKeySequence(int(held)) : QKeySequence();
    update();
}

void KeySequenceEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Active, QPalette::Midlight));
    // The outline drawn by drawRect extends one pixel past the rectangle's width and height, so
    // without the adjustment the right and bottom edges would fall outside the widget.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), Qt::Alignment(alignment))),
                          palette(), isEnabled(), sequence.toString(QKeySequence::NativeText));
}

QSize KeySequenceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!convertsToKey(index.data(Qt::EditRole)))
        return QItemDelegate::sizeHint(option, index);
    return {10 * option.fontMetrics.averageCharWidth(), option.fontMetrics.height()};
}

QWidget* KeySequenceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    if (!convertsToKey(index.data(Qt::EditRole)))
        return nullptr;
    auto* editor = new KeySequenceEditor(parent);
    editor->alignment = kCentred;
    return editor;
}

// Besides the key, the editor is given its group and cell, because keySequenceEntered receives
// only the editor widget and no index. Clearing changed marks the key as not yet edited.
void KeySequenceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* keys = qobject_cast<KeySequenceEditor*>(editor);
    const QVariant value = index.data(Qt::EditRole);
    if (!keys || !convertsToKey(value))
        return;
    keys->sequence = value.value<QKeySequence>();
    keys->changed = false;
    keys->update();
    keys->group = index.data(Qt::UserRole).toInt();
    keys->column = index.column();
    keys->row = index.row();
}

void KeySequenceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* keys = qobject_cast<KeySequenceEditor*>(editor);
    if (!keys || !convertsToKey(index.data(Qt::EditRole)))
        return;
    // Two writes, because KeyCellItem keeps key and text under separate roles. Setting only the
    // first would leave the old text on screen.
    model->setData(index, QVariant::fromValue(keys->sequence), Qt::EditRole);
    model->setData(index, keys->sequence.toString(QKeySequence::NativeText), Qt::DisplayRole);
}

// The delegate belongs to the dialog, since a table does not take ownership of a delegate set on
// its columns. All tables share this one, so one connection covers every group.
HotkeyEditor::HotkeyEditor(QWidget* dialog)
    : QObject(dialog), m_dialog(dialog), m_delegate(new KeySequenceDelegate(dialog))
{
    // Before any view connects: the conflicts go before the cell is stored.
    connect(m_delegate, &QAbstractItemDelegate::commitData, this, &HotkeyEditor::keySequenceEntered);
}

void HotkeyEditor::build(const QMap<int, GUI::RollupBox*>& boxes)
{
    const double scale = Style::scale();
    const int iconSide = int(29 * scale);
    const int keyWidth = int(96 * scale);
    for (auto group = hotkeyGroups().cbegin(); group != hotkeyGroups().cend(); ++group) {
        // A group without a box gets no table, and the final loop then passes over its entries.
        // Only groups 1 to 4 are built, matching the groups the conflict rules handle.
        GUI::RollupBox* box = boxes.value(group.key());
        if (group.key() < 1 || group.key() > 4 || !box)
            continue;
        box->setText(QCoreApplication::translate("HotkeysUI", group.value().toUtf8().constData()));
        box->setAnimated(false);
        connect(box, &GUI::RollupBox::expandClicked, this, &HotkeyEditor::my_expandClicked, Qt::UniqueConnection);

        auto* table = new QTableWidget(m_dialog);
        // With both scroll bars off, rows beyond the table's height could not be reached by
        // scrolling; fitTable therefore fixes the height to fit all rows.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setTabKeyNavigation(false);
        table->setAlternatingRowColors(true);
        table->setFrameShape(QFrame::NoFrame);
        table->setIconSize(QSize(iconSide, iconSide));
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::DoubleClicked);
        table->verticalHeader()->hide();
        table->setColumnCount(2 + kKeyColumns);
        table->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3"), QStringLiteral("4")});
        QHeaderView* header = table->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        table->setColumnWidth(0, iconSide);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        for (int c = kFirstKeyColumn; c < kFirstKeyColumn + kKeyColumns; ++c) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            table->setColumnWidth(c, keyWidth);
            table->setItemDelegateForColumn(c, m_delegate);
        }
        box->setContent(table, true);
        // Read only after setContent, which decides the table's parent; it is that widget's left
        // margin that is removed.
        if (QWidget* body = table->parentWidget()) {
            QMargins margins = body->contentsMargins();
            margins.setLeft(0);
            body->setContentsMargins(margins);
        }
        m_tables.insert(group.key(), table);
    }
    // Runs once all tables exist, so entries may come in any group order. Within a table the rows
    // follow the order of hotkeyEntries().
    for (const HotkeyEntry& entry : hotkeyEntries())
        if (QTableWidget* t = m_tables.value(entry.group))
            addHotkeyRow(t, entry);
}

void HotkeyEditor::addHotkeyRow(QTableWidget* table, const HotkeyEntry& entry)
{
    // Keeps the table from announcing each new cell as a change. The earlier blocking state is put
    // back at the end, so a caller that has already blocked the signals keeps them blocked.
    const bool blocked = table->blockSignals(true);
    const int row = table->rowCount();
    table->insertRow(row);
    QString name = QCoreApplication::translate("HotkeysUI", entry.name);
    QIcon icon;
    // The shown name comes from the target where possible: a button's tool tip, or an action's
    // unless it opens a menu. An entry without a target uses its action's tool tip, and whatever
    // is left keeps the translated entry name.
    if (auto* button = qobject_cast<QToolButton*>(entry.target)) {
        name = hotkeyToolTip(button->toolTip(), {});
        icon = button->icon();
    } else if (auto* action = qobject_cast<QAction*>(entry.target)) {
        if (!action->menu())
            name = hotkeyToolTip(action->toolTip(), {});
        icon = action->icon();
    } else if (!entry.target && entry.action) {
        name = entry.action->toolTip();
    }
    auto* iconItem = new QTableWidgetItem;
    iconItem->setData(Qt::DecorationRole, icon);
    iconItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(row, 0, iconItem);
    auto* nameItem = new QTableWidgetItem(name);
    // This is the link back to the entry that entryOfRow reads. It must stay untranslated.
    nameItem->setData(Qt::UserRole, QString::fromLatin1(entry.name));
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(row, 1, nameItem);
    for (int i = 0; i < kKeyColumns; ++i)
        table->setItem(row, kFirstKeyColumn + i,
                       new KeyCellItem(i < entry.keys.size() ? entry.keys[i] : QKeySequence(), entry.group));
    table->blockSignals(blocked);
}

// Empties each key cell equal to key except the one being edited. An empty key matches only cells
// that are empty already, so clearing a hot key disturbs no other. Blocking covers the table's own
// signals; its model still tells the view to repaint.
void HotkeyEditor::clearDuplicateKeys(QTableWidget* table, const QKeySequence& key, HotkeyCell except)
{
    if (!table)
        return;
    const bool blocked = table->blockSignals(true);
    for (int row = 0; row < table->rowCount(); ++row)
        for (int c = kFirstKeyColumn; c < kFirstKeyColumn + kKeyColumns; ++c)
            if (!(row == except.row && c == except.column) && keyAt(table, row, c) == key)
                setKeyAt(table, row, c, QKeySequence());
    table->blockSignals(blocked);
}

bool HotkeyEditor::findDuplicateKey(const QTableWidget* table, const QKeySequence& key, HotkeyCell except)
{
    if (!table)
        return false;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int c = kFirstKeyColumn; c < kFirstKeyColumn + kKeyColumns; ++c)
            if (!(row == except.row && c == except.column) && keyAt(table, row, c) == key)
                return true;
    return false;
}

void HotkeyEditor::keySequenceEntered(QWidget* editor)
{
    auto* keys = qobject_cast<KeySequenceEditor*>(editor);
    // An editor closed without a key press must not clear anything, so only a changed one goes on.
    if (!keys || !keys->changed)
        return;
    // Only the competing cells are handled here. The new key itself is stored afterwards by
    // setModelData, so the edited cell has to be spared in its own table.
    const QKeySequence key = keys->sequence;
    const int group = keys->group;
    QTableWidget* own = m_tables.value(group);
    const HotkeyCell cell{keys->row, keys->column};
    // Groups 1 to 3 are active everywhere: unique over every table. Group 4
    // is unique within itself and against groups 1 to 3.
    if (group >= 1 && group <= 3) {
        for (QTableWidget* t : m_tables)
            clearDuplicateKeys(t, key, t == own ? cell : HotkeyCell{});
    } else {
        clearDuplicateKeys(own, key, cell);
        for (int g = 1; g <= 3; ++g)
            clearDuplicateKeys(m_tables.value(g), key);
    }
}

void HotkeyEditor::my_expandClicked(bool expanded)
{
    if (expanded)
        if (auto* box = qobject_cast<QWidget*>(sender()))
            fitTable(box);
}

// Sums the header, each row and one extra pixel per row. A header of 24 and three rows of 30 give
// 24 + 2 + 3 * 31 = 119. Rows are resized first, because the sum depends on their final heights.
void HotkeyEditor::fitTable(QWidget* box)
{
    auto* table = box ? box->findChild<QTableWidget*>() : nullptr;
    if (!table)
        return;
    table->resizeRowsToContents();
    int height = table->horizontalHeader()->height() + 2;
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row) + 1;
    table->setFixedHeight(height);
}

void HotkeyEditor::applyTables()
{
    for (QTableWidget* table : m_tables) {
        for (int row = 0; row < table->rowCount(); ++row) {
            HotkeyEntry* entry = entryOfRow(table, row);
            if (!entry)
                continue;
            // Empty cells are dropped and the column order is kept: Ctrl+K, empty, F5 becomes the
            // list Ctrl+K, F5. That order matters, as a plain button takes only the first key.
            QList<QKeySequence> keys;
            for (int c = kFirstKeyColumn; c < kFirstKeyColumn + kKeyColumns; ++c) {
                const QKeySequence key = keyAt(table, row, c);
                if (!key.isEmpty())
                    keys.append(key);
            }
            // Entries whose keys are unchanged are left alone, along with their shortcuts and tool
            // tips.
            if (keys == entry->keys)
                continue;
            entry->keys = keys;
            auto* button = qobject_cast<QToolButton*>(entry->target);
            auto* action = qobject_cast<QAction*>(entry->target);
            // The entry's own action comes first, so a button that has one does not get the
            // shortcut as well. The same key on both would be ambiguous to Qt.
            if (entry->action)
                entry->action->setShortcuts(keys);
            else if (button)
                button->setShortcut(keys.isEmpty() ? QKeySequence() : keys.first());
            else if (action)
                action->setShortcuts(keys);
            if (button) {
                // The button's tool tip is rebuilt first, because the action then copies the
                // finished text.
                button->setToolTip(hotkeyToolTip(button->toolTip(), keys));
                if (entry->action)
                    entry->action->setToolTip(button->toolTip());
            } else if (action) {
                action->setToolTip(hotkeyToolTip(action->toolTip(), keys));
            }
        }
    }
}

// Works in two passes over the tables. The defaults must all be in place before the second pass,
// or user keys would be compared with keys that are about to be replaced. The entries themselves
// change only in applyTables.
void HotkeyEditor::resetToDefaults()
{
    for (QTableWidget* table : m_tables) {
        const bool blocked = table->blockSignals(true);
        for (int row = 0; row < table->rowCount(); ++row) {
            const HotkeyEntry* entry = entryOfRow(table, row);
            if (!entry || entry->defaultKeys.isEmpty())
                continue;
            // Writes all four columns, so a user key beyond the last default is blanked and does
            // not stay beside the defaults.
            for (int i = 0; i < kKeyColumns; ++i)
                setKeyAt(table, row, kFirstKeyColumn + i,
                         i < entry->defaultKeys.size() ? entry->defaultKeys[i] : QKeySequence());
        }
        table->blockSignals(blocked);
    }
    // User keys of entries without defaults stay unless they now collide.
    for (auto own = m_tables.cbegin(); own != m_tables.cend(); ++own) {
        QTableWidget* table = own.value();
        for (int row = 0; row < table->rowCount(); ++row) {
            const HotkeyEntry* entry = entryOfRow(table, row);
            if (!entry || !entry->defaultKeys.isEmpty())
                continue;
            for (int c = kFirstKeyColumn; c < kFirstKeyColumn + kKeyColumns; ++c) {
                const QKeySequence key = keyAt(table, row, c);
                if (key.isEmpty())
                    continue;
                // Names the cell under test so that it does not count as its own duplicate.
                const HotkeyCell cell{row, c};
                bool found = false;
                // The same group rules as in keySequenceEntered, but here the tested cell gives
                // way, not the others. If two entries without defaults share a key, the first one
                // visited loses it, and the later one then finds no conflict and keeps it.
                if (entry->group >= 1 && entry->group <= 3) {
                    for (auto t = m_tables.cbegin(); t != m_tables.cend() && !found; ++t)
                        found = findDuplicateKey(t.value(), key, t.value() == table ? cell : HotkeyCell{});
                } else {
                    found = findDuplicateKey(table, key, cell);
                    for (int g = 1; g <= 3 && !found; ++g)
                        found = findDuplicateKey(m_tables.value(g), key);
                }
                if (found)
                    setKeyAt(table, row, c, QKeySequence());
            }
        }
    }
}

} // namespace Orvik::MainWindow
