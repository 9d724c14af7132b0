#include "StyleProbe.h"

#include "gui/DropShadow.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QSpacerItem>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

StyleOptionColorButton colourButton(bool hasColour, bool focus)
{
    StyleOptionColorButton button;
    button.rect = button.swatch = QRect(0, 0, 40, 24);
    button.palette = QApplication::style()->standardPalette();
    button.state = QStyle::State_Enabled | (focus ? QStyle::State_HasFocus : QStyle::State_None);
    button.framed = true;
    button.hasColor = hasColour;
    button.color = Qt::red;
    return button;
}

// A main-window layout item as the separator painter sees it.
class DockItem : public QSpacerItem, public MainWindowSeparatorItem {
public:
    DockItem(const QRect& geometry, const QMargins& margins) : QSpacerItem(0, 0), m_margins(margins)
    {
        setGeometry(geometry);
    }
    bool isEmpty() const override { return false; }
    QMargins separatorMargins() const override { return m_margins; }

private:
    QMargins m_margins;
};

int inkCount(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

TEST(ModernCustom, ColourButtons)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    OrvikStyle* style = installedStyle();
    QToolButton widget;
    widget.setPalette(style->standardPalette());
    const auto draw = [&](const StyleOptionColorButton& button) {
        return paintedBy(40, 24, [&](QPainter* p) { style->drawControl(CE_ColorButtonSwatch, &button, p, &widget); });
    };
    EXPECT_EQ(draw(colourButton(true, false)).pixel(20, 12), QColor(Qt::red).rgba());
    // Without a colour: the empty pattern's texture.
    const QImage pattern = style->emptyPattern(0).toImage();
    const QImage empty = draw(colourButton(false, false));
    EXPECT_EQ(empty.pixel(20, 12), asPainted(pattern.pixelColor(20 % pattern.width(), 12 % pattern.height())));
    // Disabled: the window colour.
    widget.setEnabled(false);
    EXPECT_EQ(draw(colourButton(true, false)).pixel(20, 12), asPainted(widget.palette().color(QPalette::Window)));
    widget.setEnabled(true);
    // The ring: 2 pixels in the focus colour with focus, else scaled(1) in role 90.
    const QImage focused = draw(colourButton(true, true));
    EXPECT_EQ(focused.pixel(20, 0), role(115));
    EXPECT_EQ(focused.pixel(20, 1), role(115));
    const QImage idle = draw(colourButton(true, false));
    EXPECT_EQ(idle.pixel(20, 0), role(90));
    // Corners rounded on 2 + 4 × scale: the corner pixel stays clear.
    EXPECT_EQ(qAlpha(focused.pixel(0, 0)), 0);
    // A plain tool-button option is not a colour button's record.
    QStyleOptionToolButton plain;
    plain.rect = QRect(0, 0, 40, 24);
    EXPECT_EQ(inkCount(paintedBy(40, 24, [&](QPainter* p) { style->drawControl(CE_ColorButtonSwatch, &plain, p, &widget); }),
                       QRect(0, 0, 40, 24)),
              0);
}

TEST(ModernCustom, BeforeAfterTabs)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    OrvikStyle* style = installedStyle();
    QToolButton widget;
    widget.setPalette(style->standardPalette());
    const QRgb line = role(43);
    const QRgb window = asPainted(widget.palette().color(QPalette::Window));
    const auto draw = [&](bool checked, bool marked, const QString& text) {
        StyleOptionViewTab tab;
        tab.rect = QRect(0, 0, 60, 24);
        tab.checked = checked;
        tab.flag = marked;
        tab.enabled = true;
        tab.text = text;
        return paintedBy(60, 24, [&](QPainter* p) { style->drawControl(CE_StyledTabButton, &tab, p, &widget); });
    };
    const QImage checked = draw(true, false, QString());
    EXPECT_EQ(checked.pixel(30, 0), line);  // the top of the outline
    EXPECT_EQ(checked.pixel(1, 12), line);  // its left side
    EXPECT_EQ(checked.pixel(30, 23), window); // no base line under a checked tab
    EXPECT_EQ(checked.pixel(0, 23), line);  // the base pieces at its ends
    EXPECT_NE(checked.pixel(2, 1), line);   // corners rounded on 5
    const QImage unchecked = draw(false, false, QString());
    EXPECT_EQ(unchecked.pixel(30, 0), window);
    EXPECT_EQ(unchecked.pixel(30, 23), line);
    EXPECT_NE(draw(false, true, QString()).pixel(30, 0), window); // marked: dashed outline
    // Bold only when checked.
    const QRect text(8, 3, 44, 17);
    const QImage boldText = draw(true, false, QStringLiteral("Before"));
    const QImage normalText = draw(false, false, QStringLiteral("Before"));
    int bold = 0;
    int normal = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            bold += boldText.pixel(x, y) != window;
            normal += normalText.pixel(x, y) != window;
        }
    EXPECT_GT(bold, normal);
}

