// Channel resampling: nearest, bilinear, bicubic and block means, tile by
// tile on the caller's thread.
#include "storage/ChannelResample.h"

#include "storage/DataChannel.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Orvik::DataStorage {

namespace {

// Maps the centre of destination element i to a source position. With ratio 0.5, elements 0, 1 and
// 2 give -0.25, 0.25 and 0.75; the first is raised to 0, so converting the result to an integer
// rounds down.
float sourcePosition(int i, float ratio)
{
    return std::max(0.0f, (float(i) + 0.5f) * ratio - 0.5f);
}

// Cubic convolution kernel with parameter -0.75. It is 1 at distance 0 and 0 at distances 1 and 2,
// so a sample that falls exactly on a source element returns that element.
float cubic(float x)
{
    if (x < 0.0f)
        x = -x;
    if (x <= 1.0f)
        return 1.25f * x * x * x - 2.25f * x * x + 1.0f;
    if (x < 2.0f)
        return -0.75f * x * x * x + 3.75f * x * x - 6.0f * x + 3.0f;
    return 0.0f;
}

} // namespace

// Builds one entry per destination index, with source indices counted from the start of the source
// rectangle. A destination size of zero or less leaves the table empty and avoids the division.
void bilinearWeights(std::vector<BilinearWeight>& table, int srcSize, int dstSize)
{
    table.assign(std::size_t(std::max(dstSize, 0)), BilinearWeight{});
    if (dstSize <= 0)
        return;
    const float ratio = float(srcSize) / float(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        const float s = sourcePosition(i, ratio);
        BilinearWeight& e = table[std::size_t(i)];
        e.index = std::int32_t(s);
        e.fraction = s - float(e.index);
        // Marks entries whose second tap, index + 1, would pass the end of the source. Going from
        // 4 to 8 elements, i = 7 maps to 3.25: index 3, fraction 0.25, edge set.
        e.edge = e.index < 0 || e.index >= srcSize - 1;
    }
}

void bicubicWeights(std::vector<BicubicWeight>& table, int srcSize, int dstSize)
{
    table.assign(std::size_t(std::max(dstSize, 0)), BicubicWeight{});
    if (dstSize <= 0)
        return;
    const float ratio = float(srcSize) / float(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        const float s = sourcePosition(i, ratio);
        BicubicWeight& e = table[std::size_t(i)];
        e.index = std::int32_t(s);
        const float f = s - float(e.index);
        // The taps are index - 1 to index + 2, and each weight is the kernel at that tap's
        // distance. For f = 0.5 they are -0.09375, 0.59375, 0.59375 and -0.09375, which add up to
        // 1.
        e.weights[0] = cubic(f + 1.0f);
        e.weights[1] = cubic(f);
        e.weights[2] = cubic(1.0f - f);
        e.weights[3] = cubic(2.0f - f);
        // One tap lies before index and two after it, so the flag covers the first element and the
        // last two.
        e.edge = e.index < 1 || e.index >= srcSize - 2;
    }
}

