/*
 * Draws a fixed list of icon names under three styles and checks that each gives a 16 by 16 pixmap
 * with something to see in it. An InstalledStyle object lives for one pass of the outer loop, and
 * the names are looked up while it exists. The pixmap is then turned into an image so that
 * hasVisiblePixel can read its alpha.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleIcons.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

// Stops at the first pixel with any alpha above 0. An empty image has no pixels to visit and gives
// false.
bool hasVisiblePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

// Every icon the main window, the tools and the widgets ask for by name is in
// the bundle: a missing or misnamed drawing leaves a button blank.
TEST(DrawnIcons, EveryNamedButtonIconIsDrawn)
{
    const char* const names[] = {
        "topbar/click_me",
        "topbar/open",
        "topbar/save",
        "topbar/print",
        "topbar/load_preset",
        "topbar/save_preset",
        "topbar/undo",
        "topbar/redo",
        "topbar/ok",
        "topbar/info",
        "topbar/help",
        "topbar/settings",
        "topbar/learning",
        "topbar/refine",
        "topbar/chromakey",
        "skin/top-icon-closew",
        "tools/quick_selection",
        "tools/magic_brush",
        "tools/history_brush",
        "tools/erase",
        "tools/blur",
        "tools/recolor_brush",
        "tools/hand",
        "tools/zoom",
        "tools/eyedropper",
        "tools/rectangle_selection",
        "tools/ellipse_selection",
        "components/checkpoint",
        "components/load",
        "components/save",
        "components/delete",
        "components/add",
        "modes/mask_alpha",
        "modes/mask_color",
        "modes/mask_gray",
        "modes/mask_3map",
        "select/select_apply",
        "brush/magic_clear",
        "brush/magic_calc",
        "brush/magic_repair",
        "other/guide_x",
        "other/guide_y",
        "other/guide_a",
    };
    for (const char* style : {"ModernDarkShadow", "ModernLightShadow", "OrvikStyle"}) {
        InstalledStyle installed(style, 1.0);
        for (const char* name : names) {
            const QIcon i = icon(QString::fromLatin1(name), QSize(16, 16));
            // A null icon or pixmap ends the whole test, while the two checks below let the loop
            // go on to the next name.
            ASSERT_FALSE(i.isNull()) << style << ' ' << name;
            const QPixmap p = i.pixmap(QSize(16, 16));
            ASSERT_FALSE(p.isNull()) << style << ' ' << name;
            EXPECT_EQ(p.size(), QSize(16, 16)) << style << ' ' << name;
            // A fully transparent pixmap of the right size would pass the checks above.
            EXPECT_TRUE(hasVisiblePixel(p.toImage())) << style << ' ' << name;
        }
    }
}
