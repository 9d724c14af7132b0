// The Keep list's transition and weight cells: a spin box of 10 to 100 on a
// single click while the brush uses weights, none (and drawn disabled)
// while it does not; never on the swatch column.
#include "mainwindow/SpinBoxDelegate.h"

#include <QApplication>

#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Named, not anonymous: test files of a folder share a translation unit.
namespace SpinBoxDelegateTest {

// A shown Keep list with one entry whose transition cell holds 5.
struct KeepTree {
    // The entry's transition value of 5 lies below the editor's minimum of 10 on purpose for the
    // write-back test; its weight of 100 gives the drawing test a text to find.
    explicit KeepTree(bool weightsOn)
    {
        setupColorTree(&tree, 3, weightsOn);
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, QColor(255, 0, 0));
        item->setCheckState(0, Qt::Checked);
        item->setData(1, Qt::EditRole, 5);
        item->setData(2, Qt::EditRole, 100);
        // Flags belong to the whole row, so every cell counts as editable here. When a click opens
        // no editor, that comes from how the tree and its delegate were set up and not from the
        // item.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tree.addTopLevelItem(item);
        tree.resize(300, 100);
        tree.show();
        // Clicks need a window that is really shown. The outcome is kept in a field because a
        // constructor cannot return it; tests that click assert it first.
        exposed = QTest::qWaitForWindowExposed(&tree);
    }
    void click(int column)
    {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the tree itself.
        const QRect cell = tree.visualRect(tree.model()->index(0, column));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Item views create their editors as children of the viewport. Null means that no spin box is
    // open.
    QSpinBox* editor() const { return tree.viewport()->findChild<QSpinBox*>(); }

    QTreeWidget tree;
    bool exposed = false;
};

// Makes the inherited constructors and initStyleOption public, so that a test can examine the
// style option directly without painting a cell.
struct StyleProbe : c_SpinBoxDelegate {
    using c_SpinBoxDelegate::c_SpinBoxDelegate;
    using c_SpinBoxDelegate::initStyleOption;
};


TEST(SpinBoxDelegate, ClickOpensEditorOnlyOnWeightCellsWhileWeightsAreOn)
{
    const struct {
        bool weightsOn;
        int column;
        bool opens;
    } cases[] = {
        {false, 1, false}, {false, 2, false}, {true, 1, true}, {true, 2, true}, {true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weights " << c.weightsOn << " column " << c.column);
        KeepTree keep(c.weightsOn);
        ASSERT_TRUE(keep.exposed);
        keep.click(c.column);
        EXPECT_EQ(keep.editor() != nullptr, c.opens);
    }
}

TEST(SpinBoxDelegate, EditorRaisesFiveToTenAndWritesItBack)
{
    KeepTree keep(true);
    ASSERT_TRUE(keep.exposed);
    keep.click(1);
    QSpinBox* spin = keep.editor();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 10);
    EXPECT_EQ(spin->maximum(), 100);
    // The cell holds 5, and a spin box limits what it is given to its range, so the editor shows
    // 10. Return then commits that value although the user typed nothing.
    EXPECT_EQ(spin->value(), 10);
    EXPECT_EQ(spin->styleSheet(), "QSpinBox { padding-left: 20px; }");
    QTest::keyClick(spin, Qt::Key_Return);
    // The toolkit commits the editor's value from the event queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keep.tree.topLevelItem(0)->data(1, Qt::EditRole).toInt() == 10; }));
}

TEST(SpinBoxDelegate, WeightsToggleSwitchesEditingAndLook)
{
    KeepTree keep(false);
    ASSERT_TRUE(keep.exposed);
    // Switches a tree that was set up with weights off, so the existing delegate has to change its
    // behaviour without being replaced by the caller.
    setTreeWeightsEditable(&keep.tree, true);
    keep.click(2);
    EXPECT_NE(keep.editor(), nullptr);

    QTreeWidget drop;
    // With 1 instead of 3 as the second argument, no delegate is installed on column 1.
    setupColorTree(&drop, 1, true);
    EXPECT_EQ(drop.itemDelegateForColumn(1), nullptr);
    setTreeWeightsEditable(&drop, true); // no delegate: nothing happens

    StyleProbe probe(20, true, nullptr);
    const QModelIndex cell = keep.tree.model()->index(0, 1);
    for (bool editable : {true, false}) {
        probe.setEditable(editable);
        // Each round starts from a fresh option marked enabled. The delegate must leave the mark
        // when editable and clear it when not, even though the item itself is enabled.
        QStyleOptionViewItem option;
        option.state = QStyle::State_Enabled;
        probe.initStyleOption(&option, cell);
        EXPECT_EQ(bool(option.state & QStyle::State_Enabled), editable);
    }
}

TEST(SpinBoxDelegate, IndentFollowsTheInterfaceScale)
{
    // The indent is rounded to the nearest pixel, not cut off: 20 * 1.125 = 22.5 becomes 23.
    const struct {
        double scale;
        int indent;
    } cases[] = {{1.0, 20}, {1.25, 25}, {1.5, 30}, {1.125, 23}};
    for (const auto& c : cases)
        EXPECT_EQ(scaledIndent(20, c.scale), c.indent) << c.scale;
}

TEST(SpinBoxDelegate, SelectedWeightCellIsHighlightedWithSeparator)
{
    KeepTree keep(true);
    // Both colours differ from each other and from the white background, so a single pixel tells
    // which part of the painting reached it.
    const QColor highlight(10, 200, 30), text(200, 0, 200);
    c_SpinBoxDelegate delegate(20, true, nullptr);
    for (int column : {1, 2}) {
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected;
        option.palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
        option.palette.setColor(QPalette::WindowText, text);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            delegate.paint(&painter, option, keep.tree.model()->index(0, column));
        }
        SCOPED_TRACE(column);
        EXPECT_EQ(image.pixelColor(5, 2), highlight) << "the indent is highlighted too";
        // Only column 2 has a separator at its left edge, drawn over the highlight in the
        // WindowText colour; in column 1 the highlight reaches the edge.
        EXPECT_EQ(image.pixelColor(0, 10), column == 2 ? text : highlight);
    }
}

TEST(SpinBoxDelegate, ValuesAreDrawnAfterTheIndent)
{
    KeepTree keep(true);
    c_SpinBoxDelegate delegate(20, true, nullptr);
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette.setColor(QPalette::Text, Qt::black);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, keep.tree.model()->index(0, 2)); // "100"
    }
    // Starts at the image width, a value no pixel can have, and falls to the leftmost dark column.
    // If nothing is drawn it stays at 80, which would satisfy the indent check by itself; hence
    // the separate check that it is below the width.
    int first = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x) // column 0 holds the separator
            if (image.pixelColor(x, y).lightness() < 128) // the text, not a style's row frame
                first = std::min(first, x);
    EXPECT_LT(first, image.width()) << "nothing drawn";
    EXPECT_GE(first, 20); // the indent at the tests' interface scale of 1
}

} // namespace SpinBoxDelegateTest
