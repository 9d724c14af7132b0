/*
 * Checks the smoothing filter that runs block by block, and the 8-bit Lab copy made from its
 * result, against expectations worked out here from scratch. Test images are byte vectors with
 * three bytes per pixel; they are loaded into planes, processed, and read back as the same kind of
 * vector to be compared. Block layout is tested with a processor that just records rectangles, and
 * the filter's pixels with a reference that sees the whole image at once. The tests of the Lab
 * copy need the colour services registered first, which their fixture does, and one of them reuses
 * the reference filter to build its expected copy.
 */
#include "mainwindow/DataUtils.h"
#include "mainwindow/Transcate.h"

#include "color/ColorXForm.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// One bit per channel id. Despite the name these are the red, green and blue channels the filter
// reads, not the Lab ones.
constexpr ChannelSet kLabRgb = ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
using Pixels = std::vector<std::uint8_t>;

// Just the pointer is handed on, so pixels must hold width * height * 3 bytes in red, green, blue
// order, with no padding between rows.
PixelPlane labRgbPlane(ISize size, const Pixels& pixels)
{
    PixelPlane plane(kLabRgb, kTypeUInt8, size);
    tSetData(plane, plane.rect(), pixels.data(), 0, PixelFormat(kLabRgb, kTypeUInt8));
    return plane;
}

// The buffer has three bytes per pixel, so set must name exactly three channels; a larger set
// would write past its end.
Pixels labPixelsOf(const PixelPlane& plane, ChannelSet set)
{
    Pixels out(std::size_t(plane.width()) * plane.height() * 3);
    tGetData(plane, plane.rect(), out.data(), 0, PixelFormat(set, kTypeUInt8));
    return out;
}

// Flat patches of differing contrast with a little noise, so that the
// filter both mixes and refuses to mix somewhere in every block.
Pixels labPatchImage(ISize size)
{
    Pixels p(std::size_t(size.width) * size.height * 3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Unsigned arithmetic wraps without undefined behaviour, so the noise is the same
                // on each run and can be recomputed from the position.
                const unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(c) * 83492791u;
                // Neighbouring patches in a row usually differ by 53 per channel: 3 * 53 * 53 =
                // 8427, above the 5625 limit, so they tend to stay apart. Inside a patch the noise
                // differs by at most 16, which gives 768 plus at most 108 for the offset, so those
                // pixels join.
                const int base = ((x / 41) * 53 + (y / 37) * 71 + c * 29) % 200;
                // The largest value is 199 + 16 = 215, so the cast to a byte loses nothing.
                p[(std::size_t(y) * size.width + x) * 3 + c] = std::uint8_t(base + int(h % 17));
            }
    return p;
}

// Whether two pixels e apart along a pass join: their colour distance,
// with the offset weighed in, under the edge threshold.
bool labJoins(const std::uint8_t* a, const std::uint8_t* b, int e)
{
    // Differences are taken as int because bytes would wrap below zero.
    const int d0 = int(a[0]) - int(b[0]), d1 = int(a[1]) - int(b[1]), d2 = int(a[2]) - int(b[2]);
    // Squares are compared, so no root is needed, and the limit itself does not join. A red
    // difference of 74 at offset 6 gives 108 + 5476 = 5584 and joins; 75 at offset 1 gives 5628
    // and does not.
    return 3 * e * e + d0 * d0 + d1 * d1 + d2 * d2 < 75 * 75;
}

// The filter over the whole image at once, straight from its definition
// (raw pointers: test code is built unoptimised, and element calls made
// this reference most of the test's time).
Pixels labReferenceFilter(const Pixels& s, ISize size)
{
    // Two passes with a reach of 6, so a window has at most 13 samples and fewer near the image
    // border, where it is clipped rather than padded.
    const int w = size.width, h = size.height, r = 6;
    const std::uint8_t* in = s.data();
    std::vector<int> rows(s.size());
    int* mid = rows.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* centre = in + (std::size_t(y) * w + x) * 3;
            int sum[3] = {0, 0, 0}, k = 0;
            const int last = x + r < w ? x + r : w - 1;
            for (int xx = x - r > 0 ? x - r : 0; xx <= last; ++xx) {
                const std::uint8_t* o = in + (std::size_t(y) * w + xx) * 3;
                if (labJoins(o, centre, xx - x)) {
                    ++k;
                    sum[0] += o[0];
                    sum[1] += o[1];
                    sum[2] += o[2];
                }
            }
            int* m = mid + (std::size_t(y) * w + x) * 3;
            // k is at least 1, since the centre pixel always joins itself. Adding k / 2 rounds to
            // nearest: a sum of 1540 over 13 samples gives 1546 / 13 = 118.
            for (int c = 0; c < 3; ++c)
                m[c] = (sum[c] + k / 2) / k;
        }
    Pixels out(s.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = (std::size_t(y) * w + x) * 3;
            int sum[3] = {0, 0, 0}, k = 0;
            const int last = y + r < h ? y + r : h - 1;
            for (int yy = y - r > 0 ? y - r : 0; yy <= last; ++yy) {
                const std::size_t o = (std::size_t(yy) * w + x) * 3;
                // Whether two pixels join is decided on the source, while the values summed come
                // from the horizontal pass. Testing the smoothed rows instead would let pixels
                // join across edges that the first pass had softened.
                if (labJoins(in + o, in + at, yy - y)) {
                    ++k;
                    sum[0] += mid[o];
                    sum[1] += mid[o + 1];
                    sum[2] += mid[o + 2];
                }
            }
            for (int c = 0; c < 3; ++c)
                out[at + std::size_t(c)] = std::uint8_t((sum[c] + k / 2) / k);
        }
    return out;
}

