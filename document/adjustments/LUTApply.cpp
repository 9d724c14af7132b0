// applyLUT: the tile walk over Red, Green and Blue and the per-type kernels.
#include "document/adjustments/LUTData.h"

#include "processing/LutLattice.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"
#include "storage/Tile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvik::Document {

using namespace DataStorage;

namespace {

// Maps the pixels of a set of rectangles through a per-channel curve stage and, where the table
// has one, a 3D lattice. applyLUT checks both planes and fills a context, run adds whatever lookup
// tables the area justifies, and applyLUTRegion and applyLUTTile cut the work into tiles and runs
// of samples. mapRunAny then picks a kernel by which tables are filled, so they must be complete
// before the walk starts. Red, green and blue are channels 2, 3 and 4, and the kernels use 0, 1
// and 2 for them.
constexpr int kRed = 2;

// Everything one applyLUT call shares between its stages. The walk moves the iterators and
// replaces the rectangle and tile bounds, while the tables stay as run left them. The LUT is
// borrowed and must outlive the context.
struct LUTApplyContext {
    const cLUT_1D3_3D* lut = nullptr;
    bool trilinear = false;
    // When set, the read iterators are never attached, and samples are read from the write tiles
    // instead.
    bool inPlace = false;
    TileIteratorRW write[3]{TileIteratorRW(nullptr), TileIteratorRW(nullptr), TileIteratorRW(nullptr)};
    TileIterator read[3]{TileIterator(nullptr), TileIterator(nullptr), TileIterator(nullptr)};
    IRect rect;
    int tileLeft = 0, tileTop = 0, tileRight = 0, tileBottom = 0;
    ProgressData* progress = nullptr;
    // Channel c's separable part tabulated for every 8-bit sample.
    std::vector<float> table8;
    // The whole mapping of every 8-bit sample when no lattice runs.
    std::vector<std::uint8_t> out8;
    // The lattice's nodes followed by one spare float, so that one
    // four-float load fetches any node's three values; empty when the
    // lattice is too large for the region to pay for the copy.
    std::vector<float> padded;
    // Floats from one node to its neighbour along red, green and blue; 33 nodes a side give 3267,
    // 99 and 3.
    int paddedStride[3] = {0, 0, 0};
    float last = 0.f;
    // With the copied lattice, the cell of every 8-bit sample (the table8
    // entries) or, on regions large enough, every 16-bit one: cellsPer per channel.
    std::vector<LatticeAxis> cells;
    // Also the offset between channels in cells: channel c starts at c * cellsPer.
    int cellsPer = 0;
    // The fraction of every 8-bit cell in its channel's lane, zeros elsewhere.
    std::vector<std::array<float, 4>> lanes8;
};

// Converts between stored samples and floats where 1 is full scale. Input is not clamped, so float
// samples may enter outside 0 to 1; output is clamped, and NaN becomes 0.
template <class T> struct Samples;
template <> struct Samples<std::uint8_t> {
    static float in(std::uint8_t v) { return float(v) / 255.f; }
    static std::uint8_t out(float y)
    {
        const float v = y * 255.f;
        if (!(v > 0.f))
            return 0;
        if (v >= 255.f)
            return 255;
        // Adding the half in double matters just below a half: the float 0.49999997 plus 0.5f
        // would round to 1, while the double sum still truncates to 0.
        return std::uint8_t(double(v) + 0.5);
    }
};
template <> struct Samples<std::uint16_t> {
    static float in(std::uint16_t v) { return float(v) / 65535.f; }
    static std::uint16_t out(float y)
    {
        const float v = y * 65535.f;
        if (!(v > 0.f))
            return 0;
        if (v >= 65535.f)
            return 65535;
        return std::uint16_t(double(v) + 0.5);
    }
};
template <> struct Samples<float> {
    static float in(float v) { return v; }
    static float out(float y) { return y > 0.f ? (y < 1.f ? y : 1.f) : 0.f; }
};
// Double samples pass through float, so the result carries only float precision.
template <> struct Samples<double> {
    static float in(double v) { return float(v); }
    static double out(float y) { return y > 0.f ? (y < 1.f ? double(y) : 1.0) : 0.0; }
};

template <class T, bool Tri> void mapRun(const LUTApplyContext& ctx, const T* r, const T* g, const T* b, T* ro, T* go,
                                         T* bo, int n)
{
    // The general kernel, used when neither the copied lattice nor the finished 8-bit table
    // exists. All three samples of a pixel are read before any is written, which in-place work
    // depends on.
    const cLUT_1D3_3D& lut = *ctx.lut;
    const bool lattice = lut.runsLattice();
    const float* t8 = ctx.table8.empty() ? nullptr : ctx.table8.data();
    for (int i = 0; i < n; ++i) {
        float v[3];
        if constexpr (sizeof(T) == 1) {
            if (t8) {
                // The table holds three blocks of 256 entries, so green value 10 is entry 266.
                v[0] = t8[r[i]];
                v[1] = t8[256 + g[i]];
                v[2] = t8[512 + b[i]];
            } else {
                v[0] = lut.mapChannel(0, Samples<T>::in(r[i]));
                v[1] = lut.mapChannel(1, Samples<T>::in(g[i]));
                v[2] = lut.mapChannel(2, Samples<T>::in(b[i]));
            }
        } else {
            v[0] = lut.mapChannel(0, Samples<T>::in(r[i]));
            v[1] = lut.mapChannel(1, Samples<T>::in(g[i]));
            v[2] = lut.mapChannel(2, Samples<T>::in(b[i]));
        }
        if (lattice) {
            if constexpr (Tri)
                lut.lattice.lookupTrilinear(v, v);
            else
                lut.lattice.lookupTetrahedral(v, v);
        }
        ro[i] = Samples<T>::out(v[0]);
        go[i] = Samples<T>::out(v[1]);
        bo[i] = Samples<T>::out(v[2]);
    }
}


// The tetrahedron LutLattice picks for the fractions' order (ties to the
// earlier case), by the bits of r >= g, g >= b, b >= r, g >= r, b >= g and
// r >= b: the axes (0 red, 1 green,
// 2 blue) from the largest fraction down; 3 stands for none, which finite
// fractions never give.
struct Tetrahedron {
    std::uint8_t axis[3];
};
constexpr std::array<Tetrahedron, 64> tetrahedronTable()
{
    constexpr Tetrahedron orders[7] = {{{0, 1, 2}}, {{0, 2, 1}}, {{2, 0, 1}}, {{1, 0, 2}},
                                       {{1, 2, 0}}, {{2, 1, 0}}, {{3, 3, 3}}};
    std::array<Tetrahedron, 64> t{};
    // Every bit pattern gets an entry, even those no real fractions produce. Fractions 0.7, 0.2
    // and 0.5 set bits 0, 4 and 5, key 49, and select red, blue, green.
    for (int k = 0; k < 64; ++k) {
        const bool rg = k & 1, gb = k & 2, br = k & 4, gr = k & 8, bg = k & 16, rb = k & 32;
        t[std::size_t(k)] =
            orders[rg && gb ? 0 : rb && bg ? 1 : br && rg ? 2 : gr && rb ? 3 : gb && br ? 4 : bg && gr ? 5 : 6];
    }
    return t;
}
constexpr std::array<Tetrahedron, 64> kTetrahedron = tetrahedronTable();

#if defined(__SSE2__)
using Node = __m128;
// Nodes are three floats apart and so not on 16-byte boundaries, which is why the load is the
// unaligned one.
inline Node loadNode(const float* p) { return _mm_loadu_ps(p); }
inline Node nodeSub(Node a, Node b) { return _mm_sub_ps(a, b); }
inline Node nodeAdd(Node a, Node b) { return _mm_add_ps(a, b); }
inline Node nodeMul(Node a, Node f) { return _mm_mul_ps(a, f); }
inline void storeNode(float* out, Node v) { _mm_storeu_ps(out, v); }
inline Node fractions(float r, float g, float b) { return _mm_setr_ps(r, g, b, 0.f); }
template <int k> inline Node lane(Node v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k)); }
inline int tetrahedronKey(Node f)
{
    // Rotates the lanes to g, b, r, so one comparison yields r >= g, g >= b and b >= r, and the
    // swapped one yields the other three. The mask of 7 drops the unused lane. The bit order must
    // match tetrahedronTable.
    const Node next = _mm_shuffle_ps(f, f, _MM_SHUFFLE(3, 0, 2, 1));
    return (_mm_movemask_ps(_mm_cmpge_ps(f, next)) & 7) | (_mm_movemask_ps(_mm_cmpge_ps(next, f)) & 7) << 3;
}
#else
struct Node {
    float v[4];
};
inline Node loadNode(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline Node nodeSub(Node a, Node b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline Node nodeAdd(Node a, Node b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Node nodeMul(Node a, Node f) { return {{a.v[0] * f.v[0], a.v[1] * f.v[1], a.v[2] * f.v[2], a.v[3] * f.v[3]}}; }
inline void storeNode(float* out, Node v) { std::copy(v.v, v.v + 4, out); }
inline Node fractions(float r, float g, float b) { return {{r, g, b, 0.f}}; }
template <int k> inline Node lane(Node v) { return {{v.v[k], v.v[k], v.v[k], v.v[k]}}; }
inline int tetrahedronKey(Node f)
{
    const float r = f.v[0], g = f.v[1], b = f.v[2];
    // Must give the same six bits as the SSE2 version, as both index the same table.
    return int(r >= g) | int(g >= b) << 1 | int(b >= r) << 2 | int(g >= r) << 3 | int(b >= g) << 4 | int(r >= b) << 5;
}
#endif

// LutLattice's lookups, three channels at once in the same operations and
// order (the fourth lane holds the next node's red and is dropped).
inline Node lerpNode(Node f, Node p, Node q)
{
    return nodeAdd(p, nodeMul(nodeSub(q, p), f));
}

inline Node trilinearNode(const float* p, const LatticeAxis* a, Node f)
{
    // Blends four edges along red, then two along green, then one along blue. In x10 the first
    // digit is the green side and the second the blue side.
    const int sr = a[0].step, sg = a[1].step, sb = a[2].step;
    const Node fr = lane<0>(f), fg = lane<1>(f), fb = lane<2>(f);
    const Node x00 = lerpNode(fr, loadNode(p), loadNode(p + sr));
    const Node x10 = lerpNode(fr, loadNode(p + sg), loadNode(p + sr + sg));
    const Node x01 = lerpNode(fr, loadNode(p + sb), loadNode(p + sr + sb));
    const Node x11 = lerpNode(fr, loadNode(p + sg + sb), loadNode(p + sr + sg + sb));
    return lerpNode(fb, lerpNode(fg, x00, x10), lerpNode(fg, x01, x11));
}

// The tetrahedron's corners run from the lower node along the axes by
// falling fraction; each axis' term is the difference across its edge of
// that path, as LutLattice takes it.
inline Node tetrahedralNode(const float* p, const LatticeAxis* a, Node f)
{
    const Tetrahedron& t = kTetrahedron[std::size_t(tetrahedronKey(f))];
    // Each order needs comparisons that involve all three fractions, so a single NaN ends here and
    // yields the lower node rather than indexing past the axes.
    if (t.axis[0] == 3)
        return loadNode(p);
    // Offsets of the second and third corners on the path. With the order red, blue, green they
    // are one step in red, then red plus blue.
    const int first = a[t.axis[0]].step, second = first + a[t.axis[1]].step;
    const Node p0 = loadNode(p), p1 = loadNode(p + first), p2 = loadNode(p + second);
    const Node p3 = loadNode(p + a[0].step + a[1].step + a[2].step);
    Node d[3];
    d[t.axis[0]] = nodeSub(p1, p0);
    d[t.axis[1]] = nodeSub(p2, p1);
    d[t.axis[2]] = nodeSub(p3, p2);
    // The differences are stored by axis, so the sum runs red, lower node, green, blue whichever
    // tetrahedron was chosen; another order could round differently. Fractions 0.7, 0.2, 0.5 weigh
    // the four corners along the path by 0.3, 0.2, 0.3 and 0.2.
    return nodeAdd(nodeAdd(nodeAdd(nodeMul(d[0], lane<0>(f)), p0), nodeMul(d[1], lane<1>(f))), nodeMul(d[2], lane<2>(f)));
}

template <class T> inline void storeSamples(Node y, T* r, T* g, T* b)
{
    // Four floats are needed because storeNode writes all four lanes, though only three are used.
    float v[4];
    storeNode(v, y);
    *r = Samples<T>::out(v[0]);
    *g = Samples<T>::out(v[1]);
    *b = Samples<T>::out(v[2]);
}

#if defined(__SSE2__)
// Samples<T>::out on three lanes: below 0 (or not a number) 0, at or above
// the top the top, else v rounded half up. v - trunc(v) is exact here, so
// "fraction >= 0.5" is exactly what adding 0.5 in double and truncating gives.
template <class T> inline __m128i integerSamples(Node y)
{
    // The complement is computed as int, and the cast back to T leaves all bits set: 255 or 65535.
    const __m128 top = _mm_set1_ps(float(T(~T(0))));
    const __m128 v = _mm_mul_ps(y, top);
    // Lanes that are NaN or too large for an int get a meaningless integer here; the two masks
    // further down replace it.
    __m128i i = _mm_cvttps_epi32(v);
    const __m128 frac = _mm_sub_ps(v, _mm_cvtepi32_ps(i));
    // A true comparison is all ones, or -1 as an integer, so subtracting it adds one: 127.5
    // truncates to 127 and becomes 128.
    i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f))));
    i = _mm_and_si128(i, _mm_castps_si128(_mm_cmpgt_ps(v, _mm_setzero_ps())));
    const __m128i high = _mm_castps_si128(_mm_cmpge_ps(v, top));
    return _mm_or_si128(_mm_andnot_si128(high, i), _mm_and_si128(high, _mm_set1_epi32(int(T(~T(0))))));
}
template <> inline void storeSamples<std::uint8_t>(Node y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b)
{
    const __m128i i = integerSamples<std::uint8_t>(y);
    // Both packs saturate, but the three colour lanes are already within 0 to 255 and pass
    // unchanged. Red ends up in the lowest byte, then green and blue.
    const std::uint32_t bytes = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(i, i), i)));
    *r = std::uint8_t(bytes);
    *g = std::uint8_t(bytes >> 8);
    *b = std::uint8_t(bytes >> 16);
}
template <> inline void storeSamples<std::uint16_t>(Node y, std::uint16_t* r, std::uint16_t* g, std::uint16_t* b)
{
    // The SSE2 pack from 32 to 16 bits is signed and would cap values at 32767, so the low word of
    // each lane is picked out directly, at words 0, 2 and 4.
    const __m128i i = integerSamples<std::uint16_t>(y);
    *r = std::uint16_t(_mm_cvtsi128_si32(i));
    *g = std::uint16_t(_mm_extract_epi16(i, 2));
    *b = std::uint16_t(_mm_extract_epi16(i, 4));
}
#endif

