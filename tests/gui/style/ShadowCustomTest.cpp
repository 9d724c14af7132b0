/*
 * Paints custom complex controls into small images and compares chosen pixels with expected
 * colours, and finally checks what the controls leave behind on the painter. A test installs a
 * shadow style, fills a control's option with a palette of easily told colours, and draws it with
 * drawComplexControl inside paintedBy. The style has to be installed before the option is filled,
 * because the probe palette starts from the current application style. Expected colours come
 * either from that palette, when the control reads the option, or from the numbered style colours
 * given by role and color.
 */
#include "StyleProbe.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QLayoutItem>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Style;

namespace {

// The tests that loop run once per name. The separator, floating strip and painter state tests use
// only the first one.
const char* const kShadowStyles[] = {"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"};

// Distinct colours for the roles these controls read from the option.
QPalette customProbePalette()
{
    // Roles not replaced below keep the colours of the style installed at the time of the call, so
    // a call made before InstalledStyle would start from another style's palette. The four
    // replacements differ strongly in at least one channel; red alone separates Midlight (220)
    // from Window (30) and Base (20).
    QPalette pal = QApplication::style()->standardPalette();
    pal.setColor(QPalette::Base, QColor(20, 40, 200));
    pal.setColor(QPalette::Midlight, QColor(220, 30, 30));
    pal.setColor(QPalette::Window, QColor(30, 160, 40));
    pal.setColor(QPalette::WindowText, QColor(250, 250, 0));
    return pal;
}

// Runs the colour through asPainted, as the tests do with their other expected QColor values, so
// that it can be compared for equality with a pixel of the image.
QRgb paletteRgb(QPalette::ColorRole r)
{
    return asPainted(customProbePalette().color(r));
}

// A main-window item with the margins of its widget.
class ProbeMainWindowItem : public QLayoutItem, public MainWindowSeparatorItem {
public:
    // Both bases matter: the QLayoutItem part supplies the rectangle and the
    // MainWindowSeparatorItem part supplies the margins that decide which sides get a line. A
    // plain layout item has no such margins, which is what the foreign spacer in the separator
    // test stands for.
    ProbeMainWindowItem(const QRect& geometry, const QMargins& margins) : m_geometry(geometry), m_margins(margins) {}
    // Hint, minimum and maximum all equal the geometry, so the item has one fixed size that
    // follows setGeometry.
    QSize sizeHint() const override { return m_geometry.size(); }
    QSize minimumSize() const override { return m_geometry.size(); }
    QSize maximumSize() const override { return m_geometry.size(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& r) override { m_geometry = r; }
    QRect geometry() const override { return m_geometry; }
    bool isEmpty() const override { return false; }
    QMargins separatorMargins() const override { return m_margins; }

private:
    QRect m_geometry;
    QMargins m_margins;
};

// One expected pixel. The position is in the option's coordinates and may be negative for controls
// that draw outside their rectangle.
struct Probe {
    QPoint at;
    QPalette::ColorRole role; // NoRole: left transparent
};

// Shifts each probe by the origin the painter was translated by, then compares exact pixel values.
// With origin (2, 6) the probe (-1, -5) reads image pixel (1, 1). A mismatch does not stop the
// loop, so one run reports all wrong probes; the message gives the unshifted position, as written
// in the table.
void expectProbes(const QImage& image, const QPoint& origin, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& probe : probes) {
        const QPoint pixel = probe.at + origin;
        // Transparent means the whole value is 0, colour channels included, not just an alpha of
        // 0.
        const QRgb want = probe.role == QPalette::NoRole ? 0u : paletteRgb(probe.role);
        EXPECT_EQ(image.pixel(pixel), want) << what << " at " << probe.at.x() << "," << probe.at.y();
    }
}

} // namespace