// Runs the filter with the same threshold of 75 that labJoins uses. The pixels are read back even
// when the run fails, so a caller that may cancel has to look at ok.
Pixels runLabFilter(const PixelPlane& src, ProgressData* progress = nullptr, bool* ok = nullptr)
{
    PixelPlane dst(src);
    Orvik::Transcate_PP<unsigned char, 75> filter(&src, &dst, kLabRgb, 3);
    const bool done = filter.run(src.rect(), progress);
    if (ok)
        *ok = done;
    return labPixelsOf(dst, kLabRgb);
}

// Records the blocks it is given and copies them through.
class BlockRecorder : public Orvik::MegatileProcessing<unsigned char, unsigned char> {
public:
    using MegatileProcessing::MegatileProcessing;
    // Leaves the output block untouched; returning true lets the run go on to the next block.
    bool processMegatile(const IRect& outer, const unsigned char*, const IRect& inner, unsigned char*,
                         ProgressData*) override
    {
        outers.push_back(outer);
        inners.push_back(inner);
        return true;
    }
    std::vector<IRect> outers, inners;
};

using OrvikTest::CancelAfter;

bool sameRect(const IRect& a, const IRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(MegatileProcessing, BlocksFollowTheNominalSizeWithClippedMargins)
{
    // inners are listed in the order the blocks must arrive, left to right and then top to bottom.
    struct Case {
        int side;
        std::vector<IRect> inners;
    };
    // A side is split once it holds two full blocks of 768, so 1535 stays whole and 1536 gives
    // four.
    for (const Case& c : {Case{1535, {{0, 0, 1535, 1535}}},
                          Case{1536, {{0, 0, 768, 768}, {768, 0, 1536, 768}, {0, 768, 768, 1536}, {768, 768, 1536, 1536}}},
                          Case{1, {{0, 0, 1, 1}}}}) {
        SCOPED_TRACE(c.side);
        PixelPlane plane(kLabRgb, kTypeUInt8, ISize{c.side, c.side});
        BlockRecorder blocks(&plane, &plane, kLabRgb, 3);
        // The rectangle sticks out of the plane on each side, yet the expected blocks begin at 0
        // and end at the plane's edge, so run has to clip it.
        EXPECT_TRUE(blocks.run(IRect{-5, -5, c.side + 9, c.side + 9}, nullptr));
        ASSERT_EQ(blocks.inners.size(), c.inners.size());
        for (std::size_t i = 0; i < c.inners.size(); ++i) {
            EXPECT_TRUE(sameRect(blocks.inners[i], c.inners[i]));
            // A block is read with a margin of 6, the filter's reach, cut off at the plane. The
            // inner block {768, 0, 1536, 768} thus gets the outer one {762, 0, 1536, 774}.
            IRect outer(c.inners[i].left - 6, c.inners[i].top - 6, c.inners[i].right + 6, c.inners[i].bottom + 6);
            outer.intersect(plane.rect());
            EXPECT_TRUE(sameRect(blocks.outers[i], outer));
        }
    }
}

TEST(MegatileProcessing, BlockedFilterEqualsAWholeImageRun)
{
    // The first side runs as a single block and the second as four, so the second would show a
    // seam if a block's margin were too small.
    for (int side : {1535, 1536}) {
        SCOPED_TRACE(side);
        const ISize size{side, side};
        const Pixels src = labPatchImage(size);
        const Pixels filtered = runLabFilter(labRgbPlane(size, src));
        // Guards against an image the filter leaves alone, for which the next check would prove
        // little.
        EXPECT_NE(filtered, src);
        EXPECT_TRUE(filtered == labReferenceFilter(src, size));
    }
}

TEST(MegatileProcessing, EdgesOfSeventyFiveOrMoreStaySharp)
{
    // Left half grey 100, right half 100 + step in red.
    struct Case {
        int step;
        int leftEdge;  // red at the last pixel of the left half
        int rightEdge; // red at the first pixel of the right half
    };
    const int w = 40, h = 20;
    // The last left pixel sees 7 left and 6 right samples when the halves join. With a step of 40
    // that is (700 + 840 + 6) / 13 = 118, and 122 on the other side. The vertical pass changes
    // nothing, as the rows are equal.
    for (const Case& c : {Case{75, 100, 175}, Case{120, 100, 220},
                          Case{40, (7 * 100 + 6 * 140 + 6) / 13, (6 * 100 + 7 * 140 + 6) / 13},
                          Case{74, (7 * 100 + 6 * 174 + 6) / 13, (6 * 100 + 7 * 174 + 6) / 13}}) {
        SCOPED_TRACE(c.step);
        Pixels src(std::size_t(w) * h * 3, 100);
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                src[(std::size_t(y) * w + x) * 3] = std::uint8_t(100 + c.step);
        const Pixels out = runLabFilter(labRgbPlane(ISize{w, h}, src));
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(out[(std::size_t(y) * w + w / 2 - 1) * 3], c.leftEdge);
            EXPECT_EQ(out[(std::size_t(y) * w + w / 2) * 3], c.rightEdge);
            EXPECT_EQ(out[(std::size_t(y) * w) * 3], 100); // beyond the reach
            // Green is 100 everywhere, so smoothing must not move it.
            EXPECT_EQ(out[(std::size_t(y) * w + 1) * 3 + 1], 100);
        }
    }
}

