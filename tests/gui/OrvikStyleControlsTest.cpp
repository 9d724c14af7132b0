/*
 * Draws single control elements of the style into small images and checks chosen pixels for colour
 * or transparency. A test first creates an InstalledStyle, since classic() reads the style back
 * from the application. It then fills a style option by hand and passes a drawing lambda to
 * painted(). A widget is passed along where the style reads something from it, such as a property
 * or a fake-disabled mark. The busy-bar test also drives the style's animation through a replaced
 * clock and hand-sent timer events.
 */
#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StylePalette.h"

#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace Orvik::Style;

namespace {


// Only alpha is read, so painting in a fully transparent colour still counts as blank, and so does
// an image without pixels.
bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// The cast is unchecked: it holds only while the application style is an OrvikStyle or derived
// from it, so an InstalledStyle must exist first. The pointer is fetched on each call because a
// new InstalledStyle can replace the style.
OrvikStyle* classic()
{
    return static_cast<OrvikStyle*>(QApplication::style());
}

} // namespace

// The option is drawn twice with just the shape changed, so the difference between the two
// pictures comes from the shape alone.
TEST(OrvikStyleControls, OnlyTriangularTabsGetAShape)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 40, 20);
    tab.palette = classic()->standardPalette();
    tab.state = QStyle::State_Enabled;
    tab.shape = QTabBar::RoundedNorth;
    EXPECT_TRUE(blank(painted(QSize(40, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_TabBarTabShape, &tab, p); })));
    tab.shape = QTabBar::TriangularNorth;
    const QImage shaped = painted(QSize(40, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_TabBarTabShape, &tab, p); });
    const QColor dark = tab.palette.color(QPalette::Dark);
    // An unselected north tab: its fill, and the highlight line toward the pane (bottom, raised by one).
    EXPECT_EQ(shaped.pixelColor(20, 10), classic()->extendedColor(TabShadow, tab.palette.color(QPalette::Mid)));
    EXPECT_EQ(shaped.pixelColor(20, 18), classic()->extendedColor(TabLineHighlight, dark));
    // The last of the 20 rows is 19. The line raised by one sits in row 18 and leaves this row
    // untouched.
    EXPECT_EQ(qAlpha(shaped.pixel(20, 19)), 0);
}

// The label must change colour where the filled run ends. Pure blue for BrightText and pure red
// for Text let the loop below tell by channel which of the two drew a pixel.
TEST(OrvikStyleControls, ProgressChunksAndTwoColouredLabel)
{
    const InstalledStyle installed("DarkStyle", 1.0);
    QStyleOptionProgressBar bar;
    bar.rect = QRect(0, 0, 100, 20);
    bar.palette = classic()->standardPalette();
    bar.palette.setColor(QPalette::Text, QColor(255, 0, 0));
    bar.palette.setColor(QPalette::BrightText, QColor(0, 0, 255));
    bar.state = QStyle::State_Enabled;
    bar.minimum = 0;
    bar.maximum = 100;
    // A value below the minimum means no progress yet, so not even a first chunk may appear.
    bar.progress = -1;
    EXPECT_TRUE(blank(painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarContents, &bar, p); })));
    bar.progress = 50;
    const QImage chunks = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarContents, &bar, p); });
    // Free length 96 from x = 2: the run covers 48 pixels.
    EXPECT_GT(qAlpha(chunks.pixel(3, 10)), 0);
    // 96 × 50 / 100 = 48, so the run covers columns 2 to 49 and column 60 lies well past it.
    EXPECT_EQ(qAlpha(chunks.pixel(60, 10)), 0);

    // The text has to put glyph pixels on both sides of the centre. A short one could miss a side
    // and leave its flag unset.
    bar.text = QStringLiteral("WWWWWWWWWWWWWW");
    const QImage label = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarLabel, &bar, p); });
    bool brightLeft = false;
    bool textRight = false;
    bool textLeft = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            const QColor c = label.pixelColor(x, y);
            // Partly covered glyph edges have a low alpha and no dependable colour, so they are
            // left out of the channel test.
            if (c.alpha() < 200)
                continue;
            // The 48-pixel run from column 2 stops before column 50, which therefore divides
            // BrightText from Text.
            if (x < 50) {
                brightLeft = brightLeft || (c.blue() > 200 && c.red() < 50);
                textLeft = textLeft || (c.red() > 200 && c.blue() < 50);
            } else {
                textRight = textRight || (c.red() > 200 && c.blue() < 50);
            }
        }
    EXPECT_TRUE(brightLeft);
    EXPECT_TRUE(textRight);
    // Finding both colours is not enough: red on the left would mean that the Text part was not
    // limited to the unfilled side.
    EXPECT_FALSE(textLeft);
}

