/*
 * Tests the helper functions around the styles: marking widgets as fake disabled, rounded window
 * masks, button shapes with their icon sizes, dialog flags and the palette for lists. Most of
 * these results depend on the installed style or its scale, so the tests hold an InstalledStyle
 * while they check them. The helpers leave their state on the widgets as dynamic properties and
 * palettes, and the tests read both to see that marks are set and removed again.
 */
#include "StyleTestSupport.h"

#include "gui/style/StylePalette.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

// A window with a panel holding a button disabled only through the panel, an
// explicitly disabled button, and a dialog of its own.
struct FakeDisabledFixture {
    // Root of the ownership tree: the other widgets descend from it and are deleted with it. The
    // dialog has the panel as its parent but is a window itself, which is what separates it from
    // the panel's ordinary children.
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QPushButton* button = new QPushButton(panel);
    QPushButton* disabledButton = new QPushButton(panel);
    QDialog* dialog = new QDialog(panel);
    QPushButton* dialogButton = new QPushButton(dialog);

    FakeDisabledFixture()
    {
        // Disabled explicitly, while the other button on the panel is disabled only by inheritance
        // from it. Both report isEnabled() as false, so the code under test has to tell the two
        // causes apart.
        disabledButton->setEnabled(false);
        panel->setEnabled(false);
    }
};

} // namespace

// Marks the panel with 1, checks which widgets count as fake disabled, and takes the mark back
// with -1. A null widget and an unmarked one give false.
TEST(FakeDisabled, WalksUpToTheWindow)
{
    InstalledStyle installed("ModernDarkShadow", 1.0);
    FakeDisabledFixture f;
    EXPECT_FALSE(isFakeDisabled(nullptr));
    EXPECT_FALSE(isFakeDisabled(f.button));
    setFakeDisabled(f.panel, 0, true); // changes nothing
    EXPECT_FALSE(f.panel->property("FakeDisabled").isValid());

    setFakeDisabled(f.panel, 1, true);
    EXPECT_TRUE(isFakeDisabled(f.panel));
    EXPECT_TRUE(isFakeDisabled(f.button));          // disabled only because the panel is
    EXPECT_FALSE(isFakeDisabled(f.disabledButton)); // disabled in its own right
    EXPECT_FALSE(isFakeDisabled(&f.window));
    EXPECT_FALSE(isFakeDisabled(f.dialogButton)); // the walk ends at the dialog
    // With the second argument set, the search continues past the dialog to its parent, the marked
    // panel.
    EXPECT_TRUE(isFakeDisabled(f.dialogButton, true));

    // The marked panel's disabled colours are its active ones; the truly
    // disabled button keeps the standard palette.
    const QPalette fake = f.button->palette();
    EXPECT_EQ(fake.color(QPalette::Disabled, QPalette::ButtonText),
              fake.color(QPalette::Active, QPalette::ButtonText));
    // The really disabled button is given a palette too. Without its own, it would inherit the
    // panel's, whose disabled colours look active.
    EXPECT_EQ(f.disabledButton->property("FakePalette").toInt(), 1);
    const QPalette standard = QApplication::style()->standardPalette();
    EXPECT_EQ(f.disabledButton->palette().color(QPalette::Disabled, QPalette::ButtonText),
              standard.color(QPalette::Disabled, QPalette::ButtonText));

    setFakeDisabled(f.panel, -1, true);
    EXPECT_FALSE(isFakeDisabled(f.button));
    EXPECT_FALSE(f.panel->property("FakePalette").isValid());
    EXPECT_FALSE(f.disabledButton->property("FakePalette").isValid());
    // WA_SetPalette must be off again, so that the panel goes back to inheriting its palette
    // instead of holding a fixed copy that would ignore later changes.
    EXPECT_FALSE(f.panel->testAttribute(Qt::WA_SetPalette));
}

// A palette set by the program before the marking takes precedence: the button keeps its magenta
// and gets no FakePalette property, so unmarking has nothing of its to undo.
TEST(FakeDisabled, OwnPaletteIsLeftAloneAndInstallingAStyleClearsTheMarks)
{
    InstalledStyle installed("ModernDarkShadow", 1.0);
    FakeDisabledFixture f;
    QPalette own;
    own.setColor(QPalette::Button, Qt::magenta);
    f.button->setPalette(own);
    setFakeDisabled(f.panel, 1, true);
    EXPECT_EQ(f.button->palette().color(QPalette::Button), QColor(Qt::magenta));
    EXPECT_FALSE(f.button->property("FakePalette").isValid());

    // Installs a new style while the panel is still marked; the marks must go without a call with
    // -1.
    setScale(createStyle(QStringLiteral("ModernDarkShadow")), 1.0);
    EXPECT_FALSE(f.panel->property("FakeDisabled").isValid());
    EXPECT_FALSE(f.panel->property("FakePalette").isValid());
    EXPECT_FALSE(isFakeDisabled(f.panel));
}