TEST(ModernCustom, DockLinesSlidersAndPopups)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    OrvikStyle* style = installedStyle();
    const QRgb midlight = asPainted(style->standardPalette().color(QPalette::Active, QPalette::Midlight));
    // Line-dock lines by area, drawn from the widget's origin; top and bottom
    // panels run their sides from y = −4.
    struct Dock {
        int area, left, right;
        QPoint inked, clear;
    };
    const Dock docks[] = {
        {Qt::LeftDockWidgetArea, 0, 0, QPoint(10, 19), QPoint(0, 15)},
        {Qt::LeftDockWidgetArea, 1, 0, QPoint(0, 15), QPoint(29, 15)},
        {Qt::TopDockWidgetArea, 0, 0, QPoint(0, 6), QPoint(10, 10)},
        {Qt::NoDockWidgetArea, 0, 0, QPoint(29, 15), QPoint(10, 19)},
    };
    for (const Dock& d : docks) {
        StyleOptionLineDockFrame dock;
        dock.rect = QRect(0, 0, 30, 10);
        dock.palette = style->standardPalette();
        dock.dockArea = d.area;
        dock.leftMargin = d.left;
        const QImage image = paintedBy(30, 30, [&](QPainter* p) {
            p->translate(0, 10);
            style->drawComplexControl(CC_LineDockFrame, &dock, p);
        });
        EXPECT_EQ(image.pixel(d.inked), midlight) << d.area << " " << d.left;
        EXPECT_EQ(qAlpha(image.pixel(d.clear)), 0) << d.area << " " << d.left;
    }
    // The dual slider's left half disc is one pixel further right in the
    // Modern family than under another application style.
    const auto leftmost = [&](QStyle* drawer) {
        StyleOptionDualSlider dual;
        dual.rect = QRect(0, 0, 100, 20);
        dual.firstPosition = 20;
        dual.secondPosition = 70;
        dual.firstHandleOffset = 5;
        dual.secondHandleOffset = 5;
        dual.handleWidth = 10;
        const QImage image = paintedBy(100, 20, [&](QPainter* p) { drawer->drawComplexControl(CC_DualSlider, &dual, p); });
        for (int x = 0; x < 100; ++x)
            if (qAlpha(image.pixel(x, 2)) > 0)
                return x;
        return -1;
    };
    const int modern = leftmost(style);
    {
        const InstalledStyle classic("OrvikStyle", 1.0);
        ModernStyle drawer;
        EXPECT_EQ(leftmost(&drawer), modern - 1);
    }
    style = installedStyle(); // the Modern style came back as a new object
    // The colour slider's triangle: tip at 6, base at 13 (scale 1, margin 4).
    StyleOptionColorSlider slider;
    slider.rect = QRect(0, 0, 100, 20);
    slider.markerHalfSize = 4;
    slider.markerPosition = 40;
    slider.barBrush = QBrush(Qt::blue);
    const QImage bar = paintedBy(100, 20, [&](QPainter* p) { style->drawComplexControl(CC_ColorSlider, &slider, p); });
    EXPECT_EQ(qRed(bar.pixel(44, 10)), 255); // white inside the triangle
    EXPECT_GT(qAlpha(bar.pixel(40, 13)), 0);
    EXPECT_EQ(qAlpha(bar.pixel(44, 15)), 0);
    EXPECT_GT(qAlpha(bar.pixel(44, 6)), 0);
    EXPECT_EQ(bar.pixel(20, 3), QColor(Qt::blue).rgba()); // the bar, rows 1 to 6
    // Pop-up panels: a shadow right and below, the panel over it.
    QWidget popup;
    popup.resize(50, 40);
    QStyleOption plain;
    plain.initFrom(&popup);
    const QImage panel = paintedBy(50, 40, [&](QPainter* p) { style->drawControl(CE_PopupFrame, &plain, p, &popup); });
    EXPECT_EQ(panel.pixel(20, 15), asPainted(color(66, QColor())));
    EXPECT_GT(qAlpha(panel.pixel(47, 15)), 0);
    EXPECT_LT(qAlpha(panel.pixel(49, 15)), qAlpha(panel.pixel(47, 15))); // fading out
}

