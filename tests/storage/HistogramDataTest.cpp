#include "storage/HistogramData.h"

#include <gtest/gtest.h>

using Orvik::DataStorage::HistogramData;
using Hist = HistogramData::Histogram;

namespace {

Hist histogramOf(std::vector<std::int32_t> bins, int type = 2)
{
    Hist h;
    h.bins = std::move(bins);
    h.setType(type);
    return h;
}

} // namespace

TEST(HistogramRecord, DisplayMaxIsTheLargestBinCappedAtFourMeans)
{
    struct Case {
        std::vector<std::int32_t> bins;
        int displayMax, max, mean, total;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{0, 0, 0}, 0, 0, 0, 0},
        {{0, 5, 0, 3}, 5, 5, 4, 8},        // below the cap
        {{1, 1, 1, 1, 1, 100}, 68, 100, 17, 105}, // a spike: 4 * (105 / 6)
        {{0, 7, 0, 0}, 7, 7, 7, 7},
        {{1000, 1, 1}, 1000, 1000, 334, 1002},           // 4 * 334 above the largest
        {{10000, 1, 1, 1, 1}, 8000, 10000, 2000, 10004}, // capped at 4 * 2000
    };
    for (const Case& c : cases) {
        Hist h = histogramOf(c.bins);
        EXPECT_EQ(h.displayMax(), c.displayMax);
        EXPECT_EQ(h.max(), c.max);
        EXPECT_EQ(h.mean(), c.mean);
        EXPECT_EQ(h.total(), c.total);
    }
    // Cached: bins changed behind its back keep the old answer until invalidated.
    Hist h = histogramOf({0, 4});
    EXPECT_EQ(h.displayMax(), 4);
    h.bins[0] = 100;
    EXPECT_EQ(h.displayMax(), 4);
    h.invalidate();
    EXPECT_EQ(h.displayMax(), 100);
    // A histogram found empty is cached as well.
    Hist empty = histogramOf({0, 0});
    EXPECT_EQ(empty.displayMax(), 0);
    empty.bins[1] = 9;
    EXPECT_EQ(empty.displayMax(), 0);
    empty.invalidate();
    EXPECT_EQ(empty.displayMax(), 9);
}

TEST(HistogramRecord, ResampleSpreadsAndGathers)
{
    struct Case {
        std::vector<std::int32_t> in;
        int count;
        std::vector<std::int32_t> out;
    };
    const Case cases[] = {
        {{3, 7}, 4, {3, 3, 7, 7}},         // spread: repeated, not divided
        {{1, 2, 3}, 7, {1, 1, 1, 2, 2, 3, 3}},
        {{1, 2, 3, 4}, 2, {3, 7}},         // gathered on bin borders
        // A straddling bin is split by its shares, each product truncated
        // on its own: 0.4999... of 10 gives 4, so a count can be lost.
        {{10, 10, 10}, 2, {15, 14}},
        {{9, 9, 9, 9, 9}, 3, {15, 14, 14}},
    };
    for (const Case& c : cases) {
        const Hist h = histogramOf(c.in, 4);
        Hist out;
        h.resample(out, c.count);
        EXPECT_EQ(out.bins, c.out) << c.count;
        EXPECT_EQ(out.type(), 4);
    }
    // The same count copies, statistics included.
    Hist h = histogramOf({2, 6});
    h.displayMax();
    Hist same;
    h.resample(same, 2);
    EXPECT_EQ(same.bins, h.bins);
    EXPECT_EQ(same.mean(), 4);
    // Nothing to resample gives an empty record, never a fault.
    Hist empty;
    histogramOf({}).resample(empty, 10);
    EXPECT_TRUE(empty.bins.empty());
    histogramOf({1, 2}).resample(empty, 0);
    EXPECT_TRUE(empty.bins.empty());
    EXPECT_EQ(empty.displayMax(), 0);
}

TEST(HistogramRecord, ResampleOfTheFullRecord)
{
    Hist h;
    h.bins.resize(256);
    for (int i = 0; i < 256; ++i)
        h.bins[std::size_t(i)] = (i * 37) % 101;
    h.setType(3);
    const int cached = h.displayMax();

    Hist same;
    h.resample(same, 256);
    EXPECT_EQ(same.bins, h.bins);
    EXPECT_EQ(same.displayMax(), cached);

    Hist wide;
    h.resample(wide, 512);
    ASSERT_EQ(wide.bins.size(), 512u);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(wide.bins[std::size_t(i)], h.bins[std::size_t(i / 2)]) << i;

    Hist half;
    h.resample(half, 128);
    ASSERT_EQ(half.bins.size(), 128u);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(half.bins[std::size_t(i)], h.bins[std::size_t(2 * i)] + h.bins[std::size_t(2 * i + 1)]) << i;

    // Straddling bins are split and each share truncated: nothing is gained.
    Hist narrow;
    h.resample(narrow, 100);
    ASSERT_EQ(narrow.bins.size(), 100u);
    EXPECT_LE(narrow.total(), h.total());
    EXPECT_GT(narrow.total(), h.total() - 256);
}
