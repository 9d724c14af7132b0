// Counting planes into HistogramData: record order, bin mapping, masks,
// the composite pass and the sum, cancellation.
#include "storage/DataChannel.h"
#include "storage/HistogramData.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// A type outside the first three falls through to the double code, so T must be one of the four
// sample types or its size will not match the code.
template <class T> constexpr int codeOf()
{
    return std::is_same_v<T, unsigned char>    ? kTypeUInt8
           : std::is_same_v<T, unsigned short> ? kTypeUInt16
           : std::is_same_v<T, float>          ? kTypeFloat
                                               : kTypeDouble;
}

template <class T> DataChannel channelOf(int w, int h, const std::vector<T>& v)
{
    DataChannel c(ISize{w, h}, codeOf<T>());
    // Rows are packed without padding, so the stride is the width in bytes. Only a pointer is
    // passed, so v must hold at least w * h samples.
    setData(c, IRect(0, 0, w, h), v.data(), unsigned(w * sizeof(T)));
    return c;
}

ChannelSet setOf(std::initializer_list<int> ids)
{
    std::uint32_t bits = 0;
    // Ids must stay below 32 for the shift to be defined; a repeated id is harmless because the
    // bits are ORed.
    for (const int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

std::vector<int> typesOf(HistogramData& h)
{
    std::vector<int> t;
    for (int i = 0; i < h.count(); ++i)
        t.push_back(h.channel(i).type());
    return t;
}

std::vector<std::int32_t> binsAt(std::initializer_list<std::pair<int, int>> entries)
{
    std::vector<std::int32_t> b(256, 0);
    // Counts for a repeated bin add up, so a test can list one entry per sample in sample order,
    // even when several fall into one bin.
    for (const auto& [bin, n] : entries)
        b[std::size_t(bin)] += n;
    return b;
}

// A plane of single-pixel-wide data: each channel from a list of samples.
template <class T> PixelPlane planeOf(const std::vector<std::pair<int, std::vector<T>>>& channels)
{
    PixelPlane p;
    // Each list becomes one row as wide as the list is long, so lists of unequal length give
    // channels of unequal size.
    for (const auto& [id, v] : channels)
        p.setChannel(id, channelOf<T>(int(v.size()), 1, v));
    return p;
}

} // namespace

TEST(HistogramCompute, RecordsComeInIdOrderThenLuminosityThenSum)
{
    struct Case {
        std::vector<int> ids, stored, records;
    };
    // Asking for gray (1) together with luminosity (25) stores gray alone, whereas luminosity by
    // itself is kept.
    const Case cases[] = {
        {{2, 3, 4, 24}, {2, 3, 4, 24}, {2, 3, 4, 24}},
        {{2, 3, 4, 13, 25}, {2, 3, 4, 13, 25}, {2, 3, 4, 13, 25}},
        {{1, 25}, {1}, {1}},
        {{25}, {25}, {25}},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> px = {10, 20};
        PixelPlane plane = planeOf<unsigned char>({{1, px}, {2, px}, {3, px}, {4, px}, {13, {255, 0}}});
        HistogramData h;
        std::uint32_t bits = 0;
        for (const int id : c.ids)
            bits |= 1u << id;
        h.setChannels(ChannelSet(bits));
        std::uint32_t stored = 0;
        for (const int id : c.stored)
            stored |= 1u << id;
        // Checked before compute, so the reduction of the request already happens in setChannels.
        EXPECT_EQ(h.channels().bits(), stored);
        h.compute(plane, nullptr);
        EXPECT_EQ(typesOf(h), c.records);
        EXPECT_FALSE(h.isDirty());
    }
}

TEST(HistogramCompute, CompositeAndSum)
{
    // The second pixel has alpha 0 and drops out of the colour and luminosity counts, which leaves
    // the single pixel (10, 20, 30).
    PixelPlane plane = planeOf<unsigned char>({{2, {10, 10}}, {3, {20, 40}}, {4, {30, 30}}, {13, {255, 0}}});
    HistogramData h;
    h.setChannels(setOf({2, 3, 4, 13, 25}));
    h.compute(plane, nullptr);
    ASSERT_EQ(h.count(), 5);
    EXPECT_EQ(h.channel(0).bins, binsAt({{10, 1}}));
    EXPECT_EQ(h.channel(1).bins, binsAt({{20, 1}}));
    EXPECT_EQ(h.channel(2).bins, binsAt({{30, 1}}));
    EXPECT_EQ(h.channel(3).bins, binsAt({{255, 1}, {0, 1}})); // alpha counts every pixel
    EXPECT_EQ(h.channel(4).bins, binsAt({{18, 1}}));          // (2990 + 11740 + 3420) div 1000

    HistogramData s;
    s.setChannels(setOf({2, 3, 4, 24}));
    s.compute(plane, nullptr);
    // The sum adds the bins of the three colour histograms; it does not bin the sum of the
    // samples, which would put the one pixel at 60.
    EXPECT_EQ(s.channel(3).bins, binsAt({{10, 1}, {20, 1}, {30, 1}}));
}

TEST(HistogramCompute, CmykRowsComplementOnlyInTheCompositePass)
{
    // With one 0 and one 255 in each ink, complementing only swaps the two counts; the one-pixel
    // plane further down shows the direction.
    const auto plane = planeOf<unsigned char>({{5, {0, 255}}, {6, {0, 255}}, {7, {0, 255}}, {8, {0, 255}}});
    HistogramData composite;
    composite.setChannels(setOf({5, 6, 7, 8, 25}));
    composite.compute(plane, nullptr);
    ASSERT_EQ(composite.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(composite.channel(i).bins, binsAt({{255, 1}, {0, 1}})) << i;
    HistogramData perChannel;
    perChannel.setChannels(setOf({5, 6, 7, 8}));
    perChannel.compute(plane, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(perChannel.channel(i).bins, binsAt({{0, 1}, {255, 1}})) << i;

    // Single pixels: (0, 0, 0, 0) composite lands in 255 everywhere.
    const auto white = planeOf<unsigned char>({{5, {0}}, {6, {0}}, {7, {0}}, {8, {0}}});
    HistogramData w;
    w.setChannels(setOf({5, 6, 7, 8, 25}));
    w.compute(white, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.channel(i).bins, binsAt({{255, 1}})) << i;
}

// Wide CMYK samples: the composite pass bins the complement of each ink,
// floor(255 * (full - v) / full), and the luminosity of equal complements
// lands in the same bin.
TEST(HistogramCompute, WideCmykCompositeBinsTheComplement)
{
    // The first argument only supplies the sample type T; its value is not used. The parameter
    // full is the sample value that counts as full scale.
    const auto check = [](auto zero, std::vector<double> samples, double full) {
        using T = decltype(zero);
        std::vector<T> v;
        for (const double s : samples)
            v.push_back(T(s));
        const auto plane = planeOf<T>({{5, v}, {6, v}, {7, v}, {8, v}});
        HistogramData h;
        h.setChannels(setOf({5, 6, 7, 8, 25}));
        h.compute(plane, nullptr);
        ASSERT_EQ(h.count(), 5);
        std::vector<std::int32_t> expected(256, 0);
        // The complement is taken before binning: 1000 gives floor(255 * 64535 / 65535) = 251,
        // whereas binning first and then taking 255 - 3 would give 252.
        for (const double s : samples)
            ++expected[std::size_t(std::floor(255.0 * (full - s) / full))];
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(h.channel(i).bins, expected) << full << " record " << i;
    };
    check((unsigned short)0, {0, 1000, 40000, 65000, 65535}, 65535.0);
    check(0.0, {0.0, 0.25, 0.6, 0.9, 1.0}, 1.0);
}

TEST(HistogramCompute, SamplesMapToBinsAndOutOfRangeClamps)
{
    {
        HistogramData h;
        h.setChannels(setOf({1}));
        // Sixteen-bit bins are 257 values wide: 256 still falls into bin 0, 257 opens bin 1, and
        // 65535 is the only value in bin 255.
        h.compute(planeOf<unsigned short>({{1, {256, 257, 65534, 65535}}}), nullptr);
        EXPECT_EQ(h.channel(0).bins, binsAt({{0, 1}, {1, 1}, {254, 1}, {255, 1}}));
    }
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    {
        HistogramData h;
        h.setChannels(setOf({1}));
        // Floats are scaled by 255 and truncated, so 0.5 gives 127.5 and lands in 127. Values
        // above 1 clamp to 255, negative ones to 0, and NaN goes to 0 as well; converting such
        // values to an integer unchecked would be undefined.
        h.compute(planeOf<float>({{1, {0.5f, 0.999f, 1.0f, -0.5f, 1.5f, inf, -inf, nan}}}), nullptr);
        EXPECT_EQ(h.channel(0).bins, binsAt({{127, 1}, {254, 1}, {255, 1}, {0, 1}, {255, 1}, {255, 1}, {0, 1}, {0, 1}}));
    }
    {
        const double dnan = std::numeric_limits<double>::quiet_NaN();
        HistogramData h;
        h.setChannels(setOf({1}));
        h.compute(planeOf<double>({{1, {0.5, 2.0, -3.0, dnan}}}), nullptr);
        EXPECT_EQ(h.channel(0).bins, binsAt({{127, 1}, {255, 1}, {0, 2}}));
    }
    {
        // The luminosity and the CMYK complement of such samples too.
        HistogramData h;
        h.setChannels(setOf({2, 3, 4, 25}));
        // A NaN in the colours carries through the weighted luma and must still end in bin 0,
        // while a luma of 4 clamps to 255.
        h.compute(planeOf<float>({{2, {nan, 4.0f}}, {3, {nan, 4.0f}}, {4, {nan, 4.0f}}}), nullptr);
        EXPECT_EQ(h.channel(3).bins, binsAt({{0, 1}, {255, 1}}));
        HistogramData c;
        c.setChannels(setOf({5, 6, 7, 8, 25}));
        // The complement turns the ends round: -2 becomes 3 and clamps to 255, while 3 becomes -2
        // and clamps to 0.
        c.compute(planeOf<float>({{5, {-2.0f, 3.0f}}, {6, {-2.0f, 3.0f}}, {7, {-2.0f, 3.0f}}, {8, {-2.0f, 3.0f}}}),
                  nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.channel(i).bins, binsAt({{255, 1}, {0, 1}})) << i;
    }
}

TEST(HistogramCompute, FloatAlphaMaskTest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A pixel is masked out when its alpha equals zero. Negative zero compares equal to zero, but
    // NaN does not, so a test for alpha > 0 would give a different count here.
    PixelPlane plane = planeOf<float>({{1, {0.5f, 0.5f, 0.5f}}, {13, {-0.0f, nan, 0.0f}}});
    HistogramData h;
    h.setChannels(setOf({1}));
    h.compute(plane, nullptr);
    EXPECT_EQ(h.channel(0).bins, binsAt({{127, 1}})); // only the NaN alpha counts
}

TEST(HistogramCompute, UniformDataUnderAPartlyZeroAlphaAddsTheUnmaskedCount)
{
    std::vector<unsigned char> data(64 * 64, 7), alpha(64 * 64, 0);
    // The positions i * 37 reach at most 3663, below 4096, so they are 100 distinct pixels, and
    // the values 1 to 100 are all nonzero.
    for (int i = 0; i < 100; ++i)
        alpha[std::size_t(i) * 37 % alpha.size()] = static_cast<unsigned char>(1 + i);
    PixelPlane plane;
    plane.setChannel(1, channelOf(64, 64, data));
    plane.setChannel(13, channelOf(64, 64, alpha));
    // The case depends on this: a uniform tile invites adding all 4096 pixels at once, but only
    // the 100 with nonzero alpha may count.
    ASSERT_TRUE(plane.getChannel(1)->isTileUniform(0));
    HistogramData h;
    h.setChannels(setOf({1}));
    h.compute(plane, nullptr);
    EXPECT_EQ(h.channel(0).bins, binsAt({{7, 100}}));
}

TEST(HistogramCompute, MissingChannelsAndMixedTypesCountNoGarbage)
{
    // Red is 8-bit, green and blue 16-bit: no composite pass, each channel
    // counted by itself, the luminosity stays zero.
    PixelPlane plane;
    plane.setChannel(2, channelOf<unsigned char>(2, 1, {10, 20}));
    plane.setChannel(3, channelOf<unsigned short>(2, 1, {257, 65535}));
    plane.setChannel(4, channelOf<unsigned short>(2, 1, {0, 0}));
    HistogramData h;
    h.setChannels(setOf({2, 3, 4, 25, 24}));
    h.compute(plane, nullptr);
    ASSERT_EQ(typesOf(h), (std::vector<int>{2, 3, 4, 25, 24}));
    EXPECT_EQ(h.channel(0).bins, binsAt({{10, 1}, {20, 1}}));
    EXPECT_EQ(h.channel(1).bins, binsAt({{1, 1}, {255, 1}}));
    // Luminosity needs all three colours in one pass, so it stays zero here although its record is
    // present.
    EXPECT_EQ(h.channel(3).bins, binsAt({}));
    // The sum still works without the composite pass because it is built from the counts of the
    // separate channels.
    EXPECT_EQ(h.channel(4).bins, binsAt({{10, 1}, {20, 1}, {1, 1}, {255, 1}, {0, 2}}));

    // One colour channel wider than the others: no composite pass reads
    // across the mismatch, so nothing is counted.
    PixelPlane ragged;
    ragged.setChannel(2, channelOf<unsigned char>(2, 1, {10, 20}));
    ragged.setChannel(3, channelOf<unsigned char>(2, 1, {30, 40}));
    ragged.setChannel(4, channelOf<unsigned char>(3, 1, {50, 60, 70}));
    // Unlike the mixed types above, mismatched sizes do not fall back to separate counting: red
    // and green stay at zero too, even though they agree with each other.
    HistogramData r;
    r.setChannels(setOf({2, 3, 4, 25}));
    r.compute(ragged, nullptr);
    ASSERT_EQ(r.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.channel(i).bins, binsAt({})) << i;

    // A requested channel the plane lacks keeps 256 zero bins.
    HistogramData m;
    m.setChannels(setOf({1, 14, 13}));
    m.compute(plane, nullptr);
    ASSERT_EQ(m.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.channel(i).bins, binsAt({})) << i;
}

TEST(HistogramCompute, SixtyFiveSquareMakesFourStepsAndCancelledCountsNothing)
{
    class Steps : public ProgressData {
    public:
        void step() override
        {
            // Counts the call and then forwards it, so the base class still does its own work for
            // each step.
            ++steps;
            ProgressData::step();
        }
        int steps = 0;
    };
    std::vector<unsigned char> v(65 * 65);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<unsigned char>(i);
    PixelPlane plane;
    plane.setChannel(1, channelOf(65, 65, v));
    HistogramData h;
    h.setChannels(setOf({1}));
    Steps progress;
    // A side of 65 runs one pixel past a 64-pixel tile, so the plane splits into 2 by 2 tiles with
    // one step for each.
    h.compute(plane, &progress);
    EXPECT_EQ(progress.steps, 4);
    EXPECT_EQ(h.channel(0).total(), 65 * 65);

    HistogramData c;
    c.setChannels(setOf({1, 24}));
    Steps cancelled;
    // Cancelled before the start, so compute stops at its first step. The records still exist with
    // zeroed bins, and the dirty flag tells that they hold no finished count.
    cancelled.cancel();
    c.compute(plane, &cancelled);
    EXPECT_EQ(cancelled.steps, 1);
    EXPECT_TRUE(c.isDirty());
    EXPECT_EQ(c.channel(0).bins, binsAt({}));
}

TEST(HistogramCompute, BinsSaturateInsteadOfWrapping)
{
    HistogramData::ChannelStat stat;
    // Prefilled bins show that accumulate adds to what is there instead of starting from zero. Bin
    // 3 has room for 10 more and receives 4096.
    stat.histogram.bins.assign(256, std::numeric_limits<std::int32_t>::max() - 10);
    const DataChannel c = channelOf<unsigned char>(64, 64, std::vector<unsigned char>(64 * 64, 3));
    stat.accumulate<unsigned char, unsigned char>(c, nullptr, nullptr);
    EXPECT_EQ(stat.histogram.bins[3], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(stat.histogram.bins[4], std::numeric_limits<std::int32_t>::max() - 10);
}

// More samples than a 32-bit count holds, all in one bin, still saturate.
TEST(HistogramCompute, MoreSamplesThanThirtyTwoBitsSaturate)
{
    // The plane has 65536 * 65537 = 2^32 + 65536 samples, so a 32-bit counter would wrap round to
    // 65536 and look plausible. Filling from one sample avoids a source buffer of 4 GB.
    DataChannel c(ISize{65536, 65537}, kTypeUInt8);
    const unsigned char v = 9;
    c.fillRect(c.rect(), &v);
    HistogramData::ChannelStat stat;
    stat.accumulate<unsigned char, unsigned char>(c, nullptr, nullptr);
    EXPECT_EQ(stat.histogram.bins[9], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(stat.histogram.bins[8], 0);
}

namespace {

// The luminosity bin: 255 times the BT.601 luma as a share of full scale,
// rounded down (16 bits: the luma in whole sample units first).
template <class T> int lumaReference(double r, double g, double b)
{
    // Example for 16 bits: (40000, 20000, 10000) has the luma 24840, and 24840 / 257 = 96.65 gives
    // bin 96.
    if constexpr (std::is_same_v<T, unsigned short>)
        return int(std::floor(255.0 * std::floor((299 * r + 587 * g + 114 * b) / 1000.0) / 65535.0));
    else
        return int(std::floor(255.0 * (0.299 * r + 0.587 * g + 0.114 * b)));
}

template <class T> void luminosityBins(const std::vector<std::array<double, 3>>& rgb)
{
    std::vector<T> r, g, b;
    std::vector<std::int32_t> want(256, 0);
    for (const auto& p : rgb) {
        r.push_back(T(p[0]));
        g.push_back(T(p[1]));
        b.push_back(T(p[2]));
        // The reference uses the original doubles, not the samples converted to T, so inputs must
        // keep clear of bin edges where that rounding could matter.
        ++want[std::size_t(lumaReference<T>(p[0], p[1], p[2]))];
    }
    const PixelPlane plane = planeOf<T>({{2, r}, {3, g}, {4, b}});
    HistogramData h;
    h.setChannels(setOf({2, 3, 4, 25}));
    h.compute(plane, nullptr);
    ASSERT_EQ(h.count(), 4);
    EXPECT_EQ(h.channel(3).bins, want) << codeOf<T>();
}

} // namespace

TEST(HistogramCompute, LuminosityOfEveryElementType)
{
    luminosityBins<unsigned short>({{40000, 20000, 10000}, {32768, 32768, 32768}, {65535, 65535, 65535},
                                    {1000, 60000, 3000}, {0, 0, 65535}});
    // These lumas lie well inside their bins (the first is 0.3506 * 255 = 89.4), so float rounding
    // cannot move them to a neighbour.
    const std::vector<std::array<double, 3>> unit = {{0.9, 0.1, 0.2}, {0.2, 0.5, 0.8}, {0.05, 0.05, 0.95},
                                                     {0.33, 0.66, 0.99}, {0.7, 0.3, 0.0}};
    luminosityBins<float>(unit);
    luminosityBins<double>(unit);
}
