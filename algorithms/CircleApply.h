#pragma once
// The disc operation behind dilateCircle and erodeCircle, with its polygon
// and line passes. A line pass replaces every element of a block by the
// extremum of the elements at k·(dx, dy), k = -r..r, along one of twelve
// steps, clipped to the block, with the running-extremum scheme of van Herk
// and Gil-Werman (about three comparisons per element whatever r). A
// polygon pass runs a fixed sequence of them on a padded copy of a block;
// their offsets add up to a convex polygon with 8, 12, 16 or 24 sides.
//
// Instances: unsigned char, unsigned short and float, each with fmax and
// fmin (CircleApply8.cpp, CircleApply16.cpp, CircleApplyFloat.cpp).

#include "algorithms/MegatileProcessing.h"
#include "algorithms/MorphologyOperators.h"

#include <cstddef>
#include <vector>

namespace Orvik::DataStorage {

// The line radii of the polygon that stands for a disc.
struct DiscDecomposition {
    int sides = 0;    // 8, 12, 16 or 24; 0 for radius 0
    int axial = 0;    // rows and columns
    int diagonal = 0; // steps (1, ±1)
    int slope2 = 0;   // steps (2, ±1), (1, ±2)
    int slope4 = 0;   // steps (4, ±1), (1, ±4)
};

// A fixed table up to radius 250, a formula beyond (radius ≥ 0).
DiscDecomposition discDecomposition(int radius);
// How far the polygon reaches along rows and columns.
inline int polygonHalfWidth(const DiscDecomposition& d)
{
    return d.axial + 2 * d.diagonal + 6 * d.slope2 + 10 * d.slope4;
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
class vHGW_Circle_apply : public MegatileProcessing<T, Nominal> {
public:
    // The block margin is the polygon's half-width, so a result does not
    // depend on how the area is cut into blocks.
    vHGW_Circle_apply(DataChannel* destination, const DataChannel& source, int radius);

    // Uniform padded blocks are copied: their extremum is their value.
    bool needsProcessing(const IRect& padded, const IRect& inner) override;
    bool processBlock(ISize size, T* block, ProgressData* progress) override;

    // Line passes: width W (also the row stride), height H, source, radius
    // r ≥ 0 in steps along the line, destination (may be the source),
    // progress (one step per line; a cancellation stops after the line).
    using LinePass = void (vHGW_Circle_apply::*)(int, int, const T*, int, T*, ProgressData*);
    void passRow(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passColumn(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Down1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Up1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight2Down1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Down2(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight2Up1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Up2(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight4Down1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Down4(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight4Up1(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);
    void passRight1Up4(int width, int height, const T* src, int radius, T* dst, ProgressData* progress);

    // Polygon passes over width × height pixels of `components` interleaved
    // samples; source and destination may be the same memory.
    void applyPolygon8(int width, int height, const T* src, int axial, int diagonal, int components, T* dst,
                       ProgressData* progress);
    void applyPolygon12(int width, int height, const T* src, int axial, int slope2, int components, T* dst,
                        ProgressData* progress);
    void applyPolygon16(int width, int height, const T* src, int axial, int diagonal, int slope2, int components,
                        T* dst, ProgressData* progress);
    void applyPolygon24(int width, int height, const T* src, int axial, int diagonal, int slope2, int slope4,
                        int components, T* dst, ProgressData* progress);

    int radius() const { return m_radius; }

private:
    struct Step {
        LinePass pass;
        int radius;
    };
    struct LineStart {
        std::ptrdiff_t at; // element of the first sample
        int n;             // samples
    };
    static constexpr int kLineBatch = 16;
    template <class Starts>
    void linePass(int width, int height, const T* src, int r, T* dst, ProgressData* progress, int dx, int dy,
                  int lines, const Starts& starts);
    void runLine(const T* src, T* dst, std::ptrdiff_t stride, int n, int r);
    void runLines(const T* src, T* dst, std::ptrdiff_t stride, const LineStart* lines, int count, int r,
                  std::size_t slice);
    void applyPolygon(int width, int height, const T* src, int margin, const Step* steps, int count, int components,
                      T* dst, ProgressData* progress);

    std::vector<T> lineBuffer;
    std::vector<T> extremumBuffer;
    std::vector<T> paddedBlock;
    int m_radius;
};

} // namespace Orvik::DataStorage
