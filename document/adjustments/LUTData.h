#pragma once
// The numbers of one colour LUT: three 1D curves and a 3D lattice, each
// behind its own input range, and their application to the Red, Green and
// Blue channels of planes. Shared read-only once published: an edit builds
// or copies a record and replaces the reference.

#include "processing/LutLattice.h"

#include <QString>

#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class cLUT_1D3_3D {
public:
    // Bits of stages.
    enum { Stage1D = 1, Stage3D = 2 };
    // Bounds of the sizes the files and the native format carry.
    static constexpr int kMin1DSize = 2;
    static constexpr int kMax1DSize = 4096;
    static constexpr int kMin3DSize = 2;
    static constexpr int kMax3DSize = 256;

    using ptr_t = std::shared_ptr<cLUT_1D3_3D>;

    cLUT_1D3_3D();

    // 1 .3dl, 2 .cube with TITLE / DOMAIN_MIN / DOMAIN_MAX, 3 .cube with input ranges.
    int format = 1;
    int stages = Stage1D | Stage3D;
    std::vector<float> curves[3];
    int size1D = 0;
    bool has1D = false;
    bool has1DRange = false;
    float scale1D[3] = {1, 1, 1};
    float offset1D[3] = {0, 0, 0};
    LutLattice lattice;
    bool has3D = false;
    bool has3DRange = false;
    float scale3D[3] = {1, 1, 1};
    float offset3D[3] = {0, 0, 0};
    QString error;

    // Identity ramps of n entries (n <= 0 empties the curves); has1D = false.
    void set1DSize(int n);
    // A lattice of grid size n filled with the identity; has3D = false.
    void set3DSize(int n);
    bool hasData() const { return !curves[0].empty() || !lattice.nodes.empty(); }

    // Maps one triple through the stages that run; in and out may alias.
    void mapRGB(const float* in, float* out, bool trilinear) const;
    // What mapRGB does to channel c before the lattice (both input ranges,
    // the curve, the clamp below 0): it is separable, so callers may tabulate it.
    float mapChannel(int c, float x) const;
    // Whether mapRGB ends in a lattice lookup.
    bool runsLattice() const { return (stages & Stage3D) && has3D && lattice.size > 0 && !lattice.nodes.empty(); }
    // The curve at x in [0, 1]: x below 0 or not a number gives the first
    // entry, 1 and above the last.
    static float lookup1D(int count, float x, const float* curve);
};

// Maps Red, Green and Blue of source over rects into destination (the same
// plane in place), for element types -1 to -4; other types, planes lacking
// one of the channels or holding it in another type, change nothing.
void applyLUT(int type, const DataStorage::Region& rects, DataStorage::ProgressData* progress,
              const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination, const cLUT_1D3_3D& lut,
              bool trilinear);

} // namespace Orvik::Document
