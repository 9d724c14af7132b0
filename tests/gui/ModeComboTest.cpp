// The blend-mode combo boxes: contents, selection, reconfiguration in place.

#include "document/blending/LayerCombiner.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::Document::LayerCombiner;

namespace {

// Qt::UserRole holds the mode number of an item. An item without one reads as 0, because toInt on
// an invalid QVariant gives 0, and so the gaps between the groups appear as zeros in the expected
// lists.
QList<int> codes(const QComboBox& c)
{
    QList<int> out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemData(i, Qt::UserRole).toInt();
    return out;
}

} // namespace

TEST(ModeCombo, FillsEveryOfferedModeWithItsHint)
{
    QComboBox combo;
    LayerCombiner::FillModeCombo(&combo, true, false, 31);
    // This is the order of the list, not of the numbers: 34 comes before 33.
    const QList<int> expected{1, 0, 2, 3, 0, 10, 11, 12, 13, 14, 0, 20, 21, 22, 23, 24, 0,
                              30, 31, 32, 34, 33, 35, 36, 0, 40, 41, 42, 43, 0, 51, 52, 53, 54};
    EXPECT_EQ(codes(combo), expected);
    EXPECT_EQ(combo.count(), 34);
    EXPECT_EQ(combo.maxVisibleItems(), 34);
    EXPECT_EQ(combo.property("typeTag").toInt(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Soft Light"));
    EXPECT_TRUE(combo.itemData(combo.currentIndex(), Qt::UserRole + 1)
                    .toString()
                    .startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>Soft Light</b><br><br>The image")));
}

TEST(ModeCombo, SameConfigurationOnlySelectsAndOtherOnesAdjustInPlace)
{
    QComboBox combo;
    LayerCombiner::FillModeCombo(&combo, true, 2);
    // The spy is made after the first fill, so it counts only what later calls emit. One signal
    // means that the index went straight from mode 2 to mode 40.
    QSignalSpy changed(&combo, qOverload<int>(&QComboBox::currentIndexChanged));
    const QList<int> before = codes(combo);
    LayerCombiner::FillModeCombo(&combo, true, 40);
    EXPECT_EQ(codes(combo), before);
    EXPECT_EQ(combo.currentData().toInt(), 40);
    EXPECT_EQ(changed.count(), 1);

    // Dropping Pass Through removes the first two items and keeps the rest.
    LayerCombiner::FillModeCombo(&combo, false, 40);
    EXPECT_EQ(codes(combo), before.mid(2));
    EXPECT_EQ(combo.currentData().toInt(), 40);

    // Excluding Dissolve: asking for it selects item 0; bringing it back
    // puts it after Normal.
    LayerCombiner::FillModeCombo(&combo, false, true, 3);
    // findData and currentData use Qt::UserRole by default, the role that codes reads; -1 means
    // that mode 3 is not in the list.
    EXPECT_EQ(combo.findData(3), -1);
    EXPECT_EQ(combo.currentIndex(), 0);
    LayerCombiner::FillModeCombo(&combo, true, false, 3);
    EXPECT_EQ(codes(combo), before);
    EXPECT_EQ(combo.currentData().toInt(), 3);

    LayerCombiner::RetranslateModeCombo(&combo);
    // Normal is at 2 because Pass Through and the gap after it take 0 and 1; the gap has to stay
    // without text.
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Normal"));
    EXPECT_EQ(combo.itemText(1), QString());
}
