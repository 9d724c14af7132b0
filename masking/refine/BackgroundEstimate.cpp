/*
 * Estimates a smooth background plane from the pixels on one side of a mask. Pixels of that side
 * are classed by how far band and strokes touch them, and the best class present supplies the
 * colours. Its border pixels start a wave that hands a seed position to the pixels outside the
 * class, which then take the seed's colour before the plane is blurred. The work runs on a plane
 * reduced by the factor L and is scaled up at the end when L is above 1. The steps share the marks
 * and seeds channels, both of the reduced size, so one tile number or position fits both.
 */
#include "masking/refine/BackgroundEstimate.h"

#include "masking/refine/PixelCache.h"
#include "masking/refine/RefineLog.h"
#include "processing/PlaneBlur.h"
#include "masking/refine/RefineCommon.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/ProgressWeights.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

namespace {

// Position of a seed pixel on the reduced grid. A negative x means that no seed has been assigned.
struct SeedPos {
    std::int32_t x;
    std::int32_t y;
};
// The seeds channel is created with sizeof(SeedPos) as its element type, so the struct must stay
// free of padding and exactly this size.
static_assert(sizeof(SeedPos) == 8, "seed positions are 8-byte elements");

constexpr int kLab[3] = {kChL, kChL + 1, kChL + 2};

// Splits mask values into two sides. For 8 bits 127 is still the lower side and 128 the upper; a
// float of exactly 0.5 is on the lower side.
template <class T> bool aboveHalf(T v);
template <> bool aboveHalf<std::uint8_t>(std::uint8_t v) { return v > 127; }
template <> bool aboveHalf<std::uint16_t>(std::uint16_t v) { return v > 32767; }
template <> bool aboveHalf<float>(float v) { return v > 0.5f; } // NaN: side 0

// Grades a pixel by its band and stroke values: both 0 gives eMarkRed, anything up to 43690 (two
// thirds of 65535) eMarkReddish, more in either one eMarkZero. So b = 0, s = 1 is reddish, and b =
// 43691 is eMarkZero whatever s is.
std::uint8_t markCode(std::uint16_t b, std::uint16_t s)
{
    if (b > 43690 || s > 43690)
        return eMarkZero;
    if (b != 0 || s != 0)
        return eMarkReddish;
    return eMarkRed;
}

// The later steps read and write these channels as std::uint16_t without another check, so a
// missing channel or another type has to be refused here.
bool hasLab16(const PixelPlane& plane)
{
    for (const int id : kLab)
        if (!plane.getChannel(id) || plane.getChannelType(id) != kTypeUInt16)
            return false;
    return true;
}

// Tallies by class, used to choose the class that supplies colours and to size the progress of the
// wave. On a reduced grid a tally counts writes, not pixels: a pixel whose code is raised twice is
// counted twice.
struct Counters {
    long long marked = 0;
    long long reddish = 0;
    long long deep = 0;
    void count(std::uint8_t code)
    {
        if (code == eMarkRed)
            ++marked;
        else if (code == eMarkReddish)
            ++reddish;
        else if (code == eMarkZero)
            ++deep;
    }
};

// Writes a class code into marks for the mask pixels on the chosen side and leaves the others
// alone. Side 1 takes values above half, any other value of side takes the rest. T must be the
// mask's element type. Returns false only when stopped, which is tested after each tile and only
// when progress is given.
template <class T>
bool classify(int side, int L, const DataChannel& mask, const DataChannel& band, const DataChannel& strokes,
              DataChannel& marks, Counters& cnt, ProgressData* progress)
{
    const bool wantAbove = side == 1;
    if (progress)
        progress->setStepCount(std::max(1, mask.tilesX()) * std::max(1, mask.tilesY()));
    // With L = 1 marks has the mask's size and is written tile by tile. With a larger L one mask
    // tile maps to scattered reduced pixels, hence the cache.
    std::unique_ptr<PixelWriteCache<std::uint8_t>> reducedMarks;
    if (L >= 2)
        reducedMarks = std::make_unique<PixelWriteCache<std::uint8_t>>(marks);
    const int rw = marks.width();
    const int rh = marks.height();
    const std::uint8_t red = eMarkRed;
    for (int row = 0; row < mask.tilesY(); ++row) {
        for (int col = 0; col < mask.tilesX(); ++col) {
            const int n = mask.tileNumber(col, row);
            const IRect r = mask.tileRect(n).intersected(mask.rect());
            // The start value 1 stands for "not known to be zero": a tile that is not uniform
            // keeps it and so fails the test for the short path.
            std::uint16_t bv = 1, sv = 1;
            if (band.isTileUniform(n))
                band.getTileValue(n, &bv);
            if (strokes.isTileUniform(n))
                strokes.getTileValue(n, &sv);
            // With band and strokes 0 throughout, markCode would return eMarkRed for each pixel,
            // so a uniform mask tile can be settled from its single value.
            if (bv == 0 && sv == 0 && mask.isTileUniform(n)) {
                T mv{};
                mask.getTileValue(n, &mv);
                if (aboveHalf(mv) == wantAbove) {
                    if (L == 1) {
                        marks.fillTile(n, &red);
                        // r is cut to the mask, so an edge tile adds just its pixels inside the
                        // channel although the fill covers the full tile.
                        cnt.marked += static_cast<long long>(r.width()) * r.height();
                    } else {
                        // End of the reduced pixels this tile reaches, one past the last. With L =
                        // 3 a tile spanning 64 to 128 covers 64 / 3 = 21 up to 127 / 3 = 42, so x1
                        // is 43.
                        const int x1 = std::min(rw, (r.right - 1) / L + 1);
                        const int y1 = std::min(rh, (r.bottom - 1) / L + 1);
                        for (int y = r.top / L; y < y1; ++y)
                            for (int x = r.left / L; x < x1; ++x) {
                                std::uint8_t* p = reducedMarks->at(x, y);
                                // Neighbouring tiles can share a reduced pixel: with L = 3, column
                                // 42 holds mask columns 126 to 128, which lie in two tiles. The
                                // test keeps it from being counted twice.
                                if (*p != eMarkRed) {
                                    *p = eMarkRed;
                                    ++cnt.marked;
                                }
                            }
                    }
                }
            } else {
                const DataChannel::TileReadOnly mt(&mask, n), bt(&band, n), st(&strokes, n);
                const T* pm = mt.dataAs<T>();
                const auto* pb = bt.dataAs<std::uint16_t>();
                const auto* ps = st.dataAs<std::uint16_t>();
                DataChannel::TileReadWrite out;
                if (L == 1)
                    out = DataChannel::TileReadWrite(&marks, n);
                const IRect tr = mask.tileRect(n);
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) {
                        // Tiles store 64 elements a row, edge tiles included, so the offset is
                        // taken from the uncut tr, not from r.
                        const int i = (y - tr.top) * 64 + (x - tr.left);
                        if (aboveHalf(pm[i]) != wantAbove)
                            continue;
                        const std::uint8_t code = markCode(pb[i], ps[i]);
                        if (L == 1) {
                            out.data()[i] = code;
                            cnt.count(code);
                        } else {
                            std::uint8_t* p = reducedMarks->at(x / L, y / L);
                            // Up to L * L mask pixels fall on one reduced pixel, and the highest
                            // code wins. This depends on the numeric order of the mark constants.
                            if (code > *p) {
                                *p = code;
                                cnt.count(code);
                            }
                        }
                    }
                }
            }
            if (progress) {
                progress->step();
                if (stopRequested(progress))
                    return false;
            }
        }
    }
    return true;
}

