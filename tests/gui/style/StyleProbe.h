#pragma once

#include "../StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

#include <functional>

// The installed style as the program's style class.
inline Orvik::Style::OrvikStyle* installedStyle()
{
    return static_cast<Orvik::Style::OrvikStyle*>(QApplication::style());
}

// An extended colour of the installed style as the painted images store it.
inline QRgb role(int number)
{
    return asPainted(installedStyle()->extendedColor(number, QColor()));
}

// What paint draws on a transparent image (premultiplied ARGB).
inline QImage paintedBy(int width, int height, const std::function<void(QPainter*)>& paint)
{
    return painted(QSize(width, height), paint);
}

// An enabled tab on top of a tab bar, in the standard palette.
inline QStyleOptionTab northTab(const QRect& rect, QStyleOptionTab::TabPosition position, bool selected)
{
    QStyleOptionTab tab;
    tab.rect = rect;
    tab.shape = QTabBar::RoundedNorth;
    tab.position = position;
    tab.palette = QApplication::style()->standardPalette();
    tab.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    return tab;
}

// A scale the test main's desktop does not allow: a larger screen for the test.
class ScaleTwoScreen {
public:
    ScaleTwoScreen() : m_screen(3840, 2160, 192.0) {}

private:
    InjectedScreen m_screen;
};
