#pragma once
// Small facts about widgets and tab shapes that every painter family asks.

#include <QStyleOption>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

namespace Orvik::Style {

// The "orvikShape" property a widget carries for the painters, or empty.
inline QString shapeOf(const QWidget* w)
{
    return w ? w->property("orvikShape").toString() : QString();
}

inline bool isVerticalTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

inline bool isRoundedTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth || shape == QTabBar::RoundedWest ||
           shape == QTabBar::RoundedEast;
}

inline bool isTriangularTab(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

// A tab option recent enough to carry the fields the painters read, or null.
inline const QStyleOptionTab* tabOption(const QStyleOption* opt)
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
    return tab && tab->version >= 3 ? tab : nullptr;
}

} // namespace Orvik::Style
