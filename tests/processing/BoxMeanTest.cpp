// The region box mean against a direct mean over the window cut at the
// border, radius limits, untouched outside, in place, and the strip cache.

#include "ChannelHelpers.h"

#include "processing/BoxMean.h"
#include "processing/StripCache.h"
#include "support/LogCapture.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

double directMean(const Elements& ch, int x, int y, int rx, int ry)
{
    double s = 0;
    int n = 0;
    for (int v = std::max(0, y - ry); v <= std::min(ch.height() - 1, y + ry); ++v)
        for (int u = std::max(0, x - rx); u <= std::min(ch.width() - 1, x + rx); ++u) {
            s += ch(u, v);
            ++n;
        }
    return s / n;
}

DataChannel randomFloat(ISize size, unsigned seed)
{
    DataChannel ch(size, -3);
    std::mt19937 rng(seed);
    Orvik::TestSupport::Uniform<float> v(0.0f, 1.0f);
    fillAll(ch, [&](int, int) { return v(rng); });
    return ch;
}

} // namespace

TEST(BoxMean, MatchesTheDirectMeanInsideTheRegion)
{
    const ISize size{150, 200};
    const DataChannel src = randomFloat(size, 1);
    const Elements source(src);
    for (std::uint32_t r : {0u, 1u, 5u, 70u, 75u, 100u, 1000000u}) {
        DataChannel dst(size, -3);
        const float marker = -1.0f;
        dst.fillRect(dst.rect(), &marker);
        Region region(IRect(0, 0, 40, 30));
        region.add(IRect(100, 120, 150, 200));
        region.add(IRect(-20, 180, 10, 260)); // partly outside
        boxMean(dst, src, r, region);
        // Radii of at least half the size are lowered to half minus 1.
        const int rx = std::min<int>(int(std::min<std::uint32_t>(r, 1000)), size.width / 2 - 1);
        const int ry = std::min<int>(int(std::min<std::uint32_t>(r, 1000)), size.height / 2 - 1);
        for (int y = 0; y < size.height; y += 3)
            for (int x = 0; x < size.width; x += 3) {
                bool inside = false;
                for (const IRect& q : region.rects())
                    inside = inside || (x >= q.left && x < q.right && y >= q.top && y < q.bottom);
                if (inside)
                    ASSERT_NEAR(elementAt(dst, x, y), directMean(source, x, y, rx, ry), 2e-5) << r << " " << x << "," << y;
                else
                    ASSERT_EQ(elementAt(dst, x, y), -1.0) << x << "," << y;
            }
    }
    // Corner with radius 1: the mean of its 2 x 2 neighbourhood.
    DataChannel corner(size, -3);
    boxMean(corner, src, 1, Region(IRect(0, 0, 1, 1)));
    EXPECT_NEAR(elementAt(corner, 0, 0),
                (elementAt(src, 0, 0) + elementAt(src, 1, 0) + elementAt(src, 0, 1) + elementAt(src, 1, 1)) / 4, 1e-6);
}

TEST(BoxMean, InPlaceReadsTheOriginalAndTypesAreChecked)
{
    const ISize size{90, 150};
    const DataChannel src = randomFloat(size, 2);
    // Two rectangles, the second reading columns the first wrote: the rows
    // written back between them must not be read as the source.
    Region twoParts(IRect(0, 0, 40, 150));
    twoParts.add(IRect(42, 0, 90, 150));
    for (const Region& part : {Region(IRect(0, 0, 90, 150)), twoParts}) {
        DataChannel separate(size, -3), inPlace(src);
        boxMean(separate, src, 3, part);
        boxMean(inPlace, inPlace, 3, part);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                bool inside = false;
                for (const IRect& q : part.rects())
                    inside = inside || q.contains(x, y);
                ASSERT_EQ(elementAt(inPlace, x, y), elementAt(inside ? separate : src, x, y)) << x << "," << y;
            }
    }
    const Region region(IRect(0, 0, 90, 150));

    DataChannel bytes(size, -1), small(ISize{10, 10}, -3);
    EXPECT_THROW(boxMean(bytes, src, 1, region), std::invalid_argument);
    EXPECT_THROW(boxMean(small, src, 1, region), std::invalid_argument);

    // One element wide: the radius becomes 0 on that axis.
    const DataChannel thin = randomFloat(ISize{1, 50}, 3);
    DataChannel thinOut(ISize{1, 50}, -3);
    boxMean(thinOut, thin, 2, Region(IRect(0, 0, 1, 50)));
    EXPECT_NEAR(elementAt(thinOut, 0, 10), directMean(Elements(thin), 0, 10, 0, 2), 1e-6);
}