// A line dock draws its sides by the dock area it sits in and the margins of
// its widget; top and bottom docks reach 4 pixels up into the splitter.
TEST(ShadowCustom, LineDockLinesByAreaAndMargins)
{
    constexpr auto M = QPalette::Midlight;
    constexpr auto B = QPalette::Base;
    constexpr auto N = QPalette::NoRole;
    // A default QRect in second leaves the option without a second rectangle; default margins are
    // all zero.
    struct Row {
        const char* name;
        int area;
        QMargins margins;
        QRect second;
        std::vector<Probe> probes;
    };
    // Option 30 × 20 at the origin: right 29, bottom 19; the base fills 1..28.
    const Row rows[] = {
        {"bottom, no top or bottom margin", Qt::BottomDockWidgetArea, {}, {},
         {{{-1, -4}, M}, {{-1, 19}, M}, {{29, -4}, M}, {{29, 19}, M}, {{-1, -5}, N}, {{15, 0}, B}, {{15, 19}, B}}},
        {"top with top and bottom margins", Qt::TopDockWidgetArea, {0, 2, 0, 2}, {},
         {{{15, 0}, M}, {{15, 19}, M}, {{-1, 10}, M}}},
        {"right, no left margin", Qt::RightDockWidgetArea, {}, {},
         {{{0, 10}, M}, {{29, 10}, N}, {{15, 19}, M}, {{15, 10}, B}}},
        {"right with both margins", Qt::RightDockWidgetArea, {2, 0, 2, 0}, {}, {{{0, 10}, N}, {{29, 10}, M}}},
        {"left, no margins", Qt::LeftDockWidgetArea, {}, {}, {{{0, 10}, N}, {{29, 10}, N}, {{15, 19}, M}}},
        {"left with left margin and a second rectangle", Qt::LeftDockWidgetArea, {2, 0, 0, 0}, QRect(5, 3, 10, 6),
         {{{0, 10}, M}, {{10, 8}, M}, {{10, 9}, B}}},
        {"outside the main window", 0, {}, {}, {{{0, 10}, M}, {{29, 10}, M}, {{15, 19}, B}}},
    };
    // Leaves room for the lines drawn left of and above the option. The outermost probes, (-1, -5)
    // and (29, 19), land on (1, 1) and (31, 25), inside the 36 × 30 image; probes further out need
    // a larger origin or image.
    const QPoint origin(2, 6);
    for (const char* styleName : kShadowStyles) {
        const InstalledStyle installed(styleName, 1.0);
        for (const Row& row : rows) {
            // Built afresh for each row, so no margin or second rectangle carries over from the
            // row before.
            StyleOptionLineDockFrameRects dock;
            dock.rect = QRect(0, 0, 30, 20);
            dock.palette = customProbePalette();
            dock.state = QStyle::State_Enabled;
            dock.dockArea = row.area;
            dock.leftMargin = row.margins.left();
            dock.topMargin = row.margins.top();
            dock.rightMargin = row.margins.right();
            dock.bottomMargin = row.margins.bottom();
            dock.secondRect = row.second;
            const QImage image = paintedBy(36, 30, [&](QPainter* p) {
                p->translate(origin);
                QApplication::style()->drawComplexControl(CC_LineDockFrame, &dock, p, nullptr);
            });
            expectProbes(image, origin, row.probes, (std::string(styleName) + " " + row.name).c_str());
        }
    }
}

// The main window's separators: first-list items get side lines where their
// widget has margins, second-list items always a left line one pixel longer
// at each end, the other lists top and bottom lines. Shorter lists and
// foreign or missing items are skipped.
TEST(ShadowCustom, MainWindowSeparators)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    // Covers x and y 10 to 29. Only the left margin is set, so a line is expected at x = 10 from y
    // = 9 down to 29 and none at the right edge, x = 29.
    ProbeMainWindowItem first(QRect(10, 10, 20, 20), QMargins(1, 0, 0, 0));
    // Has no margins at all and still expects its left line, at x = 40 from y = 9 to 30, one pixel
    // beyond its own rows 10 to 29 on both sides.
    ProbeMainWindowItem second(QRect(40, 10, 10, 20), QMargins());
    // Only the bottom margin is set, so the line belongs at y = 49, the last row of 40 + 10, while
    // the top row y = 40 stays transparent.
    ProbeMainWindowItem row(QRect(10, 40, 40, 10), QMargins(0, 0, 0, 1));
    QSpacerItem foreign(5, 5);
    StyleOptionMainWindowSeparators window;
    window.rect = QRect(0, 0, 60, 60);
    window.palette = customProbePalette();
    // The option holds plain pointers to the items above, which therefore have to outlive the
    // painting.
    window.firstRow = {&first, &foreign, nullptr};
    window.secondRow = {&second};
    // The usable item comes after two null entries, so drawing must step over a null instead of
    // ending the list there.
    window.firstColumn = {nullptr, nullptr, &row};
    const QImage image = paintedBy(60, 60, [&](QPainter* p) {
        QApplication::style()->drawComplexControl(CC_MainWindowSeparators, &window, p, nullptr);
    });
    constexpr auto M = QPalette::Midlight;
    constexpr auto N = QPalette::NoRole;
    expectProbes(image, {}, {{{10, 9}, M}, {{10, 29}, M}, {{10, 30}, N}, {{29, 20}, N}, {{40, 9}, M},
                             {{40, 30}, M}, {{40, 31}, N}, {{30, 49}, M}, {{30, 40}, N}},
                 "separators");
}