TEST(MegatileProcessing, CancelStopsTheRun)
{
    // An image this small is a single block, so there is no later block at which the run could
    // stop instead.
    const ISize size{64, 64};
    const PixelPlane src = labRgbPlane(size, labPatchImage(size));
    CancelAfter progress(10);
    // Starts as true so that the false checked below must come from the run.
    bool ok = true;
    runLabFilter(src, &progress, &ok);
    EXPECT_FALSE(ok);
}

class DataUtilsLab : public ::testing::Test {
protected:
    // Runs once before the first test of this suite, whichever tests are selected, so the
    // conversions to Lab find their services.
    static void SetUpTestSuite() { registerColorServices(); }
};

TEST_F(DataUtilsLab, UniformImagesBecomeTheirPlainLabValues)
{
    // White and mid grey in 8 and 16 bits: L 100 -> 255, a = b = 0 -> 128.
    struct Case {
        int type;
        double value; // fraction of full scale
        int l;
    };
    // The last case is black, with L at 0 and the same neutral 128 for the other two channels.
    for (const Case& c : {Case{kTypeUInt8, 1.0, 255}, Case{kTypeUInt16, 1.0, 255}, Case{kTypeUInt8, 0.0, 0}}) {
        SCOPED_TRACE(c.type);
        PixelPlane plane(kLabRgb, c.type, ISize{70, 9});
        const std::uint16_t v16 = std::uint16_t(c.value * 65535);
        const std::uint8_t v8 = std::uint8_t(c.value * 255);
        const std::uint16_t px16[3] = {v16, v16, v16};
        const std::uint8_t px8[3] = {v8, v8, v8};
        // The cast gives both branches the type const void*; two arrays of different element types
        // would have no common type.
        plane.fillRect(plane.rect(), c.type == kTypeUInt16 ? static_cast<const void*>(px16) : px8,
                       PixelFormat(kLabRgb, c.type));
        ::DataUtils data(nullptr);
        ASSERT_TRUE(data.makeSrcLab(plane, nullptr));
        const PixelPlane& lab = data.srcLab();
        // The copy holds exactly these three channels at 8 bits, also when the source has 16.
        EXPECT_EQ(lab.getChannels().bits(), (1u << kChL) | (1u << kChA) | (1u << kChB));
        for (int id : {kChL, kChA, kChB})
            EXPECT_EQ(lab.getChannelType(id), kTypeUInt8);
        EXPECT_FALSE(lab.profile());
        ASSERT_EQ(lab.width(), 70);
        ASSERT_EQ(lab.height(), 9);
        const Pixels px = labPixelsOf(lab, ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB)));
        for (std::size_t i = 0; i < px.size(); i += 3) {
            EXPECT_NEAR(px[i], c.l, 1);
            EXPECT_NEAR(px[i + 1], 128, 1);
            EXPECT_NEAR(px[i + 2], 128, 1);
        }
    }
}

