/*
 * Moves colours and points with a grid of displaced nodes. A point is first placed in a cell
 * between two sectors and two circles at their rest positions, its weights in that cell are
 * measured along the ray from the centre, and the same weights then blend the displaced corners.
 * mapPolar does this for colours, lightness included, and mapPoint for the x and y of a disc point
 * alone; both share the cell and chord helpers. fitOffsByLUT goes the other way: it samples a
 * lattice at the nodes of several candidate grids and keeps the one with the largest displacement.
 */
#include "panels/lut/PolarLattice.h"

#include "panels/lut/PolarLatticeImpl.h"
#include "processing/LutLattice.h"

#include <cmath>
#include <optional>

namespace Orvik::LutGrid {

namespace {

constexpr float kTwoPi = PolarColorModel::kTwoPi;

PointF operator+(PointF a, PointF b)
{
    return {a.x + b.x, a.y + b.y};
}
PointF operator-(PointF a, PointF b)
{
    return {a.x - b.x, a.y - b.y};
}
PointF operator*(float k, PointF a)
{
    return {k * a.x, k * a.y};
}
float length(PointF a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// Where the line through a and b meets the line through c and d; nothing
// when they are parallel (or a grid read from a file puts them so close to
// it that the result is not a number).
std::optional<PointF> intersect(PointF a, PointF b, PointF c, PointF d)
{
    const double den = double(a.x - b.x) * double(c.y - d.y) - double(a.y - b.y) * double(c.x - d.x);
    // The sine of the angle between the lines, against a microradian.
    const double lengths =
        std::hypot(double(a.x - b.x), double(a.y - b.y)) * std::hypot(double(c.x - d.x), double(c.y - d.y));
    // Both comparisons are negated so that a NaN ends here too. lengths is 0 when the two points
    // of a line coincide, as they do in a grid of one sector.
    if (!(std::fabs(den) > 1e-6 * lengths) || !(lengths > 0))
        return std::nullopt;
    const double ab = double(a.x) * b.y - double(a.y) * b.x;
    const double cd = double(c.x) * d.y - double(c.y) * d.x;
    const double x = (ab * (c.x - d.x) - double(a.x - b.x) * cd) / den;
    const double y = (ab * (c.y - d.y) - double(a.y - b.y) * cd) / den;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return PointF{float(x), float(y)};
}

float ratio(float num, float den)
{
    // A zero or NaN denominator gives 0, so an edge without length picks its first end.
    return den > 0 ? num / den : 0.0f;
}

GridPoint blend(const GridPoint& a, const GridPoint& b, float k)
{
    return {a.xoff + (b.xoff - a.xoff) * k, a.yoff + (b.yoff - a.yoff) * k, a.zoff + (b.zoff - a.zoff) * k};
}

// The cell of a point: sectors either side of its angle, circles either
// side of its radius.
struct Cell {
    int s0 = 0, s1 = 0, c0 = 0, c1 = 0;
};

Cell cellOf(float angle, float r, int sectors, int circles)
{
    Cell c;
    // The modulo wraps an angle that rounds up to a full turn back to sector 0. r must not be
    // negative, and c0 has no upper limit: r of 1 or more gives the last circle or beyond, which
    // callers test before they use c1. With 8 sectors and 8 circles, angle 0.9 and r 0.5 give
    // sectors 1 and 2, circles 3 and 4.
    int s = int(std::floor(angle / kTwoPi * float(sectors)));
    s %= sectors;
    if (s < 0)
        s += sectors;
    c.s0 = s;
    c.s1 = (s + 1) % sectors;
    c.c0 = int(std::floor(float(circles - 1) * r));
    c.c1 = c.c0 + 1;
    return c;
}

// Whether p lies on or beyond the chord from a to b (seen from the centre).
bool beyondChord(PointF a, PointF b, PointF p)
{
    // The sign of this cross product relies on b being the sector after a, with y down. With 4
    // sectors, a (1, 0) and b (0, −1), the centre gives −1 and the point (1, −1) gives 1.
    return (a.y - b.y) * (p.x - a.x) - (p.y - a.y) * (a.x - b.x) >= 0;
}

// The chord test: a point on or beyond its cell's outer chord belongs one
// circle further out, or to the outer extrapolation (true) past the last.
bool outerAfterChord(Cell& c, PointF p, int sectors, int circles)
{
    // A chord runs inside its circle, so a point can be short of the circle and still past the
    // chord. With 8 sectors and 8 circles, a point in mid-sector at r 0.55 starts between circles
    // 3 and 4, but the chord of circle 4 is there only 0.571·0.924 = 0.528 out, so the cell
    // becomes 4 and 5.
    if (!beyondChord(restPosition(c.s0, c.c1, sectors, circles), restPosition(c.s1, c.c1, sectors, circles),
                     p))
        return false;
    if (c.c1 >= circles - 1)
        return true;
    ++c.c0, ++c.c1;
    return false;
}

// Weights K (along the chords) and M (outward) of p in its cell; nothing
// when a line of the construction is parallel to the ray through p.
struct Weights {
    float k = 0, m = 0;
};
std::optional<Weights> cellWeights(PointF p, const Cell& c, int sectors, int circles)
{
    const PointF o0 = restPosition(c.s0, c.c1, sectors, circles);
    const PointF o1 = restPosition(c.s1, c.c1, sectors, circles);
    // In the innermost ring the inner chord shrinks to the centre, which leaves no line to
    // intersect.
    PointF q{0, 0};
    if (c.c0 > 0) {
        const auto qi = intersect({0, 0}, p, restPosition(c.s0, c.c0, sectors, circles),
                                  restPosition(c.s1, c.c0, sectors, circles));
        if (!qi)
            return std::nullopt;
        q = *qi;
    }
    const auto oi = intersect({0, 0}, p, o0, o1);
    if (!oi)
        return std::nullopt;
    // The chords of neighbouring circles are parallel, so k measured on the outer one holds for
    // the inner one too. m is 0 on the inner chord and 1 on the outer.
    return Weights{ratio(length(*oi - o0), length(o1 - o0)), ratio(length(p - q), length(*oi - q))};
}

} // namespace

PointF restPosition(int sector, int circle, int sectors, int circles)
{
    const float phi = kTwoPi * float(sector) / float(sectors);
    const float rho = circles > 1 ? float(circle) / float(circles - 1) : 0.0f;
    // The sine is negated because y points down: sector 2 of 8 on the last circle is at (0, −1),
    // the top.
    return {std::cos(phi) * rho, -std::sin(phi) * rho};
}

bool anyOffset(const Grid& offsets)
{
    const std::size_t n = std::size_t(offsets.cols) * std::size_t(offsets.rows);
    for (std::size_t i = 0; i < n; ++i)
        if (!offsets.data[i].isZero())
            return true;
    return false;
}

Pairs makePairs(const Grid& offsets)
{
    Pairs pairs(offsets.cols, offsets.rows);
    for (int c = 0; c < offsets.rows; ++c)
        for (int s = 0; s < offsets.cols; ++s) {
            const PointF rest = restPosition(s, c, offsets.cols, offsets.rows);
            const GridPoint& o = offsets[c][s];
            pairs[c][s] = {rest, GridPoint{rest.x + o.xoff, rest.y + o.yoff, (o.zoff + 1) / 2}};
        }
    return pairs;
}

Mapped mapPolar(float angle, float saturation, float lightness, const Grid& offsets, const Pairs& pairs)
{
    const int sectors = offsets.cols, circles = offsets.rows;
    Mapped out;
    // Each early return leaves changed false, which tells the caller to keep the colour it has.
    if (sectors < 1 || circles < 2 || !std::isfinite(angle) || !std::isfinite(saturation))
        return out;
    while (angle < 0)
        angle += kTwoPi;
    // Full saturation sits at 0.86 of the disc, with room for stronger colours outside it; the
    // result is divided by the same constant below.
    const float r = kSaturationRadius * saturation;
    Cell c = cellOf(angle, r, sectors, circles);
    const PointF p{std::cos(angle) * r, -std::sin(angle) * r};
    auto T = [&](int s, int ci) { return pairs[ci][s].second; };
    const int e = circles - 1;
    GridPoint target;
    bool outer = c.c0 >= e;
    if (c.c0 == 0 && r < 0.00001f) {
        // The angle means nothing at the centre, and sector 0 can stand for the others because
        // circle 0 repeats one node.
        target = T(0, 0);
    } else {
        // The chord test is skipped once c0 is on the last circle, as c1 would then name a circle
        // the grid does not have. With 6 or more sectors the last chord is at least cos(π/6) =
        // 0.866 from the centre, so saturations up to 1, which is r 0.86, stay inside it.
        outer = outer || outerAfterChord(c, p, sectors, circles);
        if (outer) {
            const PointF a = restPosition(c.s0, e, sectors, circles),
                         b = restPosition(c.s1, e, sectors, circles);
            const auto o = intersect({0, 0}, p, a, b);
            if (!o)
                return out;
            // Past the last chord the distance of p is dropped: the target lies on the displaced
            // chord. With no offsets, r 1.2 on sector 0 comes back as 1, a saturation of 1.163.
            target = blend(T(c.s0, e), T(c.s1, e), ratio(length(a - *o), length(a - b)));
        } else {
            // Four untouched corners would map the cell onto itself, so the colour is spared the
            // rounding of a trip through the model.
            if (offsets[c.c0][c.s0].isZero() && offsets[c.c0][c.s1].isZero() &&
                offsets[c.c1][c.s0].isZero() && offsets[c.c1][c.s1].isZero())
                return out;
            const auto w = cellWeights(p, c, sectors, circles);
            if (!w)
                return out;
            target = blend(blend(T(c.s0, c.c0), T(c.s1, c.c0), w->k),
                           blend(T(c.s0, c.c1), T(c.s1, c.c1), w->k), w->m);
        }
    }
    out.changed = true;
    // atan2 gives −π..π here, not the 0..2π that toPolar delivers.
    out.angle = std::atan2(-target.yoff, target.xoff);
    out.saturation = std::sqrt(target.xoff * target.xoff + target.yoff * target.yoff) / kSaturationRadius;
    const float z = target.zoff;
    if (z == 0.5f) {
        out.lightness = lightness;
    } else {
        // The exponent runs from 1 to 5. An offset of 0.5 gives z 0.75 and exponent 3, so
        // lightness 0.5 becomes 1 − 0.125 = 0.875; an offset of −0.5 makes it 0.125. Lightness 0
        // and 1 stay put. Values outside 0..1 would hand pow a negative base.
        const float ex = 8 * std::fabs(z - 0.5f) + 1;
        out.lightness = z < 0.5f ? std::pow(lightness, ex) : 1 - std::pow(1 - lightness, ex);
    }
    return out;
}

PointF mapPoint(PointF p, const Grid& offsets)
{
    const int sectors = offsets.cols, circles = offsets.rows;
    if (sectors < 1 || circles < 2 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return {0, 0};
    float angle = std::atan2(-p.y, p.x);
    if (angle < 0)
        angle += kTwoPi;
    // p is already in disc units, so the saturation radius of mapPolar does not come in.
    const float r = length(p);
    Cell c = cellOf(angle, r, sectors, circles);
    const int e = circles - 1;
    auto moved = [&](int s, int ci) {
        const GridPoint& o = offsets[ci][s];
        return restPosition(s, ci, sectors, circles) + PointF{o.xoff, o.yoff};
    };
    if (c.c0 == 0 && r < 0.00001f)
        return {offsets[0][0].xoff, offsets[0][0].yoff};
    const bool outer = c.c0 >= e || outerAfterChord(c, p, sectors, circles);
    if (outer) {
        const PointF a = moved(c.s0, e), b = moved(c.s1, e);
        const auto o = intersect({0, 0}, p, a, b);
        if (!o)
            return {0, 0};
        const float k = ratio(length(a - *o), length(a - b));
        return (1 - k) * a + k * b;
    }
    // Unlike in mapPolar, a node changed in lightness alone counts as still.
    auto still = [&](int s, int ci) { return offsets[ci][s].xoff == 0 && offsets[ci][s].yoff == 0; };
    if (still(c.s0, c.c0) && still(c.s1, c.c0) && still(c.s0, c.c1) && still(c.s1, c.c1))
        return {0, 0};
    const auto w = cellWeights(p, c, sectors, circles);
    if (!w)
        return {0, 0};
    const PointF inner = (1 - w->k) * moved(c.s0, c.c0) + w->k * moved(c.s1, c.c0);
    const PointF outerP = (1 - w->k) * moved(c.s0, c.c1) + w->k * moved(c.s1, c.c1);
    return (1 - w->m) * inner + w->m * outerP;
}

bool makeLUTbyOffs(const PolarColorModel& converter, int model, const Grid& offsets,
                   std::vector<float>& lattice, int size, int parallelFrom)
{
    return buildLattice(converter, model, offsets, lattice, size, parallelFrom);
}

bool fitOffsByLUT(const PolarColorModel& converter, const LutLattice& lut, int& model, Grid& grid)
{
    const std::size_t n = lut.size > 0 ? std::size_t(lut.size) : 0;
    // Only a cube of triples with the first input varying fastest passes. The strides count
    // floats: 3, 99 and 3267 for 33 nodes a side.
    if (n < 2 || lut.channels != 3 || lut.dims != 3 || lut.nodes.size() != n * n * n * 3 ||
        lut.strides[0] != 3 || std::size_t(lut.strides[1]) != 3 * n ||
        std::size_t(lut.strides[2]) != 3 * n * n)
        return false;
    static const int kModels[] = {PolarColorModel::Lab, PolarColorModel::YUV, PolarColorModel::HSL};
    static const int kSectors[] = {6, 8, 12, 16, 20, 24};
    float bestMeasure = 0, bestShare = 0;
    int bestModel = 0;
    Grid best;
    for (int m : kModels)
        for (int sectors : kSectors) {
            const int circles = std::min(sectors, 12);
            Grid g(sectors, circles);
            float measure = 0;
            int changed = 0;
            // The centre is sampled once and copied to the other sectors after the loop, as the
            // grid's layout demands.
            for (int c = 0; c < circles; ++c)
                for (int s = 0; s < (c == 0 ? 1 : sectors); ++s) {
                    const float t = kTwoPi * float(s) / float(sectors);
                    const float u = float(c) / float(circles - 1);
                    const PolarColorModel::RGB o = converter.fromPolar(m, t, u, 0.5f);
                    const float in[3] = {o.r / 255, o.g / 255, o.b / 255};
                    float res[3];
                    lut.lookupTrilinear(in, res);
                    // The tolerance is about half an 8-bit step; a node that moves less keeps a
                    // zero offset and is not counted.
                    if (std::fabs(res[0] - in[0]) <= 0.002f && std::fabs(res[1] - in[1]) <= 0.002f &&
                        std::fabs(res[2] - in[2]) <= 0.002f)
                        continue;
                    const auto pol = converter.toPolar(m, 255 * res[0], 255 * res[1], 255 * res[2]);
                    GridPoint& node = g[c][s];
                    // Target minus rest, both with y down. Lightness is not taken over, so zoff
                    // stays 0.
                    node.xoff = std::cos(pol.angle) * pol.saturation - std::cos(t) * u;
                    node.yoff = -std::sin(pol.angle) * pol.saturation + std::sin(t) * u;
                    measure = std::max(measure, node.xoff * node.xoff + node.yoff * node.yoff);
                    ++changed;
                }
            for (int s = 1; s < sectors; ++s)
                g[0][s] = g[0][0];
            // The divisor counts the centre once: 8 sectors and 8 circles make 57 nodes.
            const float share = float(changed) / float(sectors * (circles - 1) + 1);
            // The largest squared displacement wins, and a tie goes to the smaller share of moved
            // nodes. On a full tie the earlier candidate stays.
            if (measure != 0 && (measure > bestMeasure || (measure == bestMeasure && share < bestShare))) {
                bestMeasure = measure;
                bestShare = share;
                bestModel = m;
                best = g;
            }
        }
    // No model has code 0, so it marks that nothing was found; model and grid are then left as
    // they were.
    if (bestModel == 0)
        return false;
    model = bestModel;
    grid = best;
    return true;
}

} // namespace Orvik::LutGrid
