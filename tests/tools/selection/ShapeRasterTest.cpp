/*
 * Checks the functions that draw rectangles, ellipses and polygons into a mask, soften the mask
 * and merge it into a selection. Most tests draw into a fresh channel, then compare its bytes, or
 * the rectangle the call returned, with numbers worked out by hand. The ellipse is instead
 * compared with a second, slower implementation kept here, so a change to its rules has to be made
 * in both places. Merging takes two calls: a plan is made from the mode and the two areas in
 * document coordinates, and the merge then applies that plan to the selection channel.
 */
#include "tools/selection/ShapeRaster.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Orvik::DPoint;
using Orvik::DRect;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::DataStorage::DataChannel;
using Orvik::DataStorage::ProgressData;
namespace SR = Orvik::ShapeRaster;

namespace {

// Copies the whole channel into a vector without padding: the row stride equals the width, so the
// sample at (x, y) is v[y * width + x]. The tests index by that formula.
std::vector<std::uint8_t> shapeSamples(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width()) * c.height());
    Orvik::DataStorage::getData(c, c.rect(), v.data(), unsigned(c.width()));
    return v;
}

// The reverse of shapeSamples: v must hold width * height bytes in the same row order, as its size
// is not checked here.
void putShapeSamples(DataChannel& c, const std::vector<std::uint8_t>& v)
{
    Orvik::DataStorage::setData(c, c.rect(), v.data(), unsigned(c.width()));
}

// The ellipse rules evaluated pixel by pixel, without any tile logic.
std::vector<std::uint8_t> referenceEllipse(ISize size, const DRect& box, bool antialias)
{
    std::vector<std::uint8_t> out(std::size_t(size.width) * size.height, 0);
    // Left and top are floored, right and bottom are rounded with halves going up, and the result
    // is clipped to the document. The box (5.3, 7.8, 40.6, 30.2) gives columns 5 to 40 and rows 7
    // to 29.
    const IRect r = IRect::intersected(IRect(int(std::floor(box.left)), int(std::floor(box.top)),
                                             int(std::floor(box.right + 0.5)), int(std::floor(box.bottom + 0.5))),
                                       IRect(0, 0, size.width, size.height));
    const float cx = float((box.left + box.right) / 2), cy = float((box.top + box.bottom) / 2);
    const float rx = float((box.right - box.left) / 2), ry = float((box.bottom - box.top) / 2);
    const auto inside = [&](float x, float y) {
        const float a = (x - cx) / rx, b = (y - cy) / ry;
        return a * a + b * b <= 1.0f;
    };
    // The margin is just over half a pixel's diagonal (0.7071), the farthest a pixel's corner lies
    // from its centre. It is capped at the smaller radius so that rx - m and ry - m never become
    // negative.
    const float m = std::min({rx, ry, 0.71f});
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            std::uint8_t& o = out[std::size_t(y) * size.width + x];
            if (!antialias) {
                o = inside(float(x) + 0.5f, float(y) + 0.5f) ? 255 : 0;
                continue;
            }
            const float u = float(x) + 0.5f - cx, v = float(y) + 0.5f - cy;
            const float a = u / (rx + m), b = v / (ry + m);
            // A centre outside the ellipse grown by the margin leaves the pixel at 0 without
            // sampling it.
            if (a * a + b * b > 1.0f)
                continue;
            // A centre inside the ellipse shrunk by the margin makes the pixel full. When the
            // margin equals a radius, the division by zero gives infinity or NaN; the comparison
            // is then false and the pixel is sampled below.
            const float ai = u / (rx - m), bi = v / (ry - m);
            if (ai * ai + bi * bi <= 1.0f) {
                o = 255;
                continue;
            }
            // Rim pixels are measured with 81 samples at the centres of a 9 by 9 grid: 1/18, 3/18
            // and so on up to 17/18. With 40 samples inside, 255 * 40 / 81 = 125.9, which is
            // stored as 126.
            int n = 0;
            for (int j = 0; j < 9; ++j)
                for (int i = 0; i < 9; ++i)
                    n += inside(float(x) + float(2 * i + 1) / 18.0f, float(y) + float(2 * j + 1) / 18.0f);
            o = std::uint8_t(std::lround(255.0 * n / 81.0));
        }
    }
    return out;
}

} // namespace

