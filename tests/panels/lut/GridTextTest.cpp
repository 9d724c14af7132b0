// The node-grid text: written and read back, and the statuses of what it refuses.
#include "panels/lut/GridText.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Orvik::LutGrid;

namespace {

// The count is independent of sectors × circles, so a test can ask for a mismatch. The x argument
// goes to the last node alone, so a range check has to reach the end of the list to see it. The
// model name is written unchecked, which lets unknown names through.
QString gtText(const QString& model, int sectors, int circles, int count, double x = 0.25, bool withZ = true)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        QJsonObject n{{"x", i == count - 1 ? x : 0.0}, {"y", -0.5}};
        if (withZ)
            n.insert("z", 0.125);
        data.append(n);
    }
    const QJsonObject root{{"1_ColorSpace", model},
                           {"2_GridSize", QJsonObject{{"circles", circles}, {"sectors", sectors}}},
                           {"3_GridData", data}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(LutGridText, WrittenAndReadBackUnchanged)
{
    // The constructor takes sectors, then circles, while indexing is circle first: grid[c][s].
    Grid grid(16, 12);
    for (int c = 0; c < 12; ++c)
        for (int s = 0; s < 16; ++s)
            grid[c][s] = GridPoint{0.1f * float(s) / 7, -0.013f * float(c), c == 0 ? 0.0f : 0.3333333f};
    const QString text = makeGridText(4, grid);
    EXPECT_TRUE(text.startsWith("{\"1_ColorSpace\":\"Lab\",\"2_GridSize\":{\"circles\":12,\"sectors\":16},"));
    EXPECT_FALSE(text.contains(' '));
    int model = 0;
    Grid back;
    ASSERT_EQ(parseGridText(text, model, back), GridTextOk);
    EXPECT_EQ(model, 4);
    ASSERT_EQ(back.cols, 16);
    ASSERT_EQ(back.rows, 12);
    for (int c = 0; c < 12; ++c)
        for (int s = 0; s < 16; ++s)
            EXPECT_TRUE(back[c][s] == grid[c][s]) << s << "," << c;

    // The grid is good here, so the model numbers 0 and 8 alone cause the empty text.
    EXPECT_TRUE(makeGridText(0, grid).isEmpty());
    EXPECT_TRUE(makeGridText(8, grid).isEmpty());
    EXPECT_TRUE(makeGridText(1, Grid()).isEmpty());
    // No sectors, or no circles, alone.
    EXPECT_TRUE(makeGridText(1, Grid(0, 6)).isEmpty());
    EXPECT_TRUE(makeGridText(1, Grid(6, 0)).isEmpty());
}

TEST(LutGridText, StatusOfEachRefusal)
{
    // Where a text has several faults, the earliest check decides: 8 sectors, 12 circles and 95
    // nodes report the square rule, not the count. Model names are case-sensitive, so "lab" is
    // refused. A coordinate of 3.0 is still accepted, while 3.5 and -3.01 are out of range.
    const struct {
        QString text;
        int status;
    } cases[] = {
        {QString(), GridTextEmpty},
        {"not json", GridTextNotObject},
        {"[1,2]", GridTextNotObject},
        {"{\"1_ColorSpace\":\"HSL\",\"2_GridSize\":{}}", GridTextKeyMissing},
        {gtText("lab", 8, 8, 64), GridTextBadModel},
        {gtText("", 8, 8, 64), GridTextBadModel},
        {"{\"1_ColorSpace\":\"HSL\",\"2_GridSize\":5,\"3_GridData\":[]}", GridTextSizeNotObject},
        {gtText("HSL", 40, 12, 480), GridTextSizeRange},
        {gtText("HSL", 8, 3, 24), GridTextSizeRange},
        {gtText("HSL", 10, 8, 80), GridTextNotSquare},
        {gtText("HSL", 8, 12, 95), GridTextNotSquare},
        {gtText("HSL", 16, 12, 191), GridTextCountMismatch},
        {gtText("YUV", 16, 12, 192, 3.5), GridTextValueRange},
        {gtText("YUV", 16, 12, 192, -3.01), GridTextValueRange},
        {gtText("AHSL", 16, 12, 192, 3.0), GridTextOk},
        {gtText("HCY", 6, 6, 36, 0.5, false), GridTextOk},
    };
    for (const auto& c : cases) {
        // Start values a refusal must leave as they are; a parser that wrote its outputs before
        // its last check would be caught below.
        int model = -5;
        Grid grid(2, 2);
        const int status = parseGridText(c.text, model, grid);
        EXPECT_EQ(status, c.status) << c.text.left(80).toStdString();
        if (status != GridTextOk) {
            EXPECT_EQ(model, -5);
            EXPECT_EQ(grid.cols, 2);
        }
    }
    // 95 elements where 96 are due: 16 sectors × 6 circles (8 sectors and
    // 12 circles fail the square rule first).
    int model = 0;
    Grid grid;
    EXPECT_EQ(parseGridText(gtText("HSL", 16, 6, 95), model, grid), GridTextCountMismatch);
    EXPECT_EQ(parseGridText(gtText("HSL", 8, 12, 95), model, grid), GridTextNotSquare);
    EXPECT_EQ(parseGridText(gtText("HSL", 8, 8, 63), model, grid), GridTextCountMismatch);
    // Without "z" the node's lightness offset is 0.
    ASSERT_EQ(parseGridText(gtText("HCY", 6, 6, 36, 0.5, false), model, grid), GridTextOk);
    EXPECT_EQ(model, 7);
    // Node [5][5] is the last of the 36, the one gtText gives the x argument.
    EXPECT_EQ(grid[5][5].zoff, 0.0f);
    EXPECT_EQ(grid[5][5].xoff, 0.5f);
    EXPECT_EQ(grid[0][0].yoff, -0.5f);
}
