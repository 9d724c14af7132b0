/*
 * Checks the numbers the style hands to layouts and input handling: pixel metrics, style hints,
 * sub-rectangles, hit tests and content sizes. Tests that depend on the scale install a named
 * style through InstalledStyle, while others construct a style locally and query it with
 * hand-filled options. Table-driven tests keep inputs and expected values in a local Case and
 * stream the inputs, so that a failing row can be found. Where a font or a picture decides a size,
 * the expected value is computed from that same font or picture.
 */
#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Orvik::Style;

TEST(OrvikStyleMetrics, ScaledMetricsOfTheClassicStyles)
{
    struct Case {
        const char* style;
        double scale;
        // Not every column grows in the same way. The busy width is 82 × scale and the parameter
        // box 54 × scale, but custom22 follows the square of the scale: 71 × 1.5 × 1.5 = 159.75,
        // cut to 159, and 71 × 4 = 284. The extent fits 14 × scale raised to the next odd number
        // where it is even: 15, 21, 29. The slider minimum does the same from 18: 19, 27, 37.
        int extent, midi, sliderMin, sliderThickness, busy, custom22, paramBox;
    };
    const Case cases[] = {
        {"OrvikStyle", 1.0, 15, 11, 19, 8, 82, 71, 54},
        {"DarkStyle", 1.5, 21, 15, 27, 11, 123, 159, 81},
        {"MidStyle", 2.0, 29, 21, 37, 16, 164, 284, 108},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed(c.style, c.scale);
        QStyle* style = QApplication::style();
        // Stops if another style is active, as the numbers below would then be compared with the
        // wrong row.
        ASSERT_EQ(style->objectName(), QLatin1String(c.style));
        QWidget window;
        QWidget child(&window);
        // The shape is read from the widget, so the narrower extent shows up only in the call that
        // passes the child.
        child.setProperty("orvikShape", QStringLiteral("ScrollMidi"));
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), c.extent) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &child), c.midi) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin), c.sliderMin) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness), c.sliderThickness) << c.scale;
        EXPECT_EQ(style->pixelMetric(PM_BusyChunkWidth), c.busy) << c.scale;
        EXPECT_EQ(style->pixelMetric(PM_Custom22), c.custom22) << c.scale;
        EXPECT_EQ(style->pixelMetric(PM_ParamBoxMinWidth), c.paramBox) << c.scale;
        // Layout margins do not grow with the scale.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &window), 11) << c.scale;
        // A child gets 9 where a window gets 11, so the widget argument decides the margin here.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &child), 9) << c.scale;
        QStyleOption windowOption;
        // State_Window in the option outweighs the widget: the same child now gets the window's
        // 11.
        windowOption.state |= QStyle::State_Window;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_LayoutTopMargin, &windowOption, &child), 11) << c.scale;
        // The indicators and the size grip follow the skin pictures.
        EXPECT_GT(style->pixelMetric(QStyle::PM_IndicatorWidth), 0) << c.scale;
        EXPECT_GT(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), 0) << c.scale;
        QPixmap grip;
        ASSERT_TRUE(static_cast<OrvikStyle*>(style)->cachedPixmap("skin/win/statusbar-resizeico.png", grip));
        // The factor is applied after the 5 is taken off, and the result is cut: a picture 16 high
        // gives int(11 × 1.5) = 16 at scale 1.5.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SizeGripSize), int((grip.height() - 5) * c.scale)) << c.scale;
    }
}

