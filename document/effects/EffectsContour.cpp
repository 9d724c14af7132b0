/*
 * Turns a contour's control points into a 256-entry lookup table and runs channel samples through
 * it, with optional noise. The points come from a preset, another contour or settings. MapAlpha
 * and MapPlane both build the table, clean a second copy of the points to decide whether the curve
 * applies at all, and hand both results to a Mapper, which walks the region tile by tile. The
 * noise generator's state lives in the Mapper and advances with each sample, so the visiting order
 * is part of the result.
 */
#include "document/effects/EffectsContour.h"

#include "app/SettingsGroup.h"
#include "document/effects/EffectMath.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

using Point = std::pair<float, float>;

// One row of the preset table; smooth runs parallel to points, and a 0 on an inner point makes it
// a corner where BuildTable splits the curve.
struct Preset {
    const char* name;
    std::vector<Point> points;
    std::vector<std::uint8_t> smooth;
};

// The row order is the preset index used by SetPreset, PresetName and PresetIndex, and row 0 must
// stay "Linear", the fallback for a bad index. These methods index up to kPresetCount, so adding
// or removing a row means changing that constant too.
const std::vector<Preset>& presets()
{
    static const std::vector<Preset> table = {
        {"Linear", {{0.f, 0.f}, {1.f, 1.f}}, {1, 1}},
        {"Cone", {{0.f, 0.f}, {0.51f, 1.f}, {1.f, 0.f}}, {1, 1, 1}},
        {"Cone - Inverted", {{0.f, 1.f}, {0.5f, 0.f}, {1.f, 1.f}}, {1, 1, 1}},
        {"Cove - Deep", {{0.f, 0.25f}, {0.37f, 0.29f}, {0.59f, 0.45f}, {0.7f, 0.7f}, {0.75f, 1.f}}, {1, 0, 1, 1, 1}},
        {"Cove - Shallow", {{0.f, 0.f}, {0.02f, 0.49f}, {0.31f, 0.7f}, {0.51f, 1.f}}, {1, 0, 1, 1}},
        {"Gaussian",
         {{0.f, 0.f}, {0.13f, 0.03f}, {0.25f, 0.15f}, {0.38f, 0.4f}, {0.5f, 0.65f}, {0.62f, 0.82f},
          {0.75f, 0.92f}, {0.87f, 0.97f}, {1.f, 1.f}},
         std::vector<std::uint8_t>(9, 1)},
        {"Half Round", {{0.f, 0.f}, {0.11f, 0.28f}, {0.34f, 0.65f}, {0.76f, 0.94f}, {1.f, 1.f}},
         std::vector<std::uint8_t>(5, 1)},
        {"Ring",
         {{0.f, 0.f}, {0.13f, 0.43f}, {0.25f, 0.93f}, {0.38f, 0.94f}, {0.5f, 0.54f}, {0.62f, 0.13f},
          {0.75f, 0.02f}, {0.87f, 0.39f}, {1.f, 1.f}},
         std::vector<std::uint8_t>(9, 1)},
        {"Ring - Double",
         {{0.f, 0.f}, {0.13f, 0.29f}, {0.25f, 0.86f}, {0.38f, 0.73f}, {0.5f, 0.f}, {0.62f, 0.69f},
          {0.75f, 0.79f}, {0.87f, 0.01f}, {1.f, 1.f}},
         std::vector<std::uint8_t>(9, 1)},
        {"Rolling Slope - Descending", {{0.f, 1.f}, {0.21f, 0.39f}, {0.38f, 0.42f}, {0.7f, 0.6f}, {1.f, 0.f}},
         std::vector<std::uint8_t>(5, 1)},
        {"Rounded Steps",
         {{0.f, 0.f}, {0.06f, 0.14f}, {0.25f, 0.25f}, {0.33f, 0.42f}, {0.5f, 0.49f}, {0.57f, 0.66f},
          {0.75f, 0.75f}, {0.87f, 0.88f}, {1.f, 0.76f}},
         {1, 1, 0, 1, 0, 1, 0, 1, 1}},
        {"Sawtooth 1", {{0.f, 0.f}, {0.25f, 0.5f}, {0.5f, 0.f}, {0.75f, 0.5f}, {1.f, 0.f}}, {1, 0, 0, 0, 1}},
    };
    return table;
}

// Absolute tolerance, enough for coordinates that lie within 0..1.
bool near(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}

// Expects sanitized points. Stricter than IsLinear in the number of points, exactly two, but
// looser in their values, which may be off by 1e-6.
bool isDiagonal(const std::vector<Point>& p)
{
    return p.size() == 2 && near(p[0].first, 0) && near(p[0].second, 0) && near(p[1].first, 1) &&
           near(p[1].second, 1);
}

