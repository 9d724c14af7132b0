// Region labelling against a plain flood-fill labelling, and the shapes that
// stress the tile seams: a U joined only in a lower tile, corner contacts,
// uniform tiles of either kind.
#include "storage/LabelRegions.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// Result of labelRegions copied out of its channel: one label per sample, row by row without
// padding, and the region records in the order they were returned.
struct Labelled {
    std::vector<std::uint32_t> labels;
    std::vector<RegionRecord> regions;
};

// Runs labelRegions on a tightly packed w by h map. Samples equal to the given value belong to no
// region. The label channel is passed in default-constructed, so the size checks show that the
// call gives it the source's dimensions. Failures here use EXPECT because ASSERT cannot be used in
// a function that returns a value.
Labelled labelOf(const std::vector<std::uint8_t>& src, int w, int h, std::uint8_t value)
{
    DataChannel c({w, h}, kTypeUInt8);
    setData(c, c.rect(), src.data(), unsigned(w));
    DataChannel labels;
    Labelled out;
    EXPECT_TRUE(labelRegions(labels, out.regions, c, value));
    EXPECT_EQ(labels.width(), w);
    EXPECT_EQ(labels.height(), h);
    out.labels.resize(src.size());
    // The row stride is in bytes: four per 32-bit label, against one per sample for the source
    // above.
    getData(labels, labels.rect(), out.labels.data(), unsigned(w) * 4);
    return out;
}

// Flood fill: region index per sample (-1 for value), areas and bounds.
struct Brute {
    // Holds an index into area and bounds, which grow together by one entry per region.
    std::vector<int> region;
    std::vector<int> area;
    std::vector<IRect> bounds;
};

// Scans row by row and starts a breadth-first fill at each sample that is neither the value nor
// already claimed. Region indices therefore follow the order in which the scan first meets each
// region.
Brute floodLabels(const std::vector<std::uint8_t>& src, int w, int h, std::uint8_t value)
{
    Brute b;
    b.region.assign(src.size(), -1);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            if (src[std::size_t(sy * w + sx)] == value || b.region[std::size_t(sy * w + sx)] >= 0)
                continue;
            const int id = int(b.area.size());
            b.area.push_back(0);
            b.bounds.push_back({sx, sy, sx + 1, sy + 1});
            std::deque<IPoint> q{{sx, sy}};
            // A sample is claimed when it is queued, not when it is taken out. Otherwise two
            // neighbours could both queue it and its area would be counted twice.
            b.region[std::size_t(sy * w + sx)] = id;
            while (!q.empty()) {
                const IPoint p = q.front();
                q.pop_front();
                ++b.area[std::size_t(id)];
                b.bounds[std::size_t(id)] |= IRect{p.x, p.y, p.x + 1, p.y + 1};
                // Only the four edge neighbours count, so samples that touch at a corner stay in
                // separate regions.
                const IPoint next[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
                for (const IPoint& n : next) {
                    if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h)
                        continue;
                    const std::size_t i = std::size_t(n.y * w + n.x);
                    if (src[i] != value && b.region[i] < 0) {
                        b.region[i] = id;
                        q.push_back(n);
                    }
                }
            }
        }
    return b;
}

// Compares the two labellings without expecting equal numbers, since labels may have gaps and the
// reference counts from 0. It builds a map from label to reference region and uses it to pair up
// the records. A failed ASSERT leaves only this helper; the calling test goes on.
void expectSameLabelling(const std::vector<std::uint8_t>& src, int w, int h, std::uint8_t value)
{
    const Labelled got = labelOf(src, w, h, value);
    const Brute want = floodLabels(src, w, h, value);
    ASSERT_EQ(got.regions.size(), want.area.size());
    std::map<std::uint32_t, int> toBrute;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (want.region[i] < 0) {
            ASSERT_EQ(got.labels[i], 0u) << i;
            continue;
        }
        ASSERT_NE(got.labels[i], 0u) << i;
        // emplace keeps an existing entry, so the first sample with a label fixes its region and
        // every later sample with that label must agree.
        const auto it = toBrute.emplace(got.labels[i], want.region[i]).first;
        ASSERT_EQ(it->second, want.region[i]) << "one label spans two regions at " << i;
    }
    ASSERT_EQ(toBrute.size(), want.area.size()); // and so one label per region
    for (std::size_t i = 0; i < got.regions.size(); ++i) {
        const RegionRecord& r = got.regions[i];
        if (i > 0) {
            EXPECT_LT(got.regions[i - 1].label, r.label);
        }
        // The records must name labels that occur in the samples: at() throws for one that was
        // never seen.
        const int b = toBrute.at(std::uint32_t(r.label));
        EXPECT_EQ(r.area, want.area[std::size_t(b)]) << r.label;
        EXPECT_EQ(r.bounds, want.bounds[std::size_t(b)]) << r.label;
    }
}

