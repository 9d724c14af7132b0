/*
 * Derives input black and white points from histograms and writes them into a map of levels.
 * compute first sets each working channel on its own through points; unless the algorithm is 2, it
 * then replaces the pairs by one weighted pair for RGB and CMYK, or opens a and b to the full
 * range for Lab. The combining step reads what the first step stored, so their order matters.
 */
#include "document/adjustments/AutoColorCorrection.h"

namespace Orvik::Document {

using DataStorage::HistogramData;

int AutoColorCorrection::colorModel(std::uint32_t channels)
{
    // Keeps bits 1 to 12. The tests below accept subsets, so red alone counts as RGB; the empty
    // set would pass them too and is therefore handled first.
    const std::uint32_t c = channels & 0x1FFEu;
    constexpr std::uint32_t rgb = 0x1Cu, lab = 0xE00u, cmyk = 0x1E0u;
    if (c == 0)
        return 0;
    if ((c & ~rgb) == 0)
        return 2;
    if ((c & ~lab) == 0)
        return 4;
    if ((c & ~cmyk) == 0)
        return 3;
    if (c == (1u << 1))
        return 1;
    if (c == (1u << 12))
        return 5;
    return 0;
}

namespace {

const HistogramData::Histogram* find(const std::vector<HistogramData::Histogram>& list, int id)
{
    for (const HistogramData::Histogram& h : list)
        if (h.type() == id)
            return &h;
    return nullptr;
}

// The black point: first bin from below at which the running sum reaches
// the threshold; the white point likewise from above, as its lower edge.
void points(const HistogramData::Histogram& h, float lowClip, float highClip, LevelsParams& p)
{
    const int n = int(h.bins.size());
    std::int64_t total = 0;
    for (std::int32_t b : h.bins)
        total += std::uint32_t(b);
    // The clip is a percentage: 200000 counts at 0.5 give a threshold of 1000.
    const auto threshold = [total](float clip) { return std::int64_t(float(total) * 0.01f * clip); };
    const std::int64_t L = threshold(lowClip), H = threshold(highClip);
    int k = 0;
    std::int64_t s = 0;
    // Stops before the last bin, so k ends at n - 1 at most and srcDark stays below 1. With 256
    // bins, stopping at bin 10 gives 10 / 256, about 0.039.
    for (k = 0; k <= n - 2; ++k) {
        s += std::uint32_t(h.bins[std::size_t(k)]);
        if (s >= L)
            break;
    }
    p.srcDark = float(k) / float(n);
    s = 0;
    for (k = n - 1; k >= 0; --k) {
        s += std::uint32_t(h.bins[std::size_t(k)]);
        if (s >= H)
            break;
    }
    p.srcLight = float(k) / float(n);
    // Gamma and output range are reset as well, so earlier settings of this channel do not
    // survive.
    p.gamma = 1.f;
    p.dstDark = 0.f;
    p.dstLight = 1.f;
}

} // namespace

void AutoColorCorrection::compute(const Options& options, std::uint32_t channels,
                                  const std::vector<HistogramData::Histogram>& histograms,
                                  Adjustment_Levels::ChannelMap& levels)
{
    const int model = colorModel(channels);
    std::uint32_t working = channels & 0x1FFEu;
    if (model == 3)
        working &= ~(1u << 8); // black ink is never changed
    // Low ink values are the highlights.
    const float lowClip = model == 3 ? options.highlightsClip : options.shadowsClip;
    const float highClip = model == 3 ? options.shadowsClip : options.highlightsClip;
    for (int id = 1; id <= 12; ++id) {
        if (!(working & (1u << id)))
            continue;
        const HistogramData::Histogram* h = find(histograms, id);
        if (!h || h->bins.empty())
            continue;
        points(*h, lowClip, highClip, levels[id]);
    }
    if (options.algorithm == 2)
        return;
    // Combines three channels with luminance weights, through the complements for inks. Dark
    // points 0.1, 0.2 and 0.3 for r, g and b give 0.03 + 0.118 + 0.033 = 0.181. A channel outside
    // the working set still counts with the entry the map holds for it.
    const auto weighted = [&levels](int r, int g, int b, bool inks, float LevelsParams::*field) {
        const double R = double(levels[r].*field), G = double(levels[g].*field), B = double(levels[b].*field);
        if (inks)
            return float(1 - (0.59 * (1 - G) + 0.30 * (1 - R) + 0.11 * (1 - B)));
        return float(0.59 * G + 0.30 * R + 0.11 * B);
    };
    switch (model) {
    case 2:
    case 3: {
        // The first of three consecutive ids: 2 for RGB, 5 for the CMYK inks.
        const int r = model == 2 ? 2 : 5;
        // Both values are computed before the loop overwrites the entries they come from.
        const float D = weighted(r, r + 1, r + 2, model == 3, &LevelsParams::srcDark);
        const float W = weighted(r, r + 1, r + 2, model == 3, &LevelsParams::srcLight);
        for (int id = 1; id <= 12; ++id)
            if (working & (1u << id)) {
                levels[id].srcDark = D;
                levels[id].srcLight = W;
            }
        break;
    }
    case 4:
        // Stretching a and b separately would shift the colour balance, so only lightness keeps
        // its computed points.
        for (int id : {10, 11})
            if (working & (1u << id)) {
                levels[id].srcDark = 0.f;
                levels[id].srcLight = 1.f;
            }
        break;
    default:
        // Gray has nothing to combine; Indexed and mixed sets have no rule.
        break;
    }
}

} // namespace Orvik::Document
