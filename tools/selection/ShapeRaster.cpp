/*
 * Turns a finished shape into mask pixels and merges them into the selection. A rasteriser clips
 * the shape's box to the mask and returns the rectangle it wrote; featherMask blurs that rectangle
 * and grows it; planShapeMerge decides from the mode and the selection bounds what to write, and
 * mergeShape carries the plan out. Rectangles are half-open and the mask is in document
 * coordinates, while the selection channel has its own origin, which mergeShape converts to.
 * Progress is optional, and a cancelled ellipse reports an empty rectangle.
 */
#include "tools/selection/ShapeRaster.h"

#include "processing/ApplyProcessing.h"
#include "processing/ChannelBlur.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Orvik::ShapeRaster {

using DataStorage::DataChannel;
using DataStorage::ProgressData;

namespace {

// Both the edge of a tile in pixels and the row stride of its data, which the line pointers in
// rasterEllipse rely on.
constexpr int kTile = 64;
constexpr std::uint8_t kFull = 255;

// Truncation toward zero into int, saturating far outside the int range.
int truncToInt(double v)
{
    // NaN is the one value unequal to itself. It would pass both range checks below and reach the
    // cast.
    if (!(v == v))
        return 0;
    const double t = std::trunc(v);
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined.
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(t);
}

int floorToInt(double v) { return truncToInt(std::floor(v)); }
int ceilToInt(double v) { return truncToInt(std::ceil(v)); }

// The ellipse in single precision, as the rasterisers test it.
struct Ellipse {
    float cx, cy, rx, ry;
    bool inside(float x, float y) const
    {
        const float a = (x - cx) / rx;
        const float b = (y - cy) / ry;
        // The edge itself counts as inside. A NaN from a zero radius compares false and so counts
        // as outside.
        return a * a + b * b <= 1.0f;
    }
};

// A tile whose test rectangle has all four corners outside holds no inside
// position unless it straddles an axis of the ellipse: the ellipse is convex
// and monotone in each quadrant.
bool tileOutside(const Ellipse& e, float l, float t, float r, float b)
{
    if (e.inside(l, t) || e.inside(r, t) || e.inside(l, b) || e.inside(r, b))
        return false;
    // An ellipse spanning 40 to 60 both ways has all corners of a 0..64 tile outside, yet lies
    // wholly in it; straddling the centre keeps such a tile from being skipped.
    const bool straddleX = l < e.cx && r > e.cx;
    const bool straddleY = t < e.cy && b > e.cy;
    return !straddleX && !straddleY;
}

// An ellipse is convex, so four inside corners prove the whole rectangle inside without testing
// its pixels.
bool allCornersInside(const Ellipse& e, float l, float t, float r, float b)
{
    return e.inside(l, t) && e.inside(r, t) && e.inside(l, b) && e.inside(r, b);
}

// 255 times the share of 81 sub-samples inside, rounded (85 * n / 27 never
// falls on a half).
std::uint8_t coverageValue(const Ellipse& e, int x, int y)
{
    int n = 0;
    for (int j = 0; j < 9; ++j) {
        // Samples sit at the centres of a 9 by 9 grid in the pixel: 1/18, 3/18, up to 17/18.
        const float sy = float(y) + float(2 * j + 1) / 18.0f;
        for (int i = 0; i < 9; ++i)
            n += e.inside(float(x) + float(2 * i + 1) / 18.0f, sy) ? 1 : 0;
    }
    // Integer form of 255 * n / 81 with half added. For n = 40, 6827 / 54 gives 126 (exactly
    // 125.93); n = 81 gives 255.
    return std::uint8_t((170 * n + 27) / 54);
}

bool cancelled(const ProgressData* progress) { return progress && progress->isCancelled(); }

} // namespace

