/*
 * Dilates or erodes a region of a channel with a disc approximated by a polygon. The two public
 * operations differ only in the extremum they pass to a shared dispatcher, which copies for radius
 * 0, caps oversized radii and picks the block operation for the source's element type. That
 * operation asks for the polygon's line radii twice: its constructor derives the block margin from
 * them, and its block step chooses the passes. The decomposition therefore has to depend on the
 * radius alone, or the margin and the passes would disagree.
 */
#include "algorithms/CircleMorphology.h"

#include "algorithms/CircleApply.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::DataStorage {

namespace {

// Polygons for the radii 0 to 250: sides, axial, diagonal, slope2, slope4.
// Their half-width is r except in rows 12, 13, 20, 26, 27 (r + 1) and 148,
// 159, 163, 167, 169, 170, 176, 193, 196, 203, 204, 205 (r - 1).
constexpr int kTableRows = 251;
// The index is the radius and the columns follow the member order of DiscDecomposition, so
// reordering that struct would silently change the polygons. Row 25 reads 24 sides and line radii
// 3, 3, 1, 1, a half-width of 3 + 2·3 + 6·1 + 10·1 = 25. A line radius that the row's side count
// doesn't use must stay 0: processBlock wouldn't run its pass, yet polygonHalfWidth would still
// widen the margin by it.
constexpr DiscDecomposition kDecomposition[kTableRows] = {
    {0, 0, 0, 0, 0}, {8, 1, 0, 0, 0}, {8, 2, 0, 0, 0}, {8, 1, 1, 0, 0}, {8, 2, 1, 0, 0}, {8, 3, 1, 0, 0},
    {8, 2, 2, 0, 0}, {8, 3, 2, 0, 0}, {12, 2, 0, 1, 0}, {12, 3, 0, 1, 0}, {8, 4, 3, 0, 0}, {16, 3, 1, 1, 0},
    {12, 1, 0, 2, 0}, {12, 2, 0, 2, 0}, {16, 4, 2, 1, 0}, {16, 5, 2, 1, 0}, {12, 4, 0, 2, 0}, {16, 5, 3, 1, 0},
    {16, 6, 3, 1, 0}, {16, 7, 3, 1, 0}, {16, 3, 3, 2, 0}, {16, 5, 2, 2, 0}, {16, 6, 2, 2, 0}, {12, 5, 0, 3, 0},
    {16, 6, 3, 2, 0}, {24, 3, 3, 1, 1}, {24, 1, 2, 2, 1}, {24, 2, 2, 2, 1}, {24, 4, 4, 1, 1}, {24, 3, 2, 2, 1},
    {24, 4, 2, 2, 1}, {24, 3, 3, 2, 1}, {24, 4, 3, 2, 1}, {24, 5, 3, 2, 1}, {24, 4, 4, 2, 1}, {24, 5, 4, 2, 1},
    {24, 6, 4, 2, 1}, {24, 5, 5, 2, 1}, {24, 6, 5, 2, 1}, {24, 5, 3, 3, 1}, {24, 6, 3, 3, 1}, {24, 5, 4, 3, 1},
    {24, 6, 4, 3, 1}, {24, 7, 4, 3, 1}, {24, 6, 5, 3, 1}, {24, 7, 5, 3, 1}, {24, 8, 5, 3, 1}, {24, 7, 6, 3, 1},
    {24, 8, 6, 3, 1}, {24, 7, 4, 4, 1}, {24, 8, 4, 4, 1}, {24, 7, 5, 4, 1}, {24, 8, 5, 4, 1}, {24, 9, 5, 4, 1},
    {24, 8, 6, 4, 1}, {24, 9, 6, 4, 1}, {24, 10, 6, 4, 1}, {24, 9, 7, 4, 1}, {24, 10, 7, 4, 1}, {24, 9, 5, 5, 1},
    {24, 10, 5, 5, 1}, {24, 9, 6, 5, 1}, {24, 10, 6, 5, 1}, {24, 7, 6, 4, 2}, {24, 8, 9, 3, 2}, {24, 9, 9, 3, 2},
    {24, 10, 9, 3, 2}, {24, 9, 7, 4, 2}, {24, 10, 10, 3, 2}, {24, 9, 8, 4, 2}, {24, 10, 8, 4, 2}, {24, 9, 9, 4, 2},
    {24, 10, 9, 4, 2}, {24, 11, 9, 4, 2}, {24, 10, 10, 4, 2}, {24, 11, 10, 4, 2}, {24, 10, 8, 5, 2},
    {24, 11, 8, 5, 2}, {24, 10, 9, 5, 2}, {24, 11, 9, 5, 2}, {24, 10, 10, 5, 2}, {24, 11, 10, 5, 2},
    {24, 12, 10, 5, 2}, {24, 11, 8, 6, 2}, {24, 12, 8, 6, 2}, {24, 11, 9, 6, 2}, {24, 12, 9, 6, 2},
    {24, 11, 10, 6, 2}, {24, 12, 10, 6, 2}, {24, 13, 10, 6, 2}, {24, 12, 11, 6, 2}, {24, 13, 11, 6, 2},
    {24, 14, 11, 6, 2}, {24, 13, 9, 7, 2}, {24, 14, 9, 7, 2}, {24, 13, 10, 7, 2}, {24, 14, 10, 7, 2},
    {24, 11, 10, 6, 3}, {24, 10, 11, 6, 3}, {24, 11, 11, 6, 3}, {24, 12, 11, 6, 3}, {24, 13, 14, 5, 3},
    {24, 14, 14, 5, 3}, {24, 13, 12, 6, 3}, {24, 14, 12, 6, 3}, {24, 13, 13, 6, 3}, {24, 14, 13, 6, 3},
    {24, 15, 13, 6, 3}, {24, 14, 14, 6, 3}, {24, 15, 14, 6, 3}, {24, 14, 12, 7, 3}, {24, 15, 15, 6, 3},
    {24, 16, 15, 6, 3}, {24, 17, 15, 6, 3}, {24, 16, 16, 6, 3}, {24, 17, 16, 6, 3}, {24, 16, 14, 7, 3},
    {24, 17, 14, 7, 3}, {24, 16, 15, 7, 3}, {24, 17, 15, 7, 3}, {24, 16, 13, 8, 3}, {24, 17, 16, 7, 3},
    {24, 16, 14, 8, 3}, {24, 17, 14, 8, 3}, {24, 16, 12, 9, 3}, {24, 17, 15, 8, 3}, {24, 18, 15, 8, 3},
    {24, 17, 16, 8, 3}, {24, 18, 16, 8, 3}, {24, 19, 16, 8, 3}, {24, 18, 14, 9, 3}, {24, 19, 17, 8, 3},
    {24, 18, 15, 9, 3}, {24, 19, 15, 9, 3}, {24, 16, 18, 7, 4}, {24, 19, 16, 9, 3}, {24, 16, 16, 8, 4},
    {24, 19, 14, 10, 3}, {24, 16, 17, 8, 4}, {24, 17, 17, 8, 4}, {24, 16, 15, 9, 4}, {24, 17, 18, 8, 4},
    {24, 18, 18, 8, 4}, {24, 17, 16, 9, 4}, {24, 18, 16, 9, 4}, {24, 19, 19, 8, 4}, {24, 18, 17, 9, 4},
    {24, 19, 17, 9, 4}, {24, 21, 16, 9, 4}, {24, 19, 18, 9, 4}, {24, 18, 16, 10, 4}, {24, 19, 16, 10, 4},
    {24, 20, 19, 9, 4}, {24, 19, 17, 10, 4}, {24, 20, 17, 10, 4}, {24, 19, 15, 11, 4}, {24, 20, 18, 10, 4},
    {24, 19, 16, 11, 4}, {24, 20, 16, 11, 4}, {24, 22, 18, 10, 4}, {24, 20, 17, 11, 4}, {24, 21, 17, 11, 4},
    {24, 22, 20, 10, 4}, {24, 24, 19, 10, 4}, {24, 22, 21, 10, 4}, {24, 23, 21, 10, 4}, {24, 22, 19, 11, 4},
    {24, 24, 18, 11, 4}, {24, 22, 17, 12, 4}, {24, 24, 16, 12, 4}, {24, 25, 19, 11, 4}, {24, 23, 21, 11, 4},
    {24, 24, 21, 11, 4}, {24, 23, 19, 12, 4}, {24, 24, 22, 11, 4}, {24, 21, 22, 10, 5}, {24, 27, 21, 11, 4},
    {24, 25, 20, 12, 4}, {24, 22, 23, 10, 5}, {24, 23, 23, 10, 5}, {24, 26, 21, 12, 4}, {24, 25, 19, 13, 4},
    {24, 26, 22, 12, 4}, {24, 23, 22, 11, 5}, {24, 22, 20, 12, 5}, {24, 23, 23, 11, 5}, {24, 22, 21, 12, 5},
    {24, 23, 21, 12, 5}, {24, 24, 21, 12, 5}, {24, 23, 22, 12, 5}, {24, 24, 22, 12, 5}, {24, 25, 22, 12, 5},
    {24, 26, 25, 11, 5}, {24, 28, 24, 11, 5}, {24, 24, 21, 13, 5}, {24, 25, 21, 13, 5}, {24, 29, 25, 11, 5},
    {24, 25, 22, 13, 5}, {24, 26, 25, 12, 5}, {24, 27, 25, 12, 5}, {24, 26, 23, 13, 5}, {24, 25, 21, 14, 5},
    {24, 26, 21, 14, 5}, {24, 30, 25, 12, 5}, {24, 29, 23, 13, 5}, {24, 30, 26, 12, 5}, {24, 28, 25, 13, 5},
    {24, 27, 23, 14, 5}, {24, 28, 26, 13, 5}, {24, 25, 26, 12, 6}, {24, 28, 24, 14, 5}, {24, 25, 24, 13, 6},
    {24, 26, 27, 12, 6}, {24, 25, 25, 13, 6}, {24, 26, 25, 13, 6}, {24, 25, 26, 13, 6}, {24, 26, 26, 13, 6},
    {24, 27, 26, 13, 6}, {24, 28, 29, 12, 6}, {24, 27, 27, 13, 6}, {24, 28, 27, 13, 6}, {24, 27, 25, 14, 6},
    {24, 28, 28, 13, 6}, {24, 27, 26, 14, 6}, {24, 28, 26, 14, 6}, {24, 29, 29, 13, 6}, {24, 28, 27, 14, 6},
    {24, 29, 27, 14, 6}, {24, 28, 25, 15, 6}, {24, 29, 28, 14, 6}, {24, 30, 28, 14, 6}, {24, 29, 26, 15, 6},
    {24, 30, 29, 14, 6}, {24, 27, 29, 13, 7}, {24, 30, 27, 15, 6}, {24, 29, 25, 16, 6}, {24, 30, 28, 15, 6},
    {24, 31, 28, 15, 6}, {24, 30, 26, 16, 6}, {24, 31, 29, 15, 6}, {24, 32, 29, 15, 6}, {24, 31, 27, 16, 6},
    {24, 32, 30, 15, 6}, {24, 33, 30, 15, 6}, {24, 32, 28, 16, 6}, {24, 31, 26, 17, 6}, {24, 32, 29, 16, 6},
    {24, 33, 29, 16, 6}, {24, 32, 27, 17, 6}, {24, 33, 30, 16, 6}, {24, 34, 30, 16, 6},
};

// Takes one extremum per element type, fixed at compile time. This file sees only the declaration
// of vHGW_Circle_apply, so each combination used below needs its explicit instantiation in the
// source file for that element type; a new type added here alone would fail to link.
template <const unsigned char& (*Op8)(const unsigned char&, const unsigned char&),
          const unsigned short& (*Op16)(const unsigned short&, const unsigned short&),
          const float& (*OpF)(const float&, const float&)>
void applyCircle(int radius, const DataChannel& source, DataChannel& destination, const Region& region,
                 ProgressData* progress)
{
    // A disc of radius 0 holds just its centre, so the result is the source itself. It has to be
    // handled before the dispatch because a decomposition with 0 sides makes processBlock return
    // false. In place there is nothing to copy, and progress isn't touched on this path.
    if (radius <= 0) {
        if (&source != &destination)
            destination.copyRects(source, region.rects(), IPoint{0, 0});
        return;
    }
    // A disc wider than the channel reaches no further sample: its polygon
    // covers every offset |x| + |y| <= r, hence the whole channel, at
    // r = width + height.
    const std::int64_t reach = std::max<std::int64_t>(1, std::int64_t(source.width()) + source.height());
    // Has to precede the construction of op, whose block margin grows with the radius. For a 100 ×
    // 50 channel a radius of 1000 becomes 150. The lower bound of 1 in reach keeps an empty
    // channel from turning the radius into 0, and the cast can't overflow since the minimum never
    // exceeds the original int.
    radius = int(std::min<std::int64_t>(radius, reach));
    // The source's type alone selects the instance.
    switch (source.type()) {
    case kTypeUInt8: {
        vHGW_Circle_apply<unsigned char, Op8, kMegatileNominal> op(&destination, source, radius);
        op.run(region, progress);
        break;
    }
    case kTypeUInt16: {
        vHGW_Circle_apply<unsigned short, Op16, kMegatileNominal> op(&destination, source, radius);
        op.run(region, progress);
        break;
    }
    case kTypeFloat: {
        vHGW_Circle_apply<float, OpF, kMegatileNominal> op(&destination, source, radius);
        op.run(region, progress);
        break;
    }
    // Any other element type leaves the destination as it was, and the caller gets no signal.
    default:
        break;
    }
}

} // namespace

