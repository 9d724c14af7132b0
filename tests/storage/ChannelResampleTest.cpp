/*
 * Compares the resampling filters of DataChannel with a slow reference that works sample by
 * sample. compareWithReference fills a source with seeded random samples, runs each filter over
 * the whole channel and checks every result against reference. That function takes positions in
 * float, as the filters are expected to, but weights and sums in double. The remaining tests use
 * small or uniform channels for clipping, samples that must stay untouched, block means and
 * cancelling; most fill the destination with a marker first, so that an unwritten sample can be
 * told from a written one.
 */
#include "storage/ChannelResample.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Rows follow each other without gaps, so sample (x, y) of the rectangle is element y * width + x.
// The caller has to pick a T that suits the channel's type; nothing here compares the two.
template <class T> std::vector<T> read(const DataChannel& ch, const IRect& r)
{
    std::vector<T> v(std::size_t(r.width() * r.height()));
    getData(ch, r, v.data(), 0);
    return v;
}

template <class T> DataChannel randomChannel(int w, int h, int type, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<T> v(std::size_t(w * h));
    for (T& e : v) {
        // Integers cover their full range, 0 to 255 for 8 bits. Floating-point samples are steps
        // of 1/10000 from 0 to 1 with both ends included, so values outside the unit range arise
        // only from the bicubic filter.
        if constexpr (std::is_integral_v<T>)
            e = T(rng() % (unsigned(std::numeric_limits<T>::max()) + 1u));
        else
            e = T(rng() % 10001) / T(10000);
    }
    DataChannel ch({w, h}, type);
    setData(ch, ch.rect(), v.data(), 0);
    return ch;
}

// Positions follow the single-precision rule; weights and sums are in double.
float position(int i, int srcSize, int dstSize)
{
    // Sample centres are mapped onto each other, hence the two halves. Going from 10 to 20
    // samples, index 0 gives 0.5 * 0.5 - 0.5 = -0.25, raised to 0, and index 19 gives 9.25.
    const float ratio = float(srcSize) / float(dstSize);
    return std::max(0.0f, (float(i) + 0.5f) * ratio - 0.5f);
}

// The cubic convolution kernel with parameter -0.75. It is 1 at 0 and 0 at 1 and 2, so a position
// exactly on a sample returns that sample. Halfway between two samples the four weights are
// -0.09375, 0.59375, 0.59375 and -0.09375, which add up to 1.
double cubicRef(double x)
{
    x = std::fabs(x);
    if (x <= 1)
        return 1.25 * x * x * x - 2.25 * x * x + 1;
    if (x < 2)
        return -0.75 * x * x * x + 3.75 * x * x - 6 * x + 3;
    return 0;
}

enum class Kind { Nearest, Bilinear, Bicubic };

template <class T> double reference(Kind kind, const std::vector<T>& s, int sw, int sh, int x, int y, int dw, int dh)
{
    auto at = [&](int cx, int cy) {
        // Neighbours past the border repeat the border sample, so the weights still add up to 1
        // there.
        cx = std::clamp(cx, 0, sw - 1);
        cy = std::clamp(cy, 0, sh - 1);
        return double(s[std::size_t(cy * sw + cx)]);
    };
    if (kind == Kind::Nearest) {
        // No clamp at 0 is needed here: the value stays above -0.5 and rounds to 0 at the least.
        // lround takes halves away from zero, so from 4 to 2 samples index 0 gives 0.5 and picks
        // sample 1.
        auto n = [](int i, int ss, int ds) {
            const float v = (float(i) + 0.5f) * (float(ss) / float(ds)) - 0.5f;
            return int(std::lround(v));
        };
        return at(n(x, sw, dw), n(y, sh, dh));
    }
    const float px = position(x, sw, dw), py = position(y, sh, dh);
    // Truncation equals floor only because position never returns a negative value; the fractions
    // therefore lie in [0, 1).
    const int ix = int(px), iy = int(py);
    const double fx = double(px) - ix, fy = double(py) - iy;
    if (kind == Kind::Bilinear)
        return at(ix, iy) * (1 - fx) * (1 - fy) + at(ix + 1, iy) * fx * (1 - fy) + at(ix, iy + 1) * (1 - fx) * fy +
               at(ix + 1, iy + 1) * fx * fy;
    double sum = 0;
    // The 4x4 samples around the position run from one before the base sample to two after it; fx
    // - j is the signed distance to column j.
    for (int k = -1; k <= 2; ++k)
        for (int j = -1; j <= 2; ++j)
            sum += at(ix + j, iy + k) * cubicRef(fx - j) * cubicRef(fy - k);
    return sum;
}