TEST(ShapeRaster, RectangleTruncatesTopLeftAndRoundsBottomRight)
{
    // The box (10.2, 10.7, 20.4, 20.6) becomes (10, 10, 20, 21): 10.7 is cut down to 10, while
    // 20.6 rounds up to 21. Right and bottom are exclusive, so column 19 and row 20 are the last
    // ones filled.
    DataChannel mask(ISize{40, 40}, -1);
    const IRect written = SR::rasterRectangle(mask, DRect(10.2, 10.7, 20.4, 20.6), nullptr);
    EXPECT_EQ(written, IRect(10, 10, 20, 21));
    const auto v = shapeSamples(mask);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(v[std::size_t(y) * 40 + x], (x >= 10 && x < 20 && y >= 10 && y < 21) ? 255 : 0) << x << "," << y;
    // Right and bottom on a half round up.
    EXPECT_EQ(SR::shapeClipRect(DRect(1.0, 1.0, 5.5, 7.5), ISize{40, 40}), IRect(1, 1, 6, 8));
    // Just below the half, 5.49 + 0.5 = 5.99 still floors to 5.
    EXPECT_EQ(SR::shapeClipRect(DRect(1.0, 1.0, 5.49, 7.49), ISize{40, 40}), IRect(1, 1, 5, 7));
}

// Each box is drawn with hard and with smooth edges. The sizes and positions are chosen to reach
// different paths through the tiles, which the reference knows nothing about.
TEST(ShapeRaster, EllipseMatchesPerPixelRules)
{
    struct Case {
        const char* name;
        ISize size;
        DRect box;
    };
    const Case cases[] = {
        {"inside one tile", {64, 64}, DRect(5.3, 7.8, 40.6, 30.2)},
        {"across tiles", {300, 200}, DRect(12.4, 3.1, 281.7, 190.9)},
        {"beyond the document", {150, 130}, DRect(-60.5, -20.25, 200.75, 170.5)},
        {"thin", {128, 128}, DRect(10.0, 50.0, 110.0, 50.6)},
        {"tiny", {16, 16}, DRect(4.1, 4.1, 4.6, 4.9)},
        // Tall and narrow: it pokes into tiles between their outside corners.
        {"poking into tiles", {256, 256}, DRect(76.2, 40.3, 115.9, 216.8)},
        // The rim passes exactly through the centres of (0, 1) and (4, 1): inside.
        {"rim through centres", {8, 4}, DRect(0.5, 0.0, 4.5, 3.0)},
        // The clipped box ends in the first column of the second tile.
        {"into one more column", {128, 64}, DRect(0.0, 0.0, 65.0, 41.0)},
        {"into one more row", {64, 128}, DRect(0.0, 0.0, 41.0, 65.0)},
        // Every tile lies wholly inside.
        {"covering the document", {100, 100}, DRect(-200.0, -200.0, 300.0, 300.0)},
    };
    for (const Case& c : cases) {
        for (const bool aa : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (aa ? " anti-aliased" : " hard"));
            DataChannel mask(c.size, -1);
            const IRect written = SR::rasterEllipse(mask, c.box, aa, nullptr);
            const auto want = referenceEllipse(c.size, c.box, aa);
            const auto got = shapeSamples(mask);
            // Mismatches are counted instead of asserted one by one, so a broken case reports a
            // single number under its trace name.
            int diff = 0;
            bool any = false;
            for (std::size_t i = 0; i < got.size(); ++i) {
                diff += got[i] != want[i];
                any = any || want[i] != 0;
            }
            EXPECT_EQ(diff, 0);
            // The returned rectangle has to be empty exactly when the reference selects no pixel;
            // its extent is not compared here.
            EXPECT_EQ(written.isEmpty(), !any);
        }
    }
}

// The circle has its centre at (100, 100) and a radius of 80, so (5, 100) lies 95 pixels out and
// stays 0. The rim is about 2 * pi * 80 = 503 pixels long, which leaves ample room above the 300
// partial samples asked for.
TEST(ShapeRaster, EllipseAntialiasedEdgeIsPartial)
{
    DataChannel mask(ISize{200, 200}, -1);
    SR::rasterEllipse(mask, DRect(20, 20, 180, 180), true, nullptr);
    const auto v = shapeSamples(mask);
    EXPECT_EQ(v[100 * 200 + 100], 255);
    EXPECT_EQ(v[100 * 200 + 5], 0);
    int partial = 0;
    for (std::uint8_t s : v)
        partial += s > 0 && s < 255;
    EXPECT_GT(partial, 300);
}