// Pixels of the chosen class with a neighbour of another class.
bool collectFront(const DataChannel& marks, std::uint8_t vMarkRed, std::vector<SeedPos>& front,
                  ProgressData* progress)
{
    IRect bounds = DataChannel::dataBounds(marks, marks.rect());
    bounds = IRect(bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1).intersected(marks.rect());
    // An empty box is no error: front stays empty and the wave has nothing to do.
    if (bounds.isEmpty())
        return true;
    auto guard = ProgressData::scopedStage(progress);
    // Block counts are rounded to the nearest multiple of 512, at least one: a height of 700 gives
    // (700 + 256) / 512 = 1 row, 800 gives 2. The block size is rounded up so the blocks reach the
    // far edge: 1001 gives 2 rows of 501 and 500.
    const int rows = std::max(1, (bounds.height() + 256) / 512);
    const int cols = std::max(1, (bounds.width() + 256) / 512);
    const int blockH = (bounds.height() + rows - 1) / rows;
    const int blockW = (bounds.width() + cols - 1) / cols;
    const double area = double(bounds.width()) * bounds.height();
    std::vector<std::uint8_t> buf;
    for (int top = bounds.top; top < bounds.bottom; top += blockH) {
        for (int left = bounds.left; left < bounds.right; left += blockW) {
            const IRect block(left, top, std::min(left + blockW, bounds.right),
                              std::min(top + blockH, bounds.bottom));
            if (progress) {
                progress->beginPhase(double(block.width()) * block.height() / area);
                progress->setStepCount(block.height());
            }
            // One extra pixel on each side lets pixels at a block's border see their neighbours in
            // the next block. Seeds are still gathered from the block alone, so none is pushed by
            // two blocks.
            const IRect rr = IRect(block.left - 1, block.top - 1, block.right + 1, block.bottom + 1)
                                 .intersected(marks.rect());
            std::uint8_t u = 0;
            // If the block and its rim hold a single value, no pixel has a neighbour of another
            // class. The rows are still reported, to keep the progress in step.
            if (marks.isUniform(rr, &u)) {
                if (progress)
                    progress->advance(block.height());
                continue;
            }
            const int w = rr.width();
            buf.resize(std::size_t(w) * std::size_t(rr.height()));
            getData(marks, rr, buf.data(), 0);
            for (int y = block.top; y < block.bottom; ++y) {
                for (int x = block.left; x < block.right; ++x) {
                    const int lx = x - rr.left;
                    const int ly = y - rr.top;
                    if (buf[std::size_t(ly) * w + lx] != vMarkRed)
                        continue;
                    for (int k = 0; k < 4; ++k) {
                        const int nx = lx + kNeighbourDx[k];
                        const int ny = ly + kNeighbourDy[k];
                        // Because of the rim, a neighbour outside rr is outside the channel too.
                        // The channel's edge therefore does not make a pixel a front pixel.
                        if (nx < 0 || ny < 0 || nx >= w || ny >= rr.height())
                            continue;
                        if (buf[std::size_t(ny) * w + nx] != vMarkRed) {
                            front.push_back(SeedPos{x, y});
                            // One differing neighbour is enough; going on would push the same
                            // pixel again.
                            break;
                        }
                    }
                }
                if (progress) {
                    progress->step();
                    if (stopRequested(progress))
                        return false;
                }
            }
        }
    }
    return true;
}

