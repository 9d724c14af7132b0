/*
 * Builds up a stroke's coverage in a 16-bit mask and derives the red and blue marks from it.
 * prepare resets the state and setTip shapes the tip; then stamp places the first dab and
 * strokeSegment the evenly spaced ones after it. Both edit a scratch copy of the mask and write it
 * back if it changed. The dabs record whole tiles as dirty, and apply recomputes those tiles.
 * carry links the segments, so they must arrive in path order.
 */
#include "masking/refine/PenStroke.h"

#include "storage/PixelTransfer.h"
#include "storage/Tile.h"
#include "tools/brush/BrushStamper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::Region;
using DataStorage::kTileSize;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

// Rounds towards minus infinity, which plain integer division doesn't do for negative values. With
// 64-pixel tiles, -1 gives -64 and 65 gives 64; alignUp(65) gives 128.
int alignDown(int v) { return v >= 0 ? v / kTileSize * kTileSize : -((-v + kTileSize - 1) / kTileSize * kTileSize); }
int alignUp(int v) { return -alignDown(-v); }

// Integer centre and offset in [-0.5, 0.5) of a dab along one axis.
void placeAxis(float v, int side, int& centre, float& offset)
{
    // An odd tip has its middle in a pixel's centre, an even one on a pixel's edge. So 10.3 gives
    // centre 10 with offset -0.2 for an odd side and 0.3 for an even one; 10.7 with an even side
    // gives centre 11 and offset -0.3.
    const float f = std::floor(v);
    centre = int(f);
    if (side % 2 != 0) {
        offset = v - float(centre) - 0.5f;
    } else {
        if (v - f >= 0.5f)
            ++centre;
        offset = v - float(centre);
    }
}

// Guards the casts to int further on, which are undefined for NaN and infinity.
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

} // namespace

float PenStroke::step(float radius, float hardness, float aspect)
{
    // Spacing runs from a quarter of the rounded diameter at hardness 0 to a tenth at hardness 1.
    // Radius 10, hardness 0.8 and aspect 1 give 20 * 0.13 = 2.6. The floor of 0.5 lets the loop in
    // strokeSegment end even for radius 0.
    const float d = std::floor(2.0f * radius + 0.5f);
    return std::max(0.5f, d * (0.25f - 0.15f * hardness) * aspect);
}

void PenStroke::prepare(const DataChannel& redMarks, const DataChannel& blueMarks)
{
    redLive = redMarks;
    blueLive = blueMarks;
    viewDirty.clear();
    markDirty.clear();
    strokeArea.clear();
    carry = 0.0f;
    if (mask.type() == DataStorage::kTypeUInt16 && mask.size() == redLive.size()) {
        const std::uint16_t zero = 0;
        mask.fillRect(mask.rect(), &zero);
    } else {
        mask = DataChannel(redLive.size(), DataStorage::kTypeUInt16);
    }
    // apply computes marks from these copies, so they must stay unchanged until the stroke ends.
    redBase = redLive;
    blueBase = blueLive;
}

void PenStroke::setTip(const StrokeRecord& r)
{
    // The tip's angle is in radians and the record's in whole degrees, so it is converted back and
    // rounded before comparing.
    const bool shape = tip.aspect != r.aspect || std::lround(tip.angle * kRadToDeg) != r.angle;
    // Sizes are compared as rounded diameters: radius 10 and 10.2 both give 20 and keep the tip.
    if (!shape && std::lround(2.0f * tip.radius) == std::lround(2.0f * r.radius) &&
        std::lround(2.0f * tip.hardRadius) == std::lround(2.0f * r.radius * r.hardness))
        return;
    if (shape) {
        tip.elliptic = true;
        tip.aspect = r.aspect;
        tip.angle = float(r.angle) * kDegToRad;
    }
    tip.Build(r.hardness * r.radius, r.radius);
}

void PenStroke::addTouched(int left, int top, int right, int bottom)
{
    // Grown to whole tiles because applyPenMask resets or fills a tile as a whole; a smaller area
    // would lose earlier marks in the rest of the tile. With 64-pixel tiles, 70 to 130 becomes 64
    // to 192.
    IRect touched(alignDown(left), alignDown(top), alignUp(right), alignUp(bottom));
    touched.intersect(mask.rect());
    if (touched.isEmpty())
        return;
    // The same area goes into three regions because they are emptied at different times: by apply,
    // by the view flush and by the next prepare.
    markDirty.add(touched);
    viewDirty.add(touched);
    strokeArea.add(touched);
}