// mapRun through the copied lattice, taking the cells from their table where there is one.
template <class T, bool Tri> void mapRunPadded(const LUTApplyContext& ctx, const T* r, const T* g, const T* b, T* ro,
                                               T* go, T* bo, int n)
{
    const cLUT_1D3_3D& lut = *ctx.lut;
    const float* nodes = ctx.padded.data();
    const LatticeAxis* cells = ctx.cells.empty() ? nullptr : ctx.cells.data();
    const float* lanes = ctx.lanes8.empty() ? nullptr : ctx.lanes8.front().data();
    const std::size_t per = std::size_t(ctx.cellsPer);
    for (int i = 0; i < n; ++i) {
        LatticeAxis a[3];
        Node f;
        // Cell tables are indexed by sample value and so exist only for integer types. This is an
        // ordinary condition, so both branches must compile for float and double too.
        if (std::is_integral_v<T> && cells) {
            // Positions in the joined tables: 8-bit samples 10, 20 and 30 read entries 10, 276 and
            // 542.
            const std::size_t k[3] = {std::size_t(r[i]), per + std::size_t(g[i]), 2 * per + std::size_t(b[i])};
            for (int c = 0; c < 3; ++c)
                a[c] = cells[k[c]];
            // Sums with zeros: exact.
            f = lanes ? nodeAdd(nodeAdd(loadNode(lanes + 4 * k[0]), loadNode(lanes + 4 * k[1])), loadNode(lanes + 4 * k[2]))
                      : fractions(a[0].f, a[1].f, a[2].f);
        } else {
            // Without a table the curve and the cell are worked out for each sample, giving the
            // same cells that run would have stored.
            const T s[3] = {r[i], g[i], b[i]};
            for (int c = 0; c < 3; ++c)
                a[c] = latticeAxis(ctx.last, lut.mapChannel(c, Samples<T>::in(s[c])), ctx.paddedStride[c]);
            f = fractions(a[0].f, a[1].f, a[2].f);
        }
        // Each axis contributes its own offset, already multiplied by its stride, so the sum is
        // the cell's lower corner.
        const float* p = nodes + a[0].base + a[1].base + a[2].base;
        storeSamples<T>(Tri ? trilinearNode(p, a, f) : tetrahedralNode(p, a, f), ro + i, go + i, bo + i);
    }
}