// Every pixel outside the chosen class gets the position of its nearest seed.
bool propagate(const DataChannel& marks, DataChannel& seeds, std::uint8_t vMarkRed, std::vector<SeedPos>& front,
               ProgressData* progress)
{
    // Works in waves: each pass offers the seeds of the pixels in front to their four neighbours
    // and collects the changed ones in next. seeds must hold a negative x everywhere at the start.
    PixelReadCache<std::uint8_t> markAt(marks);
    PixelWriteCache<SeedPos> seedAt(seeds);
    const int w = marks.width();
    const int h = marks.height();
    std::vector<SeedPos> next;
    while (!front.empty()) {
        next.clear();
        int count = 0;
        for (const SeedPos p : front) {
            // Pixels of the chosen class are never given an entry in seeds, so a negative x here
            // means a starting pixel, which is its own seed. For the others the seed is read now,
            // not when they were queued, so an improvement made in between is passed on.
            SeedPos s = *seedAt.at(p.x, p.y);
            if (s.x < 0)
                s = p;
            for (int k = 0; k < 4; ++k) {
                const int nx = p.x + kNeighbourDx[k];
                const int ny = p.y + kNeighbourDy[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || *markAt.at(nx, ny) == vMarkRed)
                    continue;
                SeedPos* ns = seedAt.at(nx, ny);
                // Squares are formed in 64 bits: a difference of 50000 already gives 2.5e9, beyond
                // a 32-bit int.
                const long long q = (long long)(nx - s.x) * (nx - s.x) + (long long)(ny - s.y) * (ny - s.y);
                if (ns->x < 0) {
                    *ns = s;
                    next.push_back(SeedPos{nx, ny});
                    // Only the first visit counts towards progress, since a pixel may be queued
                    // again later with a nearer seed.
                    ++count;
                } else {
                    const long long old =
                        (long long)(nx - ns->x) * (nx - ns->x) + (long long)(ny - ns->y) * (ny - ns->y);
                    // Pixel (5, 5) with seed (2, 5) has old = 9; an offered seed (4, 4) gives q =
                    // 2 and replaces it. The pixel is queued again so its neighbours hear of the
                    // change. The strict comparison makes the distance fall with every
                    // replacement, so the waves come to an end, and ties keep the earlier seed.
                    if (q < old) {
                        *ns = s;
                        next.push_back(SeedPos{nx, ny});
                    }
                }
            }
        }
        if (progress) {
            progress->advance(count);
            if (stopRequested(progress))
                return false;
        }
        front.swap(next);
    }
    return true;
}

