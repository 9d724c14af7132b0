#pragma once

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

// Channel histograms. The records and their display operations; the
// counting of planes fills them.
class HistogramData {
public:
    // One channel's counts with statistics computed on first use.
    class Histogram {
    public:
        std::vector<std::int32_t> bins;

        int type() const { return m_type; }
        void setType(int id) { m_type = id; }
        // The count that fills a picture's height: the largest bin, at most
        // four times the mean of the non-empty bins; 0 when nothing is
        // counted. Cached until the bins are replaced by resample().
        int displayMax();
        // The number of counted samples.
        int total()
        {
            displayMax();
            return m_total;
        }
        int max() const { return m_max; }
        int mean() const { return m_mean; }
        // Writes this histogram spread over (count above the bins) or
        // gathered into count bins. A count below 1 or a histogram without
        // bins gives an empty one of the same type.
        void resample(Histogram& out, int count) const;
        void swap(Histogram& other) noexcept;
        // Bins changed by hand: statistics are computed again on next use.
        void invalidate() { m_displayMax = -1; }

    private:
        int m_type = 0;
        int m_max = 0;
        int m_mean = 0;
        int m_total = 0;
        int m_displayMax = -1;
    };
};

} // namespace Orvik::DataStorage