// Points the table can take: coordinates within 0..1, x rising strictly;
// a NaN point or one not right of the previous is dropped with its flag.
void sanitize(std::vector<Point>& points, std::vector<std::uint8_t>& smooth)
{
    std::vector<Point> p;
    std::vector<std::uint8_t> s;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float x = points[i].first, y = points[i].second;
        if (std::isnan(x) || std::isnan(y))
            continue;
        // Clamping comes before the order test, so x values 1.2 and 1.5 both become 1 and the
        // second point is dropped.
        x = std::clamp(x, 0.0f, 1.0f);
        y = std::clamp(y, 0.0f, 1.0f);
        if (!p.empty() && !(x > p.back().first))
            continue;
        p.push_back({x, y});
        // A point without a flag counts as smooth. Pushing the flag together with its point keeps
        // the two lists aligned when points are dropped.
        s.push_back(i < smooth.size() ? smooth[i] : 1);
    }
    points.swap(p);
    smooth.swap(s);
}

// Wraps the points in a spline-mode LUT; the callers still run buildFromPoints to get the 256
// entries.
SharedPtr<DataStorage::CurvesLUT<float>> lutFrom(const std::vector<Point>& points)
{
    DataStorage::CurvesLUT_Base::Curve c;
    c.splineMode = true;
    c.points = points;
    return SharedPtr<DataStorage::CurvesLUT<float>>(new DataStorage::CurvesLUT<float>(c));
}

// One mapping run over a channel: the table, the noise generator and its state.
struct Mapper {
    // Borrowed from the LUT that the caller holds; it must outlive the run.
    const std::vector<float>* table = nullptr;
    float amplitude = 0;
    bool applyCurve = false;
    bool addNoise = false;
    std::uint32_t seed = 1;

    // Clamps the sample, sends it through the table if applyCurve is set, then adds noise. Each
    // call with noise moves seed on by one step, so equal inputs give different outputs.
    float map(float v)
    {
        // Blurred coverages stay in 0..1; anything else (NaN included) is brought there.
        if (!(v > 0.0f))
            v = 0.0f;
        else if (v > 1.0f)
            v = 1.0f;
        if (applyCurve) {
            const std::vector<float>& t = *table;
            const int n = int(t.size()) - 1;
            // Linear interpolation between neighbouring entries: with 256 entries v = 0.5 gives x
            // = 127.5, the mean of entries 127 and 128. At v = 1 k equals n, and the last entry is
            // taken directly because k + 1 would lie past the end.
            const float x = float(n) * v;
            const int k = int(x);
            if (k < n) {
                const float f = x - float(k);
                v = (1.0f - f) * t[std::size_t(k)] + f * t[std::size_t(k) + 1];
            } else {
                v = t[std::size_t(n)];
            }
        }
        if (addNoise) {
            // A linear congruential step; bits 16 to 30 give r in 0..32767, which becomes a factor
            // in -1..1. The swing grows with the square root of the value: v = 0.25 at amplitude
            // 0.5 moves by at most 0.25, and 0 stays 0. The max keeps the root defined where the
            // curve dips below 0.
            seed = seed * 214013u + 2531011u;
            const int r = int((seed >> 16) & 0x7FFF);
            const float base = std::max(v, 0.0f);
            v = v + std::sqrt(base) * amplitude * (2.0f * float(r) / 32767.0f - 1.0f);
            v = std::clamp(v, 0.0f, 1.0f);
        }
        return v;
    }

    // Integer samples are scaled to 0..1, mapped, and rounded to nearest: a mapped 0.5 in 8 bits
    // gives 127.5 + 0.5 = 128. The bounds are tested before the cast, since a curve may overshoot
    // 0..1 and converting an out-of-range float to an integer is undefined.
    template <class T> T mapSample(T s)
    {
        if constexpr (std::is_same_v<T, float>) {
            return map(s);
        } else {
            constexpr float full = std::is_same_v<T, std::uint8_t> ? 255.0f : 65535.0f;
            const float v = map(float(s) / full);
            const float r = v * full + 0.5f;
            if (!(r > 0.0f))
                return 0;
            if (r >= full)
                return T(full);
            return T(r);
        }
    }