// Chunks and label are drawn into separate images, so each colour can be read without the other
// mixed in.
TEST(OrvikStyleControls, ProgressLabelIsReadableOnTheChunkInOurLightStyles)
{
    // Relative luminance and contrast ratio as accessibility guidelines define them.
    const auto luminance = [](const QColor& c) {
        // Undoes the gamma of a channel between 0 and 1, with a straight piece near black and a
        // power curve above it. The three weights below add up to 1, so the luminance runs from 0
        // for black to 1 for white.
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        // Lighter over darker, so the order of the arguments does not matter. The 0.05 keeps the
        // divisor above zero: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (const char* name : {"OrvikStyle", "ModernStyle"}) {
        SCOPED_TRACE(name);
        const InstalledStyle installed(name, 1.0);
        QStyleOptionProgressBar bar;
        bar.rect = QRect(0, 0, 100, 20);
        bar.palette = classic()->standardPalette();
        bar.state = QStyle::State_Enabled;
        bar.minimum = 0;
        bar.maximum = 100;
        // Full progress fills the whole free length, so the label lies over chunks and takes the
        // one colour meant for them.
        bar.progress = 100;
        bar.text = QStringLiteral("100%");
        bar.textVisible = true;
        // What each draws on its own: the chunks, and the label over the filled run.
        const QImage chunks = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarContents, &bar, p); });
        const QImage label = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarLabel, &bar, p); });
        const QColor chunk = chunks.pixelColor(4, 10);
        // The contrast formula ignores alpha, so it means something only for an opaque chunk. This
        // also catches a probe that missed the chunk.
        ASSERT_EQ(chunk.alpha(), 255);
        // The text's colour: the one most of its fully covered pixels have
        // (the edges mix with what was drawn under them).
        std::map<QRgb, int> counts;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                if (qAlpha(label.pixel(x, y)) == 255)
                    ++counts[label.pixel(x, y)];
        // On an empty map max_element returns end(), and reading most->first would be undefined,
        // so the test has to stop here.
        ASSERT_FALSE(counts.empty());
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const QColor text = QColor::fromRgba(most->first);
        EXPECT_GE(contrast(text, chunk), 4.5) << qPrintable(text.name()) << " on " << qPrintable(chunk.name());
    }
}

TEST(OrvikStyleControls, SeparatorTitleLeavesItsWidthFree)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 16);
    item.palette = classic()->standardPalette();
    item.state = QStyle::State_Enabled;
    item.menuItemType = QStyleOptionMenuItem::Separator;
    const QPalette& pal = item.palette;
    // The line uses the Disabled colour group although the item itself is enabled.
    const QColor line = mixColor(pal.color(QPalette::Disabled, QPalette::Window), pal.color(QPalette::Disabled, QPalette::WindowText), 50);
    QImage image = painted(QSize(200, 16), [&](QPainter* p) { classic()->drawControl(QStyle::CE_MenuItem, &item, p); });
    EXPECT_EQ(image.pixelColor(6, 8), line);
    item.text = QStringLiteral("Title");
    image = painted(QSize(200, 16), [&](QPainter* p) { classic()->drawControl(QStyle::CE_MenuItem, &item, p); });
    // With a title 30 pixels wide this is 5 + 5 + 30 = 40: column 39 is still free and the line
    // resumes at 40. The width has to come from the option's own fontMetrics, as another font
    // would move the start.
    const int start = 5 + 5 + item.fontMetrics.horizontalAdvance(item.text);
    EXPECT_NE(image.pixelColor(start - 1, 8), line);
    EXPECT_EQ(image.pixelColor(start, 8), line);
    EXPECT_EQ(image.pixelColor(194, 8), line);
}

