/*
 * Fills a band channel with a weight that is full on the mask's outline and falls smoothly to zero
 * at distance d on both sides. The area around the mask's data is cut into blocks, each read with
 * a margin so that it can be worked out without its neighbours. Within a block, inside pixels
 * touching an outside one become seeds, a wavefront hands each pixel a near seed, and the distance
 * to it is turned into the weight. The buffers are shared by the blocks and refilled for each.
 */
#include "masking/refine/EdgeBand.h"

#include "masking/refine/RefineCommon.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

namespace {

struct Point {
    std::int32_t x;
    std::int32_t y;
};

template <class T> bool isInside(T v);
template <> bool isInside<std::uint8_t>(std::uint8_t v) { return v >= 127; }
template <> bool isInside<std::uint16_t>(std::uint16_t v) { return v >= 32767; }
// The negated test counts NaN as inside.
template <> bool isInside<float>(float v) { return !(v < 0.5f); }

// Reads the mask over r and turns it into inside flags; false when r holds
// only one kind.
template <class T> bool classify(const DataChannel& mask, const IRect& r, std::vector<std::uint8_t>& inside)
{
    std::vector<T> values(std::size_t(r.width()) * std::size_t(r.height()));
    getData(mask, r, values.data(), 0);
    inside.resize(values.size());
    bool anyIn = false;
    bool anyOut = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool in = isInside(values[i]);
        inside[i] = in ? 1 : 0;
        anyIn |= in;
        anyOut |= !in;
    }
    // With only one kind there is no outline in r, so the caller can skip the block.
    return anyIn && anyOut;
}


} // namespace

