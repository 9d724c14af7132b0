// Mask outlines: the scan against a per-pixel reference on masks that
// cross tiles and bands, the single pixel's order and flags, rectangle
// limits, linking (corners, holes, the shift onto the inside) and thinning.
#include "storage/Outline.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <tuple>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

void putMaskSample(DataChannel& ch, int x, int y, std::uint8_t v)
{
    DataChannel::TileReadWrite w(&ch, (y >> 6) * ch.tilesX() + (x >> 6));
    w.data()[(y & 63) * 64 + (x & 63)] = v;
}

std::uint8_t maskSample(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y >> 6) * ch.tilesX() + (x >> 6));
    if (r.isUniform()) {
        std::uint8_t v = 0;
        r.value(&v);
        return v;
    }
    return r.data()[(y & 63) * 64 + (x & 63)];
}

using UnitEdge = std::tuple<int, int, int, int, std::uint32_t>;

// Every segment cut into unit edges.
std::vector<UnitEdge> unitEdges(const std::vector<OutlineSegment>& segs)
{
    std::vector<UnitEdge> out;
    for (const OutlineSegment& s : segs) {
        const std::uint32_t f = s.flags & 3;
        if (f & kOutlineHorizontal) {
            EXPECT_EQ(s.y0, s.y1);
            for (int x = s.x0; x < s.x1; ++x)
                out.emplace_back(x, s.y0, x + 1, s.y0, f);
        } else {
            EXPECT_EQ(s.x0, s.x1);
            for (int y = s.y0; y < s.y1; ++y)
                out.emplace_back(s.x0, y, s.x0, y + 1, f);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The boundary pixel by pixel: every edge between an inside pixel and an
// outside one (beyond the channel counts as outside) that lies on the
// closed rectangle: edges on its border count from either side.
std::vector<UnitEdge> referenceEdges(const DataChannel& ch, const IRect& rect, int threshold)
{
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < ch.width() && y < ch.height() && maskSample(ch, x, y) > threshold;
    };
    auto keepH = [&](int x, int y) {
        return x >= rect.left && x + 1 <= rect.right && y >= rect.top && y <= rect.bottom;
    };
    auto keepV = [&](int x, int y) {
        return x >= rect.left && x <= rect.right && y >= rect.top && y + 1 <= rect.bottom;
    };
    std::vector<UnitEdge> out;
    for (int y = rect.top - 1; y <= rect.bottom; ++y)
        for (int x = rect.left - 1; x <= rect.right; ++x) {
            if (!inside(x, y))
                continue;
            if (!inside(x, y - 1) && keepH(x, y))
                out.emplace_back(x, y, x + 1, y, 2u);
            if (!inside(x, y + 1) && keepH(x, y + 1))
                out.emplace_back(x, y + 1, x + 1, y + 1, 3u);
            if (!inside(x - 1, y) && keepV(x, y))
                out.emplace_back(x, y, x, y + 1, 0u);
            if (!inside(x + 1, y) && keepV(x + 1, y))
                out.emplace_back(x + 1, y, x + 1, y + 1, 1u);
        }
    std::sort(out.begin(), out.end());
    return out;
}

struct Polyline {
    std::vector<OutlinePoint> points;
};

std::vector<Polyline> splitPolylines(const std::vector<OutlinePoint>& pts)
{
    std::vector<Polyline> out;
    std::size_t s = 0;
    while (s < pts.size()) {
        EXPECT_EQ(pts[s].x, kOutlineSeparatorX);
        EXPECT_EQ(pts[s].flags, kOutlineSeparatorFlags);
        const std::size_t end = std::size_t(pts[s].y);
        EXPECT_GT(end, s + 1);
        if (end <= s + 1 || end > pts.size())
            break;
        out.push_back({std::vector<OutlinePoint>(pts.begin() + std::ptrdiff_t(s) + 1,
                                                 pts.begin() + std::ptrdiff_t(end))});
        s = end;
    }
    return out;
}

} // namespace

TEST(Outline, SinglePixelOrderFlagsAndJoin)
{
    // Inside a tile, on tile and band borders, at the channel's corners.
    const int spots[][2] = {{5, 7}, {63, 64}, {64, 63}, {0, 0}, {129, 99}};
    for (const auto& p : spots) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        const int x = p[0], y = p[1];
        DataChannel ch({130, 100}, kTypeUInt8);
        putMaskSample(ch, x, y, 200);
        std::vector<OutlineSegment> segs;
        ch.traceOutline(ch.rect(), 127, segs);
        ASSERT_EQ(segs.size(), 4u);
        const int expected[4][5] = {{x, y, x + 1, y, 2},
                                    {x, y, x, y + 1, 0},
                                    {x + 1, y, x + 1, y + 1, 1},
                                    {x, y + 1, x + 1, y + 1, 3}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(segs[i].x0, expected[i][0]);
            EXPECT_EQ(segs[i].y0, expected[i][1]);
            EXPECT_EQ(segs[i].x1, expected[i][2]);
            EXPECT_EQ(segs[i].y1, expected[i][3]);
            EXPECT_EQ(segs[i].flags, std::uint32_t(expected[i][4]));
        }
        std::vector<OutlinePoint> pts;
        EXPECT_EQ(joinOutlineSegments(segs, pts), 1);
        ASSERT_EQ(pts.size(), 6u);
        EXPECT_EQ(pts[0].y, 6);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].x, x);
            EXPECT_EQ(pts[i].y, y);
        }
        for (const OutlineSegment& s : segs)
            EXPECT_TRUE(s.flags & kOutlineLinked);
    }
}