template <class T, bool Tri> void mapRunAny(const LUTApplyContext& ctx, const T* r, const T* g, const T* b, T* ro,
                                            T* go, T* bo, int n)
{
    // The copied lattice and the finished 8-bit table never exist together: the first needs a
    // lattice that runs, the second needs none.
    if (!ctx.padded.empty()) {
        mapRunPadded<T, Tri>(ctx, r, g, b, ro, go, bo, n);
    } else if (sizeof(T) == 1 && !ctx.out8.empty()) {
        for (int i = 0; i < n; ++i) {
            ro[i] = T(ctx.out8[std::size_t(r[i])]);
            go[i] = T(ctx.out8[256 + std::size_t(g[i])]);
            bo[i] = T(ctx.out8[512 + std::size_t(b[i])]);
        }
    } else {
        mapRun<T, Tri>(ctx, r, g, b, ro, go, bo, n);
    }
}

template <class T> void applyLUTTile(LUTApplyContext& ctx)
{
    const IRect& rc = ctx.rect;
    for (int ty = ctx.tileTop; ty < ctx.tileBottom; ++ty) {
        for (int tx = ctx.tileLeft; tx < ctx.tileRight; ++tx) {
            if (ctx.progress)
                ctx.progress->step();
            // The iterators must stand on this tile before its sample pointers are taken below.
            for (int c = 0; c < 3; ++c) {
                ctx.write[c].moveTo(tx, ty);
                if (!ctx.inPlace)
                    ctx.read[c].moveTo(tx, ty);
            }
            // Cuts the tile to the rectangle, so pixels of a border tile outside it keep their
            // values.
            const int x0 = std::max(tx * kTileSize, rc.left), x1 = std::min(tx * kTileSize + kTileSize, rc.right);
            const int y0 = std::max(ty * kTileSize, rc.top), y1 = std::min(ty * kTileSize + kTileSize, rc.bottom);
            if (x0 < x1 && y0 < y1) {
                T* out[3];
                const T* in[3];
                for (int c = 0; c < 3; ++c) {
                    out[c] = ctx.write[c].tile.template dataAs<T>();
                    in[c] = ctx.inPlace ? out[c] : ctx.read[c].tile.template dataAs<T>();
                }
                const int w = x1 - x0;
                // A part as wide as the tile is one run.
                const bool whole = w == kTileSize;
                // Rows lie kTileSize samples apart, so full-width rows follow each other without
                // gaps and can be mapped in a single call.
                const int rows = whole ? 1 : y1 - y0;
                const int len = whole ? w * (y1 - y0) : w;
                for (int y = 0; y < rows; ++y) {
                    const std::size_t o = std::size_t(y0 - ty * kTileSize + y) * kTileSize + std::size_t(x0 - tx * kTileSize);
                    // The interpolation is chosen once per run and becomes a template argument,
                    // which keeps the test out of the pixel loop.
                    if (ctx.trilinear)
                        mapRunAny<T, true>(ctx, in[0] + o, in[1] + o, in[2] + o, out[0] + o, out[1] + o, out[2] + o, len);
                    else
                        mapRunAny<T, false>(ctx, in[0] + o, in[1] + o, in[2] + o, out[0] + o, out[1] + o, out[2] + o,
                                         len);
                }
            }
            // Cancelling takes effect between tiles: those already mapped stay mapped, and nothing
            // is rolled back.
            if (ctx.progress && ctx.progress->isCancelled())
                return;
        }
    }
}

