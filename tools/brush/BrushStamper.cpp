/*
 * Stamps a brush tip into a 16-bit coverage channel, once for a point or at even spacing along a
 * segment. drawOne and stampSegment read the affected box into stampBuffer, stampPoint screens the
 * tip into that buffer and records the touched area in both regions, and the caller then writes
 * the box back if anything was touched. carriedDistance holds the path left over since the last
 * stamp, so segments must arrive in stroke order. setSize supplies the values from which the
 * spacing is computed.
 */
#include "tools/brush/BrushStamper.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "tools/brush/BrushTip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik {

using DataStorage::DataChannel;

namespace {

// Integer division cuts toward zero, so negative values are rounded on their magnitude: 70 gives
// 64, -1 gives -64 and -70 gives -128.
int roundDown64(int v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64); }
// Rounding up is rounding down mirrored at zero: 70 gives 128, and 64 stays 64.
int roundUp64(int v) { return -roundDown64(-v); }

// Screens n pixels with the bilinear blend of two tip rows, the second
// element of each pair stepX columns on. The weights add up to at most
// 10000, so every sum fits 32 bits.
void stampRow(std::uint16_t* out, const std::uint16_t* self, const std::uint16_t* step, int stepX, int n,
              std::uint32_t wSelf, std::uint32_t wX, std::uint32_t wY, std::uint32_t wXY)
{
    for (int k = 0; k < n; ++k) {
        const std::uint32_t o = (std::uint32_t(step[k + stepX]) * wXY + std::uint32_t(step[k]) * wY +
                                 std::uint32_t(self[k]) * wSelf + std::uint32_t(self[k + stepX]) * wX + 5000u) /
                                10000u;
        const std::uint32_t m = out[k];
        // Screening adds coverage without passing 65535: 32768 on 32768 gives 65536 - 16384 =
        // 49152. Even 65535 * 65535 fits the unsigned 32-bit product.
        out[k] = std::uint16_t(m + o - (o * m) / 65535u);
    }
}

} // namespace

BrushStamper::BrushStamper(BrushTip& tip, DataChannel& coverage, const std::atomic<bool>* running)
    : tip_(tip), coverage_(coverage), running_(running)
{
}

void BrushStamper::setSize(int penSize, int hardness)
{
    penSize_ = penSize;
    hardness_ = hardness;
}

bool BrushStamper::drawOne(double px, double py)
{
    // A single stamp starts the spacing anew, so the next segment measures from here.
    carriedDistance = 0.0f;
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    const float x = float(px), y = float(py);
    const int w = tip_.footprintWidth, h = tip_.footprintHeight;
    const int left = int(x - float(w) * 0.5f), top = int(y - float(h) * 0.5f);
    // One more than the footprint on each axis, because a tip at a fractional position reaches
    // into one further pixel.
    IRect r(left, top, left + w + 1, top + h + 1);
    r.intersect(coverage_.rect());
    if (r.isEmpty())
        return false;
    stampBuffer.resize(std::size_t(r.width()) * std::size_t(r.height()));
    DataStorage::getData(coverage_, r, stampBuffer.data(), 0);
    if (!stampPoint(r, x, y, w, h))
        return false;
    DataStorage::setData(coverage_, r, stampBuffer.data(), 0);
    return true;
}