TEST(OrvikStyleControls, EditableComboIconCellIsBase)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyleOptionComboBox combo;
    combo.rect = QRect(0, 0, 120, 20);
    combo.palette = classic()->standardPalette();
    // A colour that nothing else in this test uses, so a match shows that the cell was filled with
    // Base.
    combo.palette.setColor(QPalette::Base, QColor(1, 2, 250));
    combo.state = QStyle::State_Enabled;
    combo.editable = true;
    combo.iconSize = QSize(12, 12);
    QPixmap red(12, 12);
    red.fill(Qt::red);
    combo.currentIcon = QIcon(red);
    const QImage image = painted(QSize(120, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ComboBoxLabel, &combo, p); });
    // Edit field from 2 (frame width), the cell 16 wide: icon in the middle, Base at its sides.
    EXPECT_EQ(image.pixelColor(3, 10), QColor(1, 2, 250));
    // The 12-pixel icon starts at 2 + (16 − 12) / 2 = 4 and ends at 15, so column 3 is the side
    // strip and column 10 lies inside the icon.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    combo.editable = false;
    const QImage plain = painted(QSize(120, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ComboBoxLabel, &combo, p); });
    // Without an edit field there is no cell behind the icon, so the column that showed Base stays
    // clear.
    EXPECT_EQ(qAlpha(plain.pixel(3, 10)), 0);
}

TEST(OrvikStyleControls, ShapedFrameLinesFollowTheScale)
{
    const InstalledStyle installed("MidStyle", 2.0);
    // Passed as the widget because the IgnoreScale property is set on it; the option has no place
    // for it.
    QFrame frame;
    QStyleOptionFrame option;
    option.rect = QRect(0, 0, 20, 20);
    option.palette = classic()->standardPalette();
    option.frameShape = QFrame::Box;
    option.lineWidth = 1;
    option.state = QStyle::State_Enabled;
    const QColor plain = option.palette.color(QPalette::Active, QPalette::Midlight);
    QImage image = painted(QSize(20, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ShapedFrame, &option, p, &frame); });
    EXPECT_EQ(image.pixelColor(10, 1), plain);
    // Line width 1 at scale 2.0 gives two rows, 0 and 1, so row 2 is the first clear one.
    EXPECT_EQ(qAlpha(image.pixel(10, 2)), 0);
    // With scaling switched off the line is one row thick again: row 0 carries it and row 1 is
    // clear.
    frame.setProperty("IgnoreScale", true);
    image = painted(QSize(20, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ShapedFrame, &option, p, &frame); });
    EXPECT_EQ(image.pixelColor(10, 0), plain);
    EXPECT_EQ(qAlpha(image.pixel(10, 1)), 0);
}

TEST(OrvikStyleControls, FakeDisabledHeaderLooksEnabled)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QWidget window;
    QWidget child(&window);
    child.setEnabled(false);
    setFakeDisabled(&child, 1, false);
    QStyleOptionHeader header;
    header.rect = QRect(0, 0, 40, 20);
    header.palette = classic()->standardPalette();
    header.palette.setCurrentColorGroup(QPalette::Disabled);
    header.state = QStyle::State_Sunken;
    const QImage fake = painted(QSize(40, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_HeaderSection, &header, p, &child); });
    // The style has to treat the header as enabled while drawing, yet the caller's option must
    // come back unchanged.
    EXPECT_EQ(header.state, QStyle::State_Sunken);
    EXPECT_EQ(header.palette.currentColorGroup(), QPalette::Disabled);
    // The reference picture makes the same correction by hand. Sunken stays set, so both pictures
    // show a pressed header.
    header.state |= QStyle::State_Enabled;
    header.palette.setCurrentColorGroup(QPalette::Active);
    const QImage enabled = painted(QSize(40, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_HeaderSection, &header, p, &child); });
    EXPECT_EQ(fake, enabled);
}

