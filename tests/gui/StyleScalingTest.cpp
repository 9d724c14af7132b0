/*
 * Checks how the scale factor is chosen and how it is applied to windows. The first tests replace
 * the desktop through InjectedScreen and read the largest and the automatic factor, or the combo
 * box built from them. The next ones call scaleWidget directly on a window with nested layouts and
 * compare its sizes as one list. The last ones go through setScale, which installs a style,
 * rescales open windows and makes the application report the change. Style, scale, desktop and the
 * UIScale setting are shared by the whole process, so guards put the first three back.
 */
#include "StyleTestSupport.h"

#include "app/OrvikApplication.h"
#include "gui/style/OrvikStyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using namespace Orvik::Style;

// The automatic factor follows dpi / 96, rounded, then kept between 1 and the screen's maximum. At
// 240 dpi the quotient 2.5 is cut to 2.0 on a 1920 × 1080 screen, and 72 dpi gives 0.75, which is
// raised to 1.0.
TEST(StyleScaling, ScreenBoundsAndAutomaticFactor)
{
    struct Case {
        int width, height;
        double dpi;
        double max, automatic;
    };
    // Ties round upwards: 132 / 96 = 1.375 lies midway between 1.25 and 1.5 and gives 1.5, and 216
    // / 96 = 2.25 gives 2.5. The expected factors are multiples of a quarter, which a double holds
    // exactly, so comparing with EXPECT_EQ is sound.
    const Case cases[] = {
        {1920, 1080, 96, 2.0, 1.0}, {1920, 1080, 144, 2.0, 1.5}, {1920, 1080, 240, 2.0, 2.0},
        {1366, 768, 96, 1.5, 1.0},  {3840, 2160, 288, 3.0, 3.0}, {5000, 5000, 500, 3.0, 3.0},
        {800, 600, 200, 1.0, 1.0},  {1920, 1080, 72, 2.0, 1.0},  {2560, 1200, 120, 2.5, 1.25},
        // 1.375 and 1.146 to the nearest quarter, 2.25 to the nearest half
        {1920, 1080, 132, 2.0, 1.5}, {1920, 1080, 110, 2.0, 1.25}, {3840, 2160, 216, 3.0, 2.5},
    };
    for (const Case& c : cases) {
        InjectedScreen screen(c.width, c.height, c.dpi);
        EXPECT_EQ(maxScale(), c.max) << c.width << 'x' << c.height;
        EXPECT_EQ(autoScale(), c.automatic) << c.dpi;
    }
}