TEST(OrvikStyleMetrics, LineDockMarginsNeedTheirOwnOption)
{
    const InstalledStyle installed("OrvikStyle", 2.0);
    QStyle* style = QApplication::style();
    // The orientation is left at its default at first, which gives the margin at the left and none
    // at the top. Vertical then moves it to the bottom and clears the right side.
    StyleOptionLineDock dock;
    EXPECT_EQ(style->pixelMetric(PM_LineDockMarginLeft, &dock), 2);
    EXPECT_EQ(style->pixelMetric(PM_LineDockMarginTop, &dock), 0);
    dock.orientation = StyleOptionLineDock::Vertical;
    EXPECT_EQ(style->pixelMetric(PM_LineDockMarginRight, &dock), 0);
    EXPECT_EQ(style->pixelMetric(PM_LineDockMarginBottom, &dock), 2);
    // A plain complex option carries no orientation to read.
    QCommonStyle common;
    QStyleOptionComplex plain;
    // The metric has to fall through to the common style. Comparing with a real QCommonStyle
    // avoids fixing a number that belongs to Qt.
    EXPECT_EQ(style->pixelMetric(PM_LineDockMarginLeft, &plain), common.pixelMetric(PM_LineDockMarginLeft, &plain));
}

TEST(OrvikStyleMetrics, HintsAndTheWindowMask)
{
    OrvikStyle style;
    QStyleOptionComboBox combo;
    combo.editable = false;
    // A combo without an edit field opens its list as a popup (1), an editable one as a drop-down
    // list (0).
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 1);
    combo.editable = true;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_FormLayoutFormAlignment), int(Qt::AlignLeft | Qt::AlignTop));

    QStyleHintReturnMask mask;
    QStyleOption frame;
    frame.rect = QRect(0, 0, 10, 8);
    EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, &frame, nullptr, &mask), 1);
    // The top corners are cut in two steps: row 0 loses two pixels at each end and row 1 one, as
    // (9, 1) shows. At the bottom, the corner pixel is missing but its neighbour (1, 7) stays.
    for (const QPoint& cut : {QPoint(0, 0), QPoint(1, 0), QPoint(8, 0), QPoint(9, 1), QPoint(0, 7), QPoint(9, 7)})
        EXPECT_FALSE(mask.region.contains(cut)) << cut.x() << "," << cut.y();
    for (const QPoint& kept : {QPoint(2, 0), QPoint(1, 1), QPoint(1, 7), QPoint(5, 4)})
        EXPECT_TRUE(mask.region.contains(kept)) << kept.x() << "," << kept.y();
    QStyleOptionComplex complex;
    complex.rect = frame.rect;
    // The mask still holds the region of the first call, so an empty result shows that the style
    // replaced it and did not leave it alone.
    style.styleHint(QStyle::SH_WindowFrame_Mask, &complex, nullptr, &mask);
    EXPECT_TRUE(mask.region.isEmpty());
}

TEST(OrvikStyleGeometry, PushButtonsAndOwnSubElements)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyle* style = QApplication::style();
    QPushButton button(QStringLiteral("Go"));
    button.setProperty("orvikShape", QStringLiteral("PushLeft"));
    QStyleOptionButton option;
    option.initFrom(&button);
    // Contents 30 wide come out at 51, which is 21 more. For 10 the same addition would give 31,
    // and the minimum of 50 takes over. The height grows from 14 to 19 in both cases.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &option, QSize(30, 14), &button), QSize(51, 19));
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &option, QSize(10, 14), &button), QSize(50, 19));

    // From here on the style is fetched anew from the application, because the variable style
    // still points to the one obtained before this installation. The first installation stays in
    // scope and is undone last.
    const InstalledStyle larger("DarkStyle", 1.5);
    QStyleOptionComplex complex;
    EXPECT_EQ(QApplication::style()->subElementRect(SE_ColorPairForeground, &complex), QRect(3, 4, 58, 58));
    EXPECT_EQ(QApplication::style()->subElementRect(SE_ColorPairSmallCorner, &complex), QRect(36, 0, 14, 14));
    QStyleOption plain;
    // These rectangles are given out for a complex option; a plain one must get a null rectangle.
    EXPECT_TRUE(QApplication::style()->subElementRect(SE_ColorPairForeground, &plain).isNull());
}