TEST(DropShadow, FadesOutsideTheRightAndBottomEdges)
{
    const QImage image = paintedBy(60, 60, [](QPainter* p) { Orvik::GUI::drawDropShadow(p, QRect(10, 10, 30, 30), 4, 6, 0.3); });
    // Nothing left of or above the rectangle.
    EXPECT_EQ(qAlpha(image.pixel(5, 25)), 0);
    EXPECT_EQ(qAlpha(image.pixel(25, 5)), 0);
    // Right edge: opacity 0.3 where the gradient starts, fading to 0 at size + radius.
    EXPECT_NEAR(qAlpha(image.pixel(34, 25)), 0.3 * 255, 3);
    int previous = 255;
    for (int x = 34; x < 44; ++x) {
        EXPECT_LE(qAlpha(image.pixel(x, 25)), previous) << x;
        previous = qAlpha(image.pixel(x, 25));
    }
    // Between the stops (0, 1), (0.2, 0.9), (0.8, 0.1), (1, 0) of the opacity, sampled at pixel
    // centres 2.5 and 8.5 of the 10 pixels of size + radius.
    const auto stops = [](double t) {
        const double at[] = {0, 0.2, 0.8, 1}, of[] = {1, 0.9, 0.1, 0};
        int i = 0;
        while (t > at[i + 1])
            ++i;
        return of[i] + (of[i + 1] - of[i]) * (t - at[i]) / (at[i + 1] - at[i]);
    };
    EXPECT_NEAR(qAlpha(image.pixel(36, 25)), 0.3 * 255 * stops(0.25), 3);
    EXPECT_NEAR(qAlpha(image.pixel(42, 25)), 0.3 * 255 * stops(0.85), 3);
    EXPECT_NEAR(qAlpha(image.pixel(25, 42)), 0.3 * 255 * stops(0.85), 3);
    EXPECT_EQ(qAlpha(image.pixel(44, 25)), 0);
    EXPECT_EQ(qAlpha(image.pixel(25, 44)), 0);
    EXPECT_GT(qAlpha(image.pixel(25, 41)), 0);
    EXPECT_GT(qAlpha(image.pixel(40, 40)), 0); // the rounded corner
    EXPECT_EQ(qAlpha(image.pixel(42, 42)), 0);
}

// The bottom-left corner fades around the point radius in from the left on
// the inner bottom line, out to size + radius.
TEST(DropShadow, TheBottomLeftCornerFadesAroundItsInnerPoint)
{
    const QImage image = paintedBy(60, 60, [](QPainter* p) { Orvik::GUI::drawDropShadow(p, QRect(10, 10, 30, 30), 4, 6, 0.3); });
    // (16, 34) is the corner's centre; the stops as in the edge test, over a length of 10.
    const auto expected = [](double x, double y) {
        const double t = std::hypot(x + 0.5 - 16, y + 0.5 - 34) / 10;
        const double at[] = {0, 0.2, 0.8, 1}, of[] = {1, 0.9, 0.1, 0};
        if (t >= 1)
            return 0.0;
        int i = 0;
        while (t > at[i + 1])
            ++i;
        return 0.3 * 255 * (of[i] + (of[i + 1] - of[i]) * (t - at[i]) / (at[i + 1] - at[i]));
    };
    for (const auto& [x, y] : {std::pair{12, 40}, {15, 37}, {11, 42}, {13, 36}})
        EXPECT_NEAR(qAlpha(image.pixel(x, y)), expected(x, y), 3) << x << "," << y;
}

