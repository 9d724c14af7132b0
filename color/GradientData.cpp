/*
 * Keeps a gradient's stops ordered by position and fills in the colour or opacity of inner stops
 * that have it switched off. Successful edits through addStop, insertStopAt, removeStop and
 * sortStop end in interpolateDisabled, so derived values follow their neighbours; code that
 * changes the public stops directly has to call sortStop or interpolateDisabled itself. A stored
 * gradient is built in a temporary, put in order by sanitize and only then assigned over the
 * current one. The first and last stops act as anchors whatever their flags say.
 */
#include "color/GradientData.h"

#include "app/SettingsGroup.h"
#include "color/CmmLog.h"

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

// Fraction of the way from one position to another; two stops at one place
// give the left one.
float fractionBetween(float from, float to, float at)
{
    const float span = to - from;
    return span != 0.0f ? (at - from) / span : 0.0f;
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
    // The new stop starts at the end and moves left past greater positions only, so among equal
    // positions it lands last.
    return sortStop(int(stops.size()) - 1);
}

int GradientData::insertStopAt(float position)
{
    const int n = int(stops.size());
    int right = 0;
    // Ends on the first stop strictly beyond position, which keeps the divisor below above zero.
    // With stops at 0, 0.5 and 1, position 0.5 gives right = 2 and f = 0, while position 1 runs
    // off the end and is refused.
    while (right < n && !(stops[right].position > position))
        ++right;
    if (right == 0 || right == n)
        return -1;
    const Stop& before = stops[right - 1];
    const Stop& after = stops[right];
    const float f = (position - before.position) / (after.position - before.position);
    Stop stop;
    stop.position = position;
    stop.color = interpolate(before.color, after.color, f);
    stop.opacity = std::int32_t(float(before.opacity) * (1.0f - f) + float(after.opacity) * f);
    return addStop(stop);
}

void GradientData::removeStop(int index)
{
    if (index <= 0 || index >= int(stops.size()) - 1)
        return;
    stops.erase(stops.begin() + index);
    interpolateDisabled();
}

int GradientData::sortStop(int index)
{
    const int n = int(stops.size());
    if (index < 0 || index >= n)
        return index;
    // Moves in one direction only and relies on the other stops being in order already. With
    // positions 0, 0.8, 0.5, 1 and index 1, one swap to the right gives index 2. Equal positions
    // are not swapped.
    if (index > 0 && stops[index - 1].position > stops[index].position) {
        while (index > 0 && stops[index].position < stops[index - 1].position) {
            std::swap(stops[index], stops[index - 1]);
            --index;
        }
    } else if (index < n - 1 && stops[index].position > stops[index + 1].position) {
        while (index < n - 1 && stops[index].position > stops[index + 1].position) {
            std::swap(stops[index], stops[index + 1]);
            ++index;
        }
    }
    // Runs even when nothing moved, because a new position or colour at this stop also changes the
    // stops derived from it.
    interpolateDisabled();
    return index;
}

bool GradientData::allColorsEnabled() const
{
    return std::all_of(stops.begin(), stops.end(), [](const Stop& s) { return s.colorEnabled; });
}

bool GradientData::allOpacityEnabled() const
{
    return std::all_of(stops.begin(), stops.end(), [](const Stop& s) { return s.opacityEnabled; });
}

ColorExchange GradientData::interpolate(const ColorExchange& a, const ColorExchange& b, float f)
{
    ColorExchange other = a;
    // When space, extra and profile all match, b's values can be taken as they are; otherwise b is
    // converted first, since channels of different spaces cannot be mixed one by one.
    if (b.colorSpace == a.colorSpace && b.extra == a.extra && b.profile == a.profile)
        std::copy(std::begin(b.values), std::end(b.values), other.values);
    else
        b.convertTo(other);
    ColorExchange out = a;
    const int count = std::min(a.pixelFormat().count(), 5);
    for (int i = 0; i < count; ++i)
        out.values[i] = a.values[i] * (1.0f - f) + other.values[i] * f;
    return out;
}

void GradientData::interpolateDisabled()
{
    const int n = int(stops.size());
    if (n <= 2)
        return;
    const float s = float(smoothness) * 0.01f;
    for (int k = 1; k < n - 1; ++k) {
        Stop& stop = stops[k];
        if (!stop.colorEnabled) {
            int j = k - 1;
            // The flags stay clear after filling, so both searches pass over derived stops and no
            // result builds on another derived one. The bounds j > 0 and l < n - 1 make an end
            // stop serve as anchor even with its flag clear.
            while (j > 0 && !stops[j].colorEnabled)
                --j;
            int l = k + 1;
            while (l < n - 1 && !stops[l].colorEnabled)
                ++l;
            const float f = fractionBetween(stops[j].position, stops[l].position, stop.position);
            stop.color = interpolate(stops[j].color, stops[l].color, f);
        }
        if (!stop.opacityEnabled) {
            int j = k - 1;
            while (j > 0 && !stops[j].opacityEnabled)
                --j;
            int l = k + 1;
            while (l < n - 1 && !stops[l].opacityEnabled)
                ++l;
            const float u = fractionBetween(stops[j].position, stops[l].position, stop.position);
            // Smoothness blends the smoothstep curve with a straight line. At u = 0.25 between
            // opacities 100 and 0, smoothness 100 gives w = 0.15625 and 84.375, cut to 84;
            // smoothness 0 gives w = 0.25 and 75.
            const float w = s * (3.0f - 2.0f * u) * u * u + (1.0f - s) * u;
            stop.opacity = std::int32_t(float(stops[j].opacity) * (1.0f - w) + float(stops[l].opacity) * w);
        }
    }
}

void GradientData::sanitize()
{
    smoothness = clampInt(smoothness, 0, 100);
    bool moved = false;
    for (Stop& s : stops) {
        // Clamping comes before sorting because a NaN would break the strict ordering that
        // is_sorted and stable_sort require. A NaN also counts as moved, since it compares unequal
        // to the 0 that replaces it.
        const float p = clampPosition(s.position);
        moved = moved || !(p == s.position);
        s.position = p;
        s.opacity = clampInt(s.opacity, 0, 100);
    }
    const auto before = [](const Stop& a, const Stop& b) { return a.position < b.position; };
    if (!std::is_sorted(stops.begin(), stops.end(), before)) {
        std::stable_sort(stops.begin(), stops.end(), before);
        moved = true;
    }
    // A gradient stored in order comes back exactly as written; one that had
    // to be moved derives its switched-off stops afresh.
    if (moved)
        interpolateDisabled();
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
    smoothness = clampInt(data.value(QStringLiteral("Smooth"), 100).toInt(), 0, 100);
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
    read.stops.reserve(std::size_t(count));
    // Needed before sanitize, which may derive opacities from it, and because the final assignment
    // would otherwise put the constructor's 100 over the value just read.
    read.smoothness = smoothness;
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
