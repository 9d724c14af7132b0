// The counting passes of HistogramData: one channel into one record, or the
// colour channels of an RGB or CMYK plane with their luminosity in one
// sweep, tile by tile, skipping pixels whose mask sample is zero.
#include "storage/DataChannel.h"
#include "storage/HistogramData.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace Orvik::DataStorage {

namespace {

// Side length of a tile in pixels. It is also the row stride inside a tile's samples, so row y
// starts at y * 64 even in an edge tile that holds fewer columns.
constexpr int kTile = 64;

// Bins of 255·v: values below the range, and NaN, land in bin 0, values
// above it (infinities included) in bin 255.
inline int bin(unsigned char v)
{
    return v;
}
inline int bin(unsigned short v)
{
    // 65535 is 257 times 255, so this equals v / 257 rounded down: 256 gives 0, 257 gives 1 and
    // 65535 gives 255. The largest product, 16711425, fits 32 bits.
    return int((std::uint32_t(v) * 255u) / 65535u);
}
inline int bin(float v)
{
    const float p = v * 255.0f;
    // The range is tested before the cast because converting NaN or an out-of-range value to int
    // is undefined. NaN fails the first comparison and gets 0; a sample of 0.5 gives p = 127.5 and
    // bin 127.
    return p >= 1.0f ? (p < 255.0f ? int(p) : 255) : 0;
}
inline int bin(double v)
{
    const double p = v * 255.0;
    return p >= 1.0 ? (p < 255.0 ? int(p) : 255) : 0;
}

// sweepTile uses this to turn ink amounts into light amounts, so that no ink (0) counts as full
// brightness (255) and the luma weights can be applied to the result.
inline unsigned char complement(unsigned char v)
{
    return static_cast<unsigned char>(255 - v);
}
inline unsigned short complement(unsigned short v)
{
    return static_cast<unsigned short>(65535 - v);
}
inline float complement(float v)
{
    return 1.0f - v;
}
inline double complement(double v)
{
    return 1.0 - v;
}

// BT.601 luma, in the bins of the sample type.
inline int lumaBin(unsigned char r, unsigned char g, unsigned char b)
{
    // The weights add up to 1000, so white gives exactly 255. Pure red gives 76245 / 1000, which
    // truncates to bin 76.
    return int((299u * r + 587u * g + 114u * b) / 1000u);
}
inline int lumaBin(unsigned short r, unsigned short g, unsigned short b)
{
    // The weighted sum is at most 65535000, so it fits 32 bits. Pure red gives l = 19594 and then
    // bin 76, as with 8-bit samples.
    const std::uint32_t l = (299u * r + 587u * g + 114u * b) / 1000u;
    return int((l * 255u) / 65535u);
}
inline int lumaBin(float r, float g, float b)
{
    // Rounding depends on the order of the additions, so rearranging the terms can move a sample
    // near a bin edge into the neighbouring bin.
    return bin(((587.0f * g + 299.0f * r) + 114.0f * b) / 1000.0f);
}
inline int lumaBin(double r, double g, double b)
{
    return bin(((587.0 * g + 299.0 * r) + 114.0 * b) / 1000.0);
}

// Float masks compare numerically: -0.0 excludes, NaN includes.
template <class M> inline bool passes(M m)
{
    return m != M(0);
}

// Counts of one record during a pass: four 32-bit sub-histograms (so equal
// neighbours do not wait on one counter), folded into 64-bit totals before
// they could wrap, and added to the record's bins with saturation.
class Counts {
public:
    Counts() { std::memset(m_sub, 0, sizeof(m_sub)); }

