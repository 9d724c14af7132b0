#include "document/Guides.h"

#include <QStringList>

#include <cmath>

namespace Orvik::DataView {

QString GuidePosition::toString() const
{
    return QStringLiteral("%1:%2:%3").arg(x, 0, 'g', -1).arg(y, 0, 'g', -1).arg(double(angle), 0, 'g', -1);
}

bool GuidePosition::fromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return false;
    double v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return false;
    }
    // fmod first: a huge stored angle must not cost a step per turn.
    double a = std::fmod(v[2], 360.0);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    x = v[0];
    y = v[1];
    angle = float(a);
    return true;
}

QString guidesToString(const std::vector<GuidePosition>& guides)
{
    QString text;
    for (const GuidePosition& g : guides)
        text += QStringLiteral("%1;").arg(g.toString());
    return text;
}

void guidesFromString(const QString& text, std::vector<GuidePosition>& out)
{
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        GuidePosition g;
        if (g.fromString(part))
            out.push_back(g);
    }
}

} // namespace Orvik::DataView