bool PenStroke::dab(const IRect& b, const IRect& d, float x, float y)
{
    int cx, cy;
    float ox, oy;
    placeAxis(x, tip.maskWidth, cx, ox);
    placeAxis(y, tip.maskHeight, cy, oy);
    // Bilinear weights in units of 1/10000. Offsets -0.2 and 0.3 give u = 2000 and s = 3000, hence
    // 5600, 1400, 2400 and 600. Truncation can lower their sum below 10000 but not raise it.
    const std::int64_t u = std::int64_t(std::fabs(ox) * 10000.0f + 0.5f);
    const std::int64_t s = std::int64_t(std::fabs(oy) * 10000.0f + 0.5f);
    const std::int64_t wc = (10000 - u) * (10000 - s) / 10000;
    const std::int64_t wx = u * (10000 - s) / 10000;
    const std::int64_t wy = s * (10000 - u) / 10000;
    const std::int64_t wd = u * s / 10000;
    // A tip shifted right shows at each pixel what lies further left in it, so a positive offset
    // samples the neighbour at -1.
    const int dx = ox >= 0.0f ? -1 : 1;
    const int dy = oy >= 0.0f ? -1 : 1;

    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    for (int py = d.top; py < d.bottom; ++py) {
        std::uint16_t* row = scratch_.data() + std::size_t(py - b.top) * std::size_t(b.width());
        const int j = tip.maskHeight / 2 + py - cy;
        for (int px = d.left; px < d.right; ++px) {
            std::uint16_t& m = row[px - b.left];
            // Full coverage can't grow. Skipped pixels don't extend the bounds either, so a dab on
            // fully covered ground reports no change.
            if (m == 65535)
                continue;
            const int i = tip.maskWidth / 2 + px - cx;
            const std::int64_t a = (std::int64_t(tip.at(j, i)) * wc + std::int64_t(tip.at(j, i + dx)) * wx +
                                    std::int64_t(tip.at(j + dy, i)) * wy +
                                    std::int64_t(tip.at(j + dy, i + dx)) * wd + 5000) /
                                   10000;
            m = screenAdd(m, std::uint32_t(std::min<std::int64_t>(a, 65535)));
            // The bounds grow for each pixel processed, even where the tip adds 0.
            left = std::min(left, px);
            right = std::max(right, px + 1);
            top = std::min(top, py);
            bottom = std::max(bottom, py + 1);
        }
    }
    if (left >= right)
        return false;
    addTouched(left, top, right, bottom);
    return true;
}

bool PenStroke::stamp(double px, double py)
{
    if (!finite(px, py))
        return false;
    const float x = float(px), y = float(py);
    // The box is one pixel larger than the footprint on each axis, to hold the spread caused by
    // the fractional offset.
    const int w = tip.footprintWidth, h = tip.footprintHeight;
    const int left = int(std::floor(x)) - w / 2, top = int(std::floor(y)) - h / 2;
    IRect box(left, top, left + w + 1, top + h + 1);
    box.intersect(mask.rect());
    if (box.isEmpty())
        return false;
    scratch_.resize(std::size_t(box.width()) * std::size_t(box.height()));
    DataStorage::getData(mask, box, scratch_.data(), 0);
    if (!dab(box, box, x, y))
        return false;
    DataStorage::setData(mask, box, scratch_.data(), 0);
    return true;
}

bool PenStroke::strokeSegment(const StrokeRecord& record, double px0, double py0, double px1, double py1)
{
    // A segment of no length is refused because the dab position is divided by the length.
    if (!finite(px0, py0) || !finite(px1, py1) || (px0 == px1 && py0 == py1))
        return false;
    const float x0 = float(px0), y0 = float(py0), x1 = float(px1), y1 = float(py1);
    const int w = tip.footprintWidth, h = tip.footprintHeight;
    const int fx = int(std::floor(x0)), fy = int(std::floor(y0));
    int gx = int(std::floor(x1)), gy = int(std::floor(y1));
    if (gx == fx)
        ++gx;
    if (gy == fy)
        ++gy;
    // Half a footprint, rounded up, is added around the path; the extra 1 is there because right
    // and bottom are exclusive.
    const IRect swept(std::min(fx, gx) - (w + 1) / 2, std::min(fy, gy) - (h + 1) / 2,
                      std::max(fx, gx) + (w + 1) / 2 + 1, std::max(fy, gy) + (h + 1) / 2 + 1);

    // A long diagonal would read a large, mostly untouched box: halve it.
    const std::int64_t area = std::int64_t(swept.width()) * swept.height();
    // With a 20-pixel footprint, a diagonal from 0,0 to 400,400 has a box of 421 x 421 and a path
    // part of 401 x 401, so it is split. A long horizontal segment stays whole because its path
    // part is thin.
    if (area > 16384 && std::int64_t(swept.width() - w) * (swept.height() - h) > area / 2) {
        const double mx = (px0 + px1) * 0.5, my = (py0 + py1) * 0.5;
        // The halves run in path order since the first leaves its carry to the second. Both
        // results are stored first, so that || can't skip the second half.
        const bool first = strokeSegment(record, px0, py0, mx, my);
        const bool second = strokeSegment(record, mx, my, px1, py1);
        return first || second;
    }

    IRect box = swept;
    box.intersect(mask.rect());
    if (box.isEmpty())
        return false;
    scratch_.resize(std::size_t(box.width()) * std::size_t(box.height()));
    DataStorage::getData(mask, box, scratch_.data(), 0);

    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float s = step(record.radius, record.hardness, record.aspect);
    const float c = carry;
    float remaining = c + length;
    bool changed = false;
    for (int n = 1; remaining >= s; ++n) {
        remaining -= s;
        // Dab n lies n * s - c along the segment. With c = 1, s = 2.5 and length 10, dabs fall at
        // 1.5, 4, 6.5 and 9, and 1 is carried on.
        const float t = (float(n) * s - c) / length;
        const float x = x0 + dx * t, y = y0 + dy * t;
        const int left = int(std::floor(x)) - w / 2, top = int(std::floor(y)) - h / 2;
        IRect d(left, top, left + w + 1, top + h + 1);
        // scratch_ covers just the box, so a dab reaching beyond it would write outside the
        // buffer.
        d.intersect(box);
        if (!d.isEmpty())
            changed |= dab(box, d, x, y);
    }
    carry = remaining;
    if (changed)
        DataStorage::setData(mask, box, scratch_.data(), 0);
    return changed;
}