// No painter or no rectangle: nothing to draw, and no crash.
TEST(DropShadow, NeedsAPainterAndARectangle)
{
    Orvik::GUI::drawDropShadow(nullptr, QRect(10, 10, 30, 30), 4, 6, 0.3);
    const QImage image = paintedBy(60, 60, [](QPainter* p) { Orvik::GUI::drawDropShadow(p, QRect(40, 40, -20, -20), 4, 6, 0.3); });
    EXPECT_EQ(inkCount(image, image.rect()), 0);
}

TEST(OwnControlElements, SwatchesHandlesAndTabs)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedStyle();
    const QImage pattern = style->emptyPattern(0).toImage();
    struct Swatch {
        QColor colour;
        bool enabled;
        int frame, radius;
        QRgb centre; // 0: the checkerboard
    };
    const QColor c(200, 100, 50, 255);
    const int grey = (5 * 200 + 16 * 100 + 11 * 50) >> 5;
    const Swatch swatches[] = {
        {c, true, 0, 0, asPainted(c)},
        {c, true, 0, 6, asPainted(c)}, // frame width 0: a plain fill, whatever the radius
        {c, false, 0, 0, asPainted(QColor(grey, grey, grey))},
        {QColor(10, 20, 30, 0), true, 0, 0, 0},
        {c, true, 2, 0, asPainted(c)},
        {c, true, 2, 4, asPainted(c)},
    };
    for (const Swatch& s : swatches) {
        StyleOptionColorSwatch opt;
        opt.rect = QRect(0, 0, 30, 30);
        opt.color = s.colour;
        opt.enabled = s.enabled;
        opt.frameWidth = s.frame;
        opt.radius = s.radius;
        opt.frameColor = Qt::green;
        const QImage image = paintedBy(30, 30, [&](QPainter* p) { style->drawControl(CE_ColorSwatch, &opt, p); });
        const QRgb expected = s.centre ? s.centre : asPainted(pattern.pixelColor(15 % pattern.width(), 15 % pattern.height()));
        EXPECT_EQ(image.pixel(15, 15), expected) << s.frame << " " << s.radius;
        if (s.frame == 0)
            EXPECT_EQ(image.pixel(0, 0), expected) << s.radius; // no frame, square
        else
            EXPECT_NE(image.pixel(1, 15), expected);
    }
    // The handle panel leaves the handle rectangle in the caller's option.
    QWidget bar;
    bar.resize(100, 30);
    StyleOptionHandlePanel panel;
    panel.rect = QRect(0, 0, 100, 30);
    panel.showHandle = true;
    const QRect handle = style->subElementRect(QStyle::SE_ToolBarHandle, &panel, &bar);
    paintedBy(100, 30, [&](QPainter* p) { style->drawControl(CE_HandlePanel, &panel, p, &bar); });
    if (handle.isValid())
        EXPECT_EQ(panel.rect, handle);
    else
        EXPECT_EQ(panel.rect, QRect(0, 0, 100, 30));
    // A checked tab button has base pieces only at its ends; an unchecked one
    // a line across.
    QToolButton tabWidget;
    tabWidget.resize(60, 24);
    tabWidget.setPalette(style->standardPalette());
    const QRgb line = asPainted(style->extendedColor(43, QColor()));
    for (const bool checked : {true, false}) {
        StyleOptionViewTab tab;
        tab.rect = QRect(0, 0, 60, 24);
        tab.checked = checked;
        const QImage image = paintedBy(60, 24, [&](QPainter* p) { style->drawControl(CE_StyledTabButton, &tab, p, &tabWidget); });
        EXPECT_EQ(image.pixel(0, 23), line) << checked;
        EXPECT_EQ(image.pixel(59, 23), line) << checked;
        EXPECT_EQ(image.pixel(30, 23) == line, !checked) << checked;
        EXPECT_EQ(image.pixel(30, 0) == line, checked) << checked;
    }
}

