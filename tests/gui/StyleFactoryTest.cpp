/*
 * Checks how a stored name is resolved to a style, which style object is created for a name, how
 * dpi becomes a scale factor, and that a mouse click on a label emits its signal once.
 */
#include "gui/ClickableLabel.h"
#include "gui/OrvikStyle.h"
#include "gui/StyleFactory.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Style;

TEST(StyleFactory, ResolvesStoredNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "ModernDarkShadow"},
        {"Windows", "ModernDarkShadow"},
        {"ModernGray", "ModernGray"},
        {"ModernLightShadow", "ModernLightShadow"},
        {"DarkStyle", "ModernDarkShadow"},
        {"MidStyle", "ModernMidShadow"},
        {"OrvikStyle", "ModernLightShadow"},
        {"OrvikOldStyle", "ModernLightShadow"},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(resolveStyleName(QString::fromLatin1(stored)), QString::fromLatin1(expected)) << stored;
}

TEST(StyleFactory, CreatesNamedStyles)
{
    std::unique_ptr<QStyle> mid(createStyle(QStringLiteral("ModernMidShadow")));
    EXPECT_EQ(qobject_cast<OrvikStyle*>(mid.get())->name(), QStringLiteral("ModernMidShadow"));
    // An unknown name still gives a style, here OrvikStyle, whereas resolveStyleName turns an
    // unknown name into ModernDarkShadow.
    std::unique_ptr<QStyle> other(createStyle(QStringLiteral("Fusion")));
    EXPECT_EQ(qobject_cast<OrvikStyle*>(other.get())->name(), QStringLiteral("OrvikStyle"));
}

TEST(StyleFactory, AutomaticScaleSteps)
{
    // The base is 96 dpi: 120 / 96 = 1.25. Below it the scale stays at 1.0, 230 / 96 is about 2.4
    // and gives 2.5, and 1000 is capped at the maximum.
    const std::pair<double, double> cases[] = {
        {72, 1.0}, {96, 1.0}, {120, 1.25}, {144, 1.5}, {168, 1.75}, {192, 2.0},
        {230, 2.5}, {288, 3.0}, {1000, OrvikStyle::maxScale()},
    };
    for (const auto& [dpi, expected] : cases)
        EXPECT_EQ(scaleForDpi(dpi), expected) << dpi;
    // This depends on the screen of the machine, so only the bounds can be checked.
    const double automatic = autoScale();
    EXPECT_GE(automatic, 1.0);
    EXPECT_LE(automatic, OrvikStyle::maxScale());
}

TEST(ClickableLabel, ReleaseEmitsClicked)
{
    Orvik::GUI::ClickableLabel label(QStringLiteral("x"));
    label.show();
    QSignalSpy spy(&label, &Orvik::GUI::ClickableLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}