// Expects fill to start as a copy of reduced: pixels of the chosen class are skipped here and so
// keep their own colour. Colours are read from reduced, never from the plane being written.
bool fillFromSeeds(const PixelPlane& reduced, const DataChannel& marks, const DataChannel& seeds,
                   std::uint8_t vMarkRed, PixelPlane& fill, ProgressData* progress)
{
    if (progress)
        progress->setStepCount(marks.tileCount());
    PixelReadCache<std::uint16_t> src[3] = {PixelReadCache<std::uint16_t>(*reduced.getChannel(kLab[0])),
                                            PixelReadCache<std::uint16_t>(*reduced.getChannel(kLab[1])),
                                            PixelReadCache<std::uint16_t>(*reduced.getChannel(kLab[2]))};
    DataChannel* dst[3] = {fill.getWritableChannel(kLab[0]), fill.getWritableChannel(kLab[1]),
                           fill.getWritableChannel(kLab[2])};
    for (int n = 0; n < marks.tileCount(); ++n) {
        std::uint8_t u = 0;
        if (marks.isTileUniform(n)) {
            marks.getTileValue(n, &u);
        }
        // A tile wholly of the chosen class has nothing to replace, so its output tiles are not
        // opened for writing.
        if (!(marks.isTileUniform(n) && u == vMarkRed)) {
            const DataChannel::TileReadOnly mt(&marks, n), st(&seeds, n);
            DataChannel::TileReadWrite out[3] = {DataChannel::TileReadWrite(dst[0], n),
                                                 DataChannel::TileReadWrite(dst[1], n),
                                                 DataChannel::TileReadWrite(dst[2], n)};
            const IRect tr = marks.tileRect(n);
            const IRect r = tr.intersected(marks.rect());
            const auto* seedPos = st.dataAs<SeedPos>();
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const int i = (y - tr.top) * 64 + (x - tr.left);
                    // A pixel the wave did not reach also keeps the colour it was copied with.
                    if (mt.data()[i] == vMarkRed || seedPos[i].x < 0)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        out[c].dataAs<std::uint16_t>()[i] = *src[c].at(seedPos[i].x, seedPos[i].y);
                }
        }
        if (progress) {
            progress->step();
            if (stopRequested(progress))
                return false;
        }
    }
    return true;
}

} // namespace

