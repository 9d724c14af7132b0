/*
 * Covers the style classes, the choice of a style by name and the drawing helpers. The class tests
 * create styles through createStyle and examine their type, names and resource path. Functions
 * that take no style, such as isModernStyle, scale and fillStyleCombo, answer for the
 * application's current style, so those tests install one with InstalledStyle first. The drawing
 * tests paint into small images and compare single pixels, which pins down exact coordinates and
 * rounding.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StylePalette.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Style;

TEST(StyleClasses, MetaObjectsAndFamilies)
{
    struct Case {
        const char* name;
        const char* className;
        // The direct parent in the meta-object chain, so putting a class in between changes the
        // expected row.
        const char* superName;
        bool modern;
    };
    const Case cases[] = {
        {"OrvikStyle", "Orvik::Style::OrvikStyle", "QCommonStyle", false},
        {"DarkStyle", "Orvik::Style::DarkStyle", "Orvik::Style::OrvikStyle", false},
        {"MidStyle", "Orvik::Style::MidStyle", "Orvik::Style::OrvikStyle", false},
        {"ModernStyle", "Orvik::Style::ModernStyle", "Orvik::Style::OrvikStyle", true},
        {"ModernGray", "Orvik::Style::ModernGray", "Orvik::Style::ModernStyle", true},
        {"ModernDarkShadow", "Orvik::Style::ModernDarkShadow", "Orvik::Style::ModernStyle", true},
        {"ModernLightShadow", "Orvik::Style::ModernLightShadow", "Orvik::Style::ModernDarkShadow", true},
        {"ModernMidShadow", "Orvik::Style::ModernMidShadow", "Orvik::Style::ModernDarkShadow", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(c.name)));
        EXPECT_STREQ(style->metaObject()->className(), c.className) << c.name;
        EXPECT_STREQ(style->metaObject()->superClass()->className(), c.superName) << c.name;
        EXPECT_EQ(style->objectName(), QLatin1String(c.name));
        EXPECT_EQ(style->property("ResourcePath").toString(),
                  QStringLiteral(":/Styles/") + QLatin1String(c.name) + QLatin1Char('/'));
        ASSERT_NE(qobject_cast<OrvikStyle*>(style.get()), nullptr) << c.name;
        // BaseStyle does not appear in the meta-object chain, where OrvikStyle's parent is
        // QCommonStyle, so it is reached with dynamic_cast rather than qobject_cast.
        const auto* base = dynamic_cast<BaseStyle*>(style.get());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->isModern(), c.modern) << c.name;
        EXPECT_TRUE(style->inherits(c.className));
    }

    std::unique_ptr<QStyle> mid(createStyle(QStringLiteral("ModernMidShadow")));
    EXPECT_NE(qobject_cast<ModernStyle*>(mid.get()), nullptr);
    EXPECT_NE(qobject_cast<ModernDarkShadow*>(mid.get()), nullptr);
    // ModernGray is a sibling branch: it shares ModernStyle with the mid variant but not
    // ModernDarkShadow.
    EXPECT_EQ(qobject_cast<ModernGray*>(mid.get()), nullptr);

    // The old skin is no OrvikStyle and no BaseStyle; unknown names give OrvikStyle.
    std::unique_ptr<QStyle> old(createStyle(QStringLiteral("OrvikOldStyle")));
    EXPECT_STREQ(old->metaObject()->className(), "QProxyStyle");
    EXPECT_EQ(old->objectName(), QStringLiteral("OrvikOldStyle"));
    EXPECT_EQ(old->property("ResourcePath").toString(), QStringLiteral(":/OldStyle/"));
    EXPECT_EQ(qobject_cast<OrvikStyle*>(old.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BaseStyle*>(old.get()), nullptr);
    // createStyle matches names exactly, so a lower-case first letter is already unknown. Its
    // fallback differs from that of validStyleName, which turns the same names into
    // ModernDarkShadow.
    for (const char* unknown : {"", "Fusion", "modernDarkShadow"}) {
        std::unique_ptr<QStyle> s(createStyle(QString::fromLatin1(unknown)));
        EXPECT_STREQ(s->metaObject()->className(), "Orvik::Style::OrvikStyle") << unknown;
    }
}

TEST(StyleClasses, ModernQuestionsFollowTheInstalledStyle)
{
    struct Case {
        const char* name;
        bool modern;
        bool darkShadow;
    };
    for (const Case& c : {Case{"ModernLightShadow", true, true}, Case{"ModernGray", true, false},
                          Case{"DarkStyle", false, false}, Case{"OrvikOldStyle", false, false}}) {
        // The questions below take no argument and look at the application's style, so each style
        // must be installed before asking.
        InstalledStyle installed(c.name, 1.0);
        EXPECT_EQ(QApplication::style()->objectName(), QLatin1String(c.name));
        EXPECT_EQ(isModernStyle(), c.modern) << c.name;
        EXPECT_EQ(isModernDarkShadow(), c.darkShadow) << c.name;
    }
    // Under the old skin the services act as for any foreign style.
    InstalledStyle old("OrvikOldStyle", 1.5);
    // The style was installed at 1.5, yet the scale reads 1.0 and color() hands back the caller's
    // fallback, because neither can get an answer from a style that is not an OrvikStyle.
    EXPECT_EQ(scale(), 1.0);
    EXPECT_EQ(color(ToolButtonHighlight, Qt::green), QColor(Qt::green));
}

TEST(StyleSelection, NamesAndStoredNames)
{
    EXPECT_EQ(styleNames(), (QStringList{"OrvikStyle", "MidStyle", "DarkStyle", "ModernStyle", "ModernGray",
                                         "ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"}));
    EXPECT_EQ(defaultStyleName(), QStringLiteral("ModernDarkShadow"));
    // Stored names are mapped onto the three shadow styles. A listed older name goes to its
    // counterpart, for example MidStyle to ModernMidShadow, and a name that is not listed goes to
    // the default.
    const std::pair<const char*, const char*> cases[] = {
        {"", "ModernDarkShadow"},
        {"Fusion", "ModernDarkShadow"},
        {"modernLightShadow", "ModernDarkShadow"}, // names are case-sensitive
        {"OrvikOldStyle", "ModernDarkShadow"},     // not among the listed names
        {"ModernGray", "ModernDarkShadow"},
        {"DarkStyle", "ModernDarkShadow"},
        {"MidStyle", "ModernMidShadow"},
        {"OrvikStyle", "ModernLightShadow"},
        {"ModernStyle", "ModernLightShadow"},
        {"ModernDarkShadow", "ModernDarkShadow"},
        {"ModernLightShadow", "ModernLightShadow"},
        {"ModernMidShadow", "ModernMidShadow"},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(validStyleName(QString::fromLatin1(stored)), QString::fromLatin1(expected)) << stored;
    // Being listed in styleNames is not enough to be offered: ModernGray is listed but is replaced
    // when it is found in the settings.
    EXPECT_FALSE(isStyleOffered(QStringLiteral("ModernGray")));
    EXPECT_TRUE(isStyleOffered(QStringLiteral("ModernMidShadow")));
}

TEST(StyleSelection, StyleComboOffersTheThreeShadowStyles)
{
    QComboBox combo;
    // An entry put in beforehand shows that filling replaces the content: the count must be 3, not
    // 4. The second pass of the loop checks the same with a combo that was already filled.
    combo.addItem(QStringLiteral("stale"));
    for (const auto& [installedName, selected] :
         {std::pair{"ModernMidShadow", 2}, std::pair{"OrvikStyle", 1}}) {
        InstalledStyle installed(installedName, 1.0);
        // With OrvikStyle installed no entry has that name, so index 1, ModernLightShadow, is
        // selected, the same counterpart validStyleName gives.
        fillStyleCombo(&combo);
        ASSERT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("ModernDarkShadow"));
        EXPECT_EQ(combo.itemData(1).toString(), QStringLiteral("ModernLightShadow"));
        EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("ModernMidShadow"));
        EXPECT_EQ(combo.currentIndex(), selected) << installedName;
        EXPECT_EQ(combo.iconSize(), QSize(0, 0));
    }
    // A null combo must be accepted; the test passes if the call returns.
    fillStyleCombo(nullptr);
}

TEST(StyleClasses, EmptyPatternCellsFollowTheScale)
{
    InstalledStyle installed("ModernDarkShadow", 1.5);
    const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const QPixmap pattern = style->emptyPattern(0);
    ASSERT_EQ(pattern.size(), QSize(10, 10)); // 1.5 × 3 = 4.5 rounds to 5
    const QImage image = pattern.toImage();
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(204, 204, 204);
    // The pattern is two by two cells of 5 pixels. Pixel 4 is the last of the first cell and pixel
    // 5 the first of the next, so these points check the cell border as well as the white
    // diagonal.
    EXPECT_EQ(image.pixel(0, 0), white);
    EXPECT_EQ(image.pixel(4, 4), white);
    EXPECT_EQ(image.pixel(5, 0), grey);
    EXPECT_EQ(image.pixel(0, 5), grey);
    EXPECT_EQ(image.pixel(9, 9), white);
    QPixmap cached;
    // The cache key is the style's resource path followed by the pattern name and the argument.
    // The entry exists only because emptyPattern(0) was called above.
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral(":/Styles/ModernDarkShadow/emptyPattern_0"), &cached));
    // A cell size given by the caller is used as it is: 2 gives 4 × 4 pixels, where scaling by 1.5
    // would give 6 × 6.
    EXPECT_EQ(style->emptyPattern(2).size(), QSize(4, 4));
}

TEST(StyleClasses, EmptyPatternAtATinyScaleKeepsOnePixelCells)
{
    // 0.1 × 3 rounds to 0: the cell would divide by zero.
    InstalledStyle installed("ModernDarkShadow", 0.1);
    const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    // The scale itself is not raised to a minimum; only the cell size derived from it is, to one
    // pixel, which makes the whole pattern 2 × 2.
    EXPECT_EQ(style->scaleFactor(), 0.1);
    const QImage image = style->emptyPattern(0).toImage();
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(1, 0), qRgb(204, 204, 204));
}

TEST(StyleDrawing, MixColors)
{
    struct Case {
        QColor first, second;
        int percent;
        QColor expected;
    };
    // The percentage is the weight of the first colour. In the first row red is (200 × 25 + 0 ×
    // 75) / 100 = 50 and blue is (0 × 25 + 100 × 75) / 100 = 75. Alpha is not mixed but taken from
    // the first colour, so 128 stays 128. In the last row 255 × 33 / 100 = 84.15 is cut to 84.
    const Case cases[] = {
        {QColor(200, 100, 0, 128), QColor(0, 0, 100), 25, QColor(50, 25, 75, 128)},
        {QColor(10, 20, 30), QColor(200, 200, 200), 100, QColor(10, 20, 30)},
        {QColor(10, 20, 30), QColor(200, 201, 202), 0, QColor(200, 201, 202)},
        {QColor(255, 255, 255), QColor(0, 0, 0), 33, QColor(84, 84, 84)}, // integer division
    };
    for (const Case& c : cases)
        EXPECT_EQ(mixColors(c.first, c.second, c.percent).rgba(), c.expected.rgba()) << c.percent;
    // The first colour's model is kept.
    const QColor mixed = mixColors(QColor::fromHsv(0, 255, 255), Qt::black, 50);
    // QColor's comparison includes the colour model, so this equality holds only if the mixed
    // colour is still HSV. Its red is 255 × 50 / 100 = 127.5, cut to 127.
    EXPECT_EQ(mixed, mixed.toHsv());
    EXPECT_EQ(mixed.toRgb(), QColor(127, 0, 0));
}

TEST(StyleDrawing, ArrowLinesFormATriangle)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawArrow(&painter, QPoint(10, 10), 4, 3, 2);
        drawArrow(&painter, QPoint(10, 10), 0, 3, 0); // nothing
    }
    // Gives the first and last black row of a column, or -1 twice if it has none. Gaps between the
    // two rows would not be noticed.
    const auto column = [&](int x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 20; ++y) {
            if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        return std::pair{top, bottom};
    };
    // The tip is a single pixel at x = 13, and each column to the left grows by one pixel at both
    // ends, up to rows 7 to 13 at x = 10. Columns 9 and 14 must stay empty, so the arrow is
    // exactly four columns wide.
    EXPECT_EQ(column(13), (std::pair{10, 10}));
    EXPECT_EQ(column(12), (std::pair{9, 11}));
    EXPECT_EQ(column(11), (std::pair{8, 12}));
    EXPECT_EQ(column(10), (std::pair{7, 13}));
    EXPECT_EQ(column(9), (std::pair{-1, -1}));
    EXPECT_EQ(column(14), (std::pair{-1, -1}));
}

TEST(StyleDrawing, GripHandle)
{
    InstalledStyle installed("ModernDarkShadow", 1.0);
    // Larger than the 20 × 10 rectangle drawn below, so that anything painted outside it would
    // show on the white ground.
    QImage image(30, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(100, 100, 100));
    // Set for the active group only, in a blue used nowhere else here, so blue pixels prove that
    // the grip lines take Midlight from that group.
    palette.setColor(QPalette::Active, QPalette::Midlight, QColor(0, 0, 255));
    {
        QPainter painter(&image);
        drawGripHandle(&painter, palette, QRect(0, 0, 20, 10), true, false, false);
    }
    // The outline in the style's SliderFrame colour covers the rectangle; grip
    // lines at x = 10 and 10 ± 2 from y 1 to 8.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(102, 102, 102));
    EXPECT_EQ(image.pixelColor(19, 9), QColor(102, 102, 102));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 4), QColor(100, 100, 100).lighter(120));
    for (const int x : {8, 10, 12}) {
        EXPECT_EQ(image.pixelColor(x, 1), QColor(0, 0, 255)) << x;
        EXPECT_EQ(image.pixelColor(x, 7), QColor(0, 0, 255)) << x;
    }
    // Between two grip lines the lightened button colour must show through, so the lines are one
    // pixel wide with a gap of one.
    EXPECT_EQ(image.pixelColor(9, 4), QColor(100, 100, 100).lighter(120));
}

TEST(StyleDrawing, PainterStateSaverPutsPenBrushAndClipBack)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // Set before the saver exists, so red is the value that has to come back; the brush is left at
    // the painter's default, which is no brush.
    painter.setPen(Qt::red);
    {
        PainterStateSaver saver(&painter, false);
        painter.setPen(Qt::blue);
        painter.setBrush(Qt::green);
        painter.setClipRect(0, 0, 2, 2);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    // There was no clip before the saver, so clipping has to be switched off again, not merely
    // given another region.
    EXPECT_FALSE(painter.hasClipping());
    // The second round starts with a clip already set, and that very rectangle has to return after
    // the inner one replaced it.
    painter.setClipRect(1, 1, 5, 5);
    {
        PainterStateSaver saver(&painter, false);
        painter.setClipRect(0, 0, 2, 2);
    }
    EXPECT_EQ(painter.clipRegion().boundingRect(), QRect(1, 1, 5, 5));
}
