/*
 * Selects, fills and interprets the channel histograms. setChannels marks the object dirty;
 * compute then resets a record for each selected id, counts the colour channels together or one by
 * one, and builds the sum last, from the finished records. Writers reach a record through a
 * detach, so a copy shared with another object is not changed. Statistics are lazy: -1 in
 * m_displayMax means not computed, and displayMax fills all four values together.
 */
#include "storage/HistogramData.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Orvik::DataStorage {

int HistogramData::Histogram::displayMax()
{
    if (m_displayMax >= 0)
        return m_displayMax;
    // A histogram found empty keeps answering 0.
    m_max = m_mean = m_total = m_displayMax = 0;
    std::int64_t total = 0;
    int nonEmpty = 0, largest = 0;
    for (const std::int32_t c : bins) {
        if (c == 0)
            continue;
        largest = std::max(largest, int(c));
        total += c;
        ++nonEmpty;
    }
    if (nonEmpty == 0)
        return 0;
    // Counts of one channel of one plane stay far inside 32 bits; a sum of
    // hand-filled bins is clamped rather than wrapped.
    m_total = int(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
    m_max = largest;
    m_mean = int(std::clamp<std::int64_t>(total / nonEmpty, INT32_MIN, INT32_MAX));
    // Keeps one tall peak from flattening the picture: a bin of 1000 beside 99 bins of 1 has mean
    // 1099 / 100 = 10, so the result is 40. An even histogram is limited by its largest bin
    // instead.
    m_displayMax = int(std::clamp<std::int64_t>(4 * std::int64_t(m_mean), 0, m_max));
    return m_displayMax;
}

// The result is built in r and moved out at the end, so out may be this same histogram. Only the
// equal-size copy carries cached statistics along.
void HistogramData::Histogram::resample(Histogram& out, int count) const
{
    const int n = int(bins.size());
    if (count == n) {
        out = *this;
        return;
    }
    Histogram r;
    r.m_type = m_type;
    if (count < 1 || n == 0) {
        out = std::move(r);
        return;
    }
    r.bins.assign(std::size_t(count), 0);
    if (count > n) {
        // Spreading repeats counts; it never divides them.
        const double step = double(n) / count;
        double p = 0.0;
        // p grows by repeated addition, so the index is held at n - 1 in case rounding carries it
        // over. From 256 to 512 bins, outputs 0 and 1 both repeat source bin 0.
        for (int i = 0; i < count; ++i, p += step)
            r.bins[std::size_t(i)] = bins[std::size_t(std::min(int(p), n - 1))];
    } else {
        // Gathering splits a source bin that straddles two output bins by
        // the share on each side.
        const double c = double(count) / n;
        double p = 0.0;
        for (int i = 0; i < n; ++i) {
            const std::int32_t v = bins[std::size_t(i)];
            const int lo = int(p);
            p += c;
            const int hi = int(p);
            // With 3 bins gathered into 2, c is 0.667: bin 0 goes to output 0, bin 1 ends at p =
            // 1.333 and is halved, bin 2 goes to output 1. The test on count keeps the last bin
            // from writing past the end.
            if (lo == hi || hi >= count) {
                r.bins[std::size_t(lo)] += v;
            } else {
                const double f = (p - hi) / c;
                r.bins[std::size_t(lo)] += std::int32_t((1.0 - f) * v);
                r.bins[std::size_t(hi)] += std::int32_t(v * f);
            }
        }
    }
    out = std::move(r);
}

// m_type is kept, so a record still answers to its id after a reset.
void HistogramData::Histogram::clear()
{
    bins.assign(256, 0);
    m_max = m_mean = m_total = 0;
    m_displayMax = -1;
}

void HistogramData::Histogram::swap(Histogram& other) noexcept
{
    bins.swap(other.bins);
    std::swap(m_type, other.m_type);
    std::swap(m_max, other.m_max);
    std::swap(m_mean, other.m_mean);
    std::swap(m_total, other.m_total);
    std::swap(m_displayMax, other.m_displayMax);
}

HistogramData::HistogramData() = default;
HistogramData::~HistogramData() = default;

void HistogramData::setChannels(ChannelSet set)
{
    m_dirty = true;
    if (set.contains(kChUserType7) && __builtin_popcount(set.bits()) > 1) {
        const int model = colorModelOf(set);
        if (model != 2 && model != 3)
            set = ChannelSet(set.bits() & ~(1u << kChUserType7));
    }
    m_channels = set;
}

HistogramData::ChannelStat* HistogramData::record(int id)
{
    // r must be a reference, so that detach acts on the list's own pointer.
    for (StatPtr& r : m_records)
        if (r->histogram.type() == id)
            return r.detach();
    return nullptr;
}

void HistogramData::resetRecord(int id)
{
    ChannelStat* stat = record(id);
    if (!stat) {
        m_records.push_back(StatPtr::make());
        stat = m_records.back().detach();
        stat->histogram.setType(id);
    }
    stat->histogram.clear();
}

void HistogramData::compute(const PixelPlane& plane, ProgressData* progress)
{
    if (!m_dirty)
        return;
    constexpr int kSum = 24, kLuminosity = kChUserType7;
    const ChannelSet set = m_channels;
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const StatPtr& r) { return !set.contains(r->histogram.type()); }),
                    m_records.end());
    // All records are zeroed before any pass, so a channel the plane lacks needs no further
    // handling. New records go to the end of the list, so on an empty list these three steps set
    // the order.
    for (const int id : set)
        if (id != kSum && id != kLuminosity)
            resetRecord(id);
    if (set.contains(kLuminosity))
        resetRecord(kLuminosity);
    if (set.contains(kSum))
        resetRecord(kSum);

    // The composite pass reads every colour channel with one element type:
    // it runs only when they are all present and share it; otherwise they
    // are counted one by one and the luminosity stays zero.
    const ChannelSet colour(set.bits() & kColorGroupMask);
    const int model = colorModelOf(colour);
    bool composite = set.contains(kLuminosity) && (model == 2 || model == 3);
    int compositeType = 0;
    for (const int id : colour) {
        if (!composite)
            break;
        const DataChannel* ch = plane.getChannel(id);
        if (!ch || (compositeType != 0 && ch->type() != compositeType))
            composite = false;
        else
            compositeType = ch->type();
    }
    std::uint32_t perChannel = set.bits() & ~((1u << kSum) | (1u << kLuminosity));
    if (composite)
        perChannel &= ~colour.bits();

    const auto stage = ProgressData::scopedStage(progress);
    // Equal shares that add up to 1: RGB with alpha and luminosity needs one alpha pass and one
    // composite pass, so each weighs 0.5.
    const int passes = __builtin_popcount(perChannel) + (composite ? 1 : 0);
    const double weight = passes > 0 ? 1.0 / passes : 0.0;
    const DataChannel* mask = plane.getChannel(kChAlpha);
    const auto cancelled = [&] { return progress && progress->isCancelled(); };

    for (const int id : ChannelSet(perChannel)) {
        if (progress)
            progress->beginPhase(weight);
        if (const DataChannel* ch = plane.getChannel(id)) {
            // Alpha is counted without a mask; masked by itself it would lose its zero samples.
            if (id == kChAlpha)
                countChannel(id, *ch, nullptr, progress);
            else
                countChannel(id, *ch, mask, progress);
        }
        // Returning here leaves m_dirty set, so the next compute clears the records and counts
        // from the start.
        if (cancelled())
            return;
    }
    if (composite) {
        ChannelStat* records[5] = {};
        const DataChannel* channels[4] = {};
        int n = 0;
        for (const int id : colour) {
            records[n] = record(id);
            channels[n++] = plane.getChannel(id);
        }
        // n now equals the number of colour channels, so the luminosity lands right after them,
        // where countComposite expects it.
        records[n] = record(kLuminosity);
        if (progress)
            progress->beginPhase(weight);
        countComposite(records, channels, n, mask, progress);
        if (cancelled())
            return;
    }
    if (ChannelStat* sum = record(kSum)) {
        sum->histogram.clear();
        // After a composite pass only the colour channels are summed; otherwise every channel
        // counted on its own is, alpha included. Both sets exclude ids 24 and 25, so the sum never
        // adds itself or the luminosity.
        const std::uint32_t parts = composite ? colour.bits() : perChannel;
        std::vector<std::int64_t> total(sum->histogram.bins.size(), 0);
        for (const StatPtr& r : m_records) {
            if (!ChannelSet(parts).contains(r->histogram.type()) || r->histogram.bins.size() != total.size())
                continue;
            for (std::size_t b = 0; b < total.size(); ++b)
                total[b] += r->histogram.bins[b];
        }
        for (std::size_t b = 0; b < total.size(); ++b)
            sum->histogram.bins[b] =
                std::int32_t(std::min<std::int64_t>(total[b], std::numeric_limits<std::int32_t>::max()));
    }
    m_dirty = false;
}

} // namespace Orvik::DataStorage