TEST(StyleServices, RoundedMaskCornersFollowTheScale)
{
    EXPECT_TRUE(roundedMask(QRect()).isEmpty());
    // The right edge, 4, lies left of the left edge, 5, so the width is 4 - 5 + 1 = 0 and the
    // rectangle is empty although its height is 5.
    EXPECT_TRUE(roundedMask(QRect(QPoint(5, 5), QPoint(4, 9))).isEmpty());
    // Pixel (3, 3) lies 7.1 from the centre of an 8-pixel corner, 12.7 from a 12-pixel one.
    for (const auto& [factor, inside] : {std::pair{1.0, true}, std::pair{1.5, false}}) {
        InstalledStyle installed("ModernDarkShadow", factor);
        const QRegion r = roundedMask(QRect(0, 0, 100, 50));
        // Cutting the corners must not shrink the bounds, because the straight parts still reach
        // all four sides.
        EXPECT_EQ(r.boundingRect(), QRect(0, 0, 100, 50)) << factor;
        EXPECT_FALSE(r.contains(QPoint(0, 0)));
        // The last pixel of a 100 × 50 rectangle that starts at 0, so the opposite corner is
        // checked too.
        EXPECT_FALSE(r.contains(QPoint(99, 49)));
        EXPECT_EQ(r.contains(QPoint(3, 3)), inside) << factor;
        EXPECT_TRUE(r.contains(QPoint(50, 0)));
        EXPECT_TRUE(r.contains(QPoint(50, 25)));
        EXPECT_EQ(r, roundedRegion(QRect(0, 0, 100, 50)));
    }
}

// Setting a shape also fits the icon size to the picture, but only if there is an icon: the empty
// button keeps 7 × 7, while the one with a 20 × 10 pixmap takes that size.
TEST(StyleServices, ShapesAndWindowFlags)
{
    QPushButton plain;
    plain.setIconSize(QSize(7, 7));
    setButtonShape(&plain, "ToolType");
    EXPECT_EQ(plain.property("orvikShape").toString(), QStringLiteral("ToolType"));
    EXPECT_EQ(plain.iconSize(), QSize(7, 7)); // no icon: left alone

    QPixmap p(20, 10);
    p.fill(Qt::red);
    QToolButton withIcon;
    withIcon.setIcon(QIcon(p));
    setButtonShape(&withIcon, "RoundedFill");
    EXPECT_EQ(withIcon.iconSize(), QSize(20, 10));

    InstalledStyle installed("OrvikStyle", 1.0);
    QToolButton shaped;
    setWidgetShape(&shaped, "probe/last", "ToolButton", QSize(16, 16));
    EXPECT_EQ(shaped.property("orvikIcon").toString(), QStringLiteral("probe/last"));
    EXPECT_EQ(shaped.property("orvikIconSize").toSize(), QSize(16, 16));
    EXPECT_FALSE(shaped.icon().isNull());
    QToolButton unsized;
    setWidgetShape(&unsized, "probe/last", "ToolButton");
    // Leaving out the size argument stores no property at all, not an empty size.
    EXPECT_FALSE(unsized.property("orvikIconSize").isValid());

    // Compared as one integer, so a flag added or dropped anywhere in the combination fails the
    // test.
    EXPECT_EQ(int(dialogWindowFlags()), 0x2001103);
}

TEST(StyleServices, ListPalette)
{
    // The dark-shadow styles (the light one is one of them) keep the list's Base.
    for (const auto& [name, baseIsWindow] :
         {std::pair{"OrvikStyle", true}, std::pair{"ModernLightShadow", false}}) {
        InstalledStyle installed(name, 1.0);
        QFrame frame;
        frame.setFrameStyle(QFrame::Box | QFrame::Sunken);
        // Read before setListPalette runs, since for the shadow style the expected result is that
        // this colour stays as it was.
        const QColor base = frame.palette().color(QPalette::Inactive, QPalette::Base);
        setListPalette(&frame);
        EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
        const QPalette p = frame.palette();
        const QPalette standard = QApplication::style()->standardPalette();
        EXPECT_EQ(p.color(QPalette::Light), color(ComponentLight, Qt::white));
        EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Base),
                  baseIsWindow ? standard.color(QPalette::Inactive, QPalette::Window) : base)
            << name;
        // The highlight is the standard palette's Mid colour in both styles, unlike Base, which
        // depends on the style.
        EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight),
                  standard.color(QPalette::Active, QPalette::Mid));
    }
}
