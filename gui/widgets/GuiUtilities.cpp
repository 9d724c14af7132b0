/*
 * Helpers for widgets that find the interface font, load pictures and icons from the resources and
 * paint a soft shadow. getRobotoFont rewrites the global str_Robot with the family it settled on,
 * so later calls start their lookup from that name. loadStateIcon gets its pictures through
 * loadResourcePixmap. drawRectShadow assembles the shadow from three corner squares and two bands
 * that meet without overlapping.
 */
#include "gui/widgets/GuiUtilities.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>

#include <algorithm>

QString str_Robot = QStringLiteral("Roboto");

namespace {

const QLoggingCategory& lcGuiUtilities()
{
    static const QLoggingCategory category("lib.gui");
    return category;
}

} // namespace

QFont getRobotoFont()
{
    QFontDatabase database;
    // A family already known, by the system or from an earlier registration, goes straight to the
    // return. After a fallback str_Robot names that family, so registration is not tried again
    // while it has styles.
    if (database.styles(str_Robot).isEmpty()) {
        qCDebug(lcGuiUtilities) << "getRobotoFont(): registering roboto font";
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Regular.ttf"));
        qCDebug(lcGuiUtilities) << "getRobotoFont(): add font, id0" << id;
        if (id < 0) {
            const QFont fallback = database.font(QStringLiteral("Verdana"), QString(), 10);
            if (!fallback.family().isEmpty()) {
                str_Robot = fallback.family();
                qCDebug(lcGuiUtilities) << "getRobotoFont(): fallback, str_Robot set to" << str_Robot;
            }
        } else {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // value(0) gives an empty string for an empty list, and str_Robot then keeps its old
            // name.
            const QString family = families.value(0);
            qCDebug(lcGuiUtilities) << "getRobotoFont(): family" << family;
            if (!family.isEmpty())
                str_Robot = family;
            qCDebug(lcGuiUtilities) << "getRobotoFont(): str_Robot set to" << str_Robot;
        }
    }
    return QFont(str_Robot);
}

namespace Orvik::GUI {

QPixmap loadResourcePixmap(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/png/Resources/") + name);
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/png/") + name);
    return pixmap;
}

QIcon loadStateIcon(const QString& baseName)
{
    QIcon icon;
    const auto add = [&](const char* suffix, std::initializer_list<std::pair<QIcon::Mode, QIcon::State>> uses) {
        const QPixmap pixmap = loadResourcePixmap(baseName + QLatin1String(suffix));
        // A missing picture adds nothing to the icon; QIcon then derives that mode or state from
        // the pictures it does have.
        if (pixmap.isNull())
            return;
        for (const auto& [mode, state] : uses)
            icon.addPixmap(pixmap, mode, state);
    };
    add("-normal.png", {{QIcon::Normal, QIcon::Off}});
    add("-pressed.png", {{QIcon::Normal, QIcon::On}, {QIcon::Active, QIcon::On}});
    add("-hot.png", {{QIcon::Active, QIcon::Off}});
    add("-disabled.png", {{QIcon::Disabled, QIcon::Off}});
    add("-pressed-disabled.png", {{QIcon::Disabled, QIcon::On}});
    return icon;
}

void applyApplicationIcon(QWidget* widget)
{
    if (widget)
        widget->setWindowIcon(QApplication::windowIcon());
}

bool drawRectShadow(QPainter* painter, const QRect& rect, int a, int b, double c)
{
    const int e = a + b;
    // Too small a shadow draws nothing (and never divides by zero).
    if (!painter || a <= 0 || e <= 0)
        return false;
    const auto black = [](double alpha) {
        QColor k(Qt::black);
        k.setAlphaF(std::clamp(alpha, 0.0, 1.0));
        return k;
    };
    // The corner gradients hold full strength up to distance b, then fall off over the remaining a
    // pixels with the same 0.2 and 0.8 stops as the bands, so the two join. With a = 8 and b = 4,
    // e is 12, g is 1/3 and the stops lie at about 0.47 and 0.87.
    const double g = double(b) / e;
    const auto radialAt = [&](const QPointF& centre) {
        QRadialGradient radial(centre, e, centre);
        radial.setColorAt(0, black(c));
        radial.setColorAt(g, black(c));
        radial.setColorAt(g + 0.2 * (1 - g), black(0.9 * c));
        radial.setColorAt(g + 0.8 * (1 - g), black(0.1 * c));
        radial.setColorAt(1, black(0));
        return radial;
    };
    const auto linearStops = [&](QLinearGradient& linear) {
        linear.setColorAt(0, black(c));
        linear.setColorAt(0.2, black(0.9 * c));
        linear.setColorAt(0.8, black(0.1 * c));
        linear.setColorAt(1, black(0));
    };
    const int h = a / 2;

    const QRect topRight(rect.right() + 1 - b, rect.top() + h + 2, e, e);
    // QRect::bottomLeft() is the last pixel inside the square, so one more row down gives its true
    // lower edge, the centre of the fading circle.
    painter->fillRect(topRight, radialAt(topRight.bottomLeft() + QPointF(0, 1)));
    const QRect bottomRight(rect.right() + 1 - b, rect.bottom() + 1 - b, e, e);
    painter->fillRect(bottomRight, radialAt(bottomRight.topLeft()));
    const QRect bottomLeft(rect.left() + h + 2, rect.bottom() + 1 - b, e, e);
    painter->fillRect(bottomLeft, radialAt(bottomLeft.topRight() + QPointF(1, 0)));

    // Starts right after the bottom left square and ends just before the bottom right one, because
    // an overlap would darken the translucent shadow twice. A rectangle too narrow for this gives
    // an invalid band, which is skipped.
    const QRect bottomBand(QPoint(rect.left() + h + 2 + e, rect.bottom() + 1), QPoint(rect.right() - b, rect.bottom() + 1 + a));
    if (bottomBand.isValid()) {
        QLinearGradient down(QPointF(0, bottomBand.top()), QPointF(0, bottomBand.top() + a));
        linearStops(down);
        painter->fillRect(bottomBand, down);
    }
    const QRect rightBand(QPoint(rect.right() + 1, rect.top() + h + 2 + e), QPoint(rect.right() + 1 + a, rect.bottom() - b));
    if (rightBand.isValid()) {
        QLinearGradient across(QPointF(rightBand.left(), 0), QPointF(rightBand.left() + a, 0));
        linearStops(across);
        painter->fillRect(rightBand, across);
    }
    return false;
}

} // namespace Orvik::GUI