// Pops the progress stage however the region loop ends, including the break on cancel and an
// exception.
struct StagePop {
    ProgressData* p;
    ~StagePop()
    {
        if (p)
            p->popStage();
    }
};

template <class T> void applyLUTRegion(LUTApplyContext& ctx, const Region& rects, const IRect& clip, ProgressData* progress)
{
    if (progress)
        progress->pushStage();
    const StagePop pop{progress};
    const double total = double(regionArea(rects));
    for (const IRect& whole : rects.rects()) {
        if (progress) {
            if (progress->isCancelled())
                break;
            // Each rectangle gets its share of the total area, so areas of 300 and 100 take 0.75
            // and 0.25 of the progress. The check on total avoids dividing by zero.
            if (!progress->isFlat() && total > 0)
                progress->beginPhase(double(regionArea(Region(whole))) / total);
        }
        // Rectangles beyond the planes are cut to them, not walked off the tile grid.
        const IRect r = whole.intersected(clip);
        ctx.rect = r;
        ctx.tileLeft = r.left / kTileSize;
        ctx.tileTop = r.top / kTileSize;
        // Rounds the far edge up to include a partly covered tile. At least one tile is kept,
        // which is why an empty rectangle is handled separately below.
        ctx.tileRight = std::max((r.right + kTileSize - 1) / kTileSize, ctx.tileLeft + 1);
        ctx.tileBottom = std::max((r.bottom + kTileSize - 1) / kTileSize, ctx.tileTop + 1);
        // An empty tile range makes the walk do nothing, while the progress calls around it still
        // come in pairs.
        if (r.isEmpty()) {
            ctx.tileRight = ctx.tileLeft;
            ctx.tileBottom = ctx.tileTop;
        }
        ProgressData::pushTileStage(progress, r);
        applyLUTTile<T>(ctx);
        ProgressData::popTileStage(progress);
    }
}