TEST(OrvikStyleControls, BusyBlockMovesWithTheAnimationStep)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    qint64 elapsed = 0;
    // The clock reads elapsed by reference, so assigning to elapsed moves the style's time and no
    // real waiting is needed.
    classic()->setAnimationClock([&] { return elapsed; });
    QProgressBar widget;
    widget.setRange(0, 0);
    widget.show();
    // The range 0 to 0 makes the bar busy. Both asserts guard the loop below, whose ticks need the
    // id of a running timer.
    ASSERT_TRUE(classic()->isAnimating(&widget));
    ASSERT_NE(classic()->animationTimerId(), 0);
    QStyleOptionProgressBar bar;
    bar.rect = QRect(0, 0, 200, 20);
    bar.palette = classic()->standardPalette();
    bar.state = QStyle::State_Enabled;
    bar.minimum = bar.maximum = 0;
    struct Case {
        qint64 milliseconds;
        // One step per 40 ms, rounded down: 4000 and 4039 both give 100, and 16000 gives 400.
        int step;
        // Step 400 wraps at 278 to 122, so the run starts at 2 + 122 − 82 = 42. Wrapping after 196
        // + 82 lets the block leave completely before it enters again.
        int first; // first painted column: 2 + step mod (196 + 82) − 82; below 2 nothing shows
    };
    // At step 0 the run ends before the free length starts; at step 270 it
    // runs past its end (2 + 270 − 82 = 190 to 271): neither touches the frame.
    const Case cases[] = {{0, 0, -80}, {4000, 100, 20}, {4039, 100, 20}, {16000, 400, 42}, {10800, 270, 190}};
    for (const Case& c : cases) {
        elapsed = c.milliseconds;
        // Sent directly, so the step is updated before sendEvent returns and no event loop has to
        // run.
        QTimerEvent tick(classic()->animationTimerId());
        QCoreApplication::sendEvent(classic(), &tick);
        EXPECT_EQ(classic()->animationStep(), c.step) << c.milliseconds;
        // No widget is passed, so the position can come only from the style's own step.
        const QImage image = painted(QSize(200, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ProgressBarContents, &bar, p); });
        if (c.first < 2) {
            EXPECT_TRUE(blank(image)) << c.milliseconds;
            continue;
        }
        // Squares 16 wide with one-pixel gaps, the run 82 long.
        EXPECT_EQ(qAlpha(image.pixel(c.first - 1, 10)), 0) << c.milliseconds;
        EXPECT_GT(qAlpha(image.pixel(c.first, 10)), 0) << c.milliseconds;
        EXPECT_EQ(qAlpha(image.pixel(c.first + 16, 10)), 0) << c.milliseconds;
        // The free length ends at column 2 + 196 − 1 = 197. From 190 the run would reach 271 and
        // is cut there; from 20 it ends uncut at 101.
        const int last = std::min(c.first + 81, 197);
        EXPECT_GT(qAlpha(image.pixel(last, 10)), 0) << c.milliseconds;
        EXPECT_EQ(qAlpha(image.pixel(last + 1, 10)), 0) << c.milliseconds;
    }
    widget.hide();
    // Hiding the animated bar must stop the timer; an id of 0 stands for none.
    EXPECT_EQ(classic()->animationTimerId(), 0);
}

TEST(OrvikStyleControls, SplitterGripSitsInTheMiddleStrip)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QPalette pal = classic()->standardPalette();
    const QRgb light = asPainted(pal.color(QPalette::Light));
    struct Case {
        // True for panes side by side, where the handle is tall and narrow.
        bool horizontal;
        QSize size;
        // The strip covers 19 to 38 along the handle, so the light corners fall at 20, 24, 28, 32
        // and 36. Another tile would begin at 39 and no longer fit, which is why 40 must be clear.
        std::vector<QPoint> grip, clear; // the light corner of each 2 × 2 tile; gaps and outside
    };
    // A 6 × 60 handle: a 3-wide strip from x = 2, 20 high from y = 29 − 10,
    // tiles every 4 pixels while they fit; turned for the other direction.
    const Case cases[] = {
        {true, {6, 60}, {{3, 20}, {3, 24}, {3, 36}}, {{3, 18}, {3, 22}, {3, 40}, {1, 20}, {4, 20}}},
        {false, {60, 6}, {{20, 3}, {24, 3}, {36, 3}}, {{18, 3}, {22, 3}, {40, 3}, {20, 1}, {20, 4}}},
    };
    for (const Case& c : cases) {
        QStyleOption option;
        option.rect = QRect(QPoint(), c.size);
        option.palette = pal;
        option.state = QStyle::State_Enabled | (c.horizontal ? QStyle::State_Horizontal : QStyle::State_None);
        QImage image = painted(c.size, [&](QPainter* p) { classic()->drawControl(QStyle::CE_Splitter, &option, p); });
        for (const QPoint& at : c.grip)
            EXPECT_EQ(image.pixel(at), light) << c.horizontal << " " << at.x() << "," << at.y();
        for (const QPoint& at : c.clear)
            EXPECT_EQ(qAlpha(image.pixel(at)), 0) << c.horizontal << " " << at.x() << "," << at.y();
        // Under the mouse the whole handle is tinted first.
        option.state |= QStyle::State_MouseOver;
        image = painted(c.size, [&](QPainter* p) { classic()->drawControl(QStyle::CE_Splitter, &option, p); });
        EXPECT_EQ(image.pixel(0, 0), asPainted(classic()->extendedColor(Splitter1, QColor(255, 255, 255, 128))));
        // The grip comes after the tint and keeps its exact colour; in the other order the tint
        // would change it.
        EXPECT_EQ(image.pixel(c.grip.front()), light);
    }
}

