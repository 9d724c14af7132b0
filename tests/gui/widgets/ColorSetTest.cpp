/*
 * Tests the shared colour set: its lifetime, its storage in the settings and its signals. Callers
 * share one instance as long as somebody holds it; after the last holder lets go, the next request
 * builds a new one from the stored values.
 */
#include "gui/widgets/ColorSet.h"

#include "app/OrvikApplication.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::GUI::ColorSet;

TEST(ColorSet, OneInstanceWhileHeldAndReloadedAfterRelease)
{
    // A weak pointer watches the instance without keeping it alive.
    std::weak_ptr<ColorSet> first;
    {
        auto a = ColorSet::instance();
        auto b = ColorSet::instance();
        EXPECT_EQ(a, b);
        first = a;
        a->setForegroundColor(ColorExchange(QColor(12, 34, 56)));
        a->setCustomColor(4, ColorExchange(QColor(200, 0, 0)));
        a->setCustomColor(5, ColorExchange(QColor(0, 200, 0)));
        // Transparent clears the slot that was just filled.
        a->setCustomColor(5, ColorExchange(QColor(Qt::transparent)));
    }
    EXPECT_TRUE(first.expired());
    auto again = ColorSet::instance();
    EXPECT_EQ(again->foreground().toQColor(), QColor(12, 34, 56));
    EXPECT_EQ(again->custom(4).drawn, 0xFFC80000u);
    EXPECT_EQ(again->custom(5).drawn, 0u);

    const auto group = OrvikApplication::instance()->settingsGroup(QStringLiteral("Components/SharedColorSet/customColors"));
    // Stored slots count from 1, so index 5 is group 6 and index 4 is group 5. The cleared slot
    // keeps a zero colour but loses its name.
    EXPECT_EQ(group.value(QStringLiteral("6/drawed")).toUInt(), 0u);
    EXPECT_FALSE(group.contains(QStringLiteral("6/name")));
    EXPECT_TRUE(group.contains(QStringLiteral("5/name")));
}

TEST(ColorSet, SignalsAndIgnoredChanges)
{
    auto set = ColorSet::instance();
    set->setForegroundColor(ColorExchange(QColor(1, 1, 1)));
    QSignalSpy changed(set.get(), &ColorSet::foregroundChanged);
    QSignalSpy installed(set.get(), &ColorSet::foregroundInstalled);
    set->setForegroundColor(ColorExchange(QColor(1, 1, 1, 20))); // alpha is not compared
    EXPECT_EQ(changed.count(), 0);
    // Installing is signalled even when the colour is unchanged.
    EXPECT_EQ(installed.count(), 1);

    QSignalSpy custom(set.get(), &ColorSet::customChanged);
    set->setCustomColor(25, ColorExchange(QColor(1, 2, 3)));
    set->setCustomColor(-1, ColorExchange(QColor(1, 2, 3)));
    // Slot 7 is still empty, so clearing it changes nothing. Indexes 25 and −1 are out of range.
    set->setCustomColor(7, ColorExchange(QColor(Qt::transparent)));
    EXPECT_EQ(custom.count(), 0);
    set->setCustomColor(7, ColorExchange(QColor(9, 9, 9)));
    set->setCustomColor(7, ColorExchange(QColor(Qt::transparent)));
    // One signal for filling the slot and one for clearing it.
    EXPECT_EQ(custom.count(), 2);
}
