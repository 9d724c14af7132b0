/*
 * Keeps running sums so that the cost per element stays constant: one sum per column over the rows
 * of the current window, and along each row a sum of those column sums. The channel overload
 * checks its arguments, builds the two strip caches and calls the core. For each rectangle the
 * core primes the column sums with the rows above the first window's last row, then each output
 * row drops one source row, adds one and slides across the columns. Results stay in the
 * destination cache until the final flush.
 */
#include "processing/BoxMean.h"

#include "processing/StripCache.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Orvik::DataStorage {

namespace {

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

// The radius limit that keeps a window from reaching past both borders.
int limitRadius(std::int64_t r, int size)
{
    // With size 10 a radius of 7 becomes 4, so the window spans 9 elements and can be cut at one
    // border only; the counts nx and ny depend on that. Size 1 gives -1 here, which the next line
    // raises to 0.
    if (r >= size / 2)
        r = size / 2 - 1;
    return int(std::max<std::int64_t>(r, 0));
}

} // namespace

void boxMean(StripCache& dst, StripCache& src, int width, int height, int radiusX, int radiusY,
             const Region& region, ProgressData* progress)
{
    const int W = width, H = height;
    const int rx = limitRadius(radiusX, W), ry = limitRadius(radiusY, H);

    ProgressStageGuard guard = ProgressData::scopedStage(progress);
    if (progress) {
        std::int64_t steps = 0;
        for (const IRect& r : region.rects())
            steps += std::max(0, r.height());
        progress->setStepCount(int(std::min<std::int64_t>(steps, INT32_MAX)));
    }

    std::vector<float> sums(std::size_t(std::max(W, 0)), 0.0f);
    bool stop = false;
    for (const IRect& r : region.rects()) {
        if (stop)
            break;
        const IRect e{std::max(r.left - rx, 0), std::max(r.top - ry, 0), std::min(r.right + rx, W),
                      std::min(r.bottom + ry, H)};
        if (e.isEmpty())
            continue;
        const IRect rr{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, W), std::min(r.bottom, H)};
        // A rectangle just outside the channel can still have a non-empty widened area e, so the
        // clipped output area needs its own test.
        if (rr.isEmpty())
            continue;

        auto addRow = [&](int y, float sign) {
            const float* row = src.strip(y).row(y);
            for (int x = e.left; x < e.right; ++x)
                sums[std::size_t(x)] += sign * row[x];
        };
        std::fill(sums.begin() + e.left, sums.begin() + e.right, 0.0f);
        for (int y = e.top; y < rr.top + ry && y < H; ++y)
            addRow(y, 1.0f);
        if (cancelled(progress)) {
            stop = true;
            break;
        }
        if (progress)
            progress->step();

        for (int y = rr.top; y < rr.bottom; ++y) {
            // With ry = 2 and e.top = 0, row 0 is first dropped at y = 3. Rows above e.top were
            // never added, so they must not be subtracted.
            if (y - ry - 1 >= e.top) {
                const float* row = src.strip(y - ry - 1).row(y - ry - 1);
                for (int x = e.left; x < e.right; ++x)
                    sums[std::size_t(x)] -= row[x];
            }
            if (y + ry < e.bottom)
                addRow(y + ry, 1.0f);
            // For H = 10 and ry = 2 this gives 3 rows at y = 0, 5 at y = 5 and 3 at y = 9.
            const int ny = std::min({y + ry + 1, 2 * ry + 1, H - y + ry});
            double s = 0.0;
            for (int x = e.left, end = std::min(rr.left + rx, W); x < end; ++x)
                s += sums[std::size_t(x)];
            StripCache::Entry& out = dst.strip(y);
            float* o = out.row(y);
            for (int x = rr.left; x < rr.right; ++x) {
                if (x - rx - 1 >= e.left)
                    s -= sums[std::size_t(x - rx - 1)];
                if (x + rx < e.right)
                    s += sums[std::size_t(x + rx)];
                const int nx = std::min({x + rx + 1, 2 * rx + 1, W - x + rx});
                o[x] = float(s / double(std::int64_t(nx) * ny));
            }
            out.dirty = true;
            // This leaves only the row loop; a following non-empty rectangle meets the check after
            // its priming, which sets stop.
            if (cancelled(progress))
                break;
            if (progress)
                progress->step();
        }
    }
    dst.flushAll();
}

void boxMean(DataChannel& dst, const DataChannel& src, std::uint32_t radius, const Region& region,
             ProgressData* progress)
{
    if (src.type() != -3 || dst.type() != -3)
        throw std::invalid_argument("boxMean: channels must be float");
    if (src.size() != dst.size())
        throw std::invalid_argument("boxMean: channels differ in size");
    // Reading and writing one channel through two caches would read rows
    // already overwritten: read from a tile-sharing copy instead.
    std::optional<DataChannel> copy;
    const DataChannel* source = &src;
    if (&src == &dst) {
        copy.emplace(src);
        source = &*copy;
    }
    const int W = src.width(), H = src.height();
    // Capping first keeps 4 * r + 1 small: radius 4000000000 on a 300 x 200 channel gives r = 300
    // and 1201 rows. The result is unaffected, since the core lowers the radii to 149 and 99
    // anyway.
    const std::int64_t r = std::min<std::int64_t>(radius, std::max(W, H));
    const int windowRows = int(4 * r + 1);
    StripCache srcCache(src.size(), windowRows, *source);
    StripCache dstCache(dst.size(), windowRows, dst);
    boxMean(dstCache, srcCache, W, H, int(r), int(r), region, progress);
}

} // namespace Orvik::DataStorage