namespace {

// Rounds the quotient up; b must be positive. Division truncates towards zero, which is already
// upwards for a negative a: 7 / 2 gives 4 and -7 / 2 gives -3.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Offset of a channel position inside its own tile, stored row by row. Position (70, 65) is column
// 6 of row 1 in its tile.
int elementAt(int x, int y)
{
    return ((y & 63) << kTileShift) + (x & 63);
}

// Filter results back to the element type: integers rounded half away
// from zero and saturated (NaN gives 0), floats clamped to [0, 1].
template <class T> T store(float v)
{
    if constexpr (std::is_integral_v<T>) {
        constexpr float maxv = float(std::numeric_limits<T>::max());
        // Written as a negated comparison so that NaN, which fails every comparison, lands here
        // too. Both range tests must come before the cast, since converting an out-of-range float
        // to an integer is undefined.
        if (!(v > 0.0f))
            return 0;
        if (v >= maxv)
            return std::numeric_limits<T>::max();
        return T(v + 0.5f);
    } else {
        // The argument order matters: std::max(0.0f, v) turns NaN into 0, while with v first NaN
        // would pass on to std::min and come out as 1.
        return T(std::min(1.0f, std::max(0.0f, v)));
    }
}

// Row-major copy of area (inside the channel) on this thread.
template <class T> void copyArea(const DataChannel& src, const IRect& area, std::vector<T>& buf)
{
    const int w = area.width();
    buf.resize(std::size_t(w) * std::size_t(area.height()));
    DataChannel::TileReadOnly acc(&src, -1);
    for (int ty = area.top >> kTileShift; (ty << kTileShift) < area.bottom; ++ty)
        for (int tx = area.left >> kTileShift; (tx << kTileShift) < area.right; ++tx) {
            const IRect part = IRect{tx << kTileShift, ty << kTileShift, (tx + 1) << kTileShift,
                                     (ty + 1) << kTileShift}
                                   .intersected(area);
            acc.switchTo(src.tileNumber(tx, ty));
            const T* s = acc.dataAs<T>();
            // Rows are copied one at a time because tile rows and buffer rows differ in length.
            // For an area spanning columns 60 to 70, the first tile fills buffer columns 0 to 3
            // and the next one 4 to 9.
            for (int y = part.top; y < part.bottom; ++y)
                std::memcpy(&buf[std::size_t(y - area.top) * std::size_t(w) + std::size_t(part.left - area.left)],
                            s + elementAt(part.left, y), std::size_t(part.width()) * sizeof(T));
        }
}

// The scale and the origin come from the rectangles as passed, so clipping never shifts or
// stretches the image. dclip and sclip, cut to their channels, only limit what is written and
// read.
struct Walk {
    IRect dstRect, srcRect; // as passed
    IRect dclip, sclip;
};

// The common tile walk: fn(P, mapped source rectangle) for each
// destination tile part whose mapped source area meets the channel.
template <class Fn>
bool walkTiles(DataChannel& dst, const DataChannel& src, const Walk& w, ProgressData* progress, bool uniformShortcut,
               Fn fn)
{
    ProgressStageGuard stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(w.dclip.isEmpty() ? 0 : w.dclip.width() * w.dclip.height());
    if (w.dclip.isEmpty())
        return true;
    // Held in 64 bits because the mapping below multiplies an offset by a size before dividing.
    const std::int64_t dw = w.dstRect.width(), dh = w.dstRect.height();
    const std::int64_t sw = w.srcRect.width(), sh = w.srcRect.height();
    for (int ty = w.dclip.top >> kTileShift; (ty << kTileShift) < w.dclip.bottom; ++ty) {
        for (int tx = w.dclip.left >> kTileShift; (tx << kTileShift) < w.dclip.right; ++tx) {
            const IRect p = IRect{tx << kTileShift, ty << kTileShift, (tx + 1) << kTileShift, (ty + 1) << kTileShift}
                                .intersected(w.dclip);
            if (p.isEmpty())
                continue;
            // Left and top round down, right and bottom round up, so partly covered source
            // elements are included. Shrinking or growing 100 columns to 30 source columns,
            // destination 0 to 64 maps to 0 to 20 and 64 to 100 maps to 19 to 30.
            const IRect mapped{
                int(w.srcRect.left + (p.left - w.dstRect.left) * sw / dw),
                int(w.srcRect.top + (p.top - w.dstRect.top) * sh / dh),
                int(w.srcRect.left + ceilDiv((p.right - w.dstRect.left) * sw, dw)),
                int(w.srcRect.top + ceilDiv((p.bottom - w.dstRect.top) * sh, dh))};
            if (!mapped.intersected(src.rect()).isEmpty()) {
                std::uint8_t value[256];
                // The whole part is filled at once, so mapped must lie fully inside the channel:
                // the filters skip elements whose source falls outside, and a fill would overwrite
                // them. value has room for one element, hence the size test.
                if (uniformShortcut && src.rect().contains(mapped) && src.elementSize() <= 256 &&
                    src.isUniform(mapped, value))
                    dst.fillRect(p, value);
                else
                    fn(p, mapped);
            }
            if (progress) {
                // Cancellation is looked at after each part, so tiles finished by then keep their
                // new contents.
                if (progress->isCancelled())
                    return false;
                progress->advance(p.width() * p.height());
            }
        }
    }
    return true;
}

template <class T> void nearestTile(DataChannel& dst, const DataChannel& src, const Walk& w, const IRect& p)
{
    const float rx = float(w.srcRect.width()) / float(w.dstRect.width());
    const float ry = float(w.srcRect.height()) / float(w.dstRect.height());
    // Rounds the mapped centre to the closest element, halves away from zero. With ratio 0.5, i =
    // 0 gives -0.25, then -0.75, which truncates to 0, so the index never drops to -1.
    auto nearest = [](int i, float ratio) {
        const float n = (float(i) + 0.5f) * ratio - 0.5f;
        return int(n >= 0.0f ? n + 0.5f : n - 0.5f);
    };
    // The source columns are the same for every row of the part, so they are worked out once. A
    // part never exceeds one tile, so kTileSize entries suffice.
    int cols[kTileSize];
    for (int x = p.left; x < p.right; ++x)
        cols[x - p.left] = w.srcRect.left + nearest(x - w.dstRect.left, rx);
    DataChannel::TileReadWrite out(&dst, dst.tileNumber(p.left >> kTileShift, p.top >> kTileShift));
    DataChannel::TileReadOnly in(&src, -1);
    T* d = out.dataAs<T>();
    for (int y = p.top; y < p.bottom; ++y) {
        const int sy = w.srcRect.top + nearest(y - w.dstRect.top, ry);
        // Rows that map outside the clipped source leave the destination untouched; the column
        // test below does the same.
        if (sy < w.sclip.top || sy >= w.sclip.bottom)
            continue;
        T* drow = d + elementAt(p.left, y);
        // cols never decreases, so checking its two ends covers everything between them. If both
        // lie in the source and in one tile, the row needs a single tile switch and no test per
        // element.
        const int first = cols[0], last = cols[p.width() - 1];
        if (first >= w.sclip.left && last < w.sclip.right && (first >> kTileShift) == (last >> kTileShift)) {
            in.switchTo(src.tileNumber(first >> kTileShift, sy >> kTileShift));
            const T* srow = in.dataAs<T>() + ((sy & 63) << kTileShift);
            for (int i = 0; i < p.width(); ++i)
                drow[i] = srow[cols[i] & 63];
            continue;
        }
        for (int i = 0; i < p.width(); ++i) {
            const int sx = cols[i];
            if (sx < w.sclip.left || sx >= w.sclip.right)
                continue;
            in.switchTo(src.tileNumber(sx >> kTileShift, sy >> kTileShift));
            drow[i] = in.dataAs<T>()[elementAt(sx, sy)];
        }
    }
}

// Source area of a tile's filter taps: mapped grown by g, inside the channel.
IRect tapArea(const DataChannel& src, const IRect& mapped, int g)
{
    // Bilinear passes 1 for its tap at index + 1, bicubic 2 for its taps up to index + 2. Taps cut
    // off here are moved to the nearest element read.
    return IRect{mapped.left - g, mapped.top - g, mapped.right + g, mapped.bottom + g}.intersected(src.rect());
}

template <class T>
void bilinearTile(DataChannel& dst, const DataChannel& src, const Walk& w, const IRect& p, const IRect& mapped,
                  const std::vector<BilinearWeight>& colW, const std::vector<BilinearWeight>& rowW, std::vector<T>& buf)
{
    // walkTiles calls this only when mapped meets the channel, so the area has at least one row
    // and one column and the clamps below have a valid range.
    const IRect a = tapArea(src, mapped, 1);
    copyArea(src, a, buf);
    const int bw = a.width();
    // Columns of P: buffer offsets of both taps (clamped to the area read) and the fraction.
    int x0[kTileSize], x1[kTileSize];
    bool inside[kTileSize];
    float fx[kTileSize];
    // One flagged column turns on clamping for the whole part. That does not disturb the others,
    // since clamping a column already in the channel leaves it unchanged.
    bool clampCols = false;
    for (int x = p.left; x < p.right; ++x)
        clampCols = clampCols || colW[std::size_t(x - w.dstRect.left)].edge;
    auto clampTo = [](int v, int lo, int hi) { return std::min(std::max(v, lo), hi); };
    for (int x = p.left; x < p.right; ++x) {
        const BilinearWeight& e = colW[std::size_t(x - w.dstRect.left)];
        const int c = x - p.left;
        const int s0 = w.srcRect.left + e.index;
        // Tested on the first tap before any clamping, because clamping would pull an outside
        // column into the channel and it would then be written.
        inside[c] = s0 >= w.sclip.left && s0 < w.sclip.right;
        int c0 = s0, c1 = s0 + 1;
        if (clampCols) {
            c0 = clampTo(c0, 0, src.width() - 1);
            c1 = clampTo(c1, 0, src.width() - 1);
        }
        x0[c] = clampTo(c0, a.left, a.right - 1) - a.left;
        x1[c] = clampTo(c1, a.left, a.right - 1) - a.left;
        fx[c] = e.fraction;
    }
    DataChannel::TileReadWrite out(&dst, dst.tileNumber(p.left >> kTileShift, p.top >> kTileShift));
    T* d = out.dataAs<T>();
    for (int y = p.top; y < p.bottom; ++y) {
        const BilinearWeight& e = rowW[std::size_t(y - w.dstRect.top)];
        int y0 = w.srcRect.top + e.index;
        // As with the columns, the row is rejected before clamping can move it inside.
        if (y0 < w.sclip.top || y0 >= w.sclip.bottom)
            continue;
        int y1 = y0 + 1;
        if (e.edge) {
            y0 = clampTo(y0, 0, src.height() - 1);
            y1 = clampTo(y1, 0, src.height() - 1);
        }
        const T* r0 = buf.data() + std::size_t(clampTo(y0, a.top, a.bottom - 1) - a.top) * std::size_t(bw);
        const T* r1 = buf.data() + std::size_t(clampTo(y1, a.top, a.bottom - 1) - a.top) * std::size_t(bw);
        const float fy = e.fraction;
        T* drow = d + elementAt(p.left, y);
        for (int c = 0; c < p.width(); ++c) {
            if (!inside[c])
                continue;
            const float f = fx[c];
            // The four weights add up to 1. With f = 0.25 and fy = 0.5 they are 0.125, 0.375,
            // 0.375 and 0.125, in the order written.
            const float v = float(r0[x1[c]]) * f * (1.0f - fy) + float(r0[x0[c]]) * (1.0f - f) * (1.0f - fy) +
                            float(r1[x0[c]]) * (1.0f - f) * fy + float(r1[x1[c]]) * f * fy;
            drow[c] = store<T>(v);
        }
    }
}

template <class T>
void bicubicTile(DataChannel& dst, const DataChannel& src, const Walk& w, const IRect& p, const IRect& mapped,
                 const std::vector<BicubicWeight>& colW, const std::vector<BicubicWeight>& rowW, std::vector<T>& buf)
{
    // Same scheme as bilinearTile, but with four taps per axis: the column offsets are tabulated
    // once for the part and the row pointers once per destination row.
    const IRect a = tapArea(src, mapped, 2);
    copyArea(src, a, buf);
    const int bw = a.width();
    auto clampTo = [](int v, int lo, int hi) { return std::min(std::max(v, lo), hi); };
    // Tap offsets per column of P, clamped to the channel when flagged and
    // always to the area read.
    int tx[kTileSize][4];
    bool inside[kTileSize];
    for (int x = p.left; x < p.right; ++x) {
        const BicubicWeight& e = colW[std::size_t(x - w.dstRect.left)];
        const int c = x - p.left;
        const int s = w.srcRect.left + e.index;
        // The element at index decides whether the column is written; its neighbours may lie
        // outside and are clamped.
        inside[c] = s >= w.sclip.left && s < w.sclip.right;
        for (int k = 0; k < 4; ++k) {
            int v = s - 1 + k;
            if (e.edge)
                v = clampTo(v, 0, src.width() - 1);
            tx[c][k] = clampTo(v, a.left, a.right - 1) - a.left;
        }
    }
    DataChannel::TileReadWrite out(&dst, dst.tileNumber(p.left >> kTileShift, p.top >> kTileShift));
    T* d = out.dataAs<T>();
    for (int y = p.top; y < p.bottom; ++y) {
        const BicubicWeight& ey = rowW[std::size_t(y - w.dstRect.top)];
        const int sy = w.srcRect.top + ey.index;
        if (sy < w.sclip.top || sy >= w.sclip.bottom)
            continue;
        const T* rows[4];
        // Rows sy - 1 to sy + 2; near a border several pointers may name the same buffer row,
        // which repeats the edge.
        for (int k = 0; k < 4; ++k) {
            int v = sy - 1 + k;
            if (ey.edge)
                v = clampTo(v, 0, src.height() - 1);
            rows[k] = buf.data() + std::size_t(clampTo(v, a.top, a.bottom - 1) - a.top) * std::size_t(bw);
        }
        T* drow = d + elementAt(p.left, y);
        for (int c = 0; c < p.width(); ++c) {
            if (!inside[c])
                continue;
            const float* wx = colW[std::size_t(p.left + c - w.dstRect.left)].weights;
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 4; ++j) {
                    if constexpr (std::is_same_v<T, double>)
                        sum = float(double(sum) + rows[k][tx[c][j]] * double(wx[j]) * double(ey.weights[k]));
                    else
                        sum += float(rows[k][tx[c][j]]) * wx[j] * ey.weights[k];
                }
            // Negative weights let the sum overshoot the source range, and store brings it back.
            // Halfway between two bytes of 255 with zeros beyond them, one axis alone gives about
            // 302.8, stored as 255.
            drow[c] = store<T>(sum);
        }
    }
}

