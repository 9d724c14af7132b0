/*
 * Checks how icons, pixmaps and cursors are found and sized under the installed style: the
 * fallback from one style's folder to another's, the file name endings that stand for icon modes
 * and states, and the scale factor. Pictures are plain coloured squares, so the colour at the
 * centre tells which file was used and the pixmap size tells which scale applied. Most lookups
 * depend on the application's current style, so an InstalledStyle is kept alive around them;
 * leaving its scope brings the earlier style back.
 */
#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleIcons.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

const QColor kBlue(0, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0);

// Google Test's ASSERT macros return from the function they stand in, so this must return void,
// and a failed save does not stop the calling test.
void writePng(const QString& path, const QColor& colour, int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Asks for far more than any picture here has, so the icon answers with its own full size instead
// of a reduced one.
QColor iconColour(const QIcon& icon, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off)
{
    return centreColour(icon.pixmap(QSize(512, 512), mode, state));
}

} // namespace

// Fixtures (tests/gui/fixtures): "probe/chain" is blue in ModernGray, green in
// ModernStyle and red in OrvikStyle; "probe/last" only in OrvikStyle.
TEST(StyleIcons, FallbackChainFollowsTheStyle)
{
    struct Case {
        const char* style;
        const char* name;
        QColor expected;
    };
    const Case cases[] = {
        {"ModernLightShadow", "probe/chain", kGreen}, // never ModernGray's
        {"ModernDarkShadow", "probe/chain", kBlue},   {"ModernMidShadow", "probe/chain", kBlue},
        {"ModernStyle", "probe/chain", kGreen},       {"OrvikStyle", "probe/chain", kRed},
        {"DarkStyle", "probe/chain", kRed},           {"ModernLightShadow", "probe/last", kRed},
        {"ModernDarkShadow", "probe/last", kRed},
    };
    for (const Case& c : cases) {
        // Lives for one pass, so every case is looked up under its own style.
        InstalledStyle installed(c.style, 1.0);
        const QIcon i = icon(QString::fromLatin1(c.name));
        ASSERT_FALSE(i.isNull()) << c.style;
        EXPECT_EQ(iconColour(i), c.expected) << c.style << ' ' << c.name;
    }
    InstalledStyle installed("ModernDarkShadow", 1.0);
    // A name found in no folder, an empty name and an absolute prefix without files all give a
    // null icon, not a placeholder.
    EXPECT_TRUE(icon(QStringLiteral("probe/missing")).isNull());
    EXPECT_TRUE(icon(QString()).isNull());
    EXPECT_TRUE(icon(QStringLiteral(":/no/such/set")).isNull());
}

TEST(StyleIcons, HandedOutIconsFollowAStyleSwitch)
{
    InstalledStyle light("ModernLightShadow", 1.0);
    // This one icon is kept through both switches. It has to look up its picture when a pixmap is
    // asked for, not when it is created, or it would stay green and 16 pixels wide.
    const QIcon i = icon(QStringLiteral("probe/chain"), QSize(16, 16));
    EXPECT_EQ(iconColour(i), kGreen);
    {
        InstalledStyle dark("ModernDarkShadow", 1.5);
        EXPECT_EQ(iconColour(i), kBlue);
        // The scale follows the style as well: 16 × 1.5 = 24.
        EXPECT_EQ(i.pixmap(QSize(512, 512)).size(), QSize(24, 24));
    }
    EXPECT_EQ(iconColour(i), kGreen);
    EXPECT_EQ(i.pixmap(QSize(512, 512)).size(), QSize(16, 16));
}

TEST(StyleIcons, SvgStatesAndDefaults)
{
    InstalledStyle installed("OrvikStyle", 1.5);
    // 16 × 16 asked at 1.5 renders at 24 × 24; no size: the drawing's own 16 × 1.5.
    for (const QSize& asked : {QSize(16, 16), QSize()}) {
        const QIcon i = icon(QStringLiteral("probe/states"), asked);
        ASSERT_FALSE(i.isNull());
        EXPECT_EQ(i.pixmap(QSize(512, 512)).size(), QSize(24, 24));
    }
    const QIcon i = icon(QStringLiteral("probe/states"), QSize(16, 16));
    EXPECT_EQ(iconColour(i, QIcon::Active), kRed); // hovered = normal
    EXPECT_EQ(iconColour(i, QIcon::Selected), kRed);
    EXPECT_EQ(iconColour(i, QIcon::Normal, QIcon::On), kGreen);
    // Disabled without its own file: the normal picture at a quarter opacity.
    const QColor disabled = iconColour(i, QIcon::Disabled);
    // A quarter of 255 is 63.75, hence 64 with one step of tolerance for rounding. The red below
    // stays at 255, so only the opacity falls.
    EXPECT_NEAR(disabled.alpha(), 64, 1);
    EXPECT_EQ(disabled.red(), 255);
    EXPECT_NEAR(iconColour(i, QIcon::Disabled, QIcon::On).alpha(), 64, 1);

    // Without a checked picture the clicked one serves as Active, On.
    const QIcon plain = icon(QStringLiteral("probe/last"));
    EXPECT_EQ(iconColour(plain, QIcon::Active, QIcon::On), kRed);
}

