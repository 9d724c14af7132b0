#include "storage/HistogramData.h"

#include <algorithm>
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
    m_displayMax = int(std::clamp<std::int64_t>(4 * std::int64_t(m_mean), 0, m_max));
    return m_displayMax;
}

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

void HistogramData::Histogram::swap(Histogram& other) noexcept
{
    bins.swap(other.bins);
    std::swap(m_type, other.m_type);
    std::swap(m_max, other.m_max);
    std::swap(m_mean, other.m_mean);
    std::swap(m_total, other.m_total);
    std::swap(m_displayMax, other.m_displayMax);
}

} // namespace Orvik::DataStorage