// Sums of block means: 64-bit for integer elements, so any block size is exact.
template <class T> using SumOf = std::conditional_t<std::is_integral_v<T>, std::uint64_t, T>;

// Integer means round to nearest, halves up, by adding half the count first: a sum of 10 over 4
// elements gives 12 / 4 = 3. count must not be zero, so callers test it.
template <class T> T mean(SumOf<T> sum, std::int32_t count)
{
    if constexpr (std::is_integral_v<T>)
        return T((sum + std::uint64_t(count) / 2) / std::uint64_t(count));
    else
        return T(sum / SumOf<T>(count));
}

// Used when both rectangles are whole channels. Blocks then start at the origin, so destination
// tile tx draws on exactly source tiles fx * tx to fx * tx + fx - 1, and they are summed straight
// from the tiles without copyArea.
template <class T>
bool reduceWholeChannel(DataChannel& dst, const DataChannel& src, int fx, int fy, ProgressData* progress)
{
    ProgressStageGuard stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(dst.width() * dst.height());
    std::vector<std::int32_t> count(kTileElements);
    std::vector<SumOf<T>> sum(kTileElements);
    DataChannel::TileReadOnly in(&src, -1);
    for (int ty = 0; ty < dst.tilesY(); ++ty)
        for (int tx = 0; tx < dst.tilesX(); ++tx) {
            const int n = dst.tileNumber(tx, ty);
            const IRect v = dst.tileRect(n).intersected(dst.rect());
            // The accumulators serve every destination tile in turn and have to start from zero
            // each time.
            std::fill(count.begin(), count.end(), 0);
            std::fill(sum.begin(), sum.end(), SumOf<T>(0));
            bool any = false;
            for (int sy = fy * ty; sy < fy * ty + fy && sy < src.tilesY(); ++sy)
                for (int sx = fx * tx; sx < fx * tx + fx && sx < src.tilesX(); ++sx) {
                    const int sn = src.tileNumber(sx, sy);
                    const IRect part = src.tileRect(sn).intersected(src.rect());
                    if (part.isEmpty())
                        continue;
                    any = true;
                    in.switchTo(sn);
                    const T* s = in.dataAs<T>();
                    // Destination column of each source column, divided once per tile.
                    int colEntry[kTileSize];
                    // With fx = 3 and tx = 1 the source tiles are 3 to 5; column 200 belongs to
                    // destination column 66, which is column 2 of its tile.
                    for (int X = part.left; X < part.right; ++X)
                        colEntry[X - part.left] = X / fx - (tx << kTileShift);
                    for (int Y = part.top; Y < part.bottom; ++Y) {
                        const int row = (Y / fy - (ty << kTileShift)) << kTileShift;
                        const T* srow = s + elementAt(part.left, Y);
                        std::int32_t* crow = count.data() + row;
                        SumOf<T>* sumRow = sum.data() + row;
                        for (int i = 0; i < part.width(); ++i) {
                            // Counting what was really added lets blocks cut by the right or
                            // bottom border average just the elements they have.
                            ++crow[colEntry[i]];
                            sumRow[colEntry[i]] += SumOf<T>(srow[i]);
                        }
                    }
                }
            // The destination tile is opened for writing only if some source tile contributed to
            // it.
            if (any) {
                DataChannel::TileReadWrite out(&dst, n);
                T* d = out.dataAs<T>();
                for (int y = v.top; y < v.bottom; ++y)
                    for (int x = v.left; x < v.right; ++x) {
                        const int e = elementAt(x, y);
                        if (count[std::size_t(e)] > 0)
                            d[e] = mean<T>(sum[std::size_t(e)], count[std::size_t(e)]);
                    }
            }
            if (progress) {
                if (progress->isCancelled())
                    return false;
                progress->advance(v.width() * v.height());
            }
        }
    return true;
}