template <class T> double stored(double v)
{
    if constexpr (std::is_integral_v<T>)
        return std::clamp(std::floor(v + 0.5), 0.0, double(std::numeric_limits<T>::max()));
    else
        return std::clamp(v, 0.0, 1.0);
}

template <class T> double clampedExact(double v)
{
    if constexpr (std::is_integral_v<T>)
        return std::clamp(v, 0.0, double(std::numeric_limits<T>::max()));
    else
        return std::clamp(v, 0.0, 1.0);
}

// The ASSERT macros return from this helper only, so a mismatch ends the remaining filters for
// this type and size while the calling test goes on with its next call.
template <class T> void compareWithReference(int type, ISize from, ISize to)
{
    const DataChannel src = randomChannel<T>(from.width, from.height, type, 7);
    const std::vector<T> s = read<T>(src, src.rect());
    for (Kind kind : {Kind::Nearest, Kind::Bilinear, Kind::Bicubic}) {
        DataChannel dst(to, type);
        const bool ok = kind == Kind::Nearest    ? dst.resampleNearest(src, dst.rect(), src.rect())
                        : kind == Kind::Bilinear ? dst.resampleBilinear(src, dst.rect(), src.rect())
                                                 : dst.resampleBicubic(src, dst.rect(), src.rect());
        ASSERT_TRUE(ok);
        const std::vector<T> d = read<T>(dst, dst.rect());
        // Integers: the nearest integer to the exact value, give or take the
        // single-precision sums; floats: a few ulps of the unit range.
        const double tolerance = std::is_same_v<T, std::uint8_t> ? 0.52 : std::is_integral_v<T> ? 0.6 : 1e-5;
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x) {
                const double exact = reference<T>(kind, s, from.width, from.height, x, y, to.width, to.height);
                // Nearest only picks a sample and must match exactly. The other filters are
                // compared with the unrounded value, so the tolerance has to hold the rounding of
                // up to 0.5 as well as the float error.
                const double want = kind == Kind::Nearest ? stored<T>(exact) : clampedExact<T>(exact);
                ASSERT_NEAR(double(d[std::size_t(y * to.width + x)]), want, kind == Kind::Nearest ? 0.0 : tolerance)
                    << "filter " << int(kind) << " at " << x << "," << y;
            }
    }
}

} // namespace

// The sizes shrink, enlarge, or do one along each axis, and most exceed a tile's 64 samples, so
// the filters cross tile borders. Widths 129 and 65 leave a last tile column just one sample wide.
TEST(ChannelResample, FiltersMatchDoubleReference)
{
    compareWithReference<std::uint8_t>(kTypeUInt8, {100, 90}, {37, 41});
    compareWithReference<std::uint8_t>(kTypeUInt8, {70, 66}, {150, 131});
    compareWithReference<std::uint16_t>(kTypeUInt16, {129, 70}, {65, 200});
    compareWithReference<float>(kTypeFloat, {90, 100}, {130, 45});
    compareWithReference<double>(kTypeDouble, {33, 33}, {70, 20});
}

TEST(ChannelResample, WeightTables)
{
    std::vector<BilinearWeight> bl;
    bilinearWeights(bl, 10, 20);
    ASSERT_EQ(bl.size(), 20u);
    EXPECT_EQ(bl[0].index, 0);
    EXPECT_EQ(bl[0].fraction, 0.0f); // clamped at 0
    // Entry 19 sits at 9.25 and would need sample 10, one past the end. Entry 5 sits at 2.25, with
    // samples 2 and 3 both inside.
    EXPECT_TRUE(bl[19].edge);
    EXPECT_FALSE(bl[5].edge);
    std::vector<BicubicWeight> bc;
    bicubicWeights(bc, 10, 5);
    for (const BicubicWeight& e : bc) {
        const float sum = e.weights[0] + e.weights[1] + e.weights[2] + e.weights[3];
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }
    // Entry 0 sits at 0.5, so its first weight belongs to sample -1.
    EXPECT_TRUE(bc[0].edge);
}