    // Maps the part of rect inside the channel, tile by tile. T must match the channel's element
    // type, which run ensures.
    template <class T> void runRect(DataStorage::DataChannel& ch, const IRect& rect)
    {
        const IRect R = IRect::intersected(rect, ch.rect());
        if (R.isEmpty())
            return;
        // First and one-past-last tile of 64 pixels: left 70 and right 130 give columns 1 and 2,
        // since 70 >> 6 is 1 and 193 >> 6 is 3.
        int c0 = R.left >> 6, c1 = (R.right + 63) >> 6;
        int r0 = R.top >> 6, r1 = (R.bottom + 63) >> 6;
        c1 = std::min(std::max(c1, c0 + 1), ch.tilesX());
        r1 = std::min(std::max(r1, r0 + 1), ch.tilesY());
        for (int row = r0; row < r1; ++row) {
            for (int col = c0; col < c1; ++col) {
                const int n = ch.tileNumber(col, row);
                const IRect tr = ch.tileRect(n);
                const IRect part = IRect::intersected(R, tr);
                if (part.isEmpty())
                    continue;
                // One value for a uniform tile only where the rectangle holds all of
                // it: a tile shared by two rectangles would otherwise be mapped twice.
                if (!addNoise && R.contains(IRect::intersected(tr, ch.rect())) && ch.isTileUniform(n)) {
                    // Without noise equal inputs give equal outputs, so one mapped value can fill
                    // the tile. With noise each pixel needs its own draw, hence the addNoise test
                    // above.
                    T v{};
                    ch.getTileValue(n, &v);
                    const T m = mapSample(v);
                    ch.fillTile(n, &m);
                    continue;
                }
                DataStorage::DataChannel::TileReadWrite w(&ch, n);
                T* d = w.dataAs<T>();
                for (int y = part.top; y < part.bottom; ++y) {
                    T* row = d + (y - tr.top) * 64;
                    for (int x = part.left; x < part.right; ++x)
                        row[x - tr.left] = mapSample(row[x - tr.left]);
                }
            }
        }
    }

    // Picks the sample type for each rectangle. Mapping is in place, so the rectangles must not
    // overlap or shared pixels would pass through the curve twice.
    bool run(DataStorage::DataChannel& ch, const DataStorage::Region& region)
    {
        const int type = ch.type();
        for (const IRect& r : region.rects()) {
            if (type == DataStorage::kTypeUInt8)
                runRect<std::uint8_t>(ch, r);
            else if (type == DataStorage::kTypeUInt16)
                runRect<std::uint16_t>(ch, r);
            else if (type == DataStorage::kTypeFloat)
                runRect<float>(ch, r);
            else
                return false;
        }
        return true;
    }
};

// The same three types that Mapper::run handles; the two lists must be kept equal, because the
// callers check here and ignore run's result.
bool mappable(int type)
{
    return type == DataStorage::kTypeUInt8 || type == DataStorage::kTypeUInt16 || type == DataStorage::kTypeFloat;
}

} // namespace

// The same shape as preset 0. Load also takes its default values from an object built this way.
EffectsContour::EffectsContour() : Name(QStringLiteral("Linear")), Points{{0.f, 0.f}, {1.f, 1.f}}, Smooth{1, 1} {}

void EffectsContour::SetPreset(int index)
{
    if (index < 0 || index >= kPresetCount)
        index = 0;
    const Preset& p = presets()[std::size_t(index)];
    Name = QString::fromLatin1(p.name);
    Points = p.points;
    Smooth = p.smooth;
}

void EffectsContour::SetShape(const EffectsContour& other)
{
    Name = other.Name;
    Points = other.Points;
    Smooth = other.Smooth;
}

// Compares exactly and ignores the smooth flags. Inner points on the diagonal are allowed, so (0,
// 0), (0.5, 0.5), (1, 1) is linear; fewer than two points count as linear as well.
bool EffectsContour::IsLinear() const
{
    if (Points.size() < 2)
        return true;
    if (Points.front() != Point{0.f, 0.f} || Points.back() != Point{1.f, 1.f})
        return false;
    for (std::size_t i = 1; i + 1 < Points.size(); ++i)
        if (Points[i].first != Points[i].second)
            return false;
    return true;
}

// The first and last flags are skipped because a curve can't bend at its ends. A missing flag
// counts as smooth.
bool EffectsContour::hasInnerZero() const
{
    for (std::size_t i = 1; i + 1 < Points.size(); ++i)
        if (i < Smooth.size() && Smooth[i] == 0)
            return true;
    return false;
}

// The name takes part, so equal shapes under different names differ. The sizes are compared first,
// which keeps the loop inside both lists; a NaN coordinate makes the contours unequal.
bool EffectsContour::operator==(const EffectsContour& o) const
{
    if (Noise != o.Noise || Antialias != o.Antialias || Name != o.Name || Points.size() != o.Points.size() ||
        Smooth.size() != o.Smooth.size())
        return false;
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (!(Points[i].first == o.Points[i].first) || !(Points[i].second == o.Points[i].second))
            return false;
    return Smooth == o.Smooth;
}

