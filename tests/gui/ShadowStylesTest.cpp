/*
 * Tests the shadow styles from the stored setting to the colours they hand out. The first test
 * follows the start-up path: a stored name is resolved, a style is created from it and installed,
 * and the result is read back through QApplication. The others create styles without installing
 * them and compare their standard palettes with fixed colours. The last one points a style at a
 * temporary directory through its ResourcePath property, to show when the palette file is read.
 */
#include "StyleTestSupport.h"

#include "app/ApplicationHooks.h"
#include "app/OrvikApplication.h"
#include "gui/style/StyleFamily.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Style;

namespace {

// What start-up does with the stored "Style": resolve, create, install.
void installFromSettings(const QVariant& stored)
{
    OrvikApplication* app = OrvikApplication::instance();
    app->settingsGroup().setValue(QStringLiteral("Style"), stored);
    const Orvik::ApplicationHooks& hooks = Orvik::applicationHooks();
    // The value is read back from the settings rather than passed on directly, so the round trip
    // through storage as a string is tested too. An empty or unknown name must come out as a
    // usable one before createStyle sees it.
    const QString name =
        hooks.resolveStyleName(app->settingsGroup().value(QStringLiteral("Style")).toString());
    hooks.applyStyleScale(hooks.createStyle(name), 1.0);
}

} // namespace

TEST(ShadowStyles, InstalledFromTheStyleSetting)
{
    struct Case {
        const char* stored;
        const char* name;
        const char* className;
    };
    const Case cases[] = {
        {"", "ModernDarkShadow", "Orvik::Style::ModernDarkShadow"},
        {"NoSuchStyle", "ModernDarkShadow", "Orvik::Style::ModernDarkShadow"},
        {"ModernLightShadow", "ModernLightShadow", "Orvik::Style::ModernLightShadow"},
        {"ModernMidShadow", "ModernMidShadow", "Orvik::Style::ModernMidShadow"},
    };
    const InstalledStyle restore("ModernDarkShadow", 1.0);
    for (const Case& c : cases) {
        installFromSettings(QString::fromLatin1(c.stored));
        QStyle* style = QApplication::style();
        EXPECT_EQ(style->objectName(), QLatin1String(c.name)) << c.stored;
        EXPECT_STREQ(style->metaObject()->className(), c.className);
        // Holds for the light and mid variants as well, because both derive from ModernDarkShadow.
        EXPECT_NE(qobject_cast<ModernDarkShadow*>(style), nullptr) << c.stored;
        EXPECT_EQ(style->property("ResourcePath").toString(),
                  QStringLiteral(":/Styles/") + QLatin1String(c.name) + QLatin1Char('/'));
    }
    // The loop has overwritten a setting that other tests can read, so a fixed value is left
    // behind instead of the last row's.
    OrvikApplication::instance()->settingsGroup().setValue(QStringLiteral("Style"),
                                                           QStringLiteral("MidStyle"));
}

TEST(ShadowStyles, StandardPalettesOfTheVariants)
{
    struct Row {
        const char* style;
        // The group matters as much as the role: in ModernDarkShadow, ToolTipBase is (0, 120, 225)
        // when active but (255, 255, 220) when inactive.
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QRgb rgb;
    };
    const Row rows[] = {
        {"ModernDarkShadow", QPalette::Active, QPalette::Window, qRgb(47, 47, 47)},
        {"ModernDarkShadow", QPalette::Disabled, QPalette::WindowText, qRgb(105, 105, 105)},
        {"ModernDarkShadow", QPalette::Active, QPalette::ToolTipBase, qRgb(0, 120, 225)},
        {"ModernDarkShadow", QPalette::Inactive, QPalette::ToolTipBase, qRgb(255, 255, 220)},
        {"ModernLightShadow", QPalette::Active, QPalette::Window, qRgb(199, 199, 199)},
        {"ModernLightShadow", QPalette::Disabled, QPalette::Button, qRgb(240, 240, 240)},
        {"ModernLightShadow", QPalette::Active, QPalette::Midlight, qRgb(109, 109, 109)},
        {"ModernMidShadow", QPalette::Active, QPalette::Base, qRgb(85, 85, 85)},
        {"ModernMidShadow", QPalette::Disabled, QPalette::Link, qRgb(200, 244, 255)},
        {"ModernGray", QPalette::Active, QPalette::AlternateBase, qRgb(52, 52, 52)},
        {"ModernGray", QPalette::Inactive, QPalette::AlternateBase, qRgb(90, 90, 90)},
        {"ModernGray", QPalette::Disabled, QPalette::Button, qRgb(66, 66, 66)},
    };
    for (const Row& r : rows) {
        // These styles are never installed, so the application does not own them and the
        // unique_ptr must delete them.
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(r.style)));
        EXPECT_EQ(style->standardPalette().color(r.group, r.role).rgb(), r.rgb)
            << r.style << " group " << r.group << " role " << r.role;
    }
    // The static_cast is unchecked and holds only for names that give an OrvikStyle; createStyle
    // also knows OrvikOldStyle, which is not one.
    std::unique_ptr<OrvikStyle> mid(static_cast<OrvikStyle*>(createStyle(QStringLiteral("ModernMidShadow"))));
    EXPECT_EQ(mid->extendedColor(59, QColor()).rgb(), qRgb(255, 255, 255));
    // The second argument is the fallback. Passing an invalid colour makes a missing entry
    // visible, since a real entry would be valid.
    EXPECT_FALSE(mid->extendedColor(45, QColor()).isValid()); // TabShadow has no entry
}

TEST(ShadowStyles, MissingStandardPaletteGivesTheDefaultAndIsNotRetried)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ModernDarkShadow style;
    // The trailing slash is needed because the path is used as a prefix to the file name, as in
    // the built-in resource paths.
    style.setProperty("ResourcePath", dir.path() + QLatin1Char('/'));
    EXPECT_EQ(style.standardPalette(), QPalette());

    // The file appearing later is not read: the first answer is kept.
    QFile::copy(QStringLiteral(":/Styles/ModernDarkShadow/Standard.palette"),
                dir.filePath(QStringLiteral("Standard.palette")));
    // Without this check a failed copy would let the next expectation pass for the wrong reason.
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Standard.palette"))));
    EXPECT_EQ(style.standardPalette(), QPalette());
    // A second object with the same path does read the file, so the kept answer belongs to one
    // style object and not to the path.
    ModernDarkShadow fresh;
    fresh.setProperty("ResourcePath", dir.path() + QLatin1Char('/'));
    EXPECT_EQ(fresh.standardPalette().color(QPalette::Window).rgb(), qRgb(47, 47, 47));
}
