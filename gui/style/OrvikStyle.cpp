#include "gui/style/OrvikStyle.h"

#include "gui/style/StyleIcons.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleResources.h"
#include "gui/style/StyleScaling.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace Orvik::Style {

OrvikStyle::OrvikStyle()
{
    setObjectName(QStringLiteral("OrvikStyle"));
    setProperty("ResourcePath", QStringLiteral(":/Styles/OrvikStyle/"));
    registerStyleBundle();
    registerStyleFonts();
}

OrvikStyle::~OrvikStyle() = default;

QString OrvikStyle::resourcePath() const
{
    return property("ResourcePath").toString();
}

const ExtendedPalette& OrvikStyle::extendedPalette() const
{
    if (m_extendedPalette)
        return *m_extendedPalette;
    m_extendedPalette = std::make_unique<ExtendedPalette>();
    const QString path = resourcePath() + QStringLiteral("Extended.palette");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The records name the "standard" file for the extended one as well.
        qDebug() << "Can not find standard palette file:" << path;
        return *m_extendedPalette;
    }
    QXmlStreamReader reader(&file);
    try {
        *m_extendedPalette = readExtendedPalette(reader, ExtendedPalette());
    } catch (const std::exception&) {
        qDebug() << "Can not parse standard palette file:" << path;
        m_extendedPalette->clear();
    }
    return *m_extendedPalette;
}

QColor OrvikStyle::extendedColor(int role, const QColor& fallback) const
{
    const ExtendedPalette& table = extendedPalette();
    const auto it = table.constFind(role);
    return it == table.constEnd() ? fallback : QColor::fromRgba(*it);
}

QPalette OrvikStyle::standardPalette() const
{
    if (!m_standardPalette) {
        m_standardPalette = std::make_unique<QPalette>();
        const QString path = resourcePath() + QStringLiteral("Standard.palette");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qDebug() << "Can not find standard palette file:" << path;
        } else {
            QXmlStreamReader reader(&file);
            try {
                *m_standardPalette = readStandardPalette(reader, *m_standardPalette);
            } catch (const std::exception&) {
                qDebug() << "Can not parse standard palette file:" << path;
            }
        }
    }
    return *m_standardPalette;
}

bool OrvikStyle::cachedPixmap(const char* name, QPixmap& out) const
{
    const QString relative = QString::fromUtf8(name);
    const QString key = resourcePath() + relative;
    if (QPixmapCache::find(key, &out))
        return true;
    if (!loadPixmap(out, key)) {
        const QString app = QApplication::style() ? QApplication::style()->objectName() : QString();
        const bool darkFamily = app == QLatin1String("ModernGray") || app == QLatin1String("MidStyle") ||
                                app == QLatin1String("ModernDarkShadow");
        if (!(darkFamily && loadPixmap(out, m_stylesRoot + QStringLiteral("DarkStyle/") + relative)) &&
            !loadPixmap(out, m_stylesRoot + QStringLiteral("OrvikStyle/") + relative))
            return false;
    }
    QPixmapCache::insert(key, out);
    return true;
}

QPixmap OrvikStyle::emptyPattern(int cellSize) const
{
    const QString key = resourcePath() + QStringLiteral("emptyPattern_") + QString::number(cellSize);
    QPixmap pattern;
    if (QPixmapCache::find(key, &pattern))
        return pattern;
    if (cellSize < 1)
        cellSize = int(std::lround(m_scale * 3.0));
    cellSize = std::max(cellSize, 1);
    QImage image(2 * cellSize, 2 * cellSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (((y / cellSize) ^ (x / cellSize)) & 1) ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
    }
    pattern = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pattern);
    return pattern;
}

} // namespace Orvik::Style