    // Must come before the add calls it covers, with n no smaller than what they add in total.
    // Masked-out pixels are included, so m_pending is an upper bound.
    void reserve(std::uint64_t n)
    {
        // The limit lies below 2^32, so even if every pending sample fell into one lane and one
        // bin, that counter would not wrap. Folding comes before n is added because those samples
        // have not been counted yet.
        if (m_pending + n > 0xF0000000u)
            fold();
        m_pending += n;
    }
    // The lane only spreads the writes: fold adds all four together, so any lane from 0 to 3 gives
    // the same result. An n of 0 changes nothing, which is how the per-pixel loops drop masked
    // pixels.
    void add(int lane, int b, std::uint32_t n) { m_sub[lane][b] += n; }
    // Call it once, at the end of a pass: m_total is not cleared, so a second call would add the
    // same counts again. Counts already in bins are kept and added to.
    void finish(std::vector<std::int32_t>& bins)
    {
        fold();
        const std::size_t n = std::min<std::size_t>(bins.size(), 256);
        for (std::size_t b = 0; b < n; ++b) {
            // The total is cut to the 32-bit maximum before the signed sum, and the sum is cut
            // again: a bin at 2147483000 that gains 1000 ends at 2147483647.
            const std::int64_t v = std::int64_t(bins[b]) + std::int64_t(std::min<std::uint64_t>(
                                                               m_total[b], std::numeric_limits<std::int32_t>::max()));
            bins[b] = std::int32_t(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
        }
    }

private:
    void fold()
    {
        for (int b = 0; b < 256; ++b) {
            m_total[b] += std::uint64_t(m_sub[0][b]) + m_sub[1][b] + m_sub[2][b] + m_sub[3][b];
            m_sub[0][b] = m_sub[1][b] = m_sub[2][b] = m_sub[3][b] = 0;
        }
        m_pending = 0;
    }

    std::uint32_t m_sub[4][256];
    std::array<std::uint64_t, 256> m_total{};
    std::uint64_t m_pending = 0;
};

// Tile counts round up, so a width of 130 gives (130 + 63) / 64 = 3 tiles across. A zero size
// still gives one tile, which the passes step over because its pixel extent is zero.
struct TileGrid {
    int width, height, nx, ny;
    explicit TileGrid(const DataChannel& c)
        : width(c.width()), height(c.height()), nx(std::max(1, (c.width() + kTile - 1) / kTile)),
          ny(std::max(1, (c.height() + kTile - 1) / kTile))
    {
    }
};

// What the mask says of one tile.
enum class MaskTile { None, Skip, PerPixel };

// A uniform tile is judged by its one value, so a non-zero one is treated as no mask at all and
// only other tiles are read per pixel. The tile number comes from the data channel, which requires
// mask and data to have the same size.
template <class M> MaskTile maskTile(const DataChannel* mask, int tile)
{
    if (!mask)
        return MaskTile::None;
    if (mask->isTileUniform(tile)) {
        M v{};
        mask->getTileValue(tile, &v);
        return passes(v) ? MaskTile::None : MaskTile::Skip;
    }
    return MaskTile::PerPixel;
}

// Turns a run-time type code into a compile-time type: f is called once with a zero of which only
// the type matters. For an unknown code f is not called, so the callers count nothing.
template <class F> bool withType(int type, F&& f)
{
    switch (type) {
    case kTypeUInt8:
        f((unsigned char)0);
        return true;
    case kTypeUInt16:
        f((unsigned short)0);
        return true;
    case kTypeFloat:
        f(0.0f);
        return true;
    case kTypeDouble:
        f(0.0);
        return true;
    default:
        return false;
    }
}

// One tile of the composite pass: the colour samples (complemented for
// CMYK) into their records and the luminosity into the last one. Fixed per
// tile: the layout and whether the mask is read.
template <bool Cmyk, class T, class M>
void sweepTile(Counts* counts, const T* const* p, const M* m, int w, int h)
{
    constexpr int n = Cmyk ? 4 : 3;
    // Counts one pixel in the n colour records and in the luminosity record after them, so counts
    // needs n + 1 entries. The weight one is 0 for a masked-out pixel. The fourth CMYK sample is
    // counted but takes no part in the luma.
    const auto pixel = [&](int i, int lane, std::uint32_t one) {
        T v[n];
        // Complementing comes first because both the bins and the luma use the result: an 8-bit
        // CMYK pixel of 0, 0, 0, 0 counts in bin 255 of all five records.
        for (int c = 0; c < n; ++c)
            v[c] = Cmyk ? complement(p[c][i]) : p[c][i];
        for (int c = 0; c < n; ++c)
            counts[c].add(lane, bin(v[c]), one);
        counts[n].add(lane, lumaBin(v[0], v[1], v[2]), one);
    };
    for (int y = 0; y < h; ++y) {
        const int o = y * kTile;
        // The mask is tested outside the column loops, so an unmasked tile reads no mask samples.
        // x & 3 sends four neighbouring pixels to four different lanes.
        if (m) {
            for (int x = 0; x < w; ++x)
                pixel(o + x, x & 3, passes(m[o + x]) ? 1u : 0u);
        } else {
            for (int x = 0; x < w; ++x)
                pixel(o + x, x & 3, 1u);
        }
    }
}

} // namespace

// Adds to the bins already present and leaves cached statistics alone; countChannel drops those
// before it calls. A tile is either skipped by the mask, counted as a block when uniform, or read
// sample by sample.
template <class T, class M>
void HistogramData::ChannelStat::accumulate(const DataChannel& channel, const DataChannel* mask,
                                            ProgressData* progress)
{
    const TileGrid g(channel);
    if (progress)
        progress->setStepCount(g.nx * g.ny);
    if (histogram.bins.size() < 256)
        histogram.bins.resize(256, 0);
    Counts counts;
    for (int ty = 0; ty < g.ny; ++ty) {
        for (int tx = 0; tx < g.nx; ++tx) {
            if (progress) {
                // The step comes before any skip, so a full pass makes exactly nx * ny steps. On
                // cancellation the tiles counted so far are still written to the bins.
                progress->step();
                if (progress->isCancelled()) {
                    counts.finish(histogram.bins);
                    return;
                }
            }
            const int x0 = tx * kTile, y0 = ty * kTile;
            // Edge tiles are cut to the channel: with a width of 130 the third tile starts at 128
            // and w is 2.
            const int w = std::min(g.width, x0 + kTile) - x0, h = std::min(g.height, y0 + kTile) - y0;
            if (w <= 0 || h <= 0)
                continue;
            const int tile = channel.tileNumber(tx, ty);
            const MaskTile mt = maskTile<M>(mask, tile);
            if (mt == MaskTile::Skip)
                continue;
            counts.reserve(std::uint64_t(w) * h);
            DataChannel::TileReadOnly maskRead;
            const M* m = nullptr;
            if (mt == MaskTile::PerPixel) {
                maskRead = DataChannel::TileReadOnly(mask, tile);
                m = maskRead.dataAs<M>();
            }
            if (channel.isTileUniform(tile)) {
                T u{};
                channel.getTileValue(tile, &u);
                std::uint32_t n = std::uint32_t(w) * std::uint32_t(h);
                // Under a mixed mask the block counts only its passing pixels. A single add has no
                // neighbours to keep apart, so lane 0 takes it all.
                if (m) {
                    n = 0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            n += passes(m[y * kTile + x]) ? 1u : 0u;
                }
                counts.add(0, bin(u), n);
                continue;
            }
            const DataChannel::TileReadOnly read(&channel, tile);
            const T* p = read.dataAs<T>();
            for (int y = 0; y < h; ++y) {
                const T* row = p + y * kTile;
                if (m) {
                    const M* mrow = m + y * kTile;
                    for (int x = 0; x < w; ++x)
                        counts.add(x & 3, bin(row[x]), passes(mrow[x]) ? 1u : 0u);
                } else {
                    int x = 0;
                    // Each group of four samples uses the four lanes once and the rest go to lane
                    // 0: for w = 10 this loop takes 8 samples and the next one 2. A full tile
                    // leaves no rest.
                    for (; x + 4 <= w; x += 4) {
                        counts.add(0, bin(row[x]), 1);
                        counts.add(1, bin(row[x + 1]), 1);
                        counts.add(2, bin(row[x + 2]), 1);
                        counts.add(3, bin(row[x + 3]), 1);
                    }
                    for (; x < w; ++x)
                        counts.add(0, bin(row[x]), 1);
                }
            }
        }
    }
    counts.finish(histogram.bins);
}

// records must hold count + 1 non-null entries and channels count of them, all with element type
// T. That type is checked by countComposite, not here.
template <class T, class M>
void HistogramData::accumulateComposite(ChannelStat* const* records, const DataChannel* const* channels, int count,
                                        const DataChannel* mask, ProgressData* progress)
{
    const TileGrid g(*channels[0]);
    // One tile number and one extent serve all channels, so channels of unequal size are left
    // uncounted before any bin is touched.
    for (int c = 0; c < count; ++c)
        if (channels[c]->width() != g.width || channels[c]->height() != g.height)
            return;
    if (progress)
        progress->setStepCount(g.nx * g.ny);
    const bool cmyk = count == 4;
    std::vector<Counts> counts(std::size_t(count + 1));
    const auto finish = [&] {
        for (int c = 0; c <= count; ++c) {
            auto& bins = records[c]->histogram.bins;
            if (bins.size() < 256)
                bins.resize(256, 0);
            counts[std::size_t(c)].finish(bins);
        }
    };
    DataChannel::TileReadOnly reads[4];
    for (int ty = 0; ty < g.ny; ++ty) {
        for (int tx = 0; tx < g.nx; ++tx) {
            if (progress) {
                progress->step();
                if (progress->isCancelled()) {
                    finish();
                    return;
                }
            }
            const int x0 = tx * kTile, y0 = ty * kTile;
            const int w = std::min(g.width, x0 + kTile) - x0, h = std::min(g.height, y0 + kTile) - y0;
            if (w <= 0 || h <= 0)
                continue;
            const int tile = channels[0]->tileNumber(tx, ty);
            const MaskTile mt = maskTile<M>(mask, tile);
            if (mt == MaskTile::Skip)
                continue;
            DataChannel::TileReadOnly maskRead;
            const M* m = nullptr;
            if (mt == MaskTile::PerPixel) {
                maskRead = DataChannel::TileReadOnly(mask, tile);
                m = maskRead.dataAs<M>();
            }
            // For RGB the fourth pointer stays null; sweepTile reads it only in its CMYK form.
            const T* p[4] = {};
            for (int c = 0; c < count; ++c) {
                reads[c] = DataChannel::TileReadOnly(channels[c], tile);
                p[c] = reads[c].template dataAs<T>();
            }
            for (auto& cnt : counts)
                cnt.reserve(std::uint64_t(w) * h);
            if (cmyk)
                sweepTile<true>(counts.data(), p, m, w, h);
            else
                sweepTile<false>(counts.data(), p, m, w, h);
        }
    }
    finish();
}

void HistogramData::countChannel(int id, const DataChannel& channel, const DataChannel* mask, ProgressData* progress)
{
    ChannelStat* stat = record(id);
    if (!stat)
        return;
    // The bins are about to change, so cached statistics are dropped, even when the size check
    // below then counts nothing.
    stat->histogram.invalidate();
    // A mask of another size is not this plane's alpha: nothing is counted.
    if (mask && (mask->width() != channel.width() || mask->height() != channel.height()))
        return;
    // The outer dispatch picks the data type, the inner one the mask type. Without a mask,
    // unsigned char merely fills the M parameter, since no mask sample is read.
    withType(channel.type(), [&](auto t) {
        using T = decltype(t);
        if (!mask) {
            stat->accumulate<T, unsigned char>(channel, nullptr, progress);
            return;
        }
        withType(mask->type(), [&](auto mt) { stat->accumulate<T, decltype(mt)>(channel, mask, progress); });
    });
}

void HistogramData::countComposite(ChannelStat* const* records, const DataChannel* const* channels, int count,
                                   const DataChannel* mask, ProgressData* progress)
{
    // Checked before channels[0] is touched; it also keeps count inside the four-entry arrays of
    // accumulateComposite.
    if (count != 3 && count != 4)
        return;
    const int type = channels[0]->type();
    for (int c = 1; c < count; ++c)
        if (channels[c]->type() != type)
            return;
    if (mask && (mask->width() != channels[0]->width() || mask->height() != channels[0]->height()))
        return;
    withType(type, [&](auto t) {
        using T = decltype(t);
        if (!mask) {
            accumulateComposite<T, unsigned char>(records, channels, count, nullptr, progress);
            return;
        }
        withType(mask->type(),
                 [&](auto mt) { accumulateComposite<T, decltype(mt)>(records, channels, count, mask, progress); });
    });
}

// Every pair of data and mask type, for callers outside this file.
template void HistogramData::ChannelStat::accumulate<unsigned char, unsigned char>(const DataChannel&, const DataChannel*, ProgressData*);
// The header only declares these templates, so a type added to withType needs its pairs added here
// before code elsewhere can link against them.
template void HistogramData::accumulateComposite<unsigned char, unsigned char>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned char, unsigned short>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned char, unsigned short>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned char, float>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned char, float>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned char, double>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned char, double>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned short, unsigned char>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned short, unsigned char>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned short, unsigned short>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned short, unsigned short>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned short, float>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned short, float>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<unsigned short, double>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<unsigned short, double>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<float, unsigned char>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<float, unsigned char>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<float, unsigned short>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<float, unsigned short>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<float, float>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<float, float>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<float, double>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<float, double>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<double, unsigned char>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<double, unsigned char>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<double, unsigned short>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<double, unsigned short>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<double, float>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<double, float>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);
template void HistogramData::ChannelStat::accumulate<double, double>(const DataChannel&, const DataChannel*, ProgressData*);
template void HistogramData::accumulateComposite<double, double>(ChannelStat* const*, const DataChannel* const*, int, const DataChannel*, ProgressData*);

} // namespace Orvik::DataStorage