// The floating LUT panel's title strip shows only with "LUT" and reaches
// down to y = 25 at scale 1, where its line runs.
TEST(ShadowCustom, FloatingLutStripOnlyWithLut)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    // The two widgets differ in the property alone. They are never shown; they are only handed to
    // the style as the widget argument.
    QWidget lut;
    lut.setProperty("LUT", true);
    QWidget plain;
    QStyleOptionComplex opt;
    opt.rect = QRect(0, 0, 100, 60);
    opt.palette = customProbePalette();
    opt.state = QStyle::State_Enabled;
    // All calls share one option, so a difference between two images can only come from the widget
    // passed in.
    const auto draw = [&](const QWidget* w) {
        return paintedBy(100, 60, [&](QPainter* p) {
            QApplication::style()->drawComplexControl(CC_FloatingFrame, &opt, p, w);
        });
    };
    constexpr auto W = QPalette::Window;
    constexpr auto B = QPalette::Base;
    // The line is drawn antialiased on y = 25, so it shares its rows with
    // the strip above and the base below.
    const QImage withLut = draw(&lut);
    // The probe at x = 3 checks that the strip also reaches the left side, and y = 27 that the
    // base starts again soon below the line.
    expectProbes(withLut, {}, {{{50, 5}, W}, {{50, 23}, W}, {{3, 23}, W}, {{50, 27}, B}}, "with LUT");
    // The exact colour of a blended row is not fixed here, so three looser checks stand in for it.
    // Window has red 30 and Base red 20, so a mix of those two cannot exceed 30; a higher red
    // needs a share of Midlight, whose red is 220.
    EXPECT_NE(withLut.pixel(50, 25), paletteRgb(B));
    EXPECT_NE(withLut.pixel(50, 25), paletteRgb(W));
    EXPECT_GT(qRed(withLut.pixel(50, 25)), qRed(paletteRgb(W)));
    // The casts give both list entries the same type, without which the loop's initializer list
    // could not be deduced. A widget lacking the property and no widget at all must both leave y =
    // 25 in plain Base.
    for (const QWidget* w : {static_cast<const QWidget*>(&plain), static_cast<const QWidget*>(nullptr)})
        expectProbes(draw(w), {}, {{{50, 5}, B}, {{50, 25}, B}, {{50, 40}, B}}, "without LUT");
}

// Panel headers: rounded and closed rounds all four corners, rounded and
// open only the top ones; the bottom line only on an open header.
TEST(ShadowCustom, PanelHeaderCornersAndLines)
{
    // The first two flags are input, the last three say what the pixels should show.
    struct Row {
        const char* name;
        bool rounded;
        bool closed;
        bool topCornerFilled;
        bool bottomCornerFilled;
        bool bottomLine;
    };
    const Row rows[] = {
        {"rounded closed", true, true, false, false, false},
        {"rounded open", true, false, false, true, true},
        {"square open", false, false, true, true, true},
    };
    for (const char* styleName : kShadowStyles) {
        const InstalledStyle installed(styleName, 1.0);
        // Looked up after the style is installed, once per style. The header fill comes from a
        // numbered style colour, while its lines come from the option's palette.
        const QRgb fill = role(118);
        const QRgb line = paletteRgb(QPalette::Midlight);
        for (const Row& row : rows) {
            StyleOptionPanelHeaderLook header;
            header.rect = QRect(0, 0, 80, 40);
            header.palette = customProbePalette();
            header.state = QStyle::State_Enabled;
            // The header takes the top 24 of the 40 rows. Its own line is expected at y = 22 in
            // every row of the table; the line at y = 39 is the last row of the whole rectangle.
            header.headerHeight = 24;
            header.rounded = row.rounded;
            header.closed = row.closed;
            header.titleMode = 1;
            header.title = QStringLiteral("MMMMMM");
            const QImage image = paintedBy(80, 40, [&](QPainter* p) {
                QApplication::style()->drawComplexControl(CC_PanelHeader, &header, p, nullptr);
            });
            const std::string what = std::string(styleName) + " " + row.name;
            EXPECT_EQ(image.pixel(70, 10), fill) << what;
            // Compares two truth values, so a rounded corner only has to differ from the fill. The
            // pixel (1, 1) lies in the top left corner and (1, 20) in the lower left corner of the
            // header.
            EXPECT_EQ(image.pixel(1, 1) == fill, row.topCornerFilled) << what;
            EXPECT_EQ(image.pixel(1, 20) == fill, row.bottomCornerFilled) << what;
            EXPECT_EQ(image.pixel(40, 22), line) << what;
            EXPECT_EQ(image.pixel(40, 39) == line, row.bottomLine) << what;
            // The bold title sits in the header, from 11 pixels in.
            bool title = false;
            // Needs just one pixel of the pure text colour. Blended glyph edges do not match, and
            // stopping at y = 18 keeps the search clear of the line at y = 22.
            for (int y = 0; y < 19; ++y)
                for (int x = 11; x < 70; ++x)
                    title |= image.pixel(x, y) == paletteRgb(QPalette::WindowText);
            EXPECT_TRUE(title) << what;
        }
    }
}

