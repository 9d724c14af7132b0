/*
 * Checks how four slider rows show a colour in the space picked by setupSliders, and what they
 * report when edited. The tests lay out the rows first and set a colour afterwards, then read back
 * the rows that are not hidden. A colour set by the program is expected to stay silent, while
 * userSets imitates an edit by changing a row and emitting its valueChanged. Space numbers 0 and 1
 * give a lone L row, 2 RGB, 3 CMYK, 4 Lab, and 5 leaves no row shown.
 */
#include "gui/widgets/ColorSpaceSliders.h"

#include "gui/widgets/SliderAndSpinBox.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::GUI::ColorSpaceSliders;

namespace {

std::vector<int> shownRows(const ColorSpaceSliders& w)
{
    // isHidden() reads the row's own flag, so this works although the parent is not shown;
    // isVisible() would be false for all rows here.
    std::vector<int> rows;
    for (int i = 0; i < 4; ++i)
        if (!w.row(i)->isHidden())
            rows.push_back(i);
    return rows;
}

std::vector<int> shownValues(const ColorSpaceSliders& w)
{
    std::vector<int> values;
    for (int i : shownRows(w))
        values.push_back(w.row(i)->value());
    return values;
}

QString shownLabels(const ColorSpaceSliders& w)
{
    QString labels;
    for (int i : shownRows(w))
        labels += w.row(i)->label()->text();
    return labels;
}

ColorExchange labColor(float L, float a, float b)
{
    // Components are stored from 0 to 1. The rows show L × 100 and a or b × 255 − 128, so (0.5, 0,
    // 1) appears as 50, -128, 127.
    ColorExchange c(Orvik::DataStorage::ColorSpace_LAB);
    c.values[0] = L;
    c.values[1] = a;
    c.values[2] = b;
    return c;
}

// A row edited by the user: it reports its new value.
void userSets(ColorSpaceSliders& w, int row, int value)
{
    w.row(row)->setValue(value);
    // The value is read back so that the signal carries what the row holds, not what was asked
    // for.
    emit w.row(row)->valueChanged(w.row(row)->value());
}

} // namespace