TEST_F(DataUtilsLab, SourcePyramidAndPlaneGiveTheSameCopy)
{
    // One copy is made from a plane passed in, the other from the holder's own source, and both
    // must match byte for byte.
    const ISize size{150, 90};
    const PixelPlane plane = labRgbPlane(size, labPatchImage(size));
    ::DataUtils fromPlane(nullptr), fromSource(nullptr);
    ASSERT_TRUE(fromPlane.makeSrcLab(plane, nullptr));
    fromSource.source().assign(plane);
    ProgressData progress;
    ASSERT_TRUE(fromSource.makeSrcLab(&progress));
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
    const ChannelSet lab((1u << kChL) | (1u << kChA) | (1u << kChB));
    EXPECT_TRUE(labPixelsOf(fromSource.srcLab(), lab) == labPixelsOf(fromPlane.srcLab(), lab));

    ::DataUtils empty(nullptr);
    // With no source assigned the call still succeeds and leaves a copy of size 0 by 0.
    EXPECT_TRUE(empty.makeSrcLab(nullptr));
    EXPECT_EQ(empty.srcLab().width(), 0);
    EXPECT_EQ(empty.srcLab().height(), 0);
}

TEST_F(DataUtilsLab, CancelKeepsThePreviousCopy)
{
    const ChannelSet lab((1u << kChL) | (1u << kChA) | (1u << kChB));
    const ISize size{80, 80};
    ::DataUtils data(nullptr);
    ASSERT_TRUE(data.makeSrcLab(labRgbPlane(size, labPatchImage(size)), nullptr));
    const Pixels before = labPixelsOf(data.srcLab(), lab);
    // The tools' view of the holder sees the same copy.
    const Orvik::DataUtils& tools = data;
    ASSERT_TRUE(tools.labImage);
    EXPECT_TRUE(labPixelsOf(*tools.labImage, lab) == before);
    EXPECT_EQ(tools.sourceImage, &data.source());

    // The steps of a whole run, so the last one can be cancelled too.
    CancelAfter counter(-1);
    // A flat image whose Lab values differ from the first copy, so a leaked partial result would
    // show. It has the size of the cancelled runs below, so the step count fits them.
    const Pixels other(std::size_t(size.width) * size.height * 3, 30);
    // The whole run succeeds with this counter, which here serves to count the reports.
    ASSERT_TRUE(::DataUtils(nullptr).makeSrcLab(labRgbPlane(size, other), &counter));
    const int last = counter.reports();

    // Cancelled after the first conversion, in the middle of the filter, and
    // at the last conversion (the tools' copy stays the last complete one).
    for (int steps : {1, 40, last}) {
        SCOPED_TRACE(steps);
        CancelAfter progress(steps);
        EXPECT_FALSE(data.makeSrcLab(labRgbPlane(size, other), &progress));
        // At the last step just the tools' copy is held to the old pixels; srcLab() is not
        // compared there.
        if (steps != last) {
            EXPECT_TRUE(labPixelsOf(data.srcLab(), lab) == before);
        }
        EXPECT_TRUE(labPixelsOf(*tools.labImage, lab) == before);
    }
}

TEST(MegatileProcessing, WindowMeanDividesExactly)
{
    // Every window count and every sum a window of 13 samples can reach.
    for (int k = 1; k <= 13; ++k)
        for (int sum = 0; sum <= 13 * 255; ++sum)
            ASSERT_EQ(Orvik::roundedWindowMean(sum, k), (sum + k / 2) / k) << sum << " / " << k;
}

TEST_F(DataUtilsLab, TheLabCopyIsOfTheSmoothedImage)
{
    // Two halves 67 apart: under the edge threshold, so the filter blends
    // them near the seam; the copy is that blend in Lab, not the source.
    const ISize size{48, 24};
    Pixels src(std::size_t(size.width) * size.height * 3, 100);
    for (int y = 0; y < size.height; ++y)
        for (int x = size.width / 2; x < size.width; ++x) {
            // Red differs by 60 and blue by 30: 3600 + 900 = 4500, and with 108 for the largest
            // offset 4608, still below 5625. The halves therefore join over the full reach.
            src[(std::size_t(y) * size.width + x) * 3] = 160;
            src[(std::size_t(y) * size.width + x) * 3 + 2] = 130;
        }
    const Pixels smoothed = labReferenceFilter(src, size);
    ASSERT_NE(smoothed, src);
    ::DataUtils data(nullptr);
    ASSERT_TRUE(data.makeSrcLab(labRgbPlane(size, src), nullptr));
    const ChannelSet lab((1u << kChL) | (1u << kChA) | (1u << kChB));
    PixelPlane expected(lab, kTypeUInt8, size);
    // Converts the reference's RGB result to Lab in the copy itself, as the two planes have
    // different channels.
    copyData(expected, labRgbPlane(size, smoothed), expected.rect(), Orvik::IPoint{0, 0});
    EXPECT_TRUE(labPixelsOf(data.srcLab(), lab) == labPixelsOf(expected, lab));
}