// The colour slider: the bar in its brush inside the margins, the handle a
// triangle of colour 88 from y = 2 × margin − 1 down to 3 × margin + 2.
TEST(ShadowCustom, ColorSliderBarAndHandle)
{
    for (const char* styleName : kShadowStyles) {
        const InstalledStyle installed(styleName, 1.0);
        StyleOptionColorSlider slider;
        slider.rect = QRect(0, 0, 100, 24);
        slider.palette = customProbePalette();
        slider.state = QStyle::State_Enabled;
        // The tip of the handle lies at markerPosition + markerHalfSize = 44, the column probed
        // below. With a margin of 4 the triangle runs from y = 7 to 14, so y = 12 is inside, 4
        // above and 16 below.
        slider.markerHalfSize = 4;
        slider.markerPosition = 40;
        slider.barBrush = QBrush(QColor(0, 200, 200));
        const QImage image = paintedBy(100, 24, [&](QPainter* p) {
            QApplication::style()->drawComplexControl(CC_ColorSlider, &slider, p, nullptr);
        });
        // The bar is probed at row half / 2 + 1, which is at least 3 once half is at least 4. A
        // smaller value ends the test at once, leaving the remaining styles unchecked.
        const int half = QApplication::style()->pixelMetric(QStyle::PM_SliderControlThickness) / 2;
        ASSERT_GE(half, 4) << styleName;
        // x = 20 lies inside the bar and well left of the marker at 40, while x = 1 falls within
        // the margin of 4.
        EXPECT_EQ(image.pixel(20, half / 2 + 1), asPainted(QColor(0, 200, 200))) << styleName;
        EXPECT_EQ(qAlpha(image.pixel(1, half / 2 + 1)), 0) << styleName << " left of the margin";
        const QRgb handle = asPainted(color(88, QColor()));
        EXPECT_EQ(image.pixel(44, 12), handle) << styleName;
        EXPECT_NE(image.pixel(44, 4), handle) << styleName << " above the tip";
        EXPECT_NE(image.pixel(44, 16), handle) << styleName << " below the base";
    }
}