TEST(OrvikStyleGeometry, ScrollBarPartsAndHits)
{
    OrvikStyle style;
    QStyleOptionSlider bar;
    bar.orientation = Qt::Horizontal;
    bar.rect = QRect(0, 0, 200, 15);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.pageStep = 10;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    // Extent 15, groove 170, slider the minimum 19 at the start.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider), QRect(15, 0, 19, 15));
    struct Hit {
        int x;
        QStyle::SubControl part;
    };
    // Each pair of columns lies on either side of a border: 14 and 15 at the first button, 33 and
    // 34 at the slider's end, 184 and 185 at the last button. The slider stands at the start, so
    // there is no page area before it to hit.
    for (const Hit& hit : {Hit{14, QStyle::SC_ScrollBarSubLine}, Hit{15, QStyle::SC_ScrollBarSlider},
                           Hit{33, QStyle::SC_ScrollBarSlider}, Hit{34, QStyle::SC_ScrollBarAddPage},
                           Hit{184, QStyle::SC_ScrollBarAddPage}, Hit{185, QStyle::SC_ScrollBarAddLine}})
        EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(hit.x, 7)), hit.part) << hit.x;

    // Disabled: no slider, and the pages meet at the middle.
    bar.state &= ~QStyle::State_Enabled;
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).isNull());
    // The groove covers columns 15 to 184, and 15 + 85 = 100 is the first column of its second
    // half. The two pages share the groove without gap or overlap.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubPage).right(), 99);
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddPage).left(), 100);

    // A page as long as the range takes half the groove, 85 of 170, while the
    // range is below 2^30; from there on the slider keeps its minimum 19.
    bar.state |= QStyle::State_Enabled;
    // Range and page length are equal here. Their sum is 2^31 − 2 in the first case, which still
    // fits a 32-bit int; in the second it is 2^31, which does not. The bar had to be enabled again
    // first, as a disabled one has no slider to measure.
    for (const auto& [range, length] : {std::pair<int, int>{(1 << 30) - 1, 85}, {1 << 30, 19}}) {
        bar.maximum = range;
        bar.pageStep = range;
        EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).width(), length)
            << range;
    }
}

TEST(OrvikStyleGeometry, SliderPartsAndHits)
{
    OrvikStyle style;
    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    slider.rect = QRect(0, 0, 200, 30);
    slider.minimum = 0;
    slider.maximum = 100;
    slider.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    // Thickness 8 centred in 30 rows: handle rows 11 to 18, groove rows 12 to 17.
    EXPECT_EQ(style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle), QRect(0, 11, 26, 8));
    EXPECT_EQ(style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove), QRect(0, 12, 200, 6));
    // The handle covers columns 0 to 25 and is one row taller than the groove on both sides.
    // Column 26 is therefore groove in row 12, but belongs to neither part in row 11.
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_Slider, &slider, QPoint(25, 11)), QStyle::SC_SliderHandle);
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_Slider, &slider, QPoint(26, 12)), QStyle::SC_SliderGroove);
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_Slider, &slider, QPoint(26, 11)), QStyle::SC_None);
    slider.sliderPosition = 100;
    // At the maximum the 26-pixel handle ends exactly at the last column, so it covers 174 to 199.
    EXPECT_EQ(style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle).right(), 199);

    // A vertical slider has the same parts with the axes swapped.
    slider.orientation = Qt::Vertical;
    slider.rect = QRect(0, 0, 30, 200);
    slider.state = QStyle::State_Enabled;
    // Back to the minimum, which lies at the top here; the handle then starts at y = 0.
    slider.sliderPosition = 0;
    EXPECT_EQ(style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle), QRect(11, 0, 8, 26));
    EXPECT_EQ(style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove), QRect(12, 0, 6, 200));
}