// b must be the rectangle that stampBuffer currently holds, since rows and columns are addressed
// relative to it. Returns false when no pixel below full coverage lies under the tip.
bool BrushStamper::stampPoint(const IRect& b, float x, float y, int w, int h)
{
    const int left = int(x - float(w) * 0.5f), top = int(y - float(h) * 0.5f);
    IRect r(left, top, left + w + 1, top + h + 1);
    r.intersect(b);
    if (r.isEmpty())
        return false;

    BrushTip& t = tip_;
    t.stampX = x;
    t.stampY = y;
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // An even mask has its centre between two elements, an odd one in the middle of an element. At
    // x = 10.7 an even mask takes ix = 11 and fx = -0.3; an odd one keeps ix = 10 and gets 0.7 -
    // 0.5 = 0.2 below. Either way the offset is at most half a pixel.
    if (t.maskWidth % 2 == 0 && fx >= 0.5f) {
        ++ix;
        fx = x - float(ix);
    }
    if (t.maskHeight % 2 == 0 && fy >= 0.5f) {
        ++iy;
        fy = y - float(iy);
    }
    t.stampIX = ix;
    t.stampIY = iy;
    // Mode 1 takes a single tip element per pixel, without sub-pixel blending.
    if (t.mode == 1) {
        t.stepX = t.stepY = 0;
        t.weightSelf = 10000;
        t.weightX = t.weightY = t.weightXY = 0;
    } else {
        if (t.maskWidth % 2 != 0)
            fx -= 0.5f;
        if (t.maskHeight % 2 != 0)
            fy -= 0.5f;
        // A tip shifted to the right takes its second share from the element on the left, and the
        // other way round; the same holds for rows.
        t.stepX = fx >= 0.0f ? -1 : 1;
        t.stepY = fy >= 0.0f ? -1 : 1;
        const int ax = int(std::fabs(fx) * 10000.0f + 0.5f);
        const int ay = int(std::fabs(fy) * 10000.0f + 0.5f);
        // With fx = -0.3 and fy = 0 the weights are 7000 for the element and 3000 for its right
        // neighbour. Each division rounds down, so the four cannot add up to more than 10000.
        t.weightSelf = (10000 - ax) * (10000 - ay) / 10000;
        t.weightX = ax * (10000 - ay) / 10000;
        t.weightY = (10000 - ax) * ay / 10000;
        t.weightXY = ax * ay / 10000;
    }
    // Refills the mask for this stamp, so it has to come before the loop reads it.
    if (t.mode == 3 && t.regenerate)
        t.regenerate(t.owner, t.mask.data(), t.maskWidth, t.maskHeight);

    // The bounds start inverted, so if no row extends them, tl >= tr below reports an untouched
    // stamp.
    int tl = std::numeric_limits<int>::max(), tt = tl, tr = std::numeric_limits<int>::min(), tb = tr;
    const int bw = b.width();
    const int maskW = t.maskWidth, maskH = t.maskHeight;
    // Columns whose tip element and its horizontal neighbour both lie in
    // the mask; the few outside read zeros through at().
    const int colBase = maskW / 2 - ix;
    // For an 8-wide mask with ix = 11 and stepX = 1, colBase is -7 and the inner columns are 7 to
    // 13: they read elements 0 to 6 with neighbours 1 to 7. Only these may go to stampRow, which
    // does no bounds checks.
    const int innerLeft = std::max(r.left, std::max(-colBase, -colBase - t.stepX));
    const int innerRight = std::min(r.right, std::min(maskW - colBase, maskW - colBase - t.stepX));
    for (int py = r.top; py < r.bottom; ++py) {
        std::uint16_t* row = stampBuffer.data() + std::size_t(py - b.top) * std::size_t(bw);
        // Full coverage stays full, but only the pixels below it count as
        // touched.
        int first = r.left, last = r.right;
        while (first < last && row[first - b.left] == 65535)
            ++first;
        if (first == last)
            continue;
        // Needs no bound of its own, because the pixel at first is known to be below full
        // coverage.
        while (row[last - 1 - b.left] == 65535)
            --last;
        // Grown before the tip is looked at, so pixels where the tip turns out to be zero count as
        // touched too.
        tl = std::min(tl, first);
        tr = std::max(tr, last);
        tt = std::min(tt, py);
        tb = std::max(tb, py + 1);

        const int j = maskH / 2 + py - iy;
        const bool selfIn = j >= 0 && j < maskH, stepIn = j + t.stepY >= 0 && j + t.stepY < maskH;
        if (!selfIn && !stepIn)
            continue; // no weight on this row: screening 0 keeps it
        auto edge = [&t, &row, &b, j, colBase](int px) {
            std::uint16_t& m = row[px - b.left];
            const int i = colBase + px;
            const std::uint32_t o = (std::uint32_t(t.at(j + t.stepY, i + t.stepX)) * std::uint32_t(t.weightXY) +
                                     std::uint32_t(t.at(j + t.stepY, i)) * std::uint32_t(t.weightY) +
                                     std::uint32_t(t.at(j, i)) * std::uint32_t(t.weightSelf) +
                                     std::uint32_t(t.at(j, i + t.stepX)) * std::uint32_t(t.weightX) + 5000u) /
                                    10000u;
            m = screenAdd(m, std::min(o, 65535u));
        };
        const int innerA = std::max(first, innerLeft), innerB = std::min(last, innerRight);
        // With no inner columns, for example under a very narrow tip, the whole span takes the
        // checked path.
        if (innerA >= innerB) {
            for (int px = first; px < last; ++px)
                edge(px);
            continue;
        }
        for (int px = first; px < innerA; ++px)
            edge(px);
        // A row outside the mask weighs nothing: its weights go to zero and
        // it reads the other row.
        const std::uint16_t* self = selfIn ? t.mask.data() + std::size_t(j) * std::size_t(maskW) : nullptr;
        const std::uint16_t* step =
            stepIn ? t.mask.data() + std::size_t(j + t.stepY) * std::size_t(maskW) : nullptr;
        std::uint32_t wSelf = std::uint32_t(t.weightSelf), wX = std::uint32_t(t.weightX);
        std::uint32_t wY = std::uint32_t(t.weightY), wXY = std::uint32_t(t.weightXY);
        if (!self) {
            self = step;
            wSelf = wX = 0;
        }
        if (!step) {
            step = self;
            wY = wXY = 0;
        }
        stampRow(row + (innerA - b.left), self + (colBase + innerA), step + (colBase + innerA), t.stepX,
                 innerB - innerA, wSelf, wX, wY, wXY);
        for (int px = innerB; px < last; ++px)
            edge(px);
    }
    if (tl >= tr)
        return false;
    // Widened to multiples of 64: columns 70 to 130 become 64 to 192, then clipped to the channel.
    IRect touched(roundDown64(tl), roundDown64(tt), roundUp64(tr), roundUp64(tb));
    touched.intersect(coverage_.rect());
    if (touched.isEmpty())
        return false;
    pendingRegion.add(touched);
    updateRegion.add(touched);
    return true;
}