bool makeRadiusMap(const DataChannel& mask, DataChannel& band, int d, ProgressData* progress)
{
    if (mask.size().isEmpty() || band.size() != mask.size())
        return false;
    // Fills the whole band first, because skipped blocks and the area outside the bounds are not
    // written later.
    band.fillRect(band.rect(), nullptr);
    const int type = mask.type();
    if (d <= 0 || (type != kTypeUInt8 && type != kTypeUInt16 && type != kTypeFloat))
        return true;
    IRect bounds = DataChannel::dataBounds(mask, mask.rect());
    if (bounds.isEmpty())
        return true;
    // The band reaches d pixels beyond the data, so data over columns 100 to 200 with d = 10 needs
    // columns 90 to 210.
    bounds = IRect(bounds.left - d, bounds.top - d, bounds.right + d, bounds.bottom + d).intersected(mask.rect());
    if (bounds.isEmpty())
        return true;
    auto guard = ProgressData::scopedStage(progress);

    // Rounds to the nearest number of blocks, then shares the pixels out evenly: a width of 1300
    // with d = 20 gives (1300 + 256) / 512 = 3 columns of 434, 434 and 432. Larger blocks for a
    // large d keep the margins from dominating the work.
    const int size = d <= 64 ? 512 : 1024;
    const int rounding = d <= 64 ? 256 : 512;
    const int rows = std::max(1, (bounds.height() + rounding) / size);
    const int cols = std::max(1, (bounds.width() + rounding) / size);
    const int blockH = (bounds.height() + rows - 1) / rows;
    const int blockW = (bounds.width() + cols - 1) / cols;
    const double area = double(bounds.width()) * bounds.height();
    const std::int32_t d2 = d * d;

    std::vector<std::uint8_t> inside;
    std::vector<std::int32_t> dist;
    std::vector<Point> seed;
    std::vector<Point> front, next;
    front.reserve(1000);
    next.reserve(1000);
    std::vector<std::uint16_t> out;

    for (int top = bounds.top; top < bounds.bottom; top += blockH) {
        for (int left = bounds.left; left < bounds.right; left += blockW) {
            const IRect block(left, top, std::min(left + blockW, bounds.right),
                              std::min(top + blockH, bounds.bottom));
            if (progress) {
                progress->beginPhase(double(block.width()) * block.height() / area);
                // One step each for set-up, seeding and output, plus d for the wavefront; the
                // paths below must add up to d + 3.
                progress->setStepCount(d + 3);
            }
            // Seeds less than d away can affect the block; the extra pixel lets such a seed see
            // its outside neighbour.
            const IRect r = IRect(block.left - d - 1, block.top - d - 1, block.right + d + 1, block.bottom + d + 1)
                                .intersected(mask.rect());
            double scratch[2];
            bool mixed = !mask.isUniform(r, scratch);
            if (mixed) {
                switch (type) {
                case kTypeUInt8:
                    mixed = classify<std::uint8_t>(mask, r, inside);
                    break;
                case kTypeUInt16:
                    mixed = classify<std::uint16_t>(mask, r, inside);
                    break;
                default:
                    mixed = classify<float>(mask, r, inside);
                    break;
                }
            }
            if (!mixed) {
                if (progress)
                    progress->advance(d + 3);
                continue;
            }
            const int w = r.width();
            const int h = r.height();
            const std::size_t n = std::size_t(w) * std::size_t(h);
            // Pixels the wavefront never reaches keep the distance d and so get the weight 0.
            dist.assign(n, d2);
            seed.assign(n, Point{-1, -1});
            front.clear();
            if (progress) {
                progress->step();
                if (stopRequested(progress))
                    return false;
            }
            // Inside pixels that touch an outside pixel are the seeds.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    if (!inside[i])
                        continue;
                    for (int k = 0; k < 4; ++k) {
                        const int nx = x + kNeighbourDx[k];
                        const int ny = y + kNeighbourDy[k];
                        // Positions beyond the region are not taken as outside, so the mask's own
                        // border makes no seeds.
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        if (!inside[std::size_t(ny) * w + nx]) {
                            dist[i] = 0;
                            seed[i] = Point{x, y};
                            front.push_back(Point{x, y});
                            break;
                        }
                    }
                }
            }
            if (progress) {
                progress->step();
                if (stopRequested(progress))
                    return false;
            }
            int round = 0;
            // Each round passes seeds on to the four neighbours, but distances are measured
            // straight to the seed: an offset of (3, 4) gives 25 after seven rounds. A pixel may
            // be queued again when a nearer seed arrives.
            while (!front.empty()) {
                next.clear();
                for (const Point p : front) {
                    const Point s = seed[std::size_t(p.y) * w + p.x];
                    for (int k = 0; k < 4; ++k) {
                        const int nx = p.x + kNeighbourDx[k];
                        const int ny = p.y + kNeighbourDy[k];
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        const std::int32_t q = (nx - s.x) * (nx - s.x) + (ny - s.y) * (ny - s.y);
                        const std::size_t j = std::size_t(ny) * w + nx;
                        // The strict comparison makes a pixel's distance shrink on each update, so
                        // the loop ends and ties do not requeue it.
                        if (q < d2 && q < dist[j]) {
                            dist[j] = q;
                            seed[j] = s;
                            next.push_back(Point{nx, ny});
                        }
                    }
                }
                front.swap(next);
                if (stopRequested(progress))
                    return false;
                // Rounds can outnumber d, as with d = 10 the offset (7, 7) has 98 < 100 but takes
                // 14 rounds, so steps stop at d and any shortfall is added after the loop.
                if (progress && round < d)
                    progress->step();
                ++round;
            }
            if (progress && round < d)
                progress->advance(d - round);

            out.resize(std::size_t(block.width()) * std::size_t(block.height()));
            const float fd2 = float(d2);
            std::uint16_t* o = out.data();
            for (int y = block.top; y < block.bottom; ++y) {
                const std::int32_t* row = dist.data() + std::size_t(y - r.top) * w + (block.left - r.left);
                for (int x = 0; x < block.width(); ++x) {
                    // With d = 10 and a squared distance of 25, v and g are 0.5, the curve gives
                    // 0.5 and the stored weight is 32768. Distance 0 gives 65535.
                    const float v = std::sqrt(float(row[x]) / fd2);
                    const float g = 1.0f - v;
                    *o++ = std::uint16_t((3.0f * g * g - 2.0f * g * g * g) * 65535.0f + 0.5f);
                }
            }
            if (progress) {
                progress->step();
                if (stopRequested(progress))
                    return false;
            }
            // Only the block is stored, not its margin, where distances may lack seeds lying
            // further out.
            setData(band, block, out.data(), 0);
        }
    }
    return true;
}

} // namespace Orvik::ns_RefineEdge