// The copied lattice pays for itself once the region has a pixel or two per node.
constexpr long long kPixelsPerPaddedNode = 2;
// Larger lattices (up to 256, 200 MB of nodes) are looked up where they are.
constexpr int kMaxPaddedSize = 129;
// 16-bit cells cost 3 × 65536 evaluations, a pixel three.
constexpr long long kPixelsPer16BitCells = 4 * 65536;

template <class T> void run(LUTApplyContext& ctx, const Region& rects, const IRect& clip, ProgressData* progress)
{
    const long long area = regionArea(rects);
    const cLUT_1D3_3D& lut = *ctx.lut;
    if constexpr (sizeof(T) == 1) {
        // Tabulating the separable part costs 768 evaluations: worth it from a few hundred pixels.
        if (area >= 1024) {
            ctx.table8.resize(768);
            for (int c = 0; c < 3; ++c)
                for (int v = 0; v < 256; ++v)
                    ctx.table8[std::size_t(c * 256 + v)] = lut.mapChannel(c, Samples<T>::in(std::uint8_t(v)));
            // With no lattice the curve result is already final, so it is converted to bytes once
            // per value and each pixel costs three lookups.
            if (!lut.runsLattice()) {
                ctx.out8.resize(768);
                for (std::size_t k = 0; k < 768; ++k)
                    ctx.out8[k] = Samples<T>::out(ctx.table8[k]);
            }
        }
    }
    const LutLattice& l = lut.lattice;
    const long long n = l.size;
    // The copy needs a three-axis, three-channel lattice whose node array really holds n * n * n *
    // 3 floats, or the copy would read past its end. By area, 33 nodes a side (35937 in all)
    // qualify from 17969 pixels on.
    if (lut.runsLattice() && l.dims == 3 && l.channels == 3 && n <= kMaxPaddedSize &&
        std::size_t(n * n * n * 3) <= l.nodes.size() && n * n * n <= area * kPixelsPerPaddedNode) {
        // One float more: the last node's load reads four.
        ctx.padded.assign(l.nodes.begin(), l.nodes.begin() + std::ptrdiff_t(n * n * n * 3));
        ctx.padded.push_back(0.f);
        ctx.paddedStride[0] = int(3 * n * n);
        ctx.paddedStride[1] = int(3 * n);
        ctx.paddedStride[2] = 3;
        // The highest node index, to which latticeAxis is given the curve output; a single node
        // leaves 0.
        ctx.last = n > 1 ? float(n - 1) : 0.f;
        // table8 is filled only for 8-bit samples and larger areas, so its presence also decides
        // whether these cells are built.
        if (!ctx.table8.empty()) {
            ctx.cellsPer = 256;
            ctx.cells.resize(768);
            ctx.lanes8.assign(768, {0.f, 0.f, 0.f, 0.f});
            for (std::size_t k = 0; k < 768; ++k) {
                ctx.cells[k] = latticeAxis(ctx.last, ctx.table8[k], ctx.paddedStride[k / 256]);
                // Each entry has its fraction in its own channel's lane: k = 300 is green value 44
                // and fills lane 1. Adding one entry per channel then gives all three fractions.
                ctx.lanes8[k][k / 256] = ctx.cells[k].f;
            }
        } else if (sizeof(T) == 2 && area >= kPixelsPer16BitCells) {
            // Reached from 262144 pixels, a 512 by 512 area. Smaller 16-bit regions, and float or
            // double ones of any size, compute their cells per pixel.
            ctx.cellsPer = 65536;
            ctx.cells.resize(3 * 65536);
            for (int c = 0; c < 3; ++c)
                for (int v = 0; v < 65536; ++v)
                    ctx.cells[std::size_t(c * 65536 + v)] = latticeAxis(
                        ctx.last, lut.mapChannel(c, Samples<std::uint16_t>::in(std::uint16_t(v))), ctx.paddedStride[c]);
        }
    }
    applyLUTRegion<T>(ctx, rects, clip, progress);
}

} // namespace

