/*
 * Gives each style its object name and the resource folder built from it. Base constructors run
 * first, so a ModernLightShadow is named ModernStyle, then ModernDarkShadow, and ends with its own
 * name and ":/Styles/ModernLightShadow/".
 */
#include "gui/style/StyleFamily.h"

#include <QVariant>

namespace Orvik::Style {

namespace {
void name(QObject* style, const char* objectName)
{
    const QString n = QString::fromLatin1(objectName);
    style->setObjectName(n);
    style->setProperty("ResourcePath", QStringLiteral(":/Styles/") + n + QLatin1Char('/'));
}
} // namespace

DarkStyle::DarkStyle()
{
    name(this, "DarkStyle");
}
MidStyle::MidStyle()
{
    name(this, "MidStyle");
}
ModernStyle::ModernStyle()
{
    name(this, "ModernStyle");
}
ModernGray::ModernGray()
{
    name(this, "ModernGray");
}
ModernDarkShadow::ModernDarkShadow()
{
    name(this, "ModernDarkShadow");
}
ModernLightShadow::ModernLightShadow()
{
    name(this, "ModernLightShadow");
}
ModernMidShadow::ModernMidShadow()
{
    name(this, "ModernMidShadow");
}

} // namespace Orvik::Style