IRect shapeClipRect(const DRect& box, ISize size)
{
    // Floor keeps negative edges consistent: -0.5 becomes -1, not 0. A span of 10.4 to 20.6 gives
    // 10..21, but 10.4 to 10.45 gives 10..10, so a sliver can come out empty.
    const IRect r(truncToInt(std::floor(box.left)), truncToInt(std::floor(box.top)),
                  truncToInt(std::floor(box.right + 0.5)), truncToInt(std::floor(box.bottom + 0.5)));
    return IRect::intersected(r, IRect(0, 0, size.width, size.height));
}

IRect rasterRectangle(DataChannel& mask, const DRect& box, ProgressData* progress)
{
    if (progress)
        progress->setStepCount(1);
    const IRect r = shapeClipRect(box, mask.size());
    if (!r.isEmpty())
        mask.fillRect(r, &kFull);
    if (progress)
        progress->step();
    return r.isEmpty() ? IRect() : r;
}

IRect rasterEllipse(DataChannel& mask, const DRect& box, bool antialias, ProgressData* progress)
{
    const IRect r = shapeClipRect(box, mask.size());
    // The single step lets progress complete even though there are no tiles to visit.
    if (r.isEmpty()) {
        if (progress) {
            progress->setStepCount(1);
            progress->step();
        }
        return {};
    }
    const Ellipse e{float((box.left + box.right) / 2), float((box.top + box.bottom) / 2),
                    float((box.right - box.left) / 2), float((box.bottom - box.top) / 2)};
    const int col0 = r.left / kTile;
    // Exclusive end, rounded up: a clip of 70..130 gives col0 = 1 and col1 = 193 / 64 = 3, so
    // tiles 1 and 2 are visited.
    const int col1 = std::max(col0 + 1, (r.right + kTile - 1) / kTile);
    const int row0 = r.top / kTile;
    const int row1 = std::max(row0 + 1, (r.bottom + kTile - 1) / kTile);
    const int tiles = (col1 - col0) * (row1 - row0);
    bool written = false;
    bool stopped = false;

    if (antialias) {
        if (progress)
            progress->setStepCount(tiles);
        // Half a pixel's diagonal is about 0.707, so a pixel whose centre is farther than that
        // from the edge is wholly in or out. Limiting m to the radii keeps ix and iy from going
        // negative.
        const float m = std::min({e.rx, e.ry, 0.71f});
        const float ox = e.rx + m, oy = e.ry + m, ix = e.rx - m, iy = e.ry - m;
        DataChannel::TileReadWrite tile;
        for (int row = row0; row < row1 && !stopped; ++row) {
            for (int col = col0; col < col1; ++col) {
                if (cancelled(progress)) {
                    stopped = true;
                    break;
                }
                if (progress)
                    progress->step();
                const IRect t = IRect::intersected(IRect(col * kTile, row * kTile, (col + 1) * kTile, (row + 1) * kTile), r);
                const float l = float(t.left), tp = float(t.top), rt = float(t.right), b = float(t.bottom);
                const int n = mask.tileNumber(col, row);
                if (allCornersInside(e, l, tp, rt, b)) {
                    mask.fillTile(n, &kFull);
                    written = true;
                    continue;
                }
                if (!e.inside(l, tp) && tileOutside(e, l, tp, rt, b))
                    continue;
                tile = DataChannel::TileReadWrite(&mask, n);
                std::uint8_t* data = tile.data();
                for (int y = t.top; y < t.bottom; ++y) {
                    // Biased so that line[x] takes the document x; it is valid just for x within
                    // this tile's columns.
                    std::uint8_t* line = data + (y - row * kTile) * kTile - col * kTile;
                    const float v = float(y) + 0.5f - e.cy;
                    for (int x = t.left; x < t.right; ++x) {
                        if (line[x] == kFull)
                            continue;
                        const float u = float(x) + 0.5f - e.cx;
                        const float a = u / ox, c = v / oy;
                        if (a * a + c * c > 1.0f)
                            continue;
                        const float ai = u / ix, ci = v / iy;
                        std::uint8_t value = kFull;
                        // For a thin ellipse ix or iy is 0 and the division yields infinity or
                        // NaN. The negated test sends both to sub-sampling, where a plain > would
                        // let NaN through as full.
                        if (!(ai * ai + ci * ci <= 1.0f))
                            value = coverageValue(e, x, y);
                        // Keeping the larger value means existing coverage is never lowered.
                        if (value > line[x]) {
                            line[x] = value;
                            written = true;
                        }
                    }
                }
                tile.release();
            }
        }
    } else {
        if (progress) {
            progress->pushStage();
            progress->setStepCount(tiles);
        }
        DataChannel::TileReadWrite tile;
        for (int row = row0; row < row1 && !stopped; ++row) {
            for (int col = col0; col < col1; ++col) {
                if (progress)
                    progress->step();
                const IRect t = IRect::intersected(IRect(col * kTile, row * kTile, (col + 1) * kTile, (row + 1) * kTile), r);
                // Pixel centres of the whole tile.
                const float l = float(col * kTile) + 0.5f, tp = float(row * kTile) + 0.5f;
                // From the first pixel centre to the last: tile 1 is tested from 64.5 to 127.5.
                const float rt = l + 63.0f, b = tp + 63.0f;
                if (allCornersInside(e, l, tp, rt, b)) {
                    mask.fillRect(t, &kFull);
                    written = true;
                } else if (e.inside(l, tp) || !tileOutside(e, l, tp, rt, b)) {
                    tile = DataChannel::TileReadWrite(&mask, mask.tileNumber(col, row));
                    std::uint8_t* data = tile.data();
                    for (int y = t.top; y < t.bottom; ++y) {
                        std::uint8_t* line = data + (y - row * kTile) * kTile - col * kTile;
                        const float cy = float(y) + 0.5f;
                        for (int x = t.left; x < t.right; ++x) {
                            if (e.inside(float(x) + 0.5f, cy)) {
                                line[x] = kFull;
                                written = true;
                            }
                        }
                    }
                    tile.release();
                }
                if (cancelled(progress)) {
                    stopped = true;
                    break;
                }
            }
        }
        // Cancelling breaks out of the loops instead of returning, so the pushed stage is popped
        // on that path too.
        if (progress)
            progress->popStage();
    }
    // After a cancel the tiles already filled stay in the mask, though the result is empty.
    return written && !stopped ? r : IRect();
}