TEST(ChannelResample, OvershootClampsAndUniformAreasStayUniform)
{
    // A sharp edge enlarged by bicubic rings past 0 and 255; the result is clamped.
    std::vector<std::uint8_t> v(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            v[std::size_t(y * 16 + x)] = x < 8 ? 0 : 255;
    DataChannel edge({16, 16}, kTypeUInt8);
    setData(edge, edge.rect(), v.data(), 0);
    DataChannel big({32, 32}, kTypeUInt8);
    // Column 14 maps to 6.75, where sample 8 weighs about -0.105, so the raw sum is near -27.
    // Column 17 mirrors it at 8.25 with about 282.
    ASSERT_TRUE(big.resampleBicubic(edge, big.rect(), edge.rect()));
    const std::vector<std::uint8_t> out = read<std::uint8_t>(big, big.rect());
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 255);
    DataChannel bil({32, 32}, kTypeUInt8);
    ASSERT_TRUE(bil.resampleBilinear(edge, bil.rect(), edge.rect()));
    EXPECT_EQ(read<std::uint8_t>(bil, {0, 5, 1, 6})[0], v[0]);

    // A uniform float source outside [0, 1] is copied unchanged (no filter, no ringing).
    DataChannel flat({200, 200}, kTypeFloat);
    const float value = 1.5f;
    flat.fillRect(flat.rect(), &value);
    DataChannel small({64, 64}, kTypeFloat);
    // Filtered floats are expected to be clamped to 1, as in clampedExact, so 1.5 coming through
    // shows that the uniform source went past the filter.
    ASSERT_TRUE(small.resampleBicubic(flat, small.rect(), flat.rect()));
    EXPECT_TRUE(small.isTileUniform(0));
    EXPECT_EQ(read<float>(small, {10, 10, 11, 11})[0], 1.5f);
}

TEST(ChannelResample, ClippingAndUntouchedElements)
{
    const DataChannel src = randomChannel<std::uint16_t>(40, 40, kTypeUInt16, 3);
    DataChannel dst({30, 30}, kTypeUInt16);
    const std::uint16_t marker = 4242;
    dst.fillRect(dst.rect(), &marker);
    // The destination rectangle reaches outside the channel and is clipped.
    ASSERT_TRUE(dst.resampleNearest(src, {10, 10, 50, 50}, src.rect()));
    EXPECT_EQ(read<std::uint16_t>(dst, {5, 5, 6, 6})[0], marker);
    // The scale comes from the rectangle as given, 40 to 40, not from its clipped 20x20 part. With
    // the clipped size the scale would be 2 and (10, 10) would take source sample (1, 1).
    EXPECT_EQ(read<std::uint16_t>(dst, {10, 10, 11, 11})[0], read<std::uint16_t>(src, {0, 0, 1, 1})[0]);

    DataChannel other({10, 10}, kTypeUInt8);
    EXPECT_FALSE(other.resampleBilinear(src, other.rect(), src.rect())); // types differ
    // An empty rectangle counts as a refusal and returns false, whereas a non-empty one wholly
    // outside the channel returns true in the next test.
    EXPECT_FALSE(dst.reduceAverage(src, {0, 0, 0, 0}, src.rect()));     // empty destination
}

