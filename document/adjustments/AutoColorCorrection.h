#pragma once
// Automatic levels and curves: black and white input points of every
// colour channel from its histogram, keeping a small share of the pixels
// outside them, per channel or combined into one pair for all channels.

#include "document/adjustments/Adjustment_Levels.h"
#include "storage/HistogramData.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document {

class AutoColorCorrection {
public:
    struct Options {
        int algorithm = 1;           // 2: per channel; any other value combines
        float shadowsClip = 0.1f;    // percent of the total below the black point
        float highlightsClip = 0.1f; // percent of the total above the white point
    };

    // The colour model of a channel set's colour bits: 0 none or a mix,
    // 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed.
    static int colorModel(std::uint32_t channels);

    // Sets the levels of every colour channel of channels (Black excepted
    // in CMYK) from the first histogram of its id in histograms. A channel
    // without histogram keeps its entry as it was; the combined step is
    // skipped for per-channel work, Gray, Indexed and mixed sets. Entries
    // of other ids are left alone.
    static void compute(const Options& options, std::uint32_t channels,
                        const std::vector<DataStorage::HistogramData::Histogram>& histograms,
                        Adjustment_Levels::ChannelMap& levels);
};

} // namespace Orvik::Document