TEST(Outline, ScanMatchesPerPixelReference)
{
    // Random blobs over several tiles and bands, with uniform tiles inside
    // and outside and a uniform tile full of samples equal to the threshold.
    std::mt19937 rng(7);
    DataChannel ch({200, 170}, kTypeUInt8);
    const std::uint8_t full = 255, atThreshold = 127;
    ch.fillRect({64, 64, 128, 128}, &full);
    ch.fillRect({128, 0, 192, 64}, &atThreshold);
    std::uniform_int_distribution<int> coord(0, 199), size(1, 9), value(0, 255);
    for (int i = 0; i < 150; ++i) {
        const int x = coord(rng), y = coord(rng) % 170, w = size(rng), h = size(rng);
        const std::uint8_t v = std::uint8_t(value(rng));
        ch.fillRect({x, y, x + w, y + h}, &v);
    }
    const IRect rects[] = {ch.rect(), {30, 50, 140, 131}, {64, 0, 65, 170}, {190, 160, 400, 400}};
    for (const IRect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        std::vector<OutlineSegment> segs;
        ch.traceOutline(r, 127, segs);
        const IRect clipped = r.intersected(ch.rect());
        // Edges on the traced rectangle's border appear only where the channel changes there.
        std::vector<UnitEdge> expected = referenceEdges(ch, clipped, 127);
        std::vector<UnitEdge> got = unitEdges(segs);
        EXPECT_EQ(got, expected);

        std::vector<OutlinePoint> pts;
        const int n = joinOutlineSegments(segs, pts);
        if (r == ch.rect()) {
            // A whole trace links into closed polylines: separators + points = segments + 2 per polyline.
            EXPECT_EQ(pts.size(), segs.size() + 2 * std::size_t(n));
            EXPECT_EQ(splitPolylines(pts).size(), std::size_t(n));
        }
        for (const OutlineSegment& s : segs)
            EXPECT_TRUE(s.flags & kOutlineLinked);
    }
    // Thresholds at the ends of the range, and single samples just either side of them.
    for (int i = 0; i < 400; ++i) {
        const int x = coord(rng), y = coord(rng) % 170;
        putMaskSample(ch, x, y, std::uint8_t(i % 4 == 0 ? 0 : i % 4 == 1 ? 1 : i % 4 == 2 ? 254 : 255));
    }
    for (int threshold : {0, 1, 126, 128, 254, 255}) {
        SCOPED_TRACE(threshold);
        std::vector<OutlineSegment> segs;
        ch.traceOutline(ch.rect(), threshold, segs);
        EXPECT_EQ(unitEdges(segs), referenceEdges(ch, ch.rect(), threshold));
    }
}

TEST(Outline, WholeChannelThresholdAndRectangleLimits)
{
    DataChannel ch({150, 90}, kTypeUInt8);
    const std::uint8_t on = 128;
    ch.fillRect(ch.rect(), &on);
    std::vector<OutlineSegment> segs;
    ch.traceOutline(ch.rect(), 127, segs);
    EXPECT_EQ(segs.size(), 4u);
    std::vector<OutlinePoint> pts;
    EXPECT_EQ(joinOutlineSegments(segs, pts), 1);

    // Equal to the threshold is outside.
    ch.traceOutline(ch.rect(), 128, segs);
    EXPECT_TRUE(segs.empty());
    EXPECT_EQ(joinOutlineSegments(segs, pts), 0);
    EXPECT_TRUE(pts.empty());

    // Empty and outside rectangles give nothing; the trace clears what was there.
    segs.resize(3);
    ch.traceOutline({}, 127, segs);
    EXPECT_TRUE(segs.empty());
    ch.traceOutline({200, 0, 300, 50}, 127, segs);
    EXPECT_TRUE(segs.empty());

    // A block cut by the rectangle: no edge where the rectangle cuts it.
    DataChannel block({100, 100}, kTypeUInt8);
    block.fillRect({10, 10, 20, 20}, &on);
    block.traceOutline({0, 0, 15, 30}, 127, segs);
    EXPECT_EQ(unitEdges(segs), referenceEdges(block, {0, 0, 15, 30}, 127));
    for (const OutlineSegment& s : segs)
        EXPECT_FALSE(!(s.flags & kOutlineHorizontal) && s.x0 == 15);

    DataChannel wide({10, 10}, kTypeUInt16);
    EXPECT_THROW(wide.traceOutline(wide.rect(), 127, segs), std::invalid_argument);
}