TEST(ModernCustom, MainWindowSeparatorsPanelHeaderAndFloatingFrame)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    OrvikStyle* style = installedStyle();
    const QRgb midlight = asPainted(style->standardPalette().color(QPalette::Active, QPalette::Midlight));
    // Side lines for the first two lists, top and bottom lines for the others;
    // the first list's length governs, so a longer list ends early.
    DockItem first(QRect(QPoint(10, 10), QPoint(20, 20)), QMargins(1, 0, 1, 0));
    DockItem second(QRect(QPoint(30, 10), QPoint(40, 20)), QMargins(1, 0, 1, 0));
    DockItem extra(QRect(QPoint(50, 10), QPoint(60, 20)), QMargins(1, 1, 1, 1));
    DockItem row(QRect(QPoint(10, 30), QPoint(40, 40)), QMargins(0, 1, 0, 1));
    StyleOptionMainWindowSeparators window;
    window.rect = QRect(0, 0, 70, 50);
    window.palette = style->standardPalette();
    window.firstRow = {&first};
    window.secondRow = {&second, &extra};
    window.firstColumn = {&row};
    window.secondColumn = {};
    const QImage image = paintedBy(70, 50, [&](QPainter* p) { style->drawComplexControl(CC_MainWindowSeparators, &window, p); });
    EXPECT_EQ(image.pixel(10, 9), midlight);   // first list: one above the item
    EXPECT_EQ(image.pixel(20, 20), midlight);
    EXPECT_EQ(image.pixel(30, 19), midlight);  // second list, left: to y2 - 1
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 0);
    EXPECT_EQ(image.pixel(40, 21), midlight);  // second list, right: to y2 + 1
    EXPECT_EQ(image.pixel(25, 30), midlight);  // third list: top and bottom
    EXPECT_EQ(image.pixel(25, 40), midlight);
    EXPECT_EQ(qAlpha(image.pixel(50, 15)), 0); // beyond the first list's length
    EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);

    // Panel header: fill, the line two above its bottom, the title in bold.
    StyleOptionPanelHeaderLook header;
    header.rect = QRect(0, 0, 80, 40);
    header.palette = style->standardPalette();
    header.headerHeight = 24;
    header.ownHeaderColor = true;
    header.headerColor = Qt::yellow;
    const QImage plain = paintedBy(80, 40, [&](QPainter* p) { style->drawComplexControl(CC_PanelHeader, &header, p); });
    EXPECT_EQ(plain.pixel(40, 10), QColor(Qt::yellow).rgba());
    EXPECT_EQ(plain.pixel(40, 22), asPainted(color(43, QColor())));
    EXPECT_EQ(plain.pixel(40, 39), midlight);  // the bottom line
    EXPECT_EQ(plain.pixel(0, 0), QColor(Qt::yellow).rgba());
    header.rounded = true;
    header.closed = true;
    const QImage rounded = paintedBy(80, 40, [&](QPainter* p) { style->drawComplexControl(CC_PanelHeader, &header, p); });
    EXPECT_LT(qAlpha(rounded.pixel(0, 0)), 255); // rounded corner
    EXPECT_EQ(rounded.pixel(40, 10), QColor(Qt::yellow).rgba());
    EXPECT_NE(rounded.pixel(40, 39), midlight); // closed: no bottom line

    // The floating frame: its corners show the frame colour outside the outline.
    QStyleOptionComplex frame;
    frame.rect = QRect(0, 0, 60, 40);
    frame.palette = style->standardPalette();
    const QImage floating = paintedBy(60, 40, [&](QPainter* p) { style->drawComplexControl(CC_FloatingFrame, &frame, p); });
    EXPECT_EQ(floating.pixel(0, 0), asPainted(color(103, QColor())));
    EXPECT_EQ(floating.pixel(59, 39), asPainted(color(103, QColor())));
    EXPECT_EQ(floating.pixel(30, 20), asPainted(frame.palette.color(QPalette::Window)));
}
