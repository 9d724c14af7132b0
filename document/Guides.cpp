/*
 * Describes a guide as a point with an angle in degrees, cuts it to a rectangle for display and
 * turns guides into text and back. The kind derived from the angle decides how the cut is made:
 * upright and level guides take the rectangle's edges directly, others go through a parametric
 * line clip. The cut leaves its end points in the guide itself, and equal end points mean that
 * there is nothing to show. Comparisons allow a tolerance of 1e-6.
 */
#include "document/Guides.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

GuidePosition::Kind GuidePosition::kind() const
{
    // The sign is dropped because -90 and 90 give the same line, as do -180, 0 and 180.
    const double a = std::fabs(double(angle));
    if (std::fabs(a - 90.0) <= 1e-6)
        return kVertical;
    if (a <= 1e-6 || std::fabs(a - 180.0) <= 1e-6)
        return kHorizontal;
    return kAngled;
}

bool GuidePosition::SamePlace(const GuidePosition& other) const
{
    // Compares the stored values, not the drawn lines: level guides at angles 0 and 180 count as
    // different.
    return std::fabs(x - other.x) <= 1e-6 && std::fabs(y - other.y) <= 1e-6 &&
           std::fabs(double(angle) - double(other.angle)) <= 1e-6;
}

bool GuidePosition::IsDegenerate() const
{
    return std::fabs(x1 - x2) <= 1e-6 && std::fabs(y1 - y2) <= 1e-6;
}

// Narrows the range t = 0..1 of the line (x0 + t*dx, y0 + t*dy) edge by edge. With x0 = -10, dx =
// 40 and a rectangle from 0 to 20, the left edge gives t0 = 0.25 and the right edge t1 = 0.75, so
// x runs from 0 to 20. On false the outputs stay untouched.
bool clipLineToRect(double x0, double y0, double dx, double dy, double left, double top, double right,
                    double bottom, double* t0Out, double* t1Out)
{
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, so there is no crossing to divide for; the line is either wholly
        // outside it or not limited by it.
        if (std::fabs(p[i]) <= 1e-6) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the line enters across this edge, which can only raise t0; a positive
        // one means it leaves, which can only lower t1.
        if (p[i] < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    *t0Out = t0;
    *t1Out = t1;
    return true;
}

void GuidePosition::ClipToRect(double left, double top, double right, double bottom)
{
    // Every early return below leaves these zeros, which IsDegenerate reports as nothing to draw.
    x1 = y1 = x2 = y2 = 0;
    switch (kind()) {
    case kVertical:
        if (left <= x && x <= right) {
            x1 = x2 = x;
            y1 = top;
            y2 = bottom;
        }
        return;
    case kHorizontal:
        if (top <= y && y <= bottom) {
            y1 = y2 = y;
            x1 = left;
            x2 = right;
        }
        return;
    case kAngled:
        break;
    }
    double far = 0;
    for (const double cx : {left, right})
        for (const double cy : {top, bottom})
            far = std::max(far, std::hypot(cx - x, cy - y));
    // A line four times the farthest corner's distance long surely crosses it.
    const double half = 2.0 * far;
    const double a = double(angle) * M_PI / 180.0;
    const double x0 = x - half * std::cos(a), y0 = y - half * std::sin(a);
    const double dx = 2.0 * half * std::cos(a), dy = 2.0 * half * std::sin(a);
    double t0 = 0, t1 = 0;
    if (!clipLineToRect(x0, y0, dx, dy, left, top, right, bottom, &t0, &t1))
        return;
    x1 = x0 + t0 * dx;
    y1 = y0 + t0 * dy;
    x2 = x0 + t1 * dx;
    y2 = y0 + t1 * dy;
}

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
    // Brings the angle into -180..180: 630 becomes 270 above and -90 here, still a vertical guide.
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    // Assigned only once all three parts have parsed, so a failure leaves the guide as it was.
    x = v[0];
    y = v[1];
    angle = float(a);
    return true;
}

QString guidesToString(const std::vector<GuidePosition>& guides)
{
    QString text;
    // The closing semicolon after the last guide is harmless, as reading skips empty parts.
    for (const GuidePosition& g : guides)
        text += QStringLiteral("%1;").arg(g.toString());
    return text;
}

// Appends to what the list already holds; a malformed entry is dropped and the rest still load.
void guidesFromString(const QString& text, std::vector<GuidePosition>& out)
{
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        GuidePosition g;
        if (g.fromString(part))
            out.push_back(g);
    }
}

} // namespace Orvik::DataView