// A source rectangle reaching above and left of the channel: destination
// samples whose source row or column lies outside keep their value, the rest
// are written. Scale 2: destination 0..9 maps to source -20..-1.
TEST(ChannelResample, SamplesMappedOutsideTheSourceKeepTheirValue)
{
    DataChannel src({40, 40}, kTypeUInt16);
    std::vector<std::uint16_t> ramp(40 * 40);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::uint16_t(i); // below the marker everywhere
    setData(src, src.rect(), ramp.data(), 0);
    const std::uint16_t marker = 4242;
    for (const int filter : {0, 1, 2}) {
        DataChannel dst({30, 30}, kTypeUInt16);
        dst.fillRect(dst.rect(), &marker);
        const IRect from{-20, -20, 40, 40};
        const bool done = filter == 0   ? dst.resampleNearest(src, dst.rect(), from)
                          : filter == 1 ? dst.resampleBilinear(src, dst.rect(), from)
                                        : dst.resampleBicubic(src, dst.rect(), from);
        ASSERT_TRUE(done) << filter;
        const std::vector<std::uint16_t> v = read<std::uint16_t>(dst, dst.rect());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // The base sample decides, not its neighbours. Index 9 lies at 18.5 in the
                // rectangle, source -1.5; the bicubic reach from base -2 ends at sample 0, which
                // is inside, yet the element keeps the marker. Index 10 lies at source 0.5 and is
                // written although its bicubic reach starts at -1.
                const bool outside = x < 10 || y < 10;
                ASSERT_EQ(v[std::size_t(y * 30 + x)] == marker, outside) << filter << ": " << x << "," << y;
            }
        // A destination rectangle wholly outside the channel: nothing to do, and done.
        EXPECT_TRUE(filter == 0   ? dst.resampleNearest(src, {100, 0, 130, 30}, src.rect())
                    : filter == 1 ? dst.resampleBilinear(src, {100, 0, 130, 30}, src.rect())
                                  : dst.resampleBicubic(src, {100, 0, 130, 30}, src.rect()))
            << filter;
    }
}

TEST(ChannelResample, ReduceAverage)
{
    std::vector<std::uint8_t> v(100, 1);
    v[2 * 10 + 2] = 2;
    v[99] = 200;
    DataChannel src({10, 10}, kTypeUInt8);
    setData(src, src.rect(), v.data(), 0);
    DataChannel dst({4, 4}, kTypeUInt8);
    // The block size is the ratio rounded up: 10 to 4 gives blocks of 3, and the last block of
    // each axis holds only index 9.
    ASSERT_TRUE(dst.reduceAverage(src, dst.rect(), src.rect()));
    const std::vector<std::uint8_t> d = read<std::uint8_t>(dst, dst.rect());
    EXPECT_EQ(d[0], 1);       // (10 + 4) / 9
    EXPECT_EQ(d[15], 200);    // the single element (9, 9)

    // 10 to 6 wide uses factor 2: column 5 receives nothing and keeps its value.
    DataChannel narrow({6, 10}, kTypeUInt8);
    const std::uint8_t seven = 7;
    narrow.fillRect(narrow.rect(), &seven);
    ASSERT_TRUE(narrow.reduceAverage(src, {0, 0, 6, 10}, src.rect()));
    EXPECT_EQ(read<std::uint8_t>(narrow, {5, 0, 6, 1})[0], 7);
    // Rectangle form (not the whole channel) agrees on the covered columns.
    DataChannel part({6, 10}, kTypeUInt8);
    part.fillRect(part.rect(), &seven);
    ASSERT_TRUE(part.reduceAverage(src, {0, 0, 6, 10}, {0, 0, 10, 10}));
    EXPECT_EQ(read<std::uint8_t>(part, part.rect()), read<std::uint8_t>(narrow, narrow.rect()));

    // Enlarging falls back to nearest sampling.
    DataChannel up({20, 20}, kTypeUInt8);
    ASSERT_TRUE(up.reduceAverage(src, up.rect(), src.rect()));
    // Index 19 maps to 9.25 and so to source sample (9, 9).
    EXPECT_EQ(read<std::uint8_t>(up, {19, 19, 20, 20})[0], 200);

    // A 300x300 block of 16-bit maxima: the sum passes 2^32 and the mean stays exact.
    DataChannel full({300, 300}, kTypeUInt16);
    full.fillRectMax(full.rect());
    // One sample below the maximum keeps the channel from being uniform, so the mean has to be
    // summed. The sum is 90000 * 65535 - 1 = 5898149999; wrapped to 32 bits it would give a mean
    // near 17813.
    std::vector<std::uint16_t> odd(1, 65534);
    setData(full, {0, 0, 1, 1}, odd.data(), 0);
    DataChannel one({1, 1}, kTypeUInt16);
    ASSERT_TRUE(one.reduceAverage(full, one.rect(), full.rect()));
    EXPECT_EQ(read<std::uint16_t>(one, one.rect())[0], 65535);
    // The same mean with a destination rectangle that is only part of its channel.
    DataChannel oneRect({2, 1}, kTypeUInt16);
    ASSERT_TRUE(oneRect.reduceAverage(full, {0, 0, 1, 1}, full.rect()));
    EXPECT_EQ(read<std::uint16_t>(oneRect, {0, 0, 1, 1})[0], 65535);
}