void applyLUT(int type, const Region& rects, ProgressData* progress, const PixelPlane& source, PixelPlane& destination,
              const cLUT_1D3_3D& lut, bool trilinear)
{
    // The types -1 to -4 are 8-bit, 16-bit, float and double samples; for others the call returns
    // without touching the destination.
    if (type > -1 || type < -4)
        return;
    const bool inPlace = &source == &destination;
    // All six channels are checked before a writable one is requested, so a missing channel or a
    // different type leaves the destination as it was.
    for (int c = 0; c < 3; ++c) {
        const DataChannel* s = source.getChannel(kRed + c);
        const DataChannel* d = destination.getChannel(kRed + c);
        if (!s || !d || s->type() != type || d->type() != type)
            return;
    }
    LUTApplyContext ctx;
    ctx.lut = &lut;
    ctx.trilinear = trilinear;
    ctx.inPlace = inPlace;
    ctx.progress = progress;
    for (int c = 0; c < 3; ++c)
        ctx.write[c].reset(destination.getWritableChannel(kRed + c));
    if (!inPlace)
        for (int c = 0; c < 3; ++c)
            ctx.read[c].reset(source.getChannel(kRed + c));
    // With two planes the walk is limited to the area both cover, since every tile is visited in
    // each at the same position.
    const IRect clip = inPlace ? destination.rect() : destination.rect().intersected(source.rect());
    switch (type) {
    case -1: run<std::uint8_t>(ctx, rects, clip, progress); break;
    case -2: run<std::uint16_t>(ctx, rects, clip, progress); break;
    case -3: run<float>(ctx, rects, clip, progress); break;
    default: run<double>(ctx, rects, clip, progress); break;
    }
}

} // namespace Orvik::Document