TEST(OrvikStyleGeometry, SpinBoxButtonsFollowTheDirection)
{
    OrvikStyle style;
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 100, 19);
    spin.frame = true;
    spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    EXPECT_EQ(style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp), QRect(81, 0, 19, 9));
    // The odd height 19 splits into 9 and 10. The lower button takes the spare row, so no row is
    // left without a button.
    EXPECT_EQ(style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown), QRect(81, 9, 19, 10));
    // Right to left mirrors the parts within the 100 columns: the buttons move from 81 to 100 − 81
    // − 19 = 0. The edit field takes the rest less the one-pixel frame, 100 − 19 − 1 = 80 wide and
    // 19 − 2 = 17 high.
    spin.direction = Qt::RightToLeft;
    const QRect up = style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp);
    const QRect edit = style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField);
    EXPECT_EQ(up, QRect(0, 0, 19, 9));
    EXPECT_EQ(edit, QRect(19, 1, 80, 17));
    // With no buttons to show, the part must have a null rectangle and not an empty strip at the
    // edge.
    spin.buttonSymbols = QAbstractSpinBox::NoButtons;
    EXPECT_TRUE(style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp).isNull());
}

TEST(OrvikStyleGeometry, TabTextMargins)
{
    OrvikStyle style;
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 100, 25);
    tab.text = QStringLiteral("Layers");
    struct Case {
        QTabBar::Shape shape;
        // Both are inclusive columns of a tab ending at 99, so equal margins give 99 − 12 = 87 and
        // 99 − 4 = 95.
        int left, right;
    };
    // Rounded tabs keep half the horizontal space at the sides, triangular ones the 4-pixel margin.
    for (const Case& c : {Case{QTabBar::RoundedNorth, 12, 87}, Case{QTabBar::TriangularNorth, 4, 95}}) {
        tab.shape = c.shape;
        const QRect text = style.subElementRect(QStyle::SE_TabBarTabText, &tab);
        EXPECT_EQ(text.left(), c.left) << c.shape;
        EXPECT_EQ(text.right(), c.right) << c.shape;
    }
}

TEST(OrvikStyleMetrics, MissingSkinPicturesGiveSizeZero)
{
    // Both styles look for their pictures in a folder that is not there, and
    // so does the fallback chain.
    const QString nowhere = QStringLiteral(":/NoSuchStyles/");
    OrvikStyle classicStyle;
    ModernStyle modernStyle;
    // The casts give both elements one type, which the braced list needs to be deduced.
    for (OrvikStyle* style : {static_cast<OrvikStyle*>(&classicStyle), static_cast<OrvikStyle*>(&modernStyle)}) {
        // The own folder and the root for the fallbacks both have to be redirected; with just one
        // changed, a picture could still be found through the other.
        style->setProperty("ResourcePath", nowhere + QStringLiteral("Own/"));
        style->setStylesRoot(nowhere);
        QPixmap picture;
        // Confirms the setup: if the picture were found after all, the zeros below would prove
        // nothing.
        ASSERT_FALSE(style->cachedPixmap("skin/win/statusbar-resizeico.png", picture));
        for (const QStyle::PixelMetric metric :
             {QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_ExclusiveIndicatorWidth,
              QStyle::PM_ExclusiveIndicatorHeight, QStyle::PM_SizeGripSize})
            EXPECT_EQ(style->pixelMetric(metric), 0) << style->metaObject()->className() << " " << metric;
        QStyleOption option;
        // The requested 10 × 10 must not come through either, as there is no grip to make room
        // for.
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_SizeGrip, &option, QSize(10, 10)), QSize(0, 0))
            << style->metaObject()->className();
        option.rect = QRect(0, 0, 16, 16);
        option.state = QStyle::State_Enabled;
        const QImage grip = painted(QSize(16, 16), [&](QPainter* p) { style->drawControl(QStyle::CE_SizeGrip, &option, p); });
        // Compared with a picture in which nothing was drawn, made by the same helper so that size
        // and format agree.
        EXPECT_EQ(grip, painted(QSize(16, 16), [](QPainter*) {})) << style->metaObject()->className();
    }
}