// The progress is cancelled before the call, so the drawing meets the cancel from its start. An
// empty rectangle is how it reports that; the contents of the mask are not checked.
TEST(ShapeRaster, CancelledEllipseReportsNothing)
{
    DataChannel mask(ISize{256, 256}, -1);
    ProgressData progress;
    progress.cancel();
    for (const bool aa : {false, true})
        EXPECT_TRUE(SR::rasterEllipse(mask, DRect(0, 0, 256, 256), aa, &progress).isEmpty());
}

TEST(ShapeRaster, PolygonFillsAndFarOutsideTouchesNothing)
{
    DataChannel mask(ISize{50, 50}, -1);
    const std::vector<DPoint> square{{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    const IRect written = SR::rasterPolygon(mask, square, false);
    // The reported area is wider than the filled pixels: one pixel more at the left and top, three
    // more at the right and bottom. The loop below shows that this border itself stays 0.
    EXPECT_EQ(written, IRect(9, 9, 23, 23));
    const auto v = shapeSamples(mask);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(v[std::size_t(y) * 50 + x], (x >= 10 && x < 20 && y >= 10 && y < 20) ? 255 : 0) << x << "," << y;

    DataChannel untouched(ISize{50, 50}, -1);
    const std::vector<DPoint> far{{1e6, 1e6}, {1e6 + 50, 1e6}, {1e6, 1e6 + 50}, {1e6, 1e6}};
    EXPECT_TRUE(SR::rasterPolygon(untouched, far, true).isEmpty());
    // A triangle with its base on y = 5 and its tip far above the document, so rows 0 to 4 are
    // covered across the full width. The area ends at 5 + 3 = 8, while the data itself ends at 5.
    const std::vector<DPoint> huge{{-3e9, 5}, {3e9, 5}, {0, -3e9}, {-3e9, 5}};
    // Coordinates beyond the int range saturate instead of wrapping round.
    EXPECT_EQ(SR::polygonArea(huge, ISize{50, 50}), IRect(0, 0, 50, 8));
    DataChannel wide(ISize{50, 50}, -1);
    EXPECT_EQ(SR::rasterPolygon(wide, huge, false), IRect(0, 0, 50, 8));
    EXPECT_EQ(DataChannel::dataBounds(wide, wide.rect()), IRect(0, 0, 50, 5));
    // Starts at 1 so that the 0 expected below has to come from isUniform.
    std::uint8_t value = 1;
    EXPECT_TRUE(untouched.isUniform(&value));
    EXPECT_EQ(value, 0);
}

// A single click or a repeated point has no extent, yet it must not be taken for an empty shape.
// The point (3.5, 4.5) still yields an area five pixels wide and high.
TEST(ShapeRaster, PolygonBoundsOfOnePointIsNotEmpty)
{
    const DRect b = SR::polygonBounds({{3.5, 4.5}, {3.5, 4.5}});
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(SR::polygonArea({{3.5, 4.5}}, ISize{100, 100}), IRect(2, 3, 7, 8));
}

TEST(ShapeRaster, FeatherAtTheLeftEdgeFadesThroughPaddedCopy)
{
    DataChannel mask(ISize{200, 120}, -1);
    const IRect dirty = SR::rasterRectangle(mask, DRect(0, 40, 40, 80), nullptr);
    ProgressData progress;
    const IRect grown = SR::featherMask(mask, dirty, 10, &progress);
    // The area grows by three times the radius on each side, here 30, and is not clipped to the
    // document, hence the negative left edge.
    EXPECT_EQ(grown, IRect(-30, 10, 70, 110));
    const auto v = shapeSamples(mask);
    const auto at = [&](int x, int y) { return int(v[std::size_t(y) * 200 + x]); };
    // The outside of the document counts as unselected: the left edge fades.
    EXPECT_GT(at(0, 60), 80);
    EXPECT_LT(at(0, 60), 200);
    // The selected columns 0 to 39 are symmetric, so both end columns must fade alike. If the
    // document's edge were treated as selected, column 0 would stay much brighter than column 39.
    EXPECT_NEAR(at(0, 60), at(39, 60), 3);
    EXPECT_GT(at(20, 60), at(0, 60));
    // Column 150 lies beyond the grown right edge of 70, and row 5 lies above the grown top of 10,
    // so the blur cannot reach either.
    EXPECT_EQ(at(150, 60), 0);
    EXPECT_EQ(at(20, 5), 0);
}

TEST(ShapeRaster, FeatherInsideBlursInPlace)
{
    DataChannel mask(ISize{200, 200}, -1);
    const IRect dirty = SR::rasterRectangle(mask, DRect(60, 60, 140, 140), nullptr);
    // Three times 5 is 15, so the grown area stays inside the document. The centre is 40 pixels
    // from the nearest side and keeps 255, while the first selected column drops to about half.
    EXPECT_EQ(SR::featherMask(mask, dirty, 5, nullptr), IRect(45, 45, 155, 155));
    const auto v = shapeSamples(mask);
    EXPECT_EQ(v[100 * 200 + 100], 255);
    EXPECT_GT(v[100 * 200 + 60], 100);
    EXPECT_LT(v[100 * 200 + 60], 160);
    // A radius of 0 hands back the rectangle it was given.
    EXPECT_EQ(SR::featherMask(mask, dirty, 0, nullptr), dirty);
}

TEST(ShapeRaster, MergeTableByMode)
{
    // Selection s at position (3, 2) in the document; shape a everywhere.
    const std::uint8_t sValues[] = {0, 1, 128, 200, 255};
    const std::uint8_t aValues[] = {0, 64, 127, 255, 3};
    const ISize doc{8, 6};
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        for (std::uint8_t s : sValues) {
            for (std::uint8_t a : aValues) {
                // Both channels are made anew for each pair, because the merge overwrites the
                // selection.
                DataChannel shape(doc, -1);
                shape.fillRect(IRect(0, 0, 8, 6), &a);
                DataChannel sel(ISize{5, 4}, -1);
                sel.fillRect(sel.rect(), &s);
                const IRect bounds(0, 0, 5, 4);
                // The plan wants the selection's bounds in document coordinates, (3, 2, 8, 6),
                // whereas the merge takes them in the layer's own coordinates together with the
                // position.
                const SR::MergePlan plan = SR::planShapeMerge(mode, true, bounds.translated(3, 2), IRect(0, 0, 8, 6));
                ASSERT_TRUE(plan.apply && plan.combine);
                SR::mergeShape(sel, shape, plan, mode, IPoint{3, 2}, bounds);
                // The product is divided by 255 with rounding. For s = 128 and a = 127 it is
                // (16256 + 127) / 255 = 64, so Include gives 191, and Exclude and Intersect both
                // give 64.
                const int p = (a * s + 127) / 255;
                const int want = mode == 1 ? s + a - p : mode == 2 ? s - p : p;
                std::uint8_t got = 0;
                ASSERT_TRUE(sel.isUniform(&got));
                ASSERT_EQ(got, want) << "s=" << int(s) << " a=" << int(a);
            }
        }
    }
}

TEST(ShapeRaster, MergeReadsTheShapeAtTheLayerPosition)
{
    DataChannel shape(ISize{20, 20}, -1);
    SR::rasterRectangle(shape, DRect(5, 5, 10, 10), nullptr);
    DataChannel sel(ISize{10, 10}, -1);
    std::vector<std::uint8_t> s(100, 0);
    putShapeSamples(sel, s);
    // The layer's origin is at (4, 4) in the document, so the shape's columns 5 to 9 land on the
    // layer's columns 1 to 5, and the rows likewise. The selection holds only zeros, so the result
    // of Include is the shape alone.
    const SR::MergePlan plan = SR::planShapeMerge(1, true, IRect(4, 4, 14, 14), IRect(5, 5, 10, 10));
    SR::mergeShape(sel, shape, plan, 1, IPoint{4, 4}, IRect(0, 0, 10, 10));
    const auto v = shapeSamples(sel);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(v[std::size_t(y) * 10 + x], (x >= 1 && x < 6 && y >= 1 && y < 6) ? 255 : 0) << x << "," << y;
}

TEST(ShapeRaster, IntersectClearsOutsideTheShape)
{
    DataChannel shape(ISize{30, 30}, -1);
    const IRect dirty = SR::rasterRectangle(shape, DRect(10, 10, 20, 20), nullptr);
    DataChannel sel(ISize{30, 30}, -1);
    // The selection starts out full, so the smaller bounds at the end prove that the merge also
    // cleared pixels that the shape never touched.
    sel.fillRectMax(IRect(0, 0, 30, 30));
    const SR::MergePlan plan = SR::planShapeMerge(3, true, IRect(0, 0, 30, 30), dirty);
    SR::mergeShape(sel, shape, plan, 3, IPoint{}, IRect(0, 0, 30, 30));
    EXPECT_EQ(DataChannel::dataBounds(sel, sel.rect()), IRect(10, 10, 20, 20));
}

TEST(ShapeRaster, PlanBesideOrWithoutSelection)
{
    const IRect selBounds(0, 0, 10, 10);
    const IRect beside(50, 50, 60, 60);
    // Exclude beside the selection leaves it as it was.
    EXPECT_FALSE(SR::planShapeMerge(2, true, selBounds, beside).apply);
    // Intersect beside it replaces it by nothing.
    const SR::MergePlan inter = SR::planShapeMerge(3, true, selBounds, beside);
    EXPECT_TRUE(inter.apply);
    // Without combine the old selection is not read, and with an empty dirty area nothing takes
    // its place. Exclude differs by clearing apply, which means that there is nothing to do.
    EXPECT_FALSE(inter.combine);
    EXPECT_TRUE(inter.dirty.isEmpty());
    // Without a selection every mode acts as New.
    for (int mode = 0; mode <= 3; ++mode) {
        const SR::MergePlan p = SR::planShapeMerge(mode, false, IRect(), beside);
        EXPECT_TRUE(p.apply && !p.combine);
        EXPECT_EQ(p.dirty, beside);
    }
    // Include over a selection keeps the whole shape.
    EXPECT_EQ(SR::planShapeMerge(1, true, selBounds, beside).dirty, beside);
    // Exclude can only change pixels inside the selection, so its dirty area is the overlap: (0,
    // 0, 10, 10) with (5, 5, 20, 20) gives (5, 5, 10, 10).
    EXPECT_EQ(SR::planShapeMerge(2, true, selBounds, IRect(5, 5, 20, 20)).dirty, IRect(5, 5, 10, 10));
}

TEST(ShapeRaster, NewCopiesTheShapeIntoAFreshChannel)
{
    DataChannel shape(ISize{30, 30}, -1);
    // The rectangle starts left of the document and is cut at column 0, so the copied data spans
    // columns 0 to 7.
    const IRect dirty = SR::rasterRectangle(shape, DRect(-5, 10, 8, 20), nullptr);
    DataChannel sel(ISize{30, 30}, -1);
    const SR::MergePlan plan = SR::planShapeMerge(0, true, IRect(0, 0, 30, 30), dirty);
    SR::mergeShape(sel, shape, plan, 0, IPoint{}, IRect(0, 0, 30, 30));
    EXPECT_EQ(DataChannel::dataBounds(sel, sel.rect()), IRect(0, 10, 8, 20));
}

TEST(ShapeRaster, SelfCrossingLassoFillsByNonZeroWinding)
{
    // A five-pointed star drawn in one line: its centre is wound twice and
    // stays selected, like its points; between two points is outside.
    const double pi = std::acos(-1.0);
    std::vector<DPoint> star;
    // Steps of 144 degrees pass over one point each time. The sixth vertex, at 630 degrees, falls
    // on the first one at -90, which closes the path.
    for (int k = 0; k <= 5; ++k) {
        const double a = (-90.0 + 144.0 * k) * pi / 180.0;
        star.push_back({25.0 + 20.0 * std::cos(a), 25.0 + 20.0 * std::sin(a)});
    }
    for (const bool antialias : {false, true}) {
        DataChannel mask(ISize{50, 50}, -1);
        ASSERT_FALSE(SR::rasterPolygon(mask, star, antialias).isEmpty());
        const auto v = shapeSamples(mask);
        // Counting crossings as even or odd would leave a hole here.
        EXPECT_EQ(v[25 * 50 + 25], 255) << antialias; // centre
        EXPECT_EQ(v[12 * 50 + 25], 255) << antialias; // the upper point
        // The notch between the lower points reaches up to about y = 32.6 and the points down to
        // about 41.2, so row 40 is outside at this column.
        EXPECT_EQ(v[40 * 50 + 25], 0) << antialias;   // between the lower points
    }
}