// Works on sanitized copies and leaves Points and Smooth as they are. The spline through all
// points is built first; if there are corners, each segment between them then overwrites its own
// range of entries.
EffectsContour::Table EffectsContour::BuildTable(bool clampLowEnd) const
{
    std::vector<Point> pts = Points;
    std::vector<std::uint8_t> smooth = Smooth;
    sanitize(pts, smooth);
    Table lut = lutFrom(pts);
    std::vector<float>& t = lut.data()->table;
    if (pts.size() >= 2 && !isDiagonal(pts)) {
        lut.data()->buildFromPoints(256);
        // Corners cut the curve into segments joined with a kink.
        std::vector<std::pair<std::size_t, std::size_t>> segments;
        bool corner = false;
        std::size_t s = 0;
        const std::size_t last = pts.size() - 1;
        // Neighbouring segments share the corner point. "Sawtooth 1" has corners at points 1, 2
        // and 3 and gives (0,1), (1,2), (2,3) and, after the loop, (3,4).
        for (std::size_t i = 1; i < last; ++i) {
            if (smooth[i] == 0) {
                corner = true;
                segments.push_back({s, i});
                s = i;
            }
        }
        if (corner) {
            segments.push_back({s, last});
            for (const auto& [a, b] : segments) {
                const std::size_t k = b - a + 1;
                const int x0 = EffectMath::roundAway(double(255.0f * pts[a].first));
                const int x1 = EffectMath::roundAway(double(255.0f * pts[b].first));
                const float y0 = pts[a].second, y1 = pts[b].second;
                // Points too close to span one entry, such as x 0.5 and 0.501, both land on entry
                // 128. Skipping them avoids a division by zero below and leaves the entry as it
                // is.
                if (k < 2 || x0 >= x1)
                    continue;
                // Two points give a straight line: the first segment of "Sawtooth 1" runs over
                // entries 0 to 64, so entry 32 is 32 * 0.5 / 64 = 0.25.
                if (k == 2) {
                    for (int x = x0; x <= x1; ++x)
                        t[std::size_t(x)] = float(x - x0) * (y1 - y0) / float(x1 - x0) + y0;
                } else {
                    // Three or more points get a spline of their own that knows nothing of the
                    // points past the corners; only the entries x0 to x1 are taken from it.
                    Table part = lutFrom(std::vector<Point>(pts.begin() + long(a), pts.begin() + long(b) + 1));
                    part.data()->buildFromPoints(256);
                    for (int x = x0; x <= x1; ++x)
                        t[std::size_t(x)] = part->table[std::size_t(x)];
                }
            }
        }
    }
    // A table that doesn't have 256 entries by now becomes the identity ramp, where entry 51 is
    // 0.2.
    if (t.size() != 256) {
        t.resize(256);
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = float(i) / 255.0f;
    }
    // Keeps zero coverage at zero for a curve that starts above 0, such as "Cone - Inverted". The
    // first 26 entries are capped by the ramp i / 26, so entry 0 becomes 0 and entry 13 at most
    // 0.5; lower values stay.
    if (clampLowEnd && t[0] != 0.0f) {
        const int n = int(std::ceil(25.6));
        for (int i = 0; i < n; ++i)
            t[std::size_t(i)] = std::min(t[std::size_t(i)], float(i) / float(n));
    }
    return lut;
}

// Each point is written as whole percentages and its flag, a corner at (0.25, 0.5) as
// "25/50/false". Finer positions are lost, and points that fall on the same x percentage are
// reduced to the first one on loading.
void EffectsContour::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Contour"));
    g.setValue(QStringLiteral("Name"), Name);
    g.setValue(QStringLiteral("Antialias"), Antialias);
    g.setValue(QStringLiteral("Noise"), Noise);
    QStringList list;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const bool s = i < Smooth.size() ? Smooth[i] != 0 : true;
        list << QStringLiteral("%1/%2/%3")
                    .arg(EffectMath::roundAway(double(Points[i].first * 100.0f)))
                    .arg(EffectMath::roundAway(double(Points[i].second * 100.0f)))
                    .arg(s ? QStringLiteral("true") : QStringLiteral("false"));
    }
    g.setValue(QStringLiteral("Points"), list);
}