bool PenStroke::apply(std::int32_t mode)
{
    if (markDirty.isEmpty())
        return false;
    // Mode 1 paints red and clears blue; mode 3 does the reverse. Mode 0 writes 0 to both, so its
    // choice of target doesn't matter.
    DataChannel& targetLive = mode == 1 ? redLive : blueLive;
    const DataChannel& targetBase = mode == 1 ? redBase : blueBase;
    DataChannel& otherLive = mode == 1 ? blueLive : redLive;
    const DataChannel& otherBase = mode == 1 ? blueBase : redBase;
    applyPenMask(markDirty, mask, targetLive, targetBase, mode == 0 ? 0 : 255);
    applyPenMask(markDirty, mask, otherLive, otherBase, 0);
    // Cleared after both passes, as each needs the region.
    markDirty.clear();
    return true;
}

void applyPenMask(const Region& region, const DataChannel& mask, DataChannel& live, const DataChannel& base,
                  std::uint8_t value)
{
    // One tile number n addresses all three channels, which holds only for equal sizes.
    if (region.isEmpty() || mask.size() != live.size() || base.size() != live.size())
        return;
    IRect bounds = region.boundingRect();
    bounds.intersect(live.rect());
    if (bounds.isEmpty())
        return;
    const int c0 = bounds.left / kTileSize, c1 = (bounds.right - 1) / kTileSize;
    const int r0 = bounds.top / kTileSize, r1 = (bounds.bottom - 1) / kTileSize;
    const std::uint32_t v = value;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            const int n = live.tileNumber(col, row);
            const IRect tile = live.tileRect(n);
            IRect part;
            for (const IRect& r : region.rects())
                part |= IRect::intersected(r, tile);
            part.intersect(live.rect());
            if (part.isEmpty())
                continue;
            // Uniform coverage needs no pixel loop: 0 leaves the live tile as it is, and 65535
            // makes the blend equal value everywhere.
            if (mask.isTileUniform(n)) {
                std::uint16_t m = 0;
                mask.getTileValue(n, &m);
                if (m == 0)
                    continue;
                if (m == 65535) {
                    live.fillTile(n, &value);
                    continue;
                }
            }
            // Starting again from the base drops the result of earlier passes and lets the loop
            // skip pixels without coverage. It must precede opening lt, which writes to this tile.
            live.shareTile(n, base, n);
            DataChannel::TileReadOnly mt(&mask, n), bt(&base, n);
            DataChannel::TileReadWrite lt(&live, n);
            const std::uint16_t* mp = mt.dataAs<std::uint16_t>();
            const std::uint8_t* bp = bt.dataAs<std::uint8_t>();
            std::uint8_t* lp = lt.dataAs<std::uint8_t>();
            for (int y = part.top; y < part.bottom; ++y) {
                // Adding x to o gives the pixel's index within the tile.
                const int o = (y - tile.top) * kTileSize - tile.left;
                for (int x = part.left; x < part.right; ++x) {
                    const std::uint32_t m = mp[o + x];
                    // The sum is at most 65535 * 255, which fits 32 bits. The division truncates:
                    // m = 32768 over base 0 with value 255 gives 127.
                    if (m > 0)
                        lp[o + x] = std::uint8_t(((65535u - m) * bp[o + x] + m * v) / 65535u);
                }
            }
        }
    }
}

} // namespace Orvik
