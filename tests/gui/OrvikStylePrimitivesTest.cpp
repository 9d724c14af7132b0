#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Orvik::Style;

namespace {

OrvikStyle* installedClassic()
{
    return static_cast<OrvikStyle*>(QApplication::style());
}

// Paints into a transparent image of the given size.

bool blank(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(OrvikStylePrimitives, ArrowsNeedTwoPixelsAndKeepOddSizesInPlace)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    option.palette = style->standardPalette();
    for (const QRect& thin : {QRect(0, 0, 1, 10), QRect(0, 0, 10, 1)}) {
        option.rect = thin;
        const QImage image = painted(QSize(12, 12), [&](QPainter* p) {
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, p);
        });
        EXPECT_TRUE(blank(image, image.rect())) << thin.width() << "x" << thin.height();
    }
    // Size 9 draws an 8-pixel picture placed as if it were 9 across.
    option.rect = QRect(2, 2, 9, 9);
    const QImage image = painted(QSize(14, 14), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, p);
    });
    EXPECT_FALSE(blank(image, QRect(2, 2, 8, 8)));
    EXPECT_TRUE(blank(image, QRect(10, 0, 4, 14)));
    EXPECT_TRUE(blank(image, QRect(0, 10, 14, 4)));
}

TEST(OrvikStylePrimitives, ToolButtonDownArrowIsAShadedCorner)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QToolButton button;
    button.setProperty("orvikShape", QStringLiteral("ToolButton"));
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    option.palette = style->standardPalette();
    option.rect = QRect(0, 0, 20, 20);
    const QImage image = painted(QSize(20, 20), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, p, &button);
    });
    const QColor dark = option.palette.color(QPalette::Dark);
    // Corner triangle (3,15), (15,3), (15,15): the long side in the shadow colour.
    EXPECT_EQ(image.pixelColor(9, 9), style->extendedColor(IndicatorArrowShadow, dark));
    EXPECT_EQ(image.pixelColor(13, 13), style->extendedColor(IndicatorArrowBase, dark));
    EXPECT_TRUE(blank(image, QRect(0, 0, 20, 3)));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST(OrvikStylePrimitives, LineEditsInsideComboAndSpinBoxesGetNoPanel)
{
    const InstalledStyle installed("DarkStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QComboBox combo;
    combo.setEditable(true);
    QSpinBox spin;
    QWidget plainParent;
    QLineEdit plain(&plainParent);
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 30, 20);
    frame.state = QStyle::State_Enabled;
    frame.palette = style->standardPalette();
    frame.lineWidth = 1;
    const auto paint = [&](const QWidget* w) {
        return painted(QSize(30, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, p, w); });
    };
    const QImage inCombo = paint(combo.lineEdit());
    EXPECT_TRUE(blank(inCombo, inCombo.rect()));
    const QImage inSpin = paint(spin.findChild<QLineEdit*>());
    EXPECT_TRUE(blank(inSpin, inSpin.rect()));
    const QColor base = frame.palette.color(QPalette::Base);
    const QColor midlight = frame.palette.color(QPalette::Active, QPalette::Midlight);
    QImage framed = paint(&plain);
    EXPECT_EQ(framed.pixelColor(0, 10), midlight);
    EXPECT_EQ(framed.pixelColor(15, 10), base);
    frame.lineWidth = 0; // filled, no frame
    framed = paint(&plain);
    EXPECT_EQ(framed.pixelColor(0, 10), base);
}

TEST(OrvikStylePrimitives, FakeDisabledLooksEnabledAndLeavesTheOptionAlone)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QWidget window;
    QWidget child(&window);
    child.setEnabled(false);
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 30, 20);
    button.palette = style->standardPalette();
    button.palette.setCurrentColorGroup(QPalette::Disabled);
    button.state = QStyle::State_MouseOver;
    const auto paint = [&](const QWidget* w) {
        return painted(QSize(30, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, p, w); });
    };
    const QImage disabled = paint(&child);
    setFakeDisabled(&child, 1, false);
    const QImage fake = paint(&child);
    EXPECT_EQ(button.state, QStyle::State_MouseOver);
    EXPECT_EQ(button.palette.currentColorGroup(), QPalette::Disabled);
    button.state |= QStyle::State_Enabled;
    button.palette.setCurrentColorGroup(QPalette::Active);
    const QImage enabled = paint(&child);
    EXPECT_EQ(fake, enabled);
    EXPECT_NE(disabled, enabled);
}

TEST(OrvikStylePrimitives, TriangularTabFrameWithoutBorderIsOneLine)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QTabWidget tabs;
    tabs.setContentsMargins(0, 0, 0, 0);
    tabs.setProperty("orvikShape", QStringLiteral("BorderNone"));
    QStyleOptionTabWidgetFrame frame;
    frame.rect = QRect(0, 0, 40, 30);
    frame.palette = style->standardPalette();
    frame.shape = QTabBar::TriangularSouth;
    const QImage image = painted(QSize(40, 30), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, p, &tabs);
    });
    const QColor line = style->extendedColor(TabLineHighlight, frame.palette.color(QPalette::Dark));
    const QColor window = frame.palette.color(QPalette::Window);
    EXPECT_EQ(image.pixelColor(20, 28), line); // the bottom moves up one pixel first
    EXPECT_EQ(image.pixelColor(20, 0), window);
    EXPECT_EQ(image.pixelColor(0, 15), window);
    EXPECT_EQ(image.pixelColor(39, 15), window);
}

TEST(OrvikStylePrimitives, MenuMarksAndItemViewBase)
{
    const InstalledStyle installed("MidStyle", 2.0);
    OrvikStyle* style = installedClassic();
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 20, 20);
    item.palette = style->standardPalette();
    item.state = QStyle::State_Enabled;
    item.checkType = QStyleOptionMenuItem::Exclusive;
    item.checked = false;
    QImage image = painted(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &item, p); });
    EXPECT_TRUE(blank(image, image.rect()));
    item.checked = true;
    image = painted(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &item, p); });
    // k = 4 at scale 2: the dot spans columns 6 to 13 on the middle row.
    EXPECT_EQ(qAlpha(image.pixel(5, 10)), 0);
    EXPECT_GT(qAlpha(image.pixel(6, 10)), 0);
    EXPECT_GT(qAlpha(image.pixel(13, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(14, 10)), 0);

    QStyleOptionViewItem view;
    view.rect = QRect(0, 0, 10, 10);
    view.palette = style->standardPalette();
    view.palette.setColor(QPalette::Disabled, QPalette::Base, QColor(10, 200, 30));
    view.state = QStyle::State_None;
    image = painted(QSize(10, 10), [&](QPainter* p) { style->drawPrimitive(PE_ItemViewBase, &view, p); });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(10, 200, 30));
    QStyleOption wrongType;
    wrongType.rect = view.rect;
    image = painted(QSize(10, 10), [&](QPainter* p) { style->drawPrimitive(PE_ItemViewBase, &wrongType, p); });
    EXPECT_TRUE(blank(image, image.rect()));
}