TEST(OrvikStyleMetrics, SpinBoxSizeLeavesRoomForFourDigits)
{
    struct Case {
        double scale;
        int contents;
        bool frame;
        // The button is made odd: 18 gives 19, and 36 gives 37. Without a frame the frame width is
        // 0.
        int button, frameWidth; // odd(18 × scale), and the frame width at the scale
    };
    const Case cases[] = {
        {1.0, 200, true, 19, 1}, {1.0, 200, false, 19, 0}, {1.0, 0, true, 19, 1}, {2.0, 0, true, 37, 2}, {2.0, 200, true, 37, 2},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed("OrvikStyle", c.scale);
        QStyleOptionSpinBox spin;
        spin.frame = c.frame;
        spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        // Measured with the option's own font metrics, as the style should do; another font would
        // give another width.
        const int digits = spin.fontMetrics.horizontalAdvance(QStringLiteral("1000")) + 2;
        // The contents with the frame on both sides and the buttons, or at
        // least "1000" beside the buttons and the edit field's inset.
        const int inset = c.frame ? c.frameWidth : 1;
        // Contents of 200 with a frame at scale 1.0 need 200 + 2 + 19 = 221. With contents of 0
        // that sum is just 21, and the room for "1000" decides instead. The height asked for, 10,
        // plays no part: the button size sets it.
        const int width = std::max(c.contents + 2 * c.frameWidth + c.button, digits + c.button + inset);
        EXPECT_EQ(QApplication::style()->sizeFromContents(QStyle::CT_SpinBox, &spin, QSize(c.contents, 10)),
                  QSize(width, c.button))
            << c.scale << " " << c.contents << " " << c.frame;
    }
}

TEST(OrvikStyleMetrics, MenuItemSizes)
{
    QPixmap square(16, 16);
    square.fill(Qt::red);
    const QIcon icon(square);
    struct Case {
        double scale;
        QStyleOptionMenuItem::MenuItemType type;
        const char* text;
        bool withIcon;
        const char* shape; // of the menu; nullptr: no widget
        int maxIconWidth;
    };
    const Case cases[] = {
        {1.0, QStyleOptionMenuItem::Separator, "", false, nullptr, 0},
        {1.0, QStyleOptionMenuItem::Separator, "Title", false, nullptr, 0},
        {1.0, QStyleOptionMenuItem::Normal, "Open", false, nullptr, 0},
        {2.0, QStyleOptionMenuItem::Normal, "Open\tCtrl+O", false, nullptr, 0},
        {1.0, QStyleOptionMenuItem::SubMenu, "Recent", false, nullptr, 20},
        {1.0, QStyleOptionMenuItem::DefaultItem, "Open", false, nullptr, 0},
        {2.0, QStyleOptionMenuItem::Normal, "Open", true, nullptr, 0},
        {1.0, QStyleOptionMenuItem::Normal, "Open", false, "IconMenu", 0},
        {1.0, QStyleOptionMenuItem::Normal, "", false, "ToolType", 40},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed("OrvikStyle", c.scale);
        // Scales a length and cuts the fraction. The 16-pixel icon does not go through it and
        // keeps its size at scale 2.0.
        const auto s = [&](int v) { return int(v * c.scale); };
        QWidget menu;
        if (c.shape)
            menu.setProperty("orvikShape", QString::fromLatin1(c.shape));
        QStyleOptionMenuItem item;
        item.menuItemType = c.type;
        item.text = QString::fromLatin1(c.text);
        item.maxIconWidth = c.maxIconWidth;
        if (c.withIcon)
            item.icon = icon;
        const QFontMetrics& fm = item.fontMetrics;
        // The height is settled before the width, because the submenu arrow below is sized from
        // it.
        int height = fm.height() + s(6);
        if (c.type == QStyleOptionMenuItem::Separator)
            height = item.text.isEmpty() ? 2 : fm.lineSpacing();
        else if (c.withIcon)
            height = std::max(height, 16 + 2 * s(2));
        // Starts from the contents width passed to sizeFromContents; the parts that the item needs
        // are added on top.
        int width = 50;
        if (item.text.contains(QLatin1Char('\t')))
            width += s(12);
        if (c.type == QStyleOptionMenuItem::DefaultItem) {
            // A default item is drawn in bold, while the passed contents width is taken as
            // measured in the normal font. Just the difference between the two is added.
            QFont bold = item.font;
            bold.setBold(true);
            width += QFontMetrics(bold).horizontalAdvance(item.text) - fm.horizontalAdvance(item.text);
        }
        if (c.type == QStyleOptionMenuItem::SubMenu)
            width += (height - 4) / 2 + 8;
        // The check column: the shaped menus' icon size (21 with a shape), else 14.
        width += c.shape ? std::max(s(21), c.maxIconWidth - s(4)) : std::max(s(14), c.maxIconWidth);
        // The gap before the text is added only if there is a text to set apart.
        if (!item.text.isEmpty())
            width += s(6);
        EXPECT_EQ(QApplication::style()->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(50, 10), c.shape ? &menu : nullptr),
                  QSize(width, height))
            << c.scale << " " << c.type << " " << c.text;
    }
}