// One vector per thread, kept between calls and shared by every element type of reduceTile. Its
// contents last only until the next use on the same thread.
std::vector<int>& columnScratch()
{
    thread_local std::vector<int> v;
    return v;
}

template <class T>
void reduceTile(DataChannel& dst, const DataChannel& src, const Walk& w, const IRect& p, int fx, int fy,
                std::vector<std::int32_t>& count, std::vector<SumOf<T>>& sum, std::vector<T>& buf)
{
    // Position of the part's first block before clipping. Blocks are laid out in whole steps of fx
    // and fy from the source origin, not from the proportional mapping in walkTiles.
    const int blockLeft = w.srcRect.left + fx * (p.left - w.dstRect.left);
    const int blockTop = w.srcRect.top + fy * (p.top - w.dstRect.top);
    const IRect block =
        IRect{blockLeft, blockTop, blockLeft + fx * p.width(), blockTop + fy * p.height()}.intersected(w.sclip);
    if (block.isEmpty())
        return;
    copyArea(src, block, buf);
    std::fill(count.begin(), count.end(), 0);
    std::fill(sum.begin(), sum.end(), SumOf<T>(0));
    const T* s = buf.data();
    std::vector<int>& colEntry = columnScratch();
    colEntry.resize(std::size_t(block.width()));
    // Measured from the unclipped blockLeft, so clipping does not shift elements into another
    // block. With fx = 2 and blockLeft = -2, source column 0 goes to entry 1, and entry 0 stays
    // empty.
    for (int X = block.left; X < block.right; ++X)
        colEntry[std::size_t(X - block.left)] = (X - blockLeft) / fx;
    for (int Y = block.top; Y < block.bottom; ++Y) {
        const int row = ((Y - blockTop) / fy) << kTileShift;
        for (int i = 0; i < block.width(); ++i, ++s) {
            const std::size_t e = std::size_t(row + colEntry[std::size_t(i)]);
            ++count[e];
            sum[e] += SumOf<T>(*s);
        }
    }
    DataChannel::TileReadWrite out(&dst, dst.tileNumber(p.left >> kTileShift, p.top >> kTileShift));
    T* d = out.dataAs<T>();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // The sums are indexed from the corner of p, the tile from its own corner. If p starts
            // at column 70, entry 0 is written to tile column 6.
            const int e = (y << kTileShift) + x;
            if (count[std::size_t(e)] > 0)
                d[elementAt(p.left + x, p.top + y)] = mean<T>(sum[std::size_t(e)], count[std::size_t(e)]);
        }
}

