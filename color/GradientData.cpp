#include "color/GradientData.h"

#include "app/SettingsGroup.h"
#include "color/CmmLog.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Orvik::DataStorage {

namespace {

int clampInt(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

float clampPosition(float p)
{
    if (!(p >= 0.0f)) // NaN too
        return 0.0f;
    return std::min(p, 1.0f);
}

// Componentwise blend of two colours in a's space.
ColorExchange blendColors(const ColorExchange& a, const ColorExchange& b, float t)
{
    ColorExchange other = a;
    if (b.colorSpace == a.colorSpace && b.extra == a.extra && b.profile == a.profile)
        other = b;
    else
        b.convertTo(other);
    ColorExchange out = a;
    for (int i = 0; i < 5; ++i)
        out.values[i] = a.values[i] + (other.values[i] - a.values[i]) * t;
    return out;
}

float fractionBetween(float from, float to, float at)
{
    const float span = to - from;
    return span > 0.0f ? std::min(std::max((at - from) / span, 0.0f), 1.0f) : 0.0f;
}

} // namespace

GradientData::GradientData()
{
    Stop black;
    black.position = 0.0f;
    Stop white;
    white.position = 1.0f;
    white.color.values[0] = white.color.values[1] = white.color.values[2] = 1.0f;
    stops = {black, white};
}

int GradientData::addStop(const Stop& stop)
{
    stops.push_back(stop);
    return sortStop(int(stops.size()) - 1);
}

int GradientData::insertStopAt(float position)
{
    if (stops.empty() || position < stops.front().position)
        return -1;
    Stop stop;
    stop.position = position;
    std::size_t right = 0;
    while (right < stops.size() && stops[right].position <= position)
        ++right;
    const Stop& before = stops[right - 1];
    if (right == stops.size()) {
        stop.color = before.color;
        stop.opacity = before.opacity;
    } else {
        const Stop& after = stops[right];
        const float t = fractionBetween(before.position, after.position, position);
        stop.color = blendColors(before.color, after.color, t);
        stop.opacity = int(std::lround(before.opacity + (after.opacity - before.opacity) * t));
    }
    return addStop(stop);
}

void GradientData::removeStop(int index)
{
    if (index <= 0 || index >= int(stops.size()) - 1)
        return;
    stops.erase(stops.begin() + index);
    deriveStops();
}

int GradientData::sortStop(int index)
{
    if (index < 0 || index >= int(stops.size()))
        return index;
    while (index > 0 && stops[index].position < stops[index - 1].position) {
        std::swap(stops[index], stops[index - 1]);
        --index;
    }
    while (index + 1 < int(stops.size()) && stops[index].position > stops[index + 1].position) {
        std::swap(stops[index], stops[index + 1]);
        ++index;
    }
    deriveStops();
    return index;
}

void GradientData::deriveStops()
{
    const int n = int(stops.size());
    for (int i = 0; i < n; ++i) {
        Stop& s = stops[i];
        if (!s.colorEnabled) {
            int l = i - 1;
            while (l >= 0 && !stops[l].colorEnabled)
                --l;
            int r = i + 1;
            while (r < n && !stops[r].colorEnabled)
                ++r;
            if (l >= 0 && r < n)
                s.color = blendColors(stops[l].color, stops[r].color,
                                      fractionBetween(stops[l].position, stops[r].position, s.position));
            else if (l >= 0)
                s.color = stops[l].color;
            else if (r < n)
                s.color = stops[r].color;
        }
        if (!s.opacityEnabled) {
            int l = i - 1;
            while (l >= 0 && !stops[l].opacityEnabled)
                --l;
            int r = i + 1;
            while (r < n && !stops[r].opacityEnabled)
                ++r;
            if (l >= 0 && r < n) {
                const float t = fractionBetween(stops[l].position, stops[r].position, s.position);
                s.opacity = int(std::lround(stops[l].opacity + (stops[r].opacity - stops[l].opacity) * t));
            } else if (l >= 0) {
                s.opacity = stops[l].opacity;
            } else if (r < n) {
                s.opacity = stops[r].opacity;
            }
        }
    }
}

void GradientData::sanitize()
{
    smoothness = clampInt(smoothness, 0, 100);
    for (Stop& s : stops) {
        s.position = clampPosition(s.position);
        s.opacity = clampInt(s.opacity, 0, 100);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.position < b.position; });
    deriveStops();
}

void GradientData::write(SettingsGroupRW& group) const
{
    SettingsGroupRW data(group, QStringLiteral("GradientData"));
    data.setValue(QStringLiteral("Smooth"), int(smoothness));
    data.setValue(QStringLiteral("Points"), int(stops.size()));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        SettingsGroupRW point(data, QStringLiteral("Point_%1").arg(i));
        point.setValue(QStringLiteral("Position"), double(s.position));
        point.setValue(QStringLiteral("ColorEnabled"), s.colorEnabled);
        point.setValue(QStringLiteral("OpacityEnabled"), s.opacityEnabled);
        point.setValue(QStringLiteral("Opacity"), int(s.opacity));
        ColorExchange::write(point, "Color", s.color);
    }
}

bool GradientData::read(const SettingsGroupRO& group)
{
    const SettingsGroupRO data(group, QStringLiteral("GradientData"));
    const int count = data.value(QStringLiteral("Points"), 0).toInt();
    if (count < 2)
        return false;
    // The count is untrusted: every stop is a group of its own, so a count
    // beyond the groups stored (or beyond any real gradient) is refused
    // before anything is allocated for it.
    const int stored = int(data.childGroups().size());
    if (count > kMaxStops || count > stored) {
        qCWarning(CMM::cmmLog(), "gradient %s refused: it claims %d stops, %d stored, at most %d read",
                  qPrintable(data.path()), count, stored, kMaxStops);
        return false;
    }
    GradientData read;
    read.stops.clear();
    read.smoothness = data.value(QStringLiteral("Smooth"), 100).toInt();
    for (int i = 0; i < count; ++i) {
        const SettingsGroupRO point(data, QStringLiteral("Point_%1").arg(i));
        Stop s;
        s.position = point.value(QStringLiteral("Position"), 0.0).toFloat();
        s.colorEnabled = point.value(QStringLiteral("ColorEnabled"), true).toBool();
        s.opacityEnabled = point.value(QStringLiteral("OpacityEnabled"), true).toBool();
        s.opacity = point.value(QStringLiteral("Opacity"), 100).toInt();
        s.color = ColorExchange::read(point, "Color", ColorExchange(ColorSpace_RGB));
        read.stops.push_back(s);
    }
    read.sanitize();
    *this = read;
    return true;
}

} // namespace Orvik::DataStorage