TEST(StyleIcons, PngSets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString newer = dir.filePath(QStringLiteral("new"));
    // Two ways of naming a set: this one spells out "-normal" and "-checked", the older one has a
    // bare file name for the normal picture and "-hover" beside it.
    writePng(newer + QStringLiteral("-normal.png"), kRed);
    writePng(newer + QStringLiteral("-normal-clicked.png"), kBlue);
    writePng(newer + QStringLiteral("-checked.png"), kGreen);
    const QString older = dir.filePath(QStringLiteral("old"));
    writePng(older + QStringLiteral(".png"), kRed);
    writePng(older + QStringLiteral("-hover.png"), kBlue);

    InstalledStyle installed("ModernDarkShadow", 1.5);
    const QIcon n = iconByPrefixAbs(newer, QSize(16, 16));
    ASSERT_FALSE(n.isNull());
    EXPECT_EQ(n.pixmap(QSize(512, 512)).size(), QSize(24, 24));
    EXPECT_EQ(iconColour(n, QIcon::Active), kRed); // hovered = normal
    // The clicked picture is handed out as Selected, while Active stands for hovered.
    EXPECT_EQ(iconColour(n, QIcon::Selected), kBlue);
    EXPECT_EQ(iconColour(n, QIcon::Normal, QIcon::On), kGreen);
    EXPECT_EQ(iconColour(n, QIcon::Selected, QIcon::On),
              kGreen); // checked-clicked = checked-hovered = checked

    const QIcon o = iconByPrefixAbs(older, QSize());
    ASSERT_FALSE(o.isNull());
    EXPECT_EQ(o.pixmap(QSize(512, 512)).size(), QSize(24, 24)); // natural × 1.5
    EXPECT_EQ(iconColour(o, QIcon::Active), kBlue);
    EXPECT_EQ(iconColour(o, QIcon::Active, QIcon::On), kBlue); // clicked = hover

    EXPECT_TRUE(iconByPrefixAbs(dir.filePath(QStringLiteral("none")), QSize(), true).isNull());

    // A raster picture with an explicit size keeps its natural size; without
    // one it follows the scale.
    QPixmap p;
    EXPECT_TRUE(loadPixmap(p, older + QStringLiteral(".png"), QSize(40, 40)));
    EXPECT_EQ(p.size(), QSize(16, 16));
    EXPECT_TRUE(loadPixmap(p, older + QStringLiteral(".png")));
    EXPECT_EQ(p.size(), QSize(24, 24));
    EXPECT_FALSE(loadPixmap(p, dir.filePath(QStringLiteral("none.svg"))));
    EXPECT_EQ(p.size(), QSize(24, 24)); // left as it was

    // A broken SVG is no picture.
    QFile broken(dir.filePath(QStringLiteral("broken-normal.svg")));
    // The text ends inside a tag, so it cannot be parsed. The file has to be closed before the
    // lookup, or the bytes might still be in the buffer.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    broken.close();
    EXPECT_TRUE(iconByPrefixAbs(dir.filePath(QStringLiteral("broken")), QSize()).isNull());
}

TEST(StyleIcons, NamesAndResourcePaths)
{
    // A leading colon, slash, backslash or dollar sign makes a name absolute, and so does a drive
    // letter with a colon. The empty name counts as relative.
    for (const char* absolute : {":/a", "/a", "\\a", "$a", "C:/a", "c:"})
        EXPECT_TRUE(isAbsoluteName(QString::fromLatin1(absolute))) << absolute;
    for (const char* relative : {"#a", "a", "components/cancel", ""})
        EXPECT_FALSE(isAbsoluteName(QString::fromLatin1(relative))) << relative;
    InstalledStyle installed("ModernMidShadow", 1.0);
    // A relative name is put under the folder of the installed style; an absolute one comes back
    // unchanged.
    EXPECT_EQ(resourceFilePath(QStringLiteral("skin/x.svg")),
              QStringLiteral(":/Styles/ModernMidShadow/skin/x.svg"));
    EXPECT_EQ(resourceFilePath(QStringLiteral(":/x.svg")), QStringLiteral(":/x.svg"));
}