TEST(OrvikStyleControls, ToolBoxTabShapeLinesMirror)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyleOptionToolBox box;
    box.rect = QRect(0, 0, 100, 20);
    box.palette = classic()->standardPalette();
    box.state = QStyle::State_Enabled;
    const QColor border = box.palette.color(QPalette::Window).darker(178);
    const QColor base = box.palette.color(QPalette::Base);
    // Left to right: a low run (two rows above the bottom) from the right end to x = 89, a slope up to
    // x = 71 and a top run to the left end; each with a Base line below.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        box.direction = direction;
        // The columns are written for left to right and mirrored for the other direction: 95
        // becomes 4 and 30 becomes 69.
        const auto x = [&](int v) { return direction == Qt::LeftToRight ? v : 99 - v; };
        const QImage image = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ToolBoxTabShape, &box, p); });
        EXPECT_EQ(image.pixel(x(95), 17), asPainted(border)) << direction;
        EXPECT_EQ(image.pixel(x(95), 18), asPainted(base)) << direction;
        EXPECT_EQ(image.pixel(x(30), 0), asPainted(border)) << direction;
        EXPECT_EQ(image.pixel(x(30), 1), asPainted(base)) << direction;
        EXPECT_EQ(qAlpha(image.pixel(x(95), 10)), 0) << direction;
        EXPECT_EQ(qAlpha(image.pixel(x(95), 19)), 0) << direction;
        EXPECT_EQ(qAlpha(image.pixel(x(30), 10)), 0) << direction;
        bool slope = false;
        // The slope crosses row 9 about halfway, near column 80. The exact column depends on how
        // the line is rasterised, so a hit anywhere between its ends counts.
        for (int v = 72; v <= 88; ++v)
            slope = slope || image.pixel(x(v), 9) == asPainted(border);
        EXPECT_TRUE(slope) << direction;
    }
    // An option of the first version carries no shape.
    QStyleOptionToolBox old;
    // The object has the newer members, but the version field decides whether the style may read
    // them.
    old.version = 1;
    old.rect = box.rect;
    EXPECT_TRUE(blank(painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ToolBoxTabShape, &old, p); })));
}

TEST(OrvikStyleControls, SelectedViewItemsKeepTheirIconColours)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QPixmap red(16, 16);
    red.fill(QColor(250, 0, 0));
    QStyleOptionViewItem item;
    item.rect = QRect(0, 0, 100, 20);
    item.palette = classic()->standardPalette();
    // Selected icons are often blended with the highlight colour. Blue against a red icon would
    // make such a blend show in the pixel.
    item.palette.setColor(QPalette::Highlight, QColor(0, 0, 250));
    item.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Active;
    item.features = QStyleOptionViewItem::HasDecoration;
    item.icon = QIcon(red);
    item.decorationSize = QSize(16, 16);
    item.showDecorationSelected = true;
    const QRect icon = classic()->subElementRect(QStyle::SE_ItemViewItemDecoration, &item);
    // The centre of an empty rectangle would probe a place without an icon, so the test stops
    // first.
    ASSERT_FALSE(icon.isEmpty());
    const QImage image = painted(QSize(100, 20), [&](QPainter* p) { classic()->drawControl(QStyle::CE_ItemViewItem, &item, p); });
    EXPECT_EQ(image.pixelColor(icon.center()), QColor(250, 0, 0));
}