DiscDecomposition discDecomposition(int radius)
{
    // Keeps a negative radius from indexing the table; the all-zero result equals row 0.
    if (radius < 0)
        return {};
    if (radius < kTableRows)
        return kDecomposition[radius];
    const double r = radius;
    // Rounds to the nearest integer, halves upwards.
    const auto round = [](double x) { return int(std::floor(x + 0.5)); };
    DiscDecomposition d;
    d.sides = 24;
    // Steps of slope 4, slope 2, diagonal and axial get radii in a ratio of about 1 : 2 : 4 : 4.
    // Weighted by their reach of 10, 6, 2 and 1 these sum to 34, hence the divisor. Radius 251
    // gives round(7.38) = 7 here and round(14.76) = 15 for slope2.
    d.slope4 = round(r / 34);
    d.slope2 = round(2 * (r / 34));
    // Two thirds of the remaining reach goes to the diagonals, which count twice, so dividing by 3
    // leaves about the same radius for the axial passes. For 251 the rest is 251 - 70 - 90 = 91,
    // giving 30.
    d.diagonal = round((r - 10.0 * d.slope4 - 6.0 * d.slope2) / 3);
    // Taken as the integer remainder, not rounded by itself, so that it absorbs the earlier
    // rounding and the half-width equals the radius exactly: 251 - 70 - 90 - 60 = 31. It stays
    // positive for radii beyond the table.
    d.axial = radius - 10 * d.slope4 - 6 * d.slope2 - 2 * d.diagonal;
    return d;
}

// Maximum under the polygon. A null progress lets the passes run lines in batches; with a record
// they go line by line so that a cancellation takes effect sooner.
void dilateCircle(int radius, const DataChannel& source, DataChannel& destination, const Region& region,
                  ProgressData* progress)
{
    applyCircle<fmax<unsigned char>, fmax<unsigned short>, fmax<float>>(radius, source, destination, region,
                                                                         progress);
}

// Minimum under the same polygon as dilateCircle for a given radius, with the same handling of
// radius and element type.
void erodeCircle(int radius, const DataChannel& source, DataChannel& destination, const Region& region,
                 ProgressData* progress)
{
    applyCircle<fmin<unsigned char>, fmin<unsigned short>, fmin<float>>(radius, source, destination, region,
                                                                         progress);
}

} // namespace Orvik::DataStorage