TEST(StyleIcons, CachedPixmapFallsBackByStyle)
{
    for (const auto& [name, found] :
         {std::pair{"ModernDarkShadow", true}, std::pair{"ModernLightShadow", false}}) {
        InstalledStyle installed(name, 1.0);
        const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style());
        // A new pixmap for each pass, so that it is null after a failed lookup and not left over
        // from the pass before.
        QPixmap p;
        EXPECT_EQ(style->cachedPixmap("probe/dark-only-normal.svg", p), found) << name;
        EXPECT_EQ(p.isNull(), !found);
        // The OrvikStyle folder serves every style.
        EXPECT_TRUE(style->cachedPixmap("probe/last-normal.svg", p));
        EXPECT_EQ(centreColour(p), kRed);
    }
}

TEST(StyleIcons, BundleCaptionButtonsAndCursor)
{
    for (const QString& name : styleNames()) {
        for (const char* base :
             {"top-icon-minw", "top-icon-maxw", "top-icon-restoresize", "top-icon-closew"}) {
            const QString prefix =
                QStringLiteral(":/Styles/") + name + QStringLiteral("/skin/") + QLatin1String(base);
            // The file is looked for directly because an icon would hide its absence: a disabled
            // picture that is missing is made from the normal one at reduced opacity.
            EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("-normal-disabled.svg")))
                << prefix.toStdString();
            EXPECT_FALSE(iconByPrefixAbs(prefix, QSize(16, 16)).isNull()) << prefix.toStdString();
        }
    }

    InstalledStyle installed("ModernDarkShadow", 1.5);
    const QCursor natural = loadCursor("slider_cursor.svg", 18, 6);
    EXPECT_EQ(natural.pixmap().size(), QSize(48, 48)); // 32 × 1.5
    EXPECT_EQ(natural.hotSpot(), QPoint(18, 6));       // the caller scales it
    // A hot spot of -1, -1 means the centre, 16 / 2 = 8. An explicit size is taken as it is and
    // not multiplied by the scale of 1.5.
    const QCursor sized = loadCursor("slider_cursor.svg", -1, -1, QSize(16, 16));
    EXPECT_EQ(sized.pixmap().size(), QSize(16, 16));
    EXPECT_EQ(sized.hotSpot(), QPoint(8, 8));
    // A missing file gives the plain arrow, so the caller gets a usable cursor in any case.
    EXPECT_EQ(loadCursor("no_such_cursor.svg", 1, 1).shape(), Qt::ArrowCursor);
}

TEST(StyleIcons, ApplicationIconAtAWidth)
{
    // The window icon belongs to the whole application, so it is put back at the end. The checks
    // in between are EXPECT, which lets a failing test still reach that line.
    const QIcon saved = QApplication::windowIcon();
    QIcon program;
    // A colour per size shows which of the pictures was chosen.
    const std::pair<int, QColor> sizes[] = {{16, kRed}, {24, kGreen}, {32, kBlue}};
    for (const auto& [side, colour] : sizes) {
        QPixmap p(side, side);
        p.fill(colour);
        program.addPixmap(p);
    }
    QApplication::setWindowIcon(program);
    // There is no picture of 20, so the next larger one, the green 24, is scaled down to it.
    const QPixmap twenty = appIconPixmap(20, false);
    EXPECT_EQ(twenty.width(), 20);
    EXPECT_EQ(centreColour(twenty), kGreen);
    EXPECT_EQ(centreColour(appIconPixmap(16, false)), kRed);
    EXPECT_EQ(appIconPixmap(64, false).width(), 64); // the first size, scaled
    {
        InstalledStyle installed("ModernDarkShadow", 1.5);
        // With true the width is multiplied by the style's scale: 16 × 1.5 = 24.
        EXPECT_EQ(appIconPixmap(16, true).width(), 24);
    }
    QApplication::setWindowIcon(QIcon());
    EXPECT_TRUE(appIconPixmap(16, false).isNull());
    QApplication::setWindowIcon(saved);
}