DRect polygonBounds(const std::vector<DPoint>& vertices)
{
    if (vertices.empty())
        return {};
    // The next double up is the smallest right or bottom edge that still holds the vertex in a
    // half-open box.
    const auto after = [](double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); };
    DRect box(vertices[0].x, vertices[0].y, vertices[0].x + 1, vertices[0].y + 1);
    for (const DPoint& p : vertices) {
        // Where a coordinate is so large that adding 1 changes nothing, the start box has no
        // extent and is rebuilt from the vertex.
        if (box.isEmpty()) {
            box = DRect(p.x, p.y, after(p.x), after(p.y));
            continue;
        }
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, after(p.x));
        box.bottom = std::max(box.bottom, after(p.y));
    }
    return box;
}

IRect polygonArea(const std::vector<DPoint>& vertices, ISize size)
{
    if (vertices.empty())
        return {};
    const DRect box = polygonBounds(vertices);
    // Saturating: a vertex far outside must not wrap the area round.
    const auto widen = [](int v, int d) {
        return int(std::clamp<long long>(static_cast<long long>(v) + d, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
    };
    // Vertices from x = 10.3 to 20 give 9 on the left (floor 10, less 1) and 23 on the right (just
    // over 21 rounds up to 22, plus 1).
    const IRect p(widen(floorToInt(box.left), -1), widen(floorToInt(box.top), -1), widen(ceilToInt(box.right + 1), 1),
                  widen(ceilToInt(box.bottom + 1), 1));
    return IRect::intersected(p, IRect(0, 0, size.width, size.height));
}

IRect featherMask(DataChannel& mask, const IRect& dirty, int radius, ProgressData* progress)
{
    if (radius <= 0 || dirty.isEmpty())
        return dirty;
    // Beyond three standard deviations a Gaussian is close to nothing. The largest feather, 250,
    // adds 750 pixels on each side.
    const int g = 3 * radius;
    const IRect grown(dirty.left - g, dirty.top - g, dirty.right + g, dirty.bottom + g);
    if (mask.rect().contains(grown)) {
        DataStorage::blurChannel<std::uint8_t>(mask, mask, float(radius), float(radius), grown, mask.rect(), progress);
        return grown;
    }
    // Blurring in place near an edge would treat the outside as missing;
    // a zero-padded copy lets the shape fade out across the edge.
    DataChannel padded(ISize{grown.width(), grown.height()}, mask.type());
    // Padded (g, g) matches the corner of dirty: with dirty at 5 and radius 10, grown starts at
    // -25 and the shape lands at 30. Copying back to grown's corner undoes the shift.
    padded.copyRect(mask, dirty, IPoint{g, g});
    DataStorage::blurChannel<std::uint8_t>(padded, padded, float(radius), padded.rect(), progress);
    if (!cancelled(progress))
        mask.copyRect(padded, padded.rect(), IPoint{grown.left, grown.top});
    return grown;
}

MergePlan planShapeMerge(int mode, bool haveSelection, const IRect& selectionBounds, const IRect& dirty)
{
    MergePlan plan;
    plan.apply = true;
    // New, or no content to merge with, replaces the selection.
    plan.combine = mode != 0 && haveSelection;
    plan.dirty = dirty;
    // Outside the current selection Exclude has nothing to remove and Intersect nothing to keep,
    // so the work shrinks to the overlap.
    if (plan.combine && (mode == 2 || mode == 3)) {
        plan.dirty = IRect::intersected(dirty, selectionBounds);
        // mergeShape writes nothing for an empty dirty rectangle, so apply is what tells
        // "unchanged" (Exclude) from "now empty" (Intersect).
        if (plan.dirty.isEmpty()) {
            plan.dirty = IRect();
            if (mode == 2)
                plan.apply = false;
            else
                plan.combine = false;
        }
    }
    return plan;
}

void mergeShape(DataChannel& selection, const DataChannel& shape, const MergePlan& plan, int mode, IPoint position,
                const IRect& layerBounds)
{
    if (!plan.apply || plan.dirty.isEmpty())
        return;
    // Document to layer coordinates: with the layer at x = 100, a dirty left of 120 becomes 20.
    const IRect local = plan.dirty.translated(-position.x, -position.y);
    if (!plan.combine) {
        // Just this rectangle is written; whatever the channel holds elsewhere stays.
        selection.copyRect(shape, plan.dirty, IPoint{local.left, local.top});
        return;
    }
    if (mode == 3) {
        // The operation below touches only local, so selected pixels beyond the shape's rectangle
        // have to be cleared separately.
        DataStorage::Region outside(layerBounds);
        outside.subtract(local);
        for (const IRect& r : outside.rects())
            selection.fillRect(r, nullptr);
    }
    const DataStorage::ProcessingPtr op =
        DataStorage::createProcessing_ApplyMaskToSelection(mode, selection.type(), selection.type(), shape.type());
    if (!op)
        return;
    DataStorage::DstArg dst;
    // The selection is both a source and the destination, merged in place; the shape is read with
    // an offset because it stays in document coordinates.
    dst.channel = &selection;
    dst.region = DataStorage::Region(local);
    DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{&selection, 0, 0},
                                 DataStorage::SrcArg{&shape, -position.x, -position.y});
}

} // namespace Orvik::ShapeRaster