enum class Filter { Nearest, Bilinear, Bicubic, Average };

template <class T>
bool resampleTyped(Filter filter, DataChannel& dst, const DataChannel& src, const Walk& w, ProgressData* progress)
{
    const int dw = w.dstRect.width(), dh = w.dstRect.height();
    const int sw = w.srcRect.width(), sh = w.srcRect.height();
    if (filter == Filter::Average) {
        if (sw >= dw && sh >= dh) {
            // Rounding the factors up makes the blocks reach the end of the source: 5 columns to 3
            // gives a factor of 2, and the last block holds one column.
            const int fx = int(ceilDiv(sw, dw)), fy = int(ceilDiv(sh, dh));
            if (w.srcRect == src.rect() && w.dstRect == dst.rect())
                return reduceWholeChannel<T>(dst, src, fx, fy, progress);
            std::vector<std::int32_t> count(kTileElements);
            std::vector<SumOf<T>> sum(kTileElements);
            std::vector<T> buf;
            // The shortcut is off because it tests the proportional area, which can differ from
            // the blocks. Reducing 129 columns to 65, destination column 64 maps to source 127,
            // but its block starts at 128.
            return walkTiles(dst, src, w, progress, false, [&](const IRect& p, const IRect&) {
                reduceTile<T>(dst, src, w, p, fx, fy, count, sum, buf);
            });
        }
        // Block means need a source at least as large as the destination on both axes; enlarging
        // either one falls back to nearest.
        filter = Filter::Nearest;
    }
    // Tile copies share this buffer for the whole walk, so it is not allocated anew for each tile.
    std::vector<T> buf;
    switch (filter) {
    case Filter::Bilinear: {
        std::vector<BilinearWeight> cols, rows;
        bilinearWeights(cols, sw, dw);
        bilinearWeights(rows, sh, dh);
        return walkTiles(dst, src, w, progress, true, [&](const IRect& p, const IRect& mapped) {
            bilinearTile<T>(dst, src, w, p, mapped, cols, rows, buf);
        });
    }
    case Filter::Bicubic: {
        std::vector<BicubicWeight> cols, rows;
        bicubicWeights(cols, sw, dw);
        bicubicWeights(rows, sh, dh);
        return walkTiles(dst, src, w, progress, true, [&](const IRect& p, const IRect& mapped) {
            bicubicTile<T>(dst, src, w, p, mapped, cols, rows, buf);
        });
    }
    default:
        return walkTiles(dst, src, w, progress, true,
                         [&](const IRect& p, const IRect&) { nearestTile<T>(dst, src, w, p); });
    }
}

