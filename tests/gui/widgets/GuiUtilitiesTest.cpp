/*
 * Paints into small transparent images and reads single pixels back, to check the colour delegate,
 * the rectangle shadow and the icon and font helpers. On a transparent ground any alpha above 0
 * means something was drawn, so the tests needn't know the style's colours.
 */
#include "gui/widgets/ColorDelegate.h"
#include "gui/widgets/GuiUtilities.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

constexpr QSize CellSize(60, 20);

// The item painted by the colour delegate on a transparent cell.
QImage paintedItem(QStandardItem* item, QStyle::State extra)
{
    // The model takes ownership of the item, so callers pass a new one and must not use it after
    // the call.
    QStandardItemModel model;
    model.appendRow(item);
    Orvik::GUI::ColorDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), CellSize);
    option.decorationSize = QSize(16, 16);
    option.state = QStyle::State_Enabled | extra;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    QImage image(CellSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

// Both edges are inclusive: QRect(24, 0, 36, 20) covers x 24 to 59. An empty area gives false.
bool anyPainted(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(ColorDelegate, ColourDecorationIsAnUntintedSwatchWithoutText)
{
    const QColor colour(200, 40, 90);
    for (QStyle::State state : {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Selected)}) {
        auto* item = new QStandardItem(QStringLiteral("Some text"));
        item->setData(colour, Qt::DecorationRole);
        // The middle of a 16-px decoration at the left of the 20-px-high cell.
        const QImage image = paintedItem(item, state);
        // The swatch sits at the left, vertically centred.
        EXPECT_EQ(image.pixelColor(8, 10), colour) << int(state);
        // A selected cell may show its highlight there, so only the plain state can prove that no
        // text is drawn.
        if (state == QStyle::State_None) {
            EXPECT_FALSE(anyPainted(image, QRect(24, 0, CellSize.width() - 24, CellSize.height())));
        }
    }
}

TEST(ColorDelegate, TextOnlyItemPaintsAsUsual)
{
    const QImage image = paintedItem(new QStandardItem(QStringLiteral("Some text")), QStyle::State_None);
    EXPECT_TRUE(anyPainted(image, image.rect()));
}

TEST(GuiUtilities, StateIconTakesOnlyThePicturesThatExist)
{
    const QIcon minus = Orvik::GUI::loadStateIcon(QStringLiteral("minus"));
    ASSERT_FALSE(minus.isNull());
    EXPECT_EQ(minus.pixmap(4, QIcon::Normal, QIcon::Off).toImage().pixelColor(1, 1), QColor(255, 0, 0));
    // Asked through the sizes because pixmap() would fall back to another mode's picture and hide
    // the gap.
    EXPECT_EQ(minus.availableSizes(QIcon::Active, QIcon::Off).size(), 0);
    EXPECT_EQ(minus.availableSizes(QIcon::Disabled, QIcon::On).size(), 0);

    // Found under ":/png/" when ":/png/Resources/" lacks it.
    const QIcon plus = Orvik::GUI::loadStateIcon(QStringLiteral("plus"));
    EXPECT_EQ(plus.pixmap(4, QIcon::Active, QIcon::Off).toImage().pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_TRUE(Orvik::GUI::loadResourcePixmap(QStringLiteral("none.png")).isNull());
}

TEST(GuiUtilities, InstalledInterfaceFontIsUsedAsItIs)
{
    const QFont font = getRobotoFont();
    EXPECT_EQ(font.family(), str_Robot);
    // QFont returns the family it was asked for even if it isn't installed, so the database is
    // checked as well.
    EXPECT_FALSE(QFontDatabase().styles(str_Robot).isEmpty());
}

TEST(GuiUtilities, RectShadowDarkensBelowAndRightOnly)
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Covers pixels 10 to 69, so 71 lies two pixels outside the edge.
    const QRect rect(10, 10, 60, 60);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        // The result is false here, where a shadow is drawn, and also below, where none is; only
        // the pixels tell the two apart.
        EXPECT_FALSE(Orvik::GUI::drawRectShadow(&painter, rect, 8, 4, 0.5));
    }
    EXPECT_GT(qAlpha(image.pixel(40, 71)), 0);  // just below
    EXPECT_GT(qAlpha(image.pixel(71, 40)), 0);  // just right
    EXPECT_EQ(qAlpha(image.pixel(40, 90)), 0);  // beyond the width
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);    // above and left
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0);  // inside

    // No width: nothing drawn, nothing divided by zero.
    QImage untouched(20, 20, QImage::Format_ARGB32);
    untouched.fill(Qt::transparent);
    QPainter painter(&untouched);
    EXPECT_FALSE(Orvik::GUI::drawRectShadow(&painter, QRect(2, 2, 10, 10), 0, 0, 1.0));
    painter.end();
    EXPECT_FALSE(anyPainted(untouched, untouched.rect()));
}