// The combo box selects the stored UIScale if the screen offers it and otherwise falls back to the
// first entry, Auto. The stored 2.5 shows both outcomes: it is above the test desktop's limit of
// 2, but selectable once a 3840 × 2160 screen raises the limit to 3.
TEST(StyleScaling, ScaleComboListsTheFactorsTheScreenAllows)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    QComboBox combo;
    app->settingsGroup().setValue(QStringLiteral("UIScale"), 1.5);
    fillScaleCombo(&combo); // the test desktop allows 2
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    EXPECT_EQ(texts, (QStringList{"Auto", "", "100%", "125%", "150%", "175%", "200%"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("150%"));
    app->settingsGroup().setValue(QStringLiteral("UIScale"), 2.5);
    fillScaleCombo(&combo);
    EXPECT_EQ(combo.currentIndex(), 0);
    {
        // The braces end this desktop's life early; its destructor brings the test desktop back.
        // The combo box has to be filled again after the change to pick up the new limit.
        InjectedScreen big(3840, 2160, 96);
        fillScaleCombo(&combo);
        EXPECT_EQ(combo.itemText(combo.count() - 1), QStringLiteral("300%"));
        EXPECT_EQ(combo.currentText(), QStringLiteral("250%"));
    }
    // The setting belongs to the application and outlives this test, so later readers of UIScale
    // find 1.5 rather than 2.5.
    app->settingsGroup().setValue(QStringLiteral("UIScale"), 1.5);
}

namespace {

// A window whose sizes, margins and spacings are all set, with nested layouts.
struct ScaledWindow {
    // Must stay the first member, because box is constructed with its address. The child widgets
    // and nested layouts start without a parent and are owned by this window only once the
    // constructor has added them to box.
    QWidget top;
    QWidget* child = new QWidget;
    QWidget* ignored = new QWidget;
    QVBoxLayout* box = new QVBoxLayout(&top);
    QGridLayout* grid = new QGridLayout;
    QFormLayout* form = new QFormLayout;

    ScaledWindow()
    {
        top.setMinimumSize(100, 50);
        // The height has no limit, and QWIDGETSIZE_MAX is the value Qt uses for that. Scaling has
        // to leave it as it is instead of multiplying it.
        top.setMaximumSize(400, QWIDGETSIZE_MAX);
        box->setContentsMargins(4, 6, 8, 10);
        box->setSpacing(5);
        // The odd numbers here and below give fractions at a factor of 1.5, which makes the
        // rounding direction visible.
        child->setMinimumSize(10, 21);
        child->setMaximumSize(30, 41);
        ignored->setMinimumSize(30, 30);
        setIgnoreScale(ignored, true, false);
        box->addWidget(child);
        box->addWidget(ignored);
        box->addLayout(grid);
        box->addLayout(form);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(3);
        grid->setHorizontalSpacing(7);
        // The label in cell (1, 1) makes the grid two rows by two columns. Row 1 never gets a
        // minimum height, so it stands for a size of 0 that must stay 0.
        grid->addWidget(new QLabel, 1, 1);
        grid->setRowMinimumHeight(0, 11);
        grid->setColumnMinimumWidth(1, 13);
        form->setVerticalSpacing(2);
        form->setHorizontalSpacing(9);
    }

    // Every size the scaling touches, as one list.
    std::vector<int> sizes() const
    {
        // The order of this list is the order of the numbers in the enlarged list of the
        // round-trip test, so a value added here needs its counterpart at the same position there.
        const QMargins m = box->contentsMargins();
        return {top.minimumWidth(),
                top.minimumHeight(),
                top.maximumWidth(),
                top.maximumHeight(),
                child->minimumWidth(),
                child->minimumHeight(),
                child->maximumWidth(),
                child->maximumHeight(),
                ignored->minimumWidth(),
                m.left(),
                m.top(),
                m.right(),
                m.bottom(),
                box->spacing(),
                grid->verticalSpacing(),
                grid->horizontalSpacing(),
                grid->rowMinimumHeight(0),
                grid->rowMinimumHeight(1),
                grid->columnMinimumWidth(1),
                form->verticalSpacing(),
                form->horizontalSpacing()};
    }
};

} // namespace

TEST(StyleScaling, ScalingThereAndBackRestoresEverySize)
{
    ScaledWindow w;
    const std::vector<int> designed = w.sizes();
    scaleWidget(&w.top, 1.0, true);
    EXPECT_FALSE(w.top.property("MinSizeScaled").isValid()); // scale 1 first stores nothing
    EXPECT_FALSE(w.box->property("MarginsScaled").isValid());

    scaleWidget(&w.top, 1.5, true);
    // Designed sizes times 1.5 with the fraction dropped: 21 gives 31.5 and so 31, and a spacing
    // of 5 gives 7. The unlimited maximum height, the ignored widget's 30 and the empty row's 0
    // are unchanged.
    const std::vector<int> enlarged = {
        150, 75, 600, QWIDGETSIZE_MAX, 15, 31, 45, 61, 30, 6, 9, 12, 15, 7, 4, 10, 16, 0, 19, 3, 13};
    EXPECT_EQ(w.sizes(), enlarged);
    scaleWidget(&w.top, 1.25, true); // from the designed sizes, not the enlarged ones
    EXPECT_EQ(w.top.minimumWidth(), 125);
    // 11 × 1.25 = 13.75, cut to 13. Starting from the enlarged 16 would give 20.
    EXPECT_EQ(w.grid->rowMinimumHeight(0), 13);
    scaleWidget(&w.top, 1.0, true);
    EXPECT_EQ(w.sizes(), designed);

    // Without recursion only the window and its layouts change.
    scaleWidget(&w.top, 2.0, false);
    EXPECT_EQ(w.top.minimumWidth(), 200);
    EXPECT_EQ(w.box->spacing(), 10);
    EXPECT_EQ(w.child->minimumWidth(), 10);
    scaleWidget(&w.top, 1.0, false);
    EXPECT_EQ(w.sizes(), designed);
}

// Covers what scaling leaves out: marked layouts, a stored row list that does not fit the grid,
// sizes governed by a layout's constraint, and separator lines.
TEST(StyleScaling, IgnoreScaleAndRowListsOfAnotherLength)
{
    ScaledWindow w;
    setIgnoreScale(w.box, true, true); // the layout and its nested layouts
    EXPECT_TRUE(w.grid->property("IgnoreScale").toBool());
    scaleWidget(&w.top, 1.5, true);
    EXPECT_EQ(w.top.minimumWidth(), 150);
    EXPECT_EQ(w.box->spacing(), 5);
    EXPECT_EQ(w.grid->verticalSpacing(), 3);
    setIgnoreScale(w.box, false, true);
    // Clearing the mark removes the property altogether instead of storing false, so isValid() is
    // the right check.
    EXPECT_FALSE(w.grid->property("IgnoreScale").isValid());

    ScaledWindow v;
    // One stored height for a grid of two rows. The list cannot be matched to the rows, so row 0
    // keeps its 11 instead of becoming 22 or 40, while the columns, which have no such list, still
    // scale from 13 to 26.
    v.grid->setProperty("MinRowScaled", QStringLiteral("20"));
    scaleWidget(&v.top, 2.0, true);
    EXPECT_EQ(v.grid->rowMinimumHeight(0), 11);
    EXPECT_EQ(v.grid->columnMinimumWidth(1), 26);

    // A layout that sets the minimum size itself keeps the widget's minimum
    // unscaled; one that sets both keeps the maximum too.
    for (const auto& [constraint, minScaled, maxScaled] :
         {std::tuple{QLayout::SetMinimumSize, false, true},
          std::tuple{QLayout::SetMinAndMaxSize, true, false},
          std::tuple{QLayout::SetMaximumSize, false, false}}) {
        QWidget constrained;
        constrained.setMinimumSize(10, 10);
        constrained.setMaximumSize(100, 100);
        (new QVBoxLayout(&constrained))->setSizeConstraint(constraint);
        constrained.layout()->setEnabled(false); // keep the layout from resetting the sizes itself
        scaleWidget(&constrained, 2.0, false);
        EXPECT_EQ(constrained.property("MinSizeScaled").isValid(), minScaled) << constraint;
        EXPECT_EQ(constrained.property("MaxSizeScaled").isValid(), maxScaled) << constraint;
    }

    QFrame line;
    line.setFrameShape(QFrame::HLine);
    // A horizontal line is held at one pixel high with a plain shadow, and is marked so that later
    // scaling passes it by.
    setIgnoreScaleFixed(&line, true);
    EXPECT_EQ(line.maximumHeight(), 1);
    EXPECT_EQ(line.frameShadow(), QFrame::Plain);
    EXPECT_TRUE(line.property("IgnoreScale").toBool());
}

// Follows one open window through three setScale calls: a new style at 1.5, the same style at a
// capped factor, and another style at 1.0. Palette, font and window sizes must match the latest
// call.
TEST(StyleScaling, InstallingAStyleRescalesWindowsAndReports)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    // Comes before the window, so the window is destroyed first and the earlier style is put back
    // afterwards.
    InstalledStyle keep("ModernMidShadow", 1.0);
    ScaledWindow w;
    w.top.show();
    // The spies are created after the guard has installed its style, so that installation is not
    // counted.
    QSignalSpy changed(app, &OrvikApplication::styleChanged);
    QSignalSpy scaleChanged(app, &OrvikApplication::styleScaleChanged);

    setScale(createStyle(QStringLiteral("ModernDarkShadow")), 1.5);
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("ModernDarkShadow"));
    EXPECT_EQ(scale(), 1.5);
    EXPECT_EQ(app->styleScale(), 1.5);
    EXPECT_EQ(w.top.minimumWidth(), 150);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(47, 47, 47));
    EXPECT_EQ(QApplication::font().pixelSize(), 18); // 12 × 1.5
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(scaleChanged.count(), 1);
    EXPECT_EQ(scaleChanged[0][0].toDouble(), 1.5);

    // The same style again at another factor; more than the screen allows is capped.
    setScale(QApplication::style(), 5.0);
    EXPECT_EQ(scale(), 2.0);
    EXPECT_EQ(w.top.minimumWidth(), 200);
    EXPECT_EQ(QApplication::font().pixelSize(), 24);

    setScale(createStyle(QStringLiteral("ModernLightShadow")), 1.0);
    // A newly built window supplies the designed sizes, so this shows that two enlargements left
    // no rounding error behind.
    EXPECT_EQ(w.sizes(), ScaledWindow().sizes());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(199, 199, 199));
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    // One signal per setScale call, including the one that kept the style and changed only the
    // factor.
    EXPECT_EQ(changed.count(), 3);
}

TEST(StyleScaling, FactorsThatAreNoPositiveNumberMeanAutomatic)
{
    // 144 / 96 = 1.5 differs from both 1.0 and this screen's maximum of 2.0. Infinity is therefore
    // seen to mean automatic and not to be capped like an oversized factor. Declared outside the
    // loop, the screen also stays in place while the guard restores the previous scale.
    InjectedScreen screen(1920, 1080, 144); // automatic 1.5
    for (const double bad :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        InstalledStyle installed("ModernDarkShadow", bad);
        EXPECT_EQ(scale(), 1.5) << bad;
    }
}