// Picks the element type once for the whole run. Both channels must have the same type, because
// the filters read and write through a single T.
bool resample(Filter filter, DataChannel& dst, const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
              ProgressData* progress)
{
    // Empty rectangles would divide by zero in the mapping: refused.
    if (dstRect.isEmpty() || srcRect.isEmpty() || dst.type() != src.type())
        return false;
    const Walk w{dstRect, srcRect, dstRect.intersected(dst.rect()), srcRect.intersected(src.rect())};
    switch (src.type()) {
    case kTypeUInt8: return resampleTyped<std::uint8_t>(filter, dst, src, w, progress);
    case kTypeUInt16: return resampleTyped<std::uint16_t>(filter, dst, src, w, progress);
    case kTypeFloat: return resampleTyped<float>(filter, dst, src, w, progress);
    case kTypeDouble: return resampleTyped<double>(filter, dst, src, w, progress);
    default: return false;
    }
}

} // namespace

// This and the three methods below write into this channel and share the result of resample: false
// for an empty rectangle, differing or unsupported types, or cancellation.
bool DataChannel::resampleNearest(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                                  ProgressData* progress)
{
    return resample(Filter::Nearest, *this, src, dstRect, srcRect, progress);
}

bool DataChannel::resampleBilinear(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                                   ProgressData* progress)
{
    return resample(Filter::Bilinear, *this, src, dstRect, srcRect, progress);
}

bool DataChannel::resampleBicubic(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                                  ProgressData* progress)
{
    return resample(Filter::Bicubic, *this, src, dstRect, srcRect, progress);
}

bool DataChannel::reduceAverage(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                                ProgressData* progress)
{
    return resample(Filter::Average, *this, src, dstRect, srcRect, progress);
}

} // namespace Orvik::DataStorage
