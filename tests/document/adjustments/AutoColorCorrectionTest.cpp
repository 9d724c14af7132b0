/*
 * Feeds hand-made histograms to AutoColorCorrection::compute and checks the levels entries it
 * writes into a channel map. Each histogram carries a channel id, and the dark and light points
 * found in it come back as bin / 256. Algorithm 2 gives a channel its own points, while algorithm
 * 1 combines the points of a colour model's channels with fixed weights. The tests go from one
 * channel to RGB, then to the special cases of CMYK and Lab, and end with absent histograms and
 * mixed channel sets.
 */
#include "document/adjustments/AutoColorCorrection.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;
using Histogram = Orvik::DataStorage::HistogramData::Histogram;

namespace {

// The id stored as the type ties the bins to a channel; the order in which histograms are passed
// does not, as the mixed set at the end shows by passing channel 2 before channel 1.
Histogram histogram(int id, std::vector<std::int32_t> bins)
{
    Histogram h;
    h.setType(id);
    h.bins = std::move(bins);
    return h;
}

// 256 bins, count pixels in each of the given bins.
Histogram spike(int id, std::initializer_list<int> at, int count)
{
    std::vector<std::int32_t> bins(256, 0);
    for (int k : at)
        bins[std::size_t(k)] = count;
    return histogram(id, bins);
}

// The clips are percentages of the pixel count, so 0.1f means one pixel in a thousand.
AutoColorCorrection::Options options(int algorithm, float shadows, float highlights)
{
    AutoColorCorrection::Options o;
    o.algorithm = algorithm;
    o.shadowsClip = shadows;
    o.highlightsClip = highlights;
    return o;
}

TEST(AutoColorCorrection, ColourModelOfASet)
{
    struct Row {
        std::uint32_t set;
        int model;
    };
    // Extra channel 13 does not change the model of Lab, but a set that mixes two models, such as
    // RGB with channel 1 or with ink 5 (0x20), gives 0.
    const Row rows[] = {{0, 0},          {1u << 13, 0}, {kRGB, 2},    {1u << 3, 2},  {kLab | (1u << 13), 4},
                        {kCMYK, 3},      {1u << 8, 3},  {1u << 1, 1}, {1u << 12, 5}, {kRGB | (1u << 1), 0},
                        {kRGB | 0x20, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(AutoColorCorrection::colorModel(r.set), r.model) << r.set;
    const AutoColorCorrection::Options def;
    EXPECT_EQ(def.algorithm, 1);
    EXPECT_EQ(def.shadowsClip, 0.1f);
    EXPECT_EQ(def.highlightsClip, 0.1f);
}

TEST(AutoColorCorrection, PointsOfOneChannel)
{
    struct Row {
        Histogram h;
        AutoColorCorrection::Options o;
        float dark, light;
    };
    std::vector<std::int32_t> ramp(256);
    for (int k = 0; k < 256; ++k)
        ramp[std::size_t(k)] = 1000;
    // Clip thresholds are whole pixels: 0.1% of 2000 is 2, which bin 77 exceeds from both ends,
    // while 0.1% of 500 is less than one pixel and becomes 0. A zero threshold or an empty
    // histogram gives the full range, 0 to 255 / 256.
    const Row rows[] = {
        {histogram(1, ramp), options(2, 0, 0), 0.f, 255.f / 256}, // clip 0
        {histogram(1, std::vector<std::int32_t>(256, 0)), options(2, 0.1f, 0.1f), 0.f, 255.f / 256},
        {spike(1, {77}, 2000), options(2, 0.1f, 0.1f), 77.f / 256, 77.f / 256},
        {spike(1, {77}, 500), options(2, 0.1f, 0.1f), 0.f, 255.f / 256}, // thresholds of 0
        // 256000 pixels: 1% leaves 2560 below, reached in bin 2; above, bin 253.
        {histogram(1, ramp), options(2, 1, 1), 2.f / 256, 253.f / 256},
        {spike(1, {0, 255}, 1000), options(2, 5, 5), 0.f, 255.f / 256},
    };
    for (const Row& r : rows) {
        Adjustment_Levels::ChannelMap map;
        // Starts away from neutral so that a gamma or output left unreset would show. Channel 0 is
        // outside the set passed to compute and must survive.
        map[1] = LevelsParams{0.3f, 0.7f, 2.f, 0.1f, 0.9f};
        map[0] = LevelsParams{0.2f, 0.8f, 1.5f, 0.f, 1.f};
        AutoColorCorrection::compute(r.o, 1u << 1, {r.h}, map);
        EXPECT_EQ(map[1].srcDark, r.dark);
        EXPECT_EQ(map[1].srcLight, r.light);
        EXPECT_TRUE(map[1].gamma == 1 && map[1].dstDark == 0 && map[1].dstLight == 1)
            << "gamma and outputs reset";
        EXPECT_TRUE(map[0].isEqual(LevelsParams{0.2f, 0.8f, 1.5f, 0.f, 1.f})) << "other ids untouched";
    }
}

TEST(AutoColorCorrection, CombinedAndPerChannelRGB)
{
    const std::vector<Histogram> h = {spike(2, {40, 200}, 5000), spike(3, {10, 250}, 5000),
                                      spike(4, {90, 120}, 5000)};
    Adjustment_Levels::ChannelMap per;
    AutoColorCorrection::compute(options(2, 0.1f, 0.1f), kRGB, h, per);
    EXPECT_EQ(per[2].srcDark, 40.f / 256);
    EXPECT_EQ(per[3].srcLight, 250.f / 256);
    EXPECT_EQ(per[4].srcDark, 90.f / 256);
    Adjustment_Levels::ChannelMap mono;
    AutoColorCorrection::compute(options(1, 0.1f, 0.1f), kRGB, h, mono);
    // The dark points 40, 10 and 90 combine to (12 + 5.9 + 9.9) / 256, about 0.109, and all three
    // channels get the same pair, which keeps their balance.
    const float D = float(0.30 * 40 / 256 + 0.59 * 10 / 256 + 0.11 * 90 / 256);
    const float W = float(0.30 * 200 / 256 + 0.59 * 250 / 256 + 0.11 * 120 / 256);
    for (int id : {2, 3, 4}) {
        EXPECT_NEAR(mono[id].srcDark, D, 1e-6) << id;
        EXPECT_NEAR(mono[id].srcLight, W, 1e-6) << id;
    }
}

TEST(AutoColorCorrection, CmykKeepsBlackAndSwapsClips)
{
    // The shadows clip acts on the high ink end: 1% of 10000 reaches past
    // the 50 pixels at 250 but not past the 50 at 5.
    std::vector<std::int32_t> bins(256, 0);
    bins[5] = 50;
    bins[100] = 9900;
    bins[250] = 50;
    const std::vector<Histogram> h = {histogram(5, bins), histogram(6, bins), histogram(7, bins),
                                      histogram(8, bins)};
    Adjustment_Levels::ChannelMap map;
    // At the low end the highlights clip of 0.1% is 10 pixels, which the 50 in bin 5 exceed. At
    // the high end the shadows clip of 1% is 100 pixels, so the search passes bin 250 and stops at
    // 100.
    AutoColorCorrection::compute(options(2, 1, 0.1f), kCMYK, h, map);
    // Asked with count, because map[8] would itself create the entry.
    EXPECT_EQ(map.count(8), 0u) << "Black is not created";
    EXPECT_EQ(map[5].srcDark, 5.f / 256);
    EXPECT_EQ(map[5].srcLight, 100.f / 256);
    map[8] = LevelsParams{0.5f, 0.6f, 1.f, 0.f, 1.f};
    AutoColorCorrection::compute(options(1, 1, 0.1f), kCMYK, h, map);
    EXPECT_TRUE(map[8].isEqual(LevelsParams{0.5f, 0.6f, 1.f, 0.f, 1.f})) << "Black is not changed";
    // Inks are weighted as complements and turned back. The weights add up to 1 and the three
    // histograms are equal, so this comes to 5 / 256.
    const float D = float(1 - (0.59 * (1 - 5.0 / 256) + 0.30 * (1 - 5.0 / 256) + 0.11 * (1 - 5.0 / 256)));
    EXPECT_NEAR(map[6].srcDark, D, 1e-6);
}

TEST(AutoColorCorrection, LabAndMissingHistograms)
{
    const std::vector<Histogram> h = {spike(9, {30, 220}, 5000), spike(10, {60, 190}, 5000),
                                      spike(11, {70, 180}, 5000)};
    Adjustment_Levels::ChannelMap mono;
    AutoColorCorrection::compute(options(1, 0.1f, 0.1f), kLab, h, mono);
    EXPECT_EQ(mono[9].srcDark, 30.f / 256);
    EXPECT_EQ(mono[9].srcLight, 220.f / 256);
    // When combined, Lab takes its points from L alone, and a and b get the neutral range 0 to 1.
    for (int id : {10, 11})
        EXPECT_TRUE(mono[id].srcDark == 0 && mono[id].srcLight == 1) << id;
    Adjustment_Levels::ChannelMap per;
    AutoColorCorrection::compute(options(2, 0.1f, 0.1f), kLab, h, per);
    EXPECT_EQ(per[10].srcDark, 60.f / 256);

    // Without a histogram a channel keeps its entry (or gets none).
    Adjustment_Levels::ChannelMap map;
    map[3] = LevelsParams{0.3f, 0.7f, 2.f, 0.1f, 0.9f};
    AutoColorCorrection::compute(options(2, 0.1f, 0.1f), kRGB, {spike(2, {40}, 5000)}, map);
    EXPECT_TRUE(map[3].isEqual(LevelsParams{0.3f, 0.7f, 2.f, 0.1f, 0.9f}));
    EXPECT_EQ(map.count(4), 0u);
    EXPECT_EQ(map[2].srcDark, 40.f / 256);
    // Indexed and mixed sets are not combined.
    Adjustment_Levels::ChannelMap mixed;
    // The set has model 0, so algorithm 1 falls back to separate points for each channel.
    AutoColorCorrection::compute(options(1, 0.1f, 0.1f), kRGB | (1u << 1),
                                 {spike(2, {40}, 5000), spike(1, {9}, 5000)}, mixed);
    EXPECT_EQ(mixed[1].srcDark, 9.f / 256);
    EXPECT_EQ(mixed[2].srcDark, 40.f / 256);
}

} // namespace
