/*
 * Applies round and swept pen marks to the region map or straight to the selection. penCircle and
 * penStroke build a shape and a clipped box, and penShape walks the tiles under the box. With a
 * positive threshold, four times m_lambda, it marks samples in m_regionMap and grows waves from
 * those that match the reference colour. At zero it paints a soft-edged mark into m_selectionCopy.
 * Either way recordChanged adds the touched tiles to m_dirtyRegion, which Apply reads when it
 * merges the map.
 */
#include "tools/quickselect/SmartToolCore.h"

#include "tools/quickselect/ColorPotting.h"

#include "storage/PixelPlane.h"
#include "storage/Tile.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::kTileShift;
using DataStorage::kTileSize;

namespace {

// Outside lets penShape skip a tile and Inside lets it fill a uniform one whole, so both must be
// certain. Partly is the answer in doubt and costs only the test of each pixel.
enum class Cover { Outside, Partly, Inside };

double sq(double v)
{
    return v * v;
}

// Pixel x covers [x, x + 1]: tile corners are the integer bounds.
Cover discTileTest(const IRect& t, double cx, double cy, double r)
{
    const double r2 = r * r;
    const double xs[2] = {double(t.left), double(t.right)};
    const double ys[2] = {double(t.top), double(t.bottom)};
    int inside = 0;
    int beyond = 0;
    for (double x : xs)
        for (double y : ys) {
            const double d2 = sq(x - cx) + sq(y - cy);
            inside += d2 < r2;
            beyond += d2 > r2;
        }
    // A disc is convex, so four corners inside it put the whole tile inside.
    if (inside == 4)
        return Cover::Inside;
    if (beyond < 4)
        return Cover::Partly;
    // With all corners beyond the radius, the disc can still bulge through one side. For a tile of
    // 64 to 128 on both axes, a disc at (60, 96) with radius 10 misses every corner but crosses
    // the left side, only 4 away, and gives Partly. If the tile lies diagonally from the centre,
    // its nearest point is a corner, already known to be beyond.
    const bool leftOf = xs[1] <= cx;
    const bool rightOf = xs[0] >= cx;
    const bool above = ys[1] <= cy;
    const bool below = ys[0] >= cy;
    const bool rowsFar = cy - ys[1] > r || ys[0] - cy > r;
    const bool colsFar = cx - xs[1] > r || xs[0] - cx > r;
    if (!leftOf && !rightOf && rowsFar)
        return Cover::Outside;
    if ((leftOf || rightOf) && (above || below || colsFar))
        return Cover::Outside;
    return Cover::Partly;
}

double segmentDist2(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    // t is the position of the nearest point along the line, 0 at the start and 1 at the end. A
    // segment of no length gets t = 0, which avoids the division and measures to its start.
    const double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
    if (t <= 0)
        return sq(px - x0) + sq(py - y0);
    if (t >= 1)
        return sq(px - x1) + sq(py - y1);
    // Between the ends the distance is perpendicular. For the segment (0, 0) to (4, 0) and the
    // point (2, 3), cross is -12 and 144 / 16 gives 9, the square of 3.
    const double cross = (px - x0) * dy - (py - y0) * dx;
    return cross * cross / len2;
}

int roundHalfAway(double v)
{
    // The int conversion cuts towards zero, so half is added with the sign of v: 2.5 gives 3 and
    // -2.5 gives -3.
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

// A pen shape: its tile test and the squared distance of a pixel.
struct SmartToolCore::Shape {
    virtual ~Shape() = default;
    virtual Cover tileTest(const IRect& t) const = 0;
    virtual double pixelDist2(int x, int y) const = 0;
    double r = 0;
};

struct DiscShape : SmartToolCore::Shape {
    double cx = 0, cy = 0;
    Cover tileTest(const IRect& t) const override { return discTileTest(t, cx, cy, r); }
    // Distances are taken from the pixel's centre at x + 0.5; the half is moved to the other side,
    // so a disc at cx = 10.5 has no horizontal distance to pixel 10.
    double pixelDist2(int x, int y) const override { return sq(x - (cx - 0.5)) + sq(y - (cy - 0.5)); }
};

// The area within r of a segment, as swept by a round pen. Its tile test works on tile corners,
// while pixelDist2 shifts the segment by half a pixel to measure from pixel centres.
struct CapsuleShape : SmartToolCore::Shape {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Cover tileTest(const IRect& t) const override
    {
        const double r2 = r * r;
        const double xs[2] = {double(t.left), double(t.right)};
        const double ys[2] = {double(t.top), double(t.bottom)};
        int inside = 0;
        int near = 0;
        for (double x : xs)
            for (double y : ys) {
                const double d2 = segmentDist2(x, y, x0, y0, x1, y1);
                inside += d2 < r2;
                near += d2 <= r2;
            }
        if (inside == 4)
            return Cover::Inside;
        if (near > 0 || discTileTest(t, x0, y0, r) != Cover::Outside ||
            discTileTest(t, x1, y1, r) != Cover::Outside)
            return Cover::Partly;
        // If the tile and the segment do not cross, their shortest distance ends at a tile corner
        // or at an end of the segment, and both were tested above. Only a crossing is left to
        // find, and a tile beyond the segment's own bounds cannot have one.
        const double bl = std::min(x0, x1) - 1, bt = std::min(y0, y1) - 1;
        const double br = std::max(x0, x1) + 1, bb = std::max(y0, y1) + 1;
        if (xs[1] < bl || xs[0] > br || ys[1] < bt || ys[0] > bb)
            return Cover::Outside;
        // Counts the corners on one side of the segment's line. With 0 or 4 the line does not pass
        // through the tile; 1 to 3 means it does.
        int positive = 0;
        for (double x : xs)
            for (double y : ys)
                positive += (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) > 0;
        return positive == 0 || positive == 4 ? Cover::Outside : Cover::Partly;
    }
    double pixelDist2(int x, int y) const override
    {
        return segmentDist2(x, y, x0 - 0.5, y0 - 0.5, x1 - 0.5, y1 - 0.5);
    }
};

// The colour plane, the region map and the selection must agree in size because penShape uses the
// same coordinates in each, and channels 9 to 11 must be 8-bit because the wave reads bytes. If
// this fails while the threshold is positive, penShape changes nothing.
bool SmartToolCore::labReady() const
{
    if (!m_labPlane || m_labPlane->size() != ISize{m_selectionCopy.width(), m_selectionCopy.height()} ||
        m_regionMap.width() != m_selectionCopy.width() || m_regionMap.height() != m_selectionCopy.height())
        return false;
    for (int id = 9; id <= 11; ++id) {
        const DataChannel* c = m_labPlane->getChannel(id);
        if (!c || c->type() != DataStorage::kTypeUInt8)
            return false;
    }
    return true;
}

void SmartToolCore::penCircle(int mode, float cx, float cy, float radius)
{
    const double r = radius;
    const int left = int(cx - r);
    const int top = int(cy - r);
    // For cx = 20.3 and radius 4.5, left is 15 and d is 10, so the box runs from 15 to 25 and
    // holds the disc's 15.8 to 24.8.
    const int d = int(2 * r + 0.5) + 1;
    IRect box{left, top, left + d, top + d};
    if (box.isEmpty())
        return;
    box = IRect::intersected(box, m_selectionCopy.rect());
    if (box.isEmpty())
        return;
    qWarning("SmartTool::penCircle() : lambda = %d\n", m_lambda);
    DiscShape disc;
    disc.r = r;
    disc.cx = cx;
    disc.cy = cy;
    // The centre is the colour reference, and a wave starts there before the pixels under the pen
    // are visited.
    penShape(mode, disc, box, {int(cx), int(cy)}, true);
}

void SmartToolCore::penStroke(int mode, float x0, float y0, float x1, float y1, float radius)
{
    // A stroke without length leaves no mark; a single dot has to come from penCircle.
    if (x0 == x1 && y0 == y1)
        return;
    const double r = radius;
    float minX = std::min(x0, x1), maxX = std::max(x0, x1);
    float minY = std::min(y0, y1), maxY = std::max(y0, y1);
    // Never a flat box.
    if (minX == maxX)
        maxX = std::nextafter(maxX, INFINITY);
    if (minY == maxY)
        maxY = std::nextafter(maxY, INFINITY);
    IRect box{int(minX - r), int(minY - r), int(maxX + r) + 2, int(maxY + r) + 2};
    const long long area = (long long)box.width() * box.height();
    const int d = roundHalfAway(2 * r);
    // Compares the segment's own extent with the whole box. With radius 10 from (20, 20) to (320,
    // 320), the box is 322 wide and 302 * 302 exceeds half its area, so the stroke is split. The
    // halves are 172 wide and split again; the quarters, 97 wide, have an area of 9409 and are
    // drawn.
    if (area > 16384 && (long long)(box.width() - d) * (box.height() - d) > area / 2) {
        // A long diagonal: two boxes hug the stroke better than one.
        const float mx = (x0 + x1) * 0.5f;
        const float my = (y0 + y1) * 0.5f;
        // Each half takes its own end as the colour reference, so the first is compared with the
        // colour at the midpoint and not at (x1, y1).
        penStroke(mode, x0, y0, mx, my, radius);
        penStroke(mode, mx, my, x1, y1, radius);
        return;
    }
    box = IRect::intersected(box, m_selectionCopy.rect());
    if (box.isEmpty())
        return;
    qWarning("SmartTool::penStroke() : lambda = %d\n", m_lambda);
    CapsuleShape capsule;
    capsule.r = r;
    capsule.x0 = x0;
    capsule.y0 = y0;
    capsule.x1 = x1;
    capsule.y1 = y1;
    penShape(mode, capsule, box, {int(x1), int(y1)}, false);
}

void SmartToolCore::penShape(int mode, const Shape& shape, const IRect& box, IPoint reference,
                             bool initialWave)
{
    const int threshold = 4 * m_lambda;
    const double r2 = shape.r * shape.r;
    IRect changed;
    auto addPixel = [&changed](int x, int y) { changed |= IRect{x, y, x + 1, y + 1}; };
    const int tx0 = box.left >> kTileShift, tx1 = (box.right - 1) >> kTileShift;
    const int ty0 = box.top >> kTileShift, ty1 = (box.bottom - 1) >> kTileShift;

    if (threshold > 0 && labReady()) {
        // The pen's reference point may lie outside the image while its box still touches it, so
        // it is moved to the nearest pixel before it is sampled.
        reference.x = std::clamp(reference.x, 0, m_labPlane->width() - 1);
        reference.y = std::clamp(reference.y, 0, m_labPlane->height() - 1);
        cByColorPotting<unsigned char> wave(m_regionMap, *m_labPlane, threshold);
        wave.setStateValues(0, 255, 1);
        const std::vector<int> refColour = wave.samplesAt(reference);
        // Each wave's filled bounds join changed, since a wave can reach far outside the pen's box
        // and those tiles must be recorded too.
        auto grow = [&](IPoint from) {
            wave.propagate(from, kStepLimit, {});
            changed |= wave.filledBounds;
        };
        if (initialWave)
            grow(reference);
        std::vector<int> here(std::size_t(wave.channelCount()));
        for (int ty = ty0; ty <= ty1; ++ty) {
            for (int tx = tx0; tx <= tx1; ++tx) {
                const int n = m_regionMap.tileNumber(tx, ty);
                const IRect tile = IRect::intersected(m_regionMap.tileRect(n), m_regionMap.rect());
                if (shape.tileTest(tile) == Cover::Outside)
                    continue;
                // A tile already full of 255 has nothing to add, so it is skipped before a writer
                // is opened.
                if (m_regionMap.isTileUniform(n)) {
                    std::uint8_t v = 0;
                    m_regionMap.getTileValue(n, &v);
                    if (v == 255)
                        continue;
                }
                const IRect part = IRect::intersected(tile, box);
                auto access = std::make_unique<DataChannel::TileReadWrite>(&m_regionMap, n);
                for (int y = part.top; y < part.bottom; ++y) {
                    for (int x = part.left; x < part.right; ++x) {
                        // The address is taken afresh for each pixel because access may have been
                        // reopened after a wave.
                        std::uint8_t* s =
                            access->data() + (y - tile.top) * kTileSize + (x - tile.left);
                        // The edge is hard here; the averaging in ApplySelect_PP softens it later.
                        // Pixels at 255, including those a wave has just filled, start no further
                        // wave.
                        if (*s == 255 || shape.pixelDist2(x, y) > r2)
                            continue;
                        const std::vector<int> colour = wave.samplesAt({x, y});
                        // setSeed writes the same m_seed as setReference, so the pen's own
                        // reference is put back before each comparison.
                        wave.setReference(refColour);
                        if (wave.distance(colour.data()) < threshold) {
                            // The wave may replace this tile: let go and open it afresh.
                            access.reset();
                            grow({x, y});
                            access = std::make_unique<DataChannel::TileReadWrite>(&m_regionMap, n);
                        } else {
                            *s = 255;
                            // A pixel under the pen whose colour does not match is still marked,
                            // but alone, without spreading. The mark is 255 in every mode, and
                            // Apply turns it into a removal for mode 2.
                            addPixel(x, y);
                        }
                    }
                }
            }
        }
    } else if (threshold <= 0) {
        const std::uint8_t paint = mode == 2 ? 0 : 255;
        for (int ty = ty0; ty <= ty1; ++ty) {
            for (int tx = tx0; tx <= tx1; ++tx) {
                const int n = m_selectionCopy.tileNumber(tx, ty);
                const IRect tile =
                    IRect::intersected(m_selectionCopy.tileRect(n), m_selectionCopy.rect());
                const Cover cover = shape.tileTest(tile);
                if (cover == Cover::Outside)
                    continue;
                if (m_selectionCopy.isTileUniform(n)) {
                    std::uint8_t v = 0;
                    m_selectionCopy.getTileValue(n, &v);
                    if (v == paint)
                        continue;
                    // Only a uniform tile is filled whole; a mixed one goes through the pixel loop
                    // even when it lies fully inside.
                    if (cover == Cover::Inside) {
                        m_selectionCopy.fillTile(n, &paint);
                        changed |= tile;
                        continue;
                    }
                }
                const IRect part = IRect::intersected(tile, box);
                DataChannel::TileReadWrite access(&m_selectionCopy, n);
                for (int y = part.top; y < part.bottom; ++y) {
                    std::uint8_t* row = access.data() + (y - tile.top) * kTileSize - tile.left;
                    for (int x = part.left; x < part.right; ++x) {
                        std::uint8_t& s = row[x];
                        if (s == paint)
                            continue;
                        const double dist = std::sqrt(shape.pixelDist2(x, y));
                        if (dist >= shape.r + 0.5)
                            continue;
                        std::uint8_t v = paint;
                        if (dist > shape.r - 0.5) {
                            // The rim is one pixel wide, and c is the covered share. With r = 5
                            // and dist = 5.25, c is 0.25: painting gives 64 and erasing gives 191.
                            const double c = shape.r + 0.5 - dist;
                            v = std::uint8_t(roundHalfAway((paint ? c : 1.0 - c) * 255.0));
                            // A rim value is written only if it moves the sample further towards
                            // paint, so overlapping marks do not weaken each other's edges.
                            if (paint ? v <= s : v >= s)
                                continue;
                        }
                        s = v;
                        addPixel(x, y);
                    }
                }
            }
        }
    }
    recordChanged(changed);
}

void SmartToolCore::recordChanged(const IRect& changed)
{
    if (changed.isEmpty())
        return;
    // Rounds out to whole tiles: with 64-sample tiles, a change at pixel (70, 10) records 64 to
    // 128 by 0 to 64. Clipping then keeps border tiles within the selection.
    IRect tiles{(changed.left >> kTileShift) << kTileShift, (changed.top >> kTileShift) << kTileShift,
                ((changed.right + kTileSize - 1) >> kTileShift) << kTileShift,
                ((changed.bottom + kTileSize - 1) >> kTileShift) << kTileShift};
    tiles = IRect::intersected(tiles, m_selectionCopy.rect());
    if (!tiles.isEmpty())
        m_dirtyRegion.add(tiles);
}

} // namespace Orvik