TEST(Outline, CornersAndHolesGiveSeparatePolylines)
{
    // Two pixels meeting at a corner.
    DataChannel ch({20, 20}, kTypeUInt8);
    putMaskSample(ch, 3, 3, 255);
    putMaskSample(ch, 4, 4, 255);
    std::vector<OutlineSegment> segs;
    std::vector<OutlinePoint> pts;
    ch.traceOutline(ch.rect(), 127, segs);
    EXPECT_EQ(joinOutlineSegments(segs, pts), 2);
    for (const Polyline& p : splitPolylines(pts)) {
        EXPECT_EQ(p.points.size(), 5u);
        // Each collapses onto its own pixel.
        for (const OutlinePoint& q : p.points)
            EXPECT_EQ(q.x, p.points[0].x);
    }

    // A one-pixel hole in a 3x3 block: the outer square and the hole's square,
    // which after the shift runs over the pixels around the hole.
    DataChannel holed({20, 20}, kTypeUInt8);
    const std::uint8_t on = 255, off = 0;
    holed.fillRect({5, 5, 8, 8}, &on);
    holed.fillRect({6, 6, 7, 7}, &off);
    holed.traceOutline(holed.rect(), 127, segs);
    EXPECT_EQ(joinOutlineSegments(segs, pts), 2);
    const std::vector<Polyline> lines = splitPolylines(pts);
    ASSERT_EQ(lines.size(), 2u);
    for (const Polyline& p : lines) {
        const OutlinePoint& a = p.points.front();
        const OutlinePoint& b = p.points.back();
        EXPECT_TRUE(a.x == b.x && a.y == b.y);
    }
    // The outer square after the shift spans the block's pixels 5..7.
    auto minmax = [](const Polyline& p) {
        int lo = 1 << 30, hi = -(1 << 30);
        for (const OutlinePoint& q : p.points) {
            lo = std::min({lo, q.x, q.y});
            hi = std::max({hi, q.x, q.y});
        }
        return std::make_pair(lo, hi);
    };
    const auto outer = minmax(lines[0]);
    EXPECT_EQ(outer, std::make_pair(5, 7));
    // The hole's ring closes on the pixels around the hole: its corners are
    // those pixels' corners, the first and closing point included.
    std::vector<std::pair<int, int>> corners;
    for (const OutlinePoint& q : lines[1].points)
        corners.emplace_back(q.x, q.y);
    const std::vector<std::pair<int, int>> ring = {{5, 5}, {7, 5}, {7, 7}, {5, 7}, {5, 5}};
    EXPECT_EQ(corners, ring);
}

TEST(Outline, SimplifyKeepsShapeAndDropsNearlyStraightPoints)
{
    // An open polyline whose inner points lie within a pixel of the chord.
    const std::vector<OutlinePoint> open = {{kOutlineSeparatorX, 7, kOutlineSeparatorFlags},
                                            {0, 0, 0},
                                            {5, 1, 0},
                                            {10, 0, 0},
                                            {15, 1, 0},
                                            {20, 0, 0},
                                            {30, 0, 0}};
    std::vector<OutlinePoint> out;
    EXPECT_EQ(simplifyOutline(open, out, 0), 1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].y, 3);
    EXPECT_EQ(out[1].x, 0);
    EXPECT_EQ(out[2].x, 30);

    // A staircase traced from a disc keeps its polylines closed and thins them.
    DataChannel ch({200, 200}, kTypeUInt8);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 80 * 80 || (x > 180 && y > 180))
                putMaskSample(ch, x, y, 255);
    std::vector<OutlineSegment> segs;
    std::vector<OutlinePoint> pts;
    ch.traceOutline(ch.rect(), 127, segs);
    const int n = joinOutlineSegments(segs, pts);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(simplifyOutline(pts, out, n), 2);
    EXPECT_LT(out.size(), pts.size() / 2);
    const std::vector<Polyline> full = splitPolylines(pts), thin = splitPolylines(out);
    ASSERT_EQ(thin.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(thin[i].points.front().x, full[i].points.front().x);
        EXPECT_EQ(thin[i].points.back().y, full[i].points.back().y);
        EXPECT_GE(thin[i].points.size(), 4u);
    }
    // A one-pixel loop keeps its far corner: it lies farther than a pixel
    // from the point the loop starts and ends at.
    const std::vector<OutlinePoint> dot = {{kOutlineSeparatorX, 6, kOutlineSeparatorFlags},
                                           {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    std::vector<OutlinePoint> kept;
    EXPECT_EQ(simplifyOutline(dot, kept, 1), 1);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[2].x, 1);
    EXPECT_EQ(kept[2].y, 1);
    EXPECT_EQ(kept[3].x, 0);
    EXPECT_EQ(kept[3].y, 0);

    // A loop whose points all lie within a pixel of its start collapses onto it.
    const std::vector<OutlinePoint> pair = {{kOutlineSeparatorX, 4, kOutlineSeparatorFlags},
                                            {0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(simplifyOutline(pair, kept, 1), 1);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].y, 3);
    EXPECT_EQ(kept[1].x, 0);
    EXPECT_EQ(kept[2].x, 0);

    // The count walks the separators when not given; a count of one stops early.
    EXPECT_EQ(simplifyOutline(pts, out, 1), 1);
    EXPECT_EQ(splitPolylines(out).size(), 1u);
}