// Missing values take the defaults of a fresh contour. With fewer than two stored points the
// current points and flags stay; otherwise the list is parsed into copies that replace the members
// only after sanitize has passed them.
void EffectsContour::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("Contour"));
    const EffectsContour d;
    Name = g.value(QStringLiteral("Name"), d.Name).toString();
    Antialias = g.value(QStringLiteral("Antialias"), d.Antialias).toBool();
    Noise = g.value(QStringLiteral("Noise"), d.Noise).toInt();
    const QStringList list = g.value(QStringLiteral("Points"), QStringList()).toStringList();
    if (list.size() < 2)
        return;
    std::vector<Point> pts = Points;
    std::vector<std::uint8_t> smooth = Smooth;
    pts.resize(std::size_t(list.size()), Point{0.f, 0.f});
    smooth.resize(std::size_t(list.size()), 0);
    for (int i = 0; i < list.size(); ++i) {
        const QStringList parts = list[i].split(QLatin1Char('/'));
        // A malformed entry leaves the point already at that index. One past the old list stays at
        // (0, 0), which sanitize drops behind any other point.
        if (parts.size() != 3)
            continue;
        pts[std::size_t(i)] = {float(parts[0].toInt()) / 100.0f, float(parts[1].toInt()) / 100.0f};
        smooth[std::size_t(i)] = parts[2] == QLatin1String("true") ? 1 : 0;
    }
    sanitize(pts, smooth);
    if (pts.size() < 2) {
        SetPreset(0);
        return;
    }
    Points.swap(pts);
    Smooth.swap(smooth);
}

// cancel is read only after the run, so the channel is completely mapped even when a cancel makes
// the result false.
bool EffectsContour::MapAlpha(std::uint32_t seed, const DataStorage::Region& region,
                              DataStorage::DataChannel& channel, bool clampLowEnd,
                              const std::atomic<int>* cancel) const
{
    if (IsLinear() && Noise == 0)
        return true;
    if (!mappable(channel.type()))
        return false;
    const Table table = BuildTable(clampLowEnd);
    std::vector<Point> pts = Points;
    std::vector<std::uint8_t> smooth = Smooth;
    sanitize(pts, smooth);
    Mapper m;
    m.table = &table->table;
    m.amplitude = float(Noise) / 100.0f;
    // Decided on the sanitized points: when fewer than two are left, or just the diagonal, the
    // table is bypassed and only noise is applied.
    m.applyCurve = pts.size() >= 3 || (pts.size() == 2 && !isDiagonal(pts));
    m.addNoise = Noise > 0;
    m.seed = Noise < 1 ? 1u : seed;
    m.run(channel, region);
    return !(cancel && cancel->load() != 0);
}

// Noise alone doesn't start a run here; a linear contour returns at once. When false comes back
// for an element type or a cancel, channels with lower ids have already been mapped.
bool EffectsContour::MapPlane(std::uint32_t seed, const DataStorage::Region& region, DataStorage::PixelPlane& plane,
                              bool clampLowEnd, const std::atomic<int>* cancel) const
{
    if (IsLinear())
        return true;
    const Table table = BuildTable(clampLowEnd);
    std::vector<Point> pts = Points;
    std::vector<std::uint8_t> smooth = Smooth;
    sanitize(pts, smooth);
    for (int id = 1; id <= 30; ++id) {
        if (!plane.hasChannel(id))
            continue;
        if (!mappable(plane.getChannelType(id)))
            return false;
        // A new Mapper per channel restarts the generator, so channels of the same extent draw the
        // same random number at the same pixel.
        Mapper m;
        m.table = &table->table;
        m.amplitude = float(Noise) / 100.0f;
        m.applyCurve = pts.size() >= 3 || (pts.size() == 2 && !isDiagonal(pts));
        m.addNoise = Noise > 0;
        m.seed = Noise < 1 ? 1u : seed;
        m.run(*plane.getWritableChannel(id), region);
        if (cancel && cancel->load() != 0)
            return false;
    }
    return true;
}

QString EffectsContour::PresetName(int index)
{
    if (index < 0 || index >= kPresetCount)
        return QStringLiteral("Custom");
    return QString::fromLatin1(presets()[std::size_t(index)].name);
}

// "a=Cone" gives "Cone", while "Cone=" is returned whole because nothing follows the sign.
QString EffectsContour::ShortName(const QString& name)
{
    const int k = name.indexOf(QLatin1Char('='));
    if (k >= 0 && k + 1 < name.size())
        return name.mid(k + 1);
    return name;
}

int EffectsContour::PresetIndex(const QString& name)
{
    const QString s = ShortName(name);
    for (int i = 0; i < kPresetCount; ++i)
        if (s == QLatin1String(presets()[std::size_t(i)].name))
            return i;
    return -1;
}

} // namespace Orvik::Document
