/*
 * Maps a stored style name to one the application can create, builds the style object, and turns
 * screen DPI into a stepped interface scale. Resolving and creating are separate calls:
 * createStyle also takes the older names unresolved. autoScale measures the primary screen and
 * leaves the rounding to scaleForDpi.
 */
#include "gui/StyleFactory.h"

#include "gui/OrvikStyle.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Orvik::Style {

namespace {
const char* const kModernNames[] = {"ModernStyle", "ModernGray", "ModernDarkShadow", "ModernLightShadow",
                                    "ModernMidShadow"};
const char* const kOlderNames[] = {"OrvikStyle", "MidStyle", "DarkStyle", "OrvikOldStyle"};

template <size_t N>
bool isOneOf(const QString& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == QLatin1String(n); });
}
} // namespace

QString resolveStyleName(const QString& stored)
{
    if (isOneOf(stored, kModernNames))
        return stored;
    // Unknown names leave here, so the word tests below see only the older names.
    if (!isOneOf(stored, kOlderNames))
        return QStringLiteral("ModernDarkShadow");
    if (stored.contains(QLatin1String("Gray")) || stored.contains(QLatin1String("Dark")))
        return QStringLiteral("ModernDarkShadow");
    if (stored.contains(QLatin1String("Mid")))
        return QStringLiteral("ModernMidShadow");
    return QStringLiteral("ModernLightShadow");
}

QStyle* createStyle(const QString& name)
{
    if (isOneOf(name, kModernNames) || isOneOf(name, kOlderNames))
        return new OrvikStyle(name);
    return new OrvikStyle(QStringLiteral("OrvikStyle"));
}

double scaleForDpi(double logicalDpi)
{
    double s = std::clamp(logicalDpi / 96.0, 1.0, OrvikStyle::maxScale());
    const double step = s > 2.0 ? 0.5 : 0.25;
    // Snaps to the nearest step: 110 DPI gives 1.146, which becomes 1.25.
    s = std::round(s / step) * step;
    // Rounding can pass a maximum that is not a multiple of the step, hence the second clamp.
    return std::clamp(s, 1.0, OrvikStyle::maxScale());
}

double autoScale()
{
    static const double ratio = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->logicalDotsPerInch() : 96.0;
    }();
    return scaleForDpi(ratio);
}

} // namespace Orvik::Style