bool BrushStamper::stampSegment(double px0, double py0, double px1, double py1)
{
    if (!std::isfinite(px0) || !std::isfinite(py0) || !std::isfinite(px1) || !std::isfinite(py1))
        return false;
    const float x0 = float(px0), y0 = float(py0), x1 = float(px1), y1 = float(py1);
    // A segment without length is refused here, before anything is divided by its length; the
    // carried distance stays.
    if (x0 == x1 && y0 == y1)
        return false;
    const int w = tip_.footprintWidth, h = tip_.footprintHeight;
    // A vertical or horizontal segment still gets a box of positive extent.
    const float bx1 = x1 == x0 ? std::nextafter(x1, std::numeric_limits<float>::infinity()) : x1;
    const float by1 = y1 == y0 ? std::nextafter(y1, std::numeric_limits<float>::infinity()) : y1;
    const int left = int(std::min(x0, bx1) - float(w) * 0.5f);
    const int top = int(std::min(y0, by1) - float(h) * 0.5f);
    const int right = int(std::max(x0, bx1) + float(w) * 0.5f) + 2;
    const int bottom = int(std::max(y0, by1) + float(h) * 0.5f) + 2;

    // A long diagonal would read a huge, mostly untouched rectangle: halve it.
    const std::int64_t area = std::int64_t(right - left) * (bottom - top);
    // With a footprint of 20, a diagonal from (0,0) to (1000,1000) has a box of 1022 by 1022, and
    // 1002 * 1002 exceeds half of it, so it is split. A horizontal line of that length gives 1002
    // * 2 against 11242 and is not.
    if (area > 16384 && std::int64_t(right - left - w) * (bottom - top - h) > area / 2) {
        const double mx = double((x0 + x1) * 0.5f), my = double((y0 + y1) * 0.5f);
        // The first half runs first because its carried distance feeds the second. Both results
        // are stored before they are combined, so || cannot skip the second half.
        const bool first = stampSegment(px0, py0, mx, my);
        const bool second = stampSegment(mx, my, px1, py1);
        return first || second;
    }

    IRect box(left, top, right, bottom);
    box.intersect(coverage_.rect());
    if (box.isEmpty())
        return false;

    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float theta = std::atan2(dy, dx);
    // The larger of two distances: half a pixel along the main axis, about 0.71 on a diagonal, and
    // a share of the pen size that falls with hardness. At size 50 that share is 10 for hardness 0
    // and 5 for hardness 100.
    const float spacing = std::max(0.5f / std::max(std::fabs(std::cos(theta)), std::fabs(std::sin(theta))),
                                   (0.2f - float(hardness_) * 0.01f * 0.1f) * float(penSize_));
    // Moves the start back by the carried distance, along this segment's direction. With spacing
    // 5, carry 3 and length 10 the stamps fall at 2 and 7, and 3 is carried on.
    const float u = x0 - dx * (carriedDistance / length);
    const float v = y0 - dy * (carriedDistance / length);
    float remaining = carriedDistance + length;
    if (remaining < spacing) {
        // Shorter than the spacing: no stamp, so the coverage is not read.
        carriedDistance = remaining;
        return false;
    }
    stampBuffer.resize(std::size_t(box.width()) * std::size_t(box.height()));
    DataStorage::getData(coverage_, box, stampBuffer.data(), 0);
    const float sx = dx * spacing / length, sy = dy * spacing / length;
    bool changed = false;
    for (int n = 1; remaining >= spacing; ++n) {
        remaining -= spacing;
        // A stop abandons the segment: the buffer is not written back and the spacing starts anew.
        if (!running()) {
            carriedDistance = 0.0f;
            return false;
        }
        // |= still calls stampPoint after an earlier hit, which a short-circuiting || would not.
        changed |= stampPoint(box, u + float(n) * sx, v + float(n) * sy, w, h);
    }
    carriedDistance = remaining;
    if (changed)
        DataStorage::setData(coverage_, box, stampBuffer.data(), 0);
    return changed;
}

} // namespace Orvik
