#pragma once

#include "storage/ElementTypes.h"
#include "storage/RefCounted.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// 256-bin histograms of chosen channels of a plane, one record per channel,
// with two derived ones: id 24, the bin-by-bin sum of the counted channels,
// and id 25, the luminosity (BT.601 luma of red, green and blue, or of the
// complemented cyan, magenta and yellow). Pixels whose alpha is zero count
// in no histogram but the alpha's own. A user selects channels, computes
// once for a plane, copies the histograms out and discards the object.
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
        friend class HistogramData;
        // 256 zero bins, statistics not computed.
        void clear();

        int m_type = 0;
        int m_max = 0;
        int m_mean = 0;
        int m_total = 0;
        int m_displayMax = -1;
    };

    // One channel's record, shared copy-on-write between HistogramData objects.
    struct ChannelStat : RefCounted<MultiThreadedLocks> {
        Histogram histogram;

        // Adds the channel's samples to the bins, skipping pixels whose mask
        // sample is zero (no mask: every pixel). T and M are the data and
        // mask element types. Bins saturate at the 32-bit maximum.
        template <class T, class M>
        void accumulate(const DataChannel& channel, const DataChannel* mask, ProgressData* progress);
    };
    using StatPtr = SharedPtr<ChannelStat>;

    HistogramData();
    ~HistogramData();
    HistogramData(const HistogramData&) = delete;
    HistogramData& operator=(const HistogramData&) = delete;

    // Selects the channels to count; id 25 is dropped from a set of several
    // ids whose colour channels are neither RGB nor CMYK.
    void setChannels(ChannelSet set);
    ChannelSet channels() const { return m_channels; }
    bool isDirty() const { return m_dirty; }

    // Counts the selected channels of plane; nothing when already done
    // since the last setChannels. Records come in ascending id order, then
    // luminosity, then sum. A selected channel the plane lacks keeps 256
    // zero bins. A cancelled progress record stops it (the data stays dirty).
    void compute(const PixelPlane& plane, ProgressData* progress);

    int count() const { return int(m_records.size()); }
    Histogram& channel(int i) { return m_records[std::size_t(i)].detach()->histogram; }

    // Counts channel into the record of id with the mask (null: none).
    void countChannel(int id, const DataChannel& channel, const DataChannel* mask, ProgressData* progress);
    // One sweep over the colour channels of an RGB (count 3) or CMYK
    // (count 4, complemented) plane: records[0..count-1] get the channels,
    // records[count] the luminosity. The channels must share one type.
    static void countComposite(ChannelStat* const* records, const DataChannel* const* channels, int count,
                               const DataChannel* mask, ProgressData* progress);
    template <class T, class M>
    static void accumulateComposite(ChannelStat* const* records, const DataChannel* const* channels, int count,
                                    const DataChannel* mask, ProgressData* progress);

private:
    // The record of id, detached; null when there is none.
    ChannelStat* record(int id);
    // The record of id, created at the end of the list when missing, detached and cleared.
    void resetRecord(int id);

    ChannelSet m_channels;
    bool m_dirty = true;
    std::vector<StatPtr> m_records;
};

} // namespace Orvik::DataStorage
