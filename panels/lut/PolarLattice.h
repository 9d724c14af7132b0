#pragma once
// The node grid of the LUT editor as a colour correction: nodes on circles
// (saturation steps) and sectors (hue steps) of a polar colour model, each
// displaced in the unit disc and in lightness. Builds the 3D lattice such a
// grid describes, maps single colours and points through it, and fits a grid
// to an existing lattice. No widgets: the polar view forwards to these.

#include "panels/lut/PolarColorModel.h"
#include "storage/MatrixDynamic.h"

#include <utility>
#include <vector>

namespace Orvik {

class LutLattice;

namespace Detail {
template <class T> struct PointT {
    T x = 0, y = 0;
};
} // namespace Detail

namespace LutGrid {

// Displacement of one node: xoff, yoff in unit-disc units (y down), zoff
// the lightness offset −1..1.
struct GridPoint {
    float xoff = 0, yoff = 0, zoff = 0;
    bool isZero() const { return xoff == 0 && yoff == 0 && zoff == 0; }
    bool operator==(const GridPoint& o) const { return xoff == o.xoff && yoff == o.yoff && zoff == o.zoff; }
};

// Width = sectors, height = circles; element (s, c) is grid[c][s], circle 0
// the centre repeated on every sector.
using Grid = MatrixDynamic<GridPoint>;
using PointF = Detail::PointT<float>;
// Rest position and target (rest + offset, z' = (zoff + 1)/2) per node.
using Pairs = MatrixDynamic<std::pair<PointF, GridPoint>>;

constexpr float kSaturationRadius = 0.86f;
// From this lattice size on the builder splits its first axis over the pool.
constexpr int kParallelFrom = 71;

PointF restPosition(int sector, int circle, int sectors, int circles);
Pairs makePairs(const Grid& offsets);
bool anyOffset(const Grid& offsets);

struct Mapped {
    bool changed = false;
    float angle = 0, saturation = 0, lightness = 0;
};
// One colour (angle in radians, saturation and lightness 0..1) through the grid.
Mapped mapPolar(float angle, float saturation, float lightness, const Grid& offsets, const Pairs& pairs);
// A unit-disc point through the x and y offsets; (0, 0) when it stays.
PointF mapPoint(PointF p, const Grid& offsets);

// Fills lattice (resized to size³·3 when it is not) with the grid's colour
// correction, red slowest; false when every offset is zero (identity, no
// conversion done). parallelFrom: first size that runs on the pool.
bool makeLUTbyOffs(const PolarColorModel& converter, int model, const Grid& offsets,
                   std::vector<float>& lattice, int size, int parallelFrom = kParallelFrom);

// The best grid over the candidate models and sizes for a lattice of N³ RGB
// triples; false when the node count is wrong or no candidate moves a node.
bool fitOffsByLUT(const PolarColorModel& converter, const LutLattice& lut, int& model, Grid& grid);

} // namespace LutGrid
} // namespace Orvik