// The dual slider: the groove in colour 128 when its brush is transparent,
// the middle in colour 67 lightened 120 on hover and 130 on hover with press,
// or in its own brush; half discs of colour 88 on the two positions.
TEST(ShadowCustom, DualSliderMiddleAndHandles)
{
    struct Row {
        const char* name;
        bool hovered;
        bool pressed;
        // Passed to QColor::lighter, where 100 leaves the colour unchanged. The idle and pressed
        // only rows share it because a press without hover does not lighten.
        int lighter;
        QColor ownMiddle;
    };
    const Row rows[] = {
        {"idle", false, false, 100, QColor()},
        {"pressed only", false, true, 100, QColor()},
        {"hovered", true, false, 120, QColor()},
        {"hovered and pressed", true, true, 130, QColor()},
        {"own middle brush", true, true, 100, QColor(200, 0, 200)},
    };
    for (const char* styleName : kShadowStyles) {
        const InstalledStyle installed(styleName, 1.0);
        QStyle* style = QApplication::style();
        // Thickness of the groove and the middle. The two are placed differently: the groove from
        // the slider thickness metric, the middle centred in the option's height of 20. With t = 3
        // and a metric of 15, the groove is probed at y = 5 + 1 = 6 and the middle at y = 8 + 1 =
        // 9.
        const int t = int(installedStyle()->scaled(style->pixelMetric(PM_Custom28)));
        const int grooveTop = (style->pixelMetric(QStyle::PM_SliderThickness) - t) / 2 - 1;
        ASSERT_GE(t, 3) << styleName;
        for (const Row& row : rows) {
            StyleOptionDualSliderBrushes dual;
            dual.rect = QRect(0, 0, 200, 20);
            dual.palette = customProbePalette();
            dual.state = QStyle::State_Enabled;
            dual.firstPosition = 60;
            dual.secondPosition = 140;
            dual.firstHandleOffset = 5;
            dual.secondHandleOffset = 5;
            dual.handleWidth = 10;
            dual.middleHovered = row.hovered;
            dual.middlePressed = row.pressed;
            // An invalid colour leaves the option's default brush in place, which makes the style
            // choose the middle colour itself.
            if (row.ownMiddle.isValid())
                dual.middleBrush = QBrush(row.ownMiddle);
            const QImage image =
                paintedBy(200, 20, [&](QPainter* p) { style->drawComplexControl(CC_DualSlider, &dual, p, nullptr); });
            const std::string what = std::string(styleName) + " " + row.name;
            // An own brush is expected unchanged even when hovered and pressed; only the style's
            // colour is lightened.
            const QColor middle =
                row.ownMiddle.isValid() ? row.ownMiddle : color(67, QColor()).lighter(row.lighter);
            // x = 100 is halfway between the positions 60 and 140, and x = 30 on the groove lies
            // before the first one.
            EXPECT_EQ(image.pixel(100, (20 - t) / 2 + t / 2), asPainted(middle)) << what;
            EXPECT_EQ(image.pixel(30, grooveTop + t / 2), role(128)) << what;
            // Both probes lie just outside the middle range, one pixel before 60 and three after
            // 140, so the middle's colour cannot be mistaken for a handle.
            EXPECT_EQ(image.pixel(59, 10), role(88)) << what << " lower handle";
            EXPECT_EQ(image.pixel(143, 10), role(88)) << what << " upper handle";
        }
    }
}

// Every control leaves the caller's pen, brush, font, clip and hints alone.
TEST(ShadowCustom, CallerPainterStateKept)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QWidget lut;
    lut.setProperty("LUT", true);
    StyleOptionLineDockFrameRects dock;
    dock.dockArea = Qt::LeftDockWidgetArea;
    StyleOptionPanelHeaderLook header;
    header.headerHeight = 20;
    header.rounded = true;
    header.titleMode = 1;
    header.title = QStringLiteral("Title");
    StyleOptionColorSlider colour;
    colour.markerHalfSize = 4;
    StyleOptionDualSliderBrushes dual;
    dual.handleWidth = 8;
    QStyleOptionComplex plain;
    StyleOptionMainWindowSeparators window;
    // Refers to the options through their common base, so one loop can fill and draw them all;
    // each option must be paired with its own control.
    struct Row {
        QStyle::ComplexControl cc;
        QStyleOptionComplex* opt;
    };
    for (const Row& row : {Row{CC_MainWindowSeparators, &window}, Row{CC_LineDockFrame, &dock},
                           Row{CC_FloatingFrame, &plain}, Row{CC_PanelHeader, &header},
                           Row{CC_ColorSlider, &colour}, Row{CC_DualSlider, &dual}}) {
        row.opt->rect = QRect(0, 0, 80, 40);
        row.opt->palette = customProbePalette();
        // The returned image is not needed. The checks sit inside the callback because they need
        // the painter while it is still active.
        paintedBy(80, 40, [&](QPainter* p) {
            // Pen, brush, italic font and clip are set to unusual values, so a control that merely
            // put back defaults would be noticed.
            const QPen pen(Qt::green, 3);
            const QBrush brush(Qt::blue, Qt::Dense4Pattern);
            QFont font = p->font();
            font.setItalic(true);
            p->setPen(pen);
            p->setBrush(brush);
            p->setFont(font);
            p->setClipRect(QRect(2, 2, 70, 30));
            // The LUT widget goes to every control, which makes the floating frame take the branch
            // that draws its title strip and line.
            QApplication::style()->drawComplexControl(row.cc, row.opt, p, &lut);
            // Offset from the custom base, used only to tell in a message which control failed.
            const int n = int(row.cc - QStyle::CC_CustomBase);
            EXPECT_EQ(p->pen(), pen) << n;
            EXPECT_EQ(p->brush(), brush) << n;
            EXPECT_EQ(p->font(), font) << n;
            // The clip rectangle is reported in the painter's current coordinates, so a
            // translation left behind would shift it and fail here too.
            EXPECT_EQ(p->clipBoundingRect().toRect(), QRect(2, 2, 70, 30)) << n;
            EXPECT_FALSE(p->testRenderHint(QPainter::Antialiasing)) << n;
        });
    }
}