TEST(BoxMean, CancelKeepsRowsDone)
{
    const ISize size{64, 300};
    const DataChannel src = randomFloat(size, 4);
    DataChannel dst(size, -3);
    ProgressData progress;
    progress.cancel();
    boxMean(dst, src, 2, Region(dst.rect()), &progress);
    float v = 1.0f;
    EXPECT_TRUE(dst.isUniform(&v));
    EXPECT_EQ(v, 0.0f);
}

TEST(BoxMean, ProgressCountsTheRowsOfTheRegion)
{
    // The stage counts the rows of the rectangles (30 + 50); each rectangle
    // steps once for its first sums and once per row.
    const DataChannel src = randomFloat(ISize{64, 100}, 7);
    DataChannel dst(src.size(), -3);
    ProgressData progress(true);
    Region region(IRect(0, 0, 10, 30));
    region.add(IRect(20, 40, 64, 90));
    boxMean(dst, src, 2, region, &progress);
    EXPECT_EQ(progress.stepCount(), 80);
    EXPECT_EQ(progress.stepsDone(), 82);
}

TEST(StripCache, ReusesEntriesInTurnAndWritesBack)
{
    const ISize size{70, 300}; // five strips
    DataChannel ch = randomFloat(size, 5);
    const double before = elementAt(ch, 3, 200);
    {
        StripCache cache(size, 65, ch); // a window of two strips: three entries
        EXPECT_EQ(cache.entryCount(), 3);
        StripCache::Entry& e = cache.strip(130);
        EXPECT_EQ(e.strip, 2);
        EXPECT_EQ(&cache.strip(129), &e);
        e.row(130)[5] = 42.0f;
        e.dirty = true;
        cache.strip(0);
        cache.strip(64);
        cache.strip(200); // reuses the entry of strip 2: written back first
        EXPECT_EQ(elementAt(ch, 5, 130), 42.0);
        EXPECT_EQ(cache.strip(200).row(200)[3], float(before));
        // Strip 2 again: read afresh, not the entry that now holds strip 3.
        EXPECT_EQ(cache.strip(130).strip, 2);
        EXPECT_EQ(cache.strip(130).row(130)[5], 42.0f);
        EXPECT_EQ(cache.strip(200).strip, 3);
        cache.strip(200).row(201)[0] = 7.0f;
        cache.strip(200).dirty = true;
    }
    EXPECT_EQ(elementAt(ch, 0, 201), 7.0); // the destructor wrote it back
    const DataChannel& readOnly = ch;
    StripCache ro(size, 1, readOnly);
    EXPECT_THROW(ro.strip(400), std::out_of_range);

    // Four entries: four strips loaded in a row stay cached together, and a
    // fifth replaces the first loaded.
    DataChannel tall = randomFloat(ISize{8, 384}, 8);
    StripCache four(tall.size(), 129, tall);
    ASSERT_EQ(four.entryCount(), 4);
    StripCache::Entry* held[4];
    for (int k = 0; k < 4; ++k)
        held[k] = &four.strip(64 * k);
    EXPECT_EQ(std::set<StripCache::Entry*>(held, held + 4).size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(&four.strip(64 * k), held[k]) << k;
        EXPECT_EQ(held[k]->strip, k);
    }
    EXPECT_EQ(&four.strip(256), held[0]);

    // Only a float channel covering the size is cached.
    const DataChannel bytes(size, -1), narrow(ISize{69, 300}, -3), shallow(ISize{70, 299}, -3);
    for (const DataChannel* bad : {&bytes, &narrow, &shallow})
        EXPECT_THROW(StripCache(size, 1, *bad), std::invalid_argument) << bad->type() << " " << bad->width();
}

TEST(StripCache, LostWriteBackIsLoggedOnDestruction)
{
    const ISize size{70, 100};
    const DataChannel ch = randomFloat(size, 6);
    Orvik::Test::CriticalLogCapture log;
    {
        StripCache ro(size, 1, ch);
        ro.strip(10).dirty = true; // cannot be written back: read-only
    }
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_TRUE(log.records().front().contains(QStringLiteral("not written back"))) << log.records().front().toStdString();
}