// Runs the steps in a fixed order, each feeding the next. Returns false for unfitting input, when
// stopped, or when no class has a pixel to offer; output is first written in the blur step for L =
// 1 and in the scaling step otherwise.
template <class T>
bool makeBackgr(int side, int L, const PixelPlane& reduced, const DataChannel& mask, const DataChannel& band,
                const DataChannel& strokes, PixelPlane& output, ProgressData* progress)
{
    if (L < 1 || reduced.size().isEmpty() || mask.size().isEmpty() || band.size() != mask.size() ||
        strokes.size() != mask.size() || output.size() != mask.size())
        return false;
    // The reduced size must be the mask size divided by L, rounded up, so that x / L stays inside
    // for each mask column. A mask 1001 wide with L = 4 needs 1004 / 4 = 251 columns, and the last
    // pixel, 1000, lands on 250.
    if (reduced.width() != (mask.width() + L - 1) / L || reduced.height() != (mask.height() + L - 1) / L)
        return false;
    if (band.type() != kTypeUInt16 || strokes.type() != kTypeUInt16 || !hasLab16(reduced) || !hasLab16(output))
        return false;

    auto guard = ProgressData::scopedStage(progress);
    ProgressWeights weights;
    weights.add(QStringLiteral("makeMark"), 5);
    weights.add(QStringLiteral("makeWave"), 5);
    weights.add(QStringLiteral("makePts"), 42);
    weights.add(QStringLiteral("makeFill"), 7);
    weights.add(QStringLiteral("makeBlur"), 20);
    weights.add(QStringLiteral("makeData"), 100);
    const auto phase = [&](const char* name) {
        if (progress)
            progress->beginPhase(weights.fraction(QLatin1String(name)));
    };

    // 1. Classify the pixels on the chosen side.
    phase("makeMark");
    DataChannel marks(reduced.size(), kTypeUInt8);
    Counters cnt;
    if (!classify<T>(side, L, mask, band, strokes, marks, cnt, progress))
        return false;
    std::uint8_t vMarkRed = eMarkRed;
    long long seedCount = cnt.marked;
    // Falls back to the next class when the better one is empty. If the band touches the whole
    // side, for instance, no pixel is eMarkRed and the reddish ones supply the colours. From here
    // on vMarkRed is the class in use, whichever it is.
    if (cnt.marked == 0) {
        logRefineWarning("cnt_marked == 0, vMarkRed = eMarkReddish \n");
        vMarkRed = eMarkReddish;
        seedCount = cnt.reddish;
        if (cnt.reddish == 0) {
            logRefineWarning("cnt_reddish == 0, vMarkRed = eMarkZero\n");
            vMarkRed = eMarkZero;
            seedCount = cnt.deep;
            if (cnt.deep == 0)
                return false;
        }
    }

    // 2. The front: chosen pixels next to any other.
    phase("makeWave");
    std::vector<SeedPos> front;
    if (!collectFront(marks, vMarkRed, front, progress))
        return false;

    // 3. Nearest seeds.
    phase("makePts");
    DataChannel seeds(reduced.size(), int(sizeof(SeedPos)));
    {
        const SeedPos none{-1, -1};
        seeds.fillRect(seeds.rect(), &none);
    }
    // The steps are the pixels still to be reached. The product is formed in 64 bits and held
    // between 0 and the largest int, as seedCount may count a reduced pixel more than once.
    if (progress)
        progress->setStepCount(int(std::min<long long>(
            std::max<long long>(0, (long long)reduced.width() * reduced.height() - seedCount), 0x7fffffff)));
    if (!propagate(marks, seeds, vMarkRed, front, progress))
        return false;

    // 4. Seed colours.
    phase("makeFill");
    PixelPlane fill(reduced);
    if (!fillFromSeeds(reduced, marks, seeds, vMarkRed, fill, progress))
        return false;

    // 5. Blur, into the output directly at full size.
    phase("makeBlur");
    // The radius is 20 pixels at full size and shrinks with the grid, so L = 4 blurs by 5 reduced
    // pixels and spans the same part of the picture.
    const float radius = 20.0f / float(L);
    if (L == 1)
        blurPlane(fill, output, radius, progress, true, false);
    else
        blurPlane(fill, fill, radius, progress, true, false);
    // The blur's outcome is not looked at, so a stop during it has to be caught here, before
    // success is reported or the scaling begins.
    if (stopRequested(progress))
        return false;
    if (L == 1)
        return true;

    // 6. Scale up.
    phase("makeData");
    const ChannelSet ids = fill.getChannels();
    int count = 0;
    for (int id = 1; id <= 30; ++id)
        count += ids.contains(id) ? 1 : 0;
    if (progress)
        progress->setStepCount(count);
    for (int id = 1; id <= 30; ++id) {
        if (!ids.contains(id))
            continue;
        DataChannel* dst = output.getWritableChannel(id);
        // Channels the output does not offer are passed over, yet their step is still reported,
        // because count includes them.
        if (dst)
            dst->resampleBilinear(*fill.getChannel(id), output.rect(), fill.rect(), nullptr);
        if (progress) {
            progress->step();
            if (stopRequested(progress))
                return false;
        }
    }
    return true;
}

// The template's body is in this source file, so other files can link only to the element types
// instantiated here, the same three aboveHalf supports.
template bool makeBackgr<std::uint8_t>(int, int, const PixelPlane&, const DataChannel&, const DataChannel&,
                                       const DataChannel&, PixelPlane&, ProgressData*);
template bool makeBackgr<std::uint16_t>(int, int, const PixelPlane&, const DataChannel&, const DataChannel&,
                                        const DataChannel&, PixelPlane&, ProgressData*);
template bool makeBackgr<float>(int, int, const PixelPlane&, const DataChannel&, const DataChannel&,
                                const DataChannel&, PixelPlane&, ProgressData*);

} // namespace Orvik::ns_RefineEdge