// Makes a map of zeros with the given half-open rectangles set to fill. The rectangles are not
// clipped, so they must lie within w by h.
std::vector<std::uint8_t> grid(int w, int h, std::initializer_list<IRect> fills, std::uint8_t fill)
{
    std::vector<std::uint8_t> v(std::size_t(w * h), 0);
    for (const IRect& r : fills)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                v[std::size_t(y * w + x)] = fill;
    return v;
}

} // namespace

TEST(LabelRegions, MatchesFloodFillOnRandomMaps)
{
    // The fixed seed makes each run produce the same maps.
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        // Widths of 70 to 219 and heights of 40 to 189 give two to four tile columns and one to
        // three tile rows, mostly with partial tiles at the right and bottom.
        const int w = 70 + int(rng() % 150);
        const int h = 40 + int(rng() % 150);
        const int density = 30 + int(rng() % 45);
        std::vector<std::uint8_t> src(std::size_t(w * h));
        for (auto& s : src)
            s = int(rng() % 100) < density ? 255 : std::uint8_t(rng() % 3);
        // Whole tiles of either kind, so uniform tiles meet sample tiles.
        for (int k = 0; k < 3; ++k) {
            // Rounding up includes the partial last tile: a width of 70 gives (70 + 63) / 64 = 2
            // columns. The loops below cut such a tile off at the map's edge.
            const int tx = int(rng() % unsigned((w + 63) / 64));
            const int ty = int(rng() % unsigned((h + 63) / 64));
            const std::uint8_t v = rng() % 2 ? 255 : 1;
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                    src[std::size_t(y * w + x)] = v;
        }
        expectSameLabelling(src, w, h, 255);
    }
}

TEST(LabelRegions, AllEqualAndNoneEqual)
{
    const Labelled all = labelOf(std::vector<std::uint8_t>(130 * 70, 255), 130, 70, 255);
    EXPECT_TRUE(all.regions.empty());
    EXPECT_TRUE(std::all_of(all.labels.begin(), all.labels.end(), [](auto l) { return l == 0; }));

    // The map covers parts of 3 by 2 tiles, so the area of 9100 also shows that tile space beyond
    // the channel is not counted.
    const Labelled none = labelOf(std::vector<std::uint8_t>(130 * 70, 3), 130, 70, 255);
    ASSERT_EQ(none.regions.size(), 1u);
    EXPECT_EQ(none.regions[0].bounds, (IRect{0, 0, 130, 70}));
    EXPECT_EQ(none.regions[0].area, 130 * 70);
}

TEST(LabelRegions, SeamShapes)
{
    // A U whose arms (tile columns 0 and 2) meet only in the bottom tile row,
    // split by a uniform tile of the value; corner contacts; isolated pieces.
    const int w = 192, h = 160;
    // Rows 0 to 127 start as 255. The loop then clears the two outer tile columns and leaves the
    // middle one uniform, while rows 128 to 159 stay 0 and join the arms.
    auto u = grid(w, h, {{0, 0, 192, 128}}, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < 64 || x >= 128) && y < 128)
                u[std::size_t(y * w + x)] = (x % 7 == 3 && y % 5 == 1) ? 255 : 0;
    expectSameLabelling(u, w, h, 255);
    const Labelled got = labelOf(u, w, h, 255);
    ASSERT_EQ(got.regions.size(), 1u);
    EXPECT_EQ(got.regions[0].bounds, (IRect{0, 0, 192, 160}));

    // Diagonal contacts only, across a tile corner and inside a tile.
    auto diag = grid(w, h, {{63, 63, 64, 64}, {64, 64, 65, 65}, {10, 10, 11, 11}, {11, 11, 12, 12}}, 7);
    // Here the value is 0 and the four samples of 7 are the regions. Joining across corners would
    // leave two regions instead of four.
    const Labelled d = labelOf(diag, w, h, 0);
    EXPECT_EQ(d.regions.size(), 4u);
    for (const RegionRecord& r : d.regions)
        EXPECT_EQ(r.area, 1);
    expectSameLabelling(diag, w, h, 0);
}

TEST(LabelRegions, LabelsMayHaveGaps)
{
    // A V: the arms take labels 1 and 2, meet in row 2 and keep 1; the next
    // region takes 3.
    const int w = 8, h = 4;
    const std::vector<std::uint8_t> v = {
        1, 0, 0, 1, 0, 0, 0, 0, //
        1, 0, 0, 1, 0, 0, 0, 0, //
        1, 1, 1, 1, 0, 0, 0, 0, //
        0, 0, 0, 0, 0, 1, 1, 0,
    };
    const Labelled got = labelOf(v, w, h, 0);
    ASSERT_EQ(got.regions.size(), 2u);
    EXPECT_EQ(got.regions[0].label, 1);
    // Both arms count towards the surviving label: two samples each in rows 0 and 1, plus four in
    // row 2.
    EXPECT_EQ(got.regions[0].area, 8);
    // Label 2 is not handed out again, so a label is no index into the records: label 3 sits at
    // position 1.
    EXPECT_EQ(got.regions[1].label, 3);
    // The top of the right arm was labelled 2 before the arms met, and must read 1 in the finished
    // map.
    EXPECT_EQ(got.labels[3], 1u);
}
