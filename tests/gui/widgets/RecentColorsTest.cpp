/*
 * Exercises a row of remembered colours through its public calls, comparing the whole row as a
 * list of strings after each step. Pushing fills the cells from the front, clearing a cell leaves
 * a gap that still counts as filled, and saving and loading carry both colours and gaps through an
 * in-memory settings store. Each test builds its row before using it, because the cells exist only
 * after build.
 */
#include "gui/widgets/RecentColors.h"

#include "WidgetTestSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "gui/widgets/ColorWidget.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::GUI::RecentColors;

namespace {

ColorExchange recentRgb(int r, int g, int b, int a = 255)
{
    return ColorExchange(QColor(r, g, b, a));
}

// The remembered colours, first = most recent; "-" for an emptied cell.
QStringList remembered(const RecentColors& row)
{
    QStringList names;
    // The loop runs over the filled cells rather than all cells, so an emptied cell shows up as
    // "-" while cells not yet reached are left out.
    for (int i = 0; i < row.filled(); ++i) {
        const auto* cell = row.cells()[std::size_t(i)];
        // HexArgb keeps the alpha in the name, so two colours that differ only in alpha compare as
        // different.
        names << (cell->isEmpty() ? QStringLiteral("-") : cell->color().toQColor().name(QColor::HexArgb));
    }
    return names;
}

QString argb(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a).name(QColor::HexArgb);
}

} // namespace

TEST(RecentColors, PushOrdersMostRecentFirst)
{
    RecentColors row;
    row.build(5);
    row.build(3); // built once
    ASSERT_EQ(row.cells().size(), 5u);

    for (int v : {1, 2, 3})
        row.PushColor(recentRgb(v, 0, 0));
    EXPECT_EQ(remembered(row), (QStringList{argb(3, 0, 0), argb(2, 0, 0), argb(1, 0, 0)}));

    // A, B, C remembered as C B A: pushing A brings it to the front.
    row.PushColor(recentRgb(1, 0, 0));
    EXPECT_EQ(remembered(row), (QStringList{argb(1, 0, 0), argb(3, 0, 0), argb(2, 0, 0)}));

    // The first colour again: nothing, and the changed flag is left alone.
    row.changed = false;
    row.PushColor(recentRgb(1, 0, 0));
    EXPECT_FALSE(row.changed);
    EXPECT_EQ(row.filled(), 3);

    // Alpha alone makes a new colour.
    row.PushColor(recentRgb(1, 0, 0, 128));
    EXPECT_TRUE(row.changed);
    EXPECT_EQ(remembered(row).first(), argb(1, 0, 0, 128));
    EXPECT_EQ(row.filled(), 4);

    // A full row drops its last colour.
    for (int v : {7, 8})
        row.PushColor(recentRgb(0, v, 0));
    // Four colours were held and two are added to five cells, so one has to go: (2, 0, 0), which
    // stood last.
    EXPECT_EQ(row.filled(), 5);
    EXPECT_EQ(remembered(row),
              (QStringList{argb(0, 8, 0), argb(0, 7, 0), argb(1, 0, 0, 128), argb(1, 0, 0), argb(3, 0, 0)}));
}

TEST(RecentColors, EmptiedCellStopsTheShift)
{
    RecentColors row;
    row.build(5);
    for (int v : {1, 2, 3, 4})
        row.PushColor(recentRgb(v, 0, 0));
    // The row reads 4 3 2 1 here, so this empties the cell that holds 3. The next push moves 4
    // into that gap and stops there: 2 and 1 keep their cells and the filled count stays 4.
    row.cells()[1]->clearColor(); // the user's right click
    row.PushColor(recentRgb(9, 0, 0));
    EXPECT_EQ(remembered(row), (QStringList{argb(9, 0, 0), argb(4, 0, 0), argb(2, 0, 0), argb(1, 0, 0)}));
    EXPECT_EQ(row.filled(), 4);
}

TEST(RecentColors, SaveAndLoadShareOnePlace)
{
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    {
        RecentColors row;
        row.build(5);
        row.PushColor(recentRgb(0, 0, 200));
        row.PushColor(recentRgb(50, 60, 70));
        row.cells()[1]->clearColor();
        row.save(root);
        EXPECT_FALSE(row.changed);
    }
    const Orvik::SettingsGroupRO place(&store, QStringLiteral("Gradient/RecentColors"));
    // The emptied cell is counted and keeps its position, stored as an Empty flag without any
    // colour data. That is how the gap comes back at the same index after loading.
    EXPECT_EQ(place.value(QStringLiteral("Count")).toInt(), 2);
    EXPECT_TRUE(place.value(QStringLiteral("Point_1/Empty")).toBool());
    EXPECT_FALSE(place.contains(QStringLiteral("Point_1/Color/colorSpace")));

    RecentColors other;
    other.build(5);
    other.load(root);
    EXPECT_EQ(remembered(other), (QStringList{argb(50, 60, 70), QStringLiteral("-")}));

    // A stored count above the cell count loads what fits.
    Orvik::SettingsGroupRW named(&store, QStringLiteral("Shapes/Fill"));
    // Nine points are stored but the row has five cells, so Point_0 to Point_4 are loaded and the
    // last colour is (4, 4, 4).
    named.setValue(QStringLiteral("Count"), 9);
    for (int i = 0; i < 9; ++i) {
        Orvik::SettingsGroupRW point(named, QStringLiteral("Point_%1").arg(i));
        ColorExchange::write(point, "Color", recentRgb(i, i, i));
    }
    RecentColors five;
    five.build(5);
    five.load(named);
    EXPECT_EQ(five.filled(), 5);
    EXPECT_EQ(remembered(five).last(), argb(4, 4, 4));
}

TEST(RecentColors, PressingFilledCellsOffersTheirColour)
{
    RecentColors row;
    row.build(5);
    row.PushColor(recentRgb(20, 30, 40));
    QSignalSpy selected(&row, &RecentColors::ColorSelected);
    // With one colour pushed only cell 0 is filled, so a press on cell 1 must emit nothing before
    // the press on cell 0 is counted.
    pressAt(row.cells()[1], QPoint(7, 7));
    EXPECT_EQ(selected.count(), 0);
    pressAt(row.cells()[0], QPoint(7, 7));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<ColorExchange>().toQColor(), QColor(20, 30, 40));
}