// Block means of a source rectangle reaching past the channel: each block
// starts at its place in the rectangle and averages the part of it inside
// the channel; a block wholly outside leaves its element as it was.
TEST(ChannelResample, ReduceAverageOfARectanglePastTheChannel)
{
    const DataChannel src = randomChannel<std::uint8_t>(70, 40, kTypeUInt8, 11);
    const std::vector<std::uint8_t> s = read<std::uint8_t>(src, src.rect());
    struct Case {
        IRect from;
        ISize to;
    };
    for (const Case& c : {Case{{-3, -5, 67, 35}, {35, 20}}, Case{{-1, 2, 70, 42}, {23, 13}},
                          Case{{5, -7, 75, 40}, {10, 9}}}) {
        SCOPED_TRACE(c.from.left * 100 + c.from.top);
        DataChannel dst(c.to, kTypeUInt8);
        const std::uint8_t seven = 7;
        dst.fillRect(dst.rect(), &seven);
        ASSERT_TRUE(dst.reduceAverage(src, dst.rect(), c.from));
        const std::vector<std::uint8_t> d = read<std::uint8_t>(dst, dst.rect());
        // Block sizes round up, so the blocks can reach past the rectangle. The second case is 71
        // wide for 23 elements: blocks of 4, and element 18 starts at -1 + 72 = 71, beyond the
        // channel's 70 columns, so it keeps its 7.
        const int fx = (c.from.width() + c.to.width - 1) / c.to.width;
        const int fy = (c.from.height() + c.to.height - 1) / c.to.height;
        const IRect inside = IRect::intersected(c.from, src.rect());
        for (int y = 0; y < c.to.height; ++y)
            for (int x = 0; x < c.to.width; ++x) {
                unsigned sum = 0, n = 0;
                // Blocks are counted from the rectangle's corner, not the channel's. In the first
                // case element 1 covers columns -1 and 0 and averages column 0 alone.
                for (int Y = c.from.top + fy * y; Y < c.from.top + fy * (y + 1); ++Y)
                    for (int X = c.from.left + fx * x; X < c.from.left + fx * (x + 1); ++X)
                        if (inside.contains(X, Y)) {
                            sum += s[std::size_t(Y * 70 + X)];
                            ++n;
                        }
                // Halves round up, and n counts only the samples inside, so a cut block is not
                // darkened by its missing part.
                const unsigned want = n ? (sum + n / 2) / n : 7u;
                ASSERT_EQ(d[std::size_t(y * c.to.width + x)], want) << x << " " << y;
            }
    }
}

TEST(ChannelResample, CancelPartWay)
{
    const DataChannel src = randomChannel<std::uint8_t>(256, 256, kTypeUInt8, 5);
    DataChannel dst({256, 256}, kTypeUInt8);
    const std::uint8_t marker = 1;
    dst.fillRect(dst.rect(), &marker);
    // Source and destination have the same size, so the scale is 1 and finished tiles can be
    // compared directly with the source.
    OrvikTest::CancelAfter progress(2, OrvikTest::CancelAfter::Count::AdvanceCalls);
    EXPECT_FALSE(dst.resampleNearest(src, dst.rect(), src.rect(), &progress));
    // Two tiles were written, the last tile was never reached.
    EXPECT_EQ(read<std::uint8_t>(dst, {0, 0, 128, 64}), read<std::uint8_t>(src, {0, 0, 128, 64}));
    // The marker fill left this tile uniform, and random samples written over it would have ended
    // that.
    EXPECT_TRUE(dst.isTileUniform(dst.tileNumber(3, 3)));
    EXPECT_TRUE(progress.isCancelled());
}