TEST(OrvikStyleGeometry, TabButtonRectangles)
{
    OrvikStyle style;
    struct Case {
        QTabBar::Shape shape;
        QRect tab;
        Qt::LayoutDirection direction;
        // Left and right name the button's role, not its side: reading direction and tab shape can
        // swap the places. Across a tab 25 high, (25 − 16) / 2 = 4.5 is rounded up to 5. Along a
        // top tab the right button is counted from the last column, 109 − 4 − 16 = 89, and
        // mirroring turns 14 and 89 into 90 and 15. On side tabs the far button starts at 110 − 4
        // − 16 = 90.
        QRect left, right;
    };
    // Sixteen-pixel buttons four pixels in from the ends, centred across the tab.
    const Case cases[] = {
        {QTabBar::RoundedNorth, QRect(10, 0, 100, 24), Qt::LeftToRight, QRect(14, 4, 16, 16), QRect(89, 4, 16, 16)},
        {QTabBar::TriangularSouth, QRect(10, 0, 100, 25), Qt::LeftToRight, QRect(14, 5, 16, 16), QRect(89, 5, 16, 16)},
        {QTabBar::RoundedNorth, QRect(10, 0, 100, 24), Qt::RightToLeft, QRect(90, 4, 16, 16), QRect(15, 4, 16, 16)},
        // Side tabs: the left button of a west tab and the right one of an east tab at the far end.
        {QTabBar::RoundedWest, QRect(0, 10, 24, 100), Qt::LeftToRight, QRect(4, 90, 16, 16), QRect(4, 14, 16, 16)},
        {QTabBar::RoundedEast, QRect(0, 10, 24, 100), Qt::LeftToRight, QRect(4, 14, 16, 16), QRect(4, 90, 16, 16)},
    };
    for (const Case& c : cases) {
        QStyleOptionTab tab;
        tab.shape = c.shape;
        tab.rect = c.tab;
        tab.direction = c.direction;
        tab.state = QStyle::State_Enabled | QStyle::State_Selected;
        tab.leftButtonSize = QSize(16, 16);
        tab.rightButtonSize = QSize(16, 16);
        EXPECT_EQ(style.subElementRect(QStyle::SE_TabBarTabLeftButton, &tab), c.left) << c.shape << " " << c.direction;
        EXPECT_EQ(style.subElementRect(QStyle::SE_TabBarTabRightButton, &tab), c.right) << c.shape << " " << c.direction;
    }
}