// What each space shows for a colour set by the program, which never
// announces itself.
TEST(ColorSpaceSliders, LayoutAndShownValuesPerSpace)
{
    ColorExchange cmyk(Orvik::DataStorage::ColorSpace_CMYK);
    cmyk.values[0] = 1.0f; // cyan ink
    struct Case {
        int space;
        ColorExchange color;
        std::vector<int> rows;
        QString labels;
        int count;
        std::vector<int> values; // empty: not checked
    } cases[] = {
        {2, ColorExchange(QColor(10, 128, 255)), {0, 1, 2}, "RGB", 3, {10, 128, 255}},
        {1, ColorExchange(QColor(255, 255, 255)), {1}, "L", 1, {100}},
        {0, ColorExchange(QColor(0, 0, 0)), {1}, "L", 1, {0}},
        {3, ColorExchange(QColor(255, 255, 255)), {0, 1, 2, 3}, "CMYK", 4, {}},
        {4, labColor(0.5f, 0.0f, 1.0f), {0, 1, 2}, "Lab", 3, {50, -128, 127}},
        // 42.6, 128.6 − 128 and 126.7 − 128, each to the nearest
        {4, labColor(0.426f, 0.50431f, 0.49686f), {0, 1, 2}, "Lab", 3, {43, 1, -1}},
        {2, cmyk, {0, 1, 2}, "RGB", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        ColorSpaceSliders w;
        w.setupSliders(c.space);
        // Attached after setupSliders, so it counts signals from setColor alone.
        QSignalSpy changed(&w, &ColorSpaceSliders::colorChanged);
        w.setColor(c.color);
        EXPECT_EQ(shownRows(w), c.rows);
        EXPECT_EQ(shownLabels(w), c.labels);
        EXPECT_EQ(w.componentCount(), c.count);
        if (!c.values.empty()) {
            EXPECT_EQ(shownValues(w), c.values);
        }
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(ColorSpaceSliders, CmykInRgbRowsShowsTheConvertedColour)
{
    ColorSpaceSliders w;
    w.setupSliders(2);
    ColorExchange cmyk(Orvik::DataStorage::ColorSpace_CMYK);
    cmyk.values[0] = 1.0f;
    w.setColor(cmyk);
    // The expected colour comes from the same conversion, so no ink formula is fixed here; the
    // tolerance of 1 allows for rounding.
    const QColor expected = cmyk.toQColor();
    EXPECT_NEAR(w.row(0)->value(), expected.red(), 1);
    EXPECT_NEAR(w.row(1)->value(), expected.green(), 1);
    EXPECT_NEAR(w.row(2)->value(), expected.blue(), 1);
    // Rules out a result where the rows agree with a conversion that lost the hue, such as plain
    // black.
    EXPECT_LT(w.row(0)->value(), w.row(2)->value()); // cyan: little red
}

TEST(ColorSpaceSliders, UserEditsEmitOnlyNewColours)
{
    ColorSpaceSliders w;
    w.setupSliders(2);
    w.setColor(ColorExchange(QColor(10, 0, 0, 40)));
    QSignalSpy changed(&w, &ColorSpaceSliders::colorChanged);

    // Back to black, which equals the last emitted colour once alpha is ignored.
    userSets(w, 0, 0);
    EXPECT_EQ(changed.count(), 0);
    // A silent edit is still stored: red went from 10 to 0.
    EXPECT_EQ(w.currentColor().toQColor().red(), 0);

    userSets(w, 1, 51);
    ASSERT_EQ(changed.count(), 1);
    const auto sent = changed.at(0).at(0).value<ColorExchange>();
    EXPECT_EQ(sent.colorSpace, Orvik::DataStorage::ColorSpace_RGB);
    EXPECT_FLOAT_EQ(sent.values[1], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(sent.values[3], 40.0f / 255.0f); // the colour's own alpha stays

    // Repeating the value gives the colour that was just emitted, so the count stays at 1.
    userSets(w, 1, 51);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorSpaceSliders, LabEditsMapRowsBackToComponents)
{
    ColorSpaceSliders w;
    w.setupSliders(4);
    w.setColor(labColor(0.5f, 0.5f, 0.5f));
    QSignalSpy changed(&w, &ColorSpaceSliders::colorChanged);
    // The reverse mapping: (127 + 128) / 255 = 1, and below (-128 + 128) / 255 = 0.
    userSets(w, 1, 127);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(changed.at(0).at(0).value<ColorExchange>().values[1], 1.0f);
    userSets(w, 2, -128);
    EXPECT_FLOAT_EQ(w.currentColor().values[2], 0.0f);
}

TEST(ColorSpaceSliders, IndexedSpaceIsInert)
{
    ColorSpaceSliders w;
    w.setupSliders(2);
    w.setColor(ColorExchange(QColor(1, 2, 3)));
    w.setupSliders(5);
    EXPECT_TRUE(shownRows(w).empty());
    EXPECT_EQ(w.componentCount(), 3); // left as it was
    QSignalSpy changed(&w, &ColorSpaceSliders::colorChanged);
    // The row is hidden but keeps its value, which shows whether the incoming colour reached it.
    const int before = w.row(0)->value();
    w.onColorChanged(ColorExchange(QColor(200, 200, 200)));
    EXPECT_EQ(w.row(0)->value(), before);
    // The row itself takes 99, yet the widget must neither announce it nor put it into its colour.
    userSets(w, 0, 99);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(w.currentColor().toQColor(), QColor(1, 2, 3));
}

TEST(ColorSpaceSliders, RelayoutKeepsOneSetOfSpacers)
{
    ColorSpaceSliders w;
    w.setupSliders(3);
    w.setupSliders(4);
    w.setupSliders(1);
    EXPECT_EQ(w.layout()->count(), 4); // the rows alone
    w.setupSliders(3);
    // Four rows plus five other items; leftovers from the earlier layouts would push the count
    // above 9.
    EXPECT_EQ(w.layout()->count(), 9);
}
