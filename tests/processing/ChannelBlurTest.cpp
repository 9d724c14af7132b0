// The tiled channel blur against a plain per-column reference of the same
// recurrence (bit-equal for floats), against a direct Gaussian-like
// convolution, and its tile shortcuts, in-place use and argument checks.

#include "ChannelHelpers.h"

#include "processing/BlurBuffers.h"
#include "processing/ChannelBlur.h"
#include "processing/simd/BoxPass.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// One axis of the blur over a whole line of n values (stride apart):
// three passes of the running-sum recurrence, clamped to the ends.
void referenceLine(float* v, int n, std::size_t stride, const ExtendedBoxKernel& k)
{
    // x is the input of the current pass and y its output. Working on copies lets a pass read
    // elements on both sides of p although the line is written back in place.
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = v[std::size_t(i) * stride];
    const int r = k.radius;
    // Positions before the first or after the last element read the end element, so the border
    // value continues outwards without limit. n must be at least 1, or the clamp has no valid
    // range.
    auto at = [&](const std::vector<float>& a, int q) { return a[std::size_t(std::clamp(q, 0, n - 1))]; };
    for (int pass = 0; pass < k.passes; ++pass) {
        // The running sum starts as the window centred on position -1, one before the line. Its
        // left outer element and r inner ones all clamp to the first value. With r = 2 that gives
        // (2 * inner + outer) * x[0] here, then inner * x[0] from the loop and outer * x[1] below.
        float t = (float(r) * k.inner + k.outer) * at(x, 0);
        for (int q = 0; q <= r - 2; ++q)
            t = t + k.inner * at(x, q);
        float s = k.outer * at(x, r - 1) + t;
        for (int p = 0; p < n; ++p) {
            // Moves the window from p - 1 to p: the outer weight enters at p + r and leaves at p -
            // r - 1, while p + r - 1 turns from outer to inner and p - r from inner to outer. The
            // sum stays that window only if innerOnly is inner minus outer. The grouping of the
            // additions matters, because float rounding depends on it and the results are compared
            // bit by bit.
            s = ((at(x, p + r) - at(x, p - r - 1)) * k.outer + s) + (at(x, p + r - 1) - at(x, p - r)) * k.innerOnly;
            y[std::size_t(p)] = s;
        }
        // Each pass reads what the one before wrote. After the loop x holds the last result, or
        // the untouched input if the kernel has no passes.
        std::swap(x, y);
    }
    for (int i = 0; i < n; ++i)
        v[std::size_t(i) * stride] = x[std::size_t(i)];
}

// The whole-image reference of w x h values (row by row): vertical, then horizontal.
std::vector<float> reference(std::vector<float> img, int w, int h, float rx, float ry)
{
    // Three passes per axis. The values stay float between the two directions, so rounding to an
    // integer type is left to roundStore at the very end.
    const ExtendedBoxKernel2D k(rx, ry, 3);
    // Columns first, with a stride of one row. Swapping the two loops would give the same blur
    // mathematically but other rounding, and the bitwise comparisons would fail.
    for (int x = 0; x < w; ++x)
        referenceLine(img.data() + x, h, std::size_t(w), k.y);
    for (int y = 0; y < h; ++y)
        referenceLine(img.data() + std::size_t(y) * w, w, 1, k.x);
    return img;
}

// Flattens a channel to floats, element (x, y) at y * width + x, which is the layout reference()
// and the checks index by. Integer types keep their own scale (0 to 255 or 0 to 65535) and are not
// normalised.
std::vector<float> valuesOf(const DataChannel& ch)
{
    std::vector<float> img(std::size_t(ch.width()) * std::size_t(ch.height()));
    for (int y = 0; y < ch.height(); ++y)
        for (int x = 0; x < ch.width(); ++x)
            img[std::size_t(y) * ch.width() + x] = float(elementAt(ch, x, y));
    return img;
}

// Returns unrounded floats in the channel's own scale. For integer channels the caller has to pass
// them through roundStore before comparing.
std::vector<float> reference(const DataChannel& ch, float rx, float ry)
{
    return reference(valuesOf(ch), ch.width(), ch.height(), rx, ry);
}

// Draws one of 256 levels and spreads it over the type's range: 255 becomes 1.0 for floats and 255
// * 257 = 65535 for 16 bits. The fixed seed makes a failure repeatable.
DataChannel randomChannel(ISize size, int type, unsigned seed)
{
    DataChannel ch(size, type);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> v(0, 255);
    fillAll(ch, [&](int, int) { return type == -3 ? v(rng) / 255.0 : type == -2 ? v(rng) * 257.0 : v(rng); });
    return ch;
}

// Models how a blurred float is stored: floats unchanged, integers rounded half up and limited to
// the type's range. For 8 bits 50.2 gives 50, 62.75 gives 63 and 300 gives 255.
double roundStore(float v, int type)
{
    if (type == -3)
        return v;
    const float max = type == -1 ? 255.0f : 65535.0f;
    // Written as a negation so that NaN also ends here, together with zero and negatives.
    // Otherwise it would reach the conversion to int, which is undefined for NaN.
    if (!(v > 0.0f))
        return 0;
    const float r = v + 0.5f;
    return r >= max ? max : double(int(r));
}

// Forces the SSE choice for one block and undoes it on every way out, exceptions included. The
// destructor sets -1 and not the value found before, so an inner scope would also end the override
// of an outer one.
class SseScope {
public:
    explicit SseScope(int on) { setSSEOverride(on); }
    ~SseScope() { setSSEOverride(-1); }
};

} // namespace

TEST(ChannelBlur, MatchesTheReferenceInEveryType)
{
    // The second size ends one element into a new tile column and row.
    for (const ISize size : {ISize{150, 133}, ISize{129, 65}}) {
        // The radii cover a different one for each axis, one axis without blur, and 70, which
        // reaches further than a whole tile of 64.
        for (int type : {-1, -2, -3})
            for (auto radii : {std::pair<float, float>{2.0f, 2.0f}, {0.5f, 7.0f}, {30.0f, 0.0f}, {70.0f, 3.0f}}) {
                // The unsigned sum wraps round, so types -1, -2 and -3 get the seeds 10, 9 and 8.
                const DataChannel src = randomChannel(size, type, 11u + unsigned(type));
                const std::vector<float> ref = reference(src, radii.first, radii.second);
                DataChannel dst(size, type);
                if (type == -1)
                    blurChannel<std::uint8_t>(src, dst, radii.first, radii.second, dst.rect(), dst.rect());
                else if (type == -2)
                    blurChannel<std::uint16_t>(src, dst, radii.first, radii.second, dst.rect(), dst.rect());
                else
                    blurChannel<float>(src, dst, radii.first, radii.second, dst.rect(), dst.rect());
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) {
                        const float r = ref[std::size_t(y) * size.width + x];
                        if (type == -3) {
                            const float got = float(elementAt(dst, x, y));
                            // Compares the bytes and not the values, so even a zero of the other
                            // sign counts as a difference.
                            ASSERT_EQ(std::memcmp(&got, &r, 4), 0)
                                << radii.first << "," << radii.second << " at " << x << "," << y << " of "
                                << size.width << "x" << size.height;
                        } else {
                            // Exact equality holds only if the blur rounds once, after both
                            // directions. A rounding between them would show here as steps of one.
                            ASSERT_EQ(elementAt(dst, x, y), roundStore(r, type))
                                << type << " " << radii.first << "," << radii.second << " at " << x << "," << y
                                << " of " << size.width << "x" << size.height;
                        }
                    }
            }
    }
}

TEST(ChannelBlur, WholeComputedTilesFoldOnlyWhenEveryElementAgrees)
{
    // 8-bit tiles of 100 with detail: one faint pixel (every result rounds
    // to 100: a uniform tile), a bright spot below a quiet first row, and
    // a spot on the first row.
    const ISize size{192, 192};
    DataChannel src(size, -1), dst(size, -1);
    // The tiles are 64 wide and high. The faint pixel lies in the middle of tile (1, 1), the
    // bright spot in tile (2, 2) from its row 32 on, and the dark spot on the top row of tile (0,
    // 2).
    fillAll(src, [](int x, int y) {
        if (x == 96 && y == 96)
            return 101.0;
        if (x >= 150 && x < 156 && y >= 160 && y < 166)
            return 255.0;
        if (x >= 20 && x < 24 && y == 128)
            return 0.0;
        return 100.0;
    });
    const std::vector<float> ref = reference(src, 2.0f, 2.0f);
    blurChannel<std::uint8_t>(src, dst, 2.0f, 2.0f, dst.rect(), dst.rect());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            ASSERT_EQ(elementAt(dst, x, y), roundStore(ref[std::size_t(y) * size.width + x], -1)) << x << "," << y;
    // This tile is not uniform in the source, so its uniformity can only come from the computed
    // results. In tile (2, 2) the first row is all 100 as well, and a decision from that row alone
    // would lose the spot further down.
    EXPECT_TRUE(dst.isTileUniform(dst.tileNumber(1, 1)));
    EXPECT_FALSE(dst.isTileUniform(dst.tileNumber(2, 2)));
    EXPECT_FALSE(dst.isTileUniform(dst.tileNumber(0, 2)));
}

TEST(ChannelBlur, CloseToADirectConvolution)
{
    // A single bright pixel spreads like a Gaussian of the given sigma.
    const ISize size{129, 129};
    DataChannel src(size, -3), dst(size, -3);
    const float one = 1.0f;
    // The pixel is the exact centre of 129 x 129, with 64 elements on each side. That leaves room
    // for the whole spread at sigma 4, so the sum has to stay 1.
    src.fillRect(IRect(64, 64, 65, 65), &one);
    blurChannel<float>(src, dst, 4.0f, dst.rect());
    double sum = 0, var = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double v = elementAt(dst, x, y);
            sum += v;
            // Only the distance along x is squared, so var / sum is the variance of one axis,
            // expected near sigma squared, 4 * 4 = 16.
            var += v * ((x - 64) * (x - 64));
        }
    EXPECT_NEAR(sum, 1.0, 1e-4);
    EXPECT_NEAR(var / sum, 16.0, 0.6);
    const std::vector<float> ref = reference(src, 4.0f, 4.0f);
    for (int x : {56, 60, 64, 68, 72})
        EXPECT_NEAR(elementAt(dst, x, 64), ref[std::size_t(64) * size.width + x], 1e-7) << x;
    // Four elements to either side of the centre. The running sum travels in one direction only,
    // so the two sides may round differently and are not compared bit by bit.
    EXPECT_NEAR(elementAt(dst, 60, 64), elementAt(dst, 68, 64), 1e-6);
}

TEST(ChannelBlur, VectorPassEqualsScalarPass)
{
    const ISize size{200, 170};
    for (int type : {-1, -3}) {
        const DataChannel src = randomChannel(size, type, 5);
        DataChannel a(size, type), b(size, type);
        {
            // The override lasts for this block alone, so a is computed without the vector code
            // and b below with it. Everything else about the two calls is equal.
            SseScope sse(0);
            type == -1 ? blurChannel<std::uint8_t>(src, a, 6.5f, a.rect()) : blurChannel<float>(src, a, 6.5f, a.rect());
        }
        {
            SseScope sse(1);
            type == -1 ? blurChannel<std::uint8_t>(src, b, 6.5f, b.rect()) : blurChannel<float>(src, b, 6.5f, b.rect());
        }
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const float va = float(elementAt(a, x, y)), vb = float(elementAt(b, x, y));
                // The float channel is the strict case: a difference in the last bit shows there,
                // while rounding to 8 bits would mostly hide it.
                ASSERT_EQ(std::memcmp(&va, &vb, 4), 0) << x << "," << y;
            }
    }
}

TEST(ChannelBlur, ConstantChannelStaysSharedUniformTiles)
{
    const ISize size{300, 260};
    DataChannel src(size, -1), dst(size, -1);
    const std::uint8_t v = 77;
    src.fillRect(src.rect(), &v);
    // Starts at column 10, so the first tile column is only partly written. That is why the loop
    // below begins at column 1.
    const IRect rect(10, 0, 300, 260);
    blurChannel<std::uint8_t>(src, dst, 5.0f, rect);
    std::uint8_t out = 0;
    // Tiles wholly inside the rectangle are the cache's uniform tile of 77.
    for (int ty = 0; ty < dst.tilesY(); ++ty)
        for (int tx = 1; tx < dst.tilesX() - 1; ++tx) {
            const int n = dst.tileNumber(tx, ty);
            // 260 rows are four tiles and 4 rows more. The last tile row is left out like the last
            // column, as neither is filled completely.
            if (ty == dst.tilesY() - 1)
                continue;
            // Compares the tile records themselves, not just the values: an equal tile with
            // storage of its own would fail.
            EXPECT_EQ(dst.tileRecord(n), src.tileRecord(n)) << tx << "," << ty;
        }
    EXPECT_TRUE(dst.isUniform(rect, &out));
    EXPECT_EQ(out, 77);
    // Outside the rectangle nothing was written.
    EXPECT_TRUE(dst.isUniform(IRect(0, 0, 10, 260), &out));
    // out still holds 77 from the check before, so the 0 must come from this call.
    EXPECT_EQ(out, 0);
}

TEST(ChannelBlur, UniformRunsBesideDetail)
{
    // Uniform tiles of two values and a detailed band: the shortcut result
    // is the reference within rounding of the running sums.
    const ISize size{256, 400};
    DataChannel src(size, -3), dst(size, -3);
    // Tile rows 0 and 1 are uniform at 0.25, rows 2 and 3 at 0.75, and detail begins at row 256.
    // Both changes fall on tile borders, so no tile mixes two of the areas.
    fillAll(src, [](int x, int y) { return y < 128 ? 0.25 : y < 256 ? 0.75 : ((x * 13 + y * 7) % 17) / 17.0; });
    const std::vector<float> ref = reference(src, 3.0f, 9.0f);
    blurChannel<float>(src, dst, 3.0f, 9.0f, dst.rect(), dst.rect());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            ASSERT_NEAR(elementAt(dst, x, y), ref[std::size_t(y) * size.width + x], 2e-5) << x << "," << y;
}

TEST(ChannelBlur, InPlaceEqualsSeparateAndSubRectangle)
{
    const ISize size{180, 150};
    DataChannel src = randomChannel(size, -2, 9);
    DataChannel separate(size, -2);
    blurChannel<std::uint16_t>(src, separate, 3.0f, separate.rect());
    // Blurs a copy, because src is read again unblurred for the sub-rectangle below.
    DataChannel inPlace(src);
    blurChannel<std::uint16_t>(inPlace, inPlace, 3.0f, inPlace.rect());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            ASSERT_EQ(elementAt(inPlace, x, y), elementAt(separate, x, y));

    // A sub-rectangle gets the whole image's result there and nothing outside.
    DataChannel part(size, -2);
    // The rectangle lies within the single tile (1, 1), which spans 64 to 127 both ways, and
    // touches none of its edges. The rest of that tile must keep its zeros.
    const IRect rect(70, 65, 120, 100);
    blurChannel<std::uint16_t>(src, part, 3.0f, rect);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            // One 16-bit step of rounding is allowed inside the rectangle, none outside.
            ASSERT_NEAR(elementAt(part, x, y), inside ? elementAt(separate, x, y) : 0.0, inside ? 1 : 0);
        }
}

TEST(ChannelBlur, RadiiAndArguments)
{
    const ISize size{100, 90};
    const DataChannel src = randomChannel(size, -1, 2);
    // No radius (also NaN, infinite or negative): a copy.
    for (float r : {0.0f, -3.0f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
        DataChannel dst(size, -1);
        blurChannel<std::uint8_t>(src, dst, r, dst.rect());
        for (int y = 0; y < size.height; y += 7)
            for (int x = 0; x < size.width; x += 7)
                ASSERT_EQ(elementAt(dst, x, y), elementAt(src, x, y)) << r;
    }
    // A huge radius is bounded by the image size: everything near the mean.
    DataChannel flat(size, -1);
    blurChannel<std::uint8_t>(src, flat, 1e30f, flat.rect());
    // Opposite corners are compared, which differ most if the blur is too narrow. They need not be
    // equal, since the radius is limited and the borders are clamped.
    EXPECT_NEAR(elementAt(flat, 0, 0), elementAt(flat, 99, 89), 8);
    // Channels of another type are refused.
    DataChannel wrong(size, -2);
    // Here only the destination has the wrong type. In the next call both channels agree with each
    // other but not with the template argument.
    EXPECT_THROW(blurChannel<std::uint8_t>(src, wrong, 2.0f, wrong.rect()), std::invalid_argument);
    EXPECT_THROW(blurChannel<float>(src, flat, 2.0f, flat.rect()), std::invalid_argument);
}

TEST(ChannelBlur, ProgressAndCancel)
{
    const ISize size{200, 200};
    const DataChannel src = randomChannel(size, -3, 4);
    // The fraction rises steadily to the end of the blur's stage.
    // Steps come from the pool's threads.
    struct Watch : ProgressData {
        void step() override
        {
            // The step and the comparison have to be one unit. Without the lock a thread could
            // read its fraction, be overtaken by another that stores a higher one, and then report
            // a fall that never happened.
            std::lock_guard<std::mutex> lock(mutex);
            ProgressData::step();
            // Once false it stays false. Equal fractions are accepted.
            rising = rising && fraction() >= last;
            last = fraction();
        }
        std::mutex mutex;
        double last = 0.0;
        bool rising = true;
    } progress;
    DataChannel dst(size, -3);
    blurChannel<float>(src, dst, 2.0f, dst.rect(), &progress);
    EXPECT_TRUE(progress.rising);
    EXPECT_NEAR(progress.last, 1.0, 1e-9);

    ProgressData cancelled;
    // Cancelled before the blur starts, so the destination must keep the zeros it was created
    // with. v starts at 1 so that the 0 checked below has to come from isUniform.
    cancelled.cancel();
    DataChannel untouched(size, -3);
    blurChannel<float>(src, untouched, 2.0f, untouched.rect(), &cancelled);
    float v = 1.0f;
    EXPECT_TRUE(untouched.isUniform(&v));
    EXPECT_EQ(v, 0.0f);
}

TEST(ChannelBlur, LoadAndDivideWeights)
{
    // Rows 0..191 hold a uniform 100 (settled tiles), the rest detail.
    const ISize size{200, 300};
    DataChannel src(size, -1), weight(size, -1);
    fillAll(src, [](int x, int y) { return y < 192 ? 100 : (x * 37 + y * 11) % 256; });
    const std::uint8_t half = 128;
    weight.fillRect(weight.rect(), &half);
    // The load weight applies before the blur, so the reference blurs values already multiplied by
    // weight / 255. The divide weight applies afterwards and enters below as the factor f.
    std::vector<float> weighted = valuesOf(src);
    for (float& v : weighted)
        v = 128.0f * v * 0.003921569f;
    const std::vector<float> ref = reference(weighted, size.width, size.height, 4.0f, 4.0f);

    for (float divisor : {0.25f, 0.0f}) {
        DataChannel divide(size, -3), dst(size, -1);
        divide.fillRect(divide.rect(), &divisor);
        // blurAxes is called directly to pass the two weights. Its buffers are sized from the tile
        // rectangle that blurGeometry derives from the same kernel, so the kernel has to come
        // first and be the one handed on.
        const ExtendedBoxKernel2D kernel(4.0f, 4.0f, 3);
        const BlurGeometry g = blurGeometry(dst.rect(), dst.rect(), kernel);
        BlurBuffers<std::uint8_t> buffers(size, g.tileRect);
        blurAxes<std::uint8_t>(src, dst, &weight, &divide, kernel, buffers, dst.rect(), dst.rect(), nullptr, false);
        // A weight of 0 divides nothing.
        const float f = divisor > 0.0f ? 1.0f / divisor : 1.0f;
        for (int y = 0; y < size.height; y += 3)
            for (int x = 0; x < size.width; x += 3) {
                const double expected = std::min(255.0, roundStore(ref[std::size_t(y) * size.width + x] * f, -1));
                ASSERT_NEAR(elementAt(dst, x, y), expected, 1.0) << divisor << " at " << x << "," << y;
            }
        // The settled top: 100 * 128 / 255 = 50.2, divided by 0.25.
        EXPECT_EQ(elementAt(dst, 100, 20), divisor > 0.0f ? 201 : 50) << divisor;
    }
}

namespace {

// Uniform source and load weight settle every tile at v * w / max; a divide
// weight that varies inside the tiles then divides element by element. No
// value lands near a half, so the integers are exact.
template <class T> void settledWeightedBlurCase(int type, double v, double w)
{
    // Just over two tiles wide and one high, so there are also tiles with only 2 columns or 6 rows
    // in use.
    const ISize size{130, 70};
    const double max = type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
    DataChannel src(size, type), weight(size, type), divide(size, -3), dst(size, type);
    src.fillRect(src.rect(), Value(type, v).get());
    weight.fillRect(weight.rect(), Value(type, w).get());
    // The divisor changes between neighbours, so a settled tile cannot be written as one uniform
    // value.
    const auto divisor = [](int x, int y) { return (x + y) % 3 ? 0.5 : 0.8; };
    fillAll(divide, divisor);
    const ExtendedBoxKernel2D kernel(3.0f, 3.0f, 3);
    const BlurGeometry g = blurGeometry(dst.rect(), dst.rect(), kernel);
    BlurBuffers<T> buffers(size, g.tileRect);
    blurAxes<T>(src, dst, &weight, &divide, kernel, buffers, dst.rect(), dst.rect(), nullptr, false);
    for (int y = 0; y < size.height; y += 5)
        for (int x = 0; x < size.width; x += 3) {
            // For 8 bits 100 * 128 / 255 = 50.196, which gives 100.39 and so 100 where the divisor
            // is 0.5, and 62.75 and so 63 where it is 0.8. The blur itself drops out because its
            // input is constant.
            const double exact = v * w / max / divisor(x, y);
            const double expected = type == -3 ? exact : std::min(max, std::floor(exact + 0.5));
            ASSERT_NEAR(elementAt(dst, x, y), expected, type == -3 ? 1e-5 : 0.0) << type << " at " << x << "," << y;
        }
}

} // namespace

TEST(ChannelBlur, SettledTilesUnderAVaryingDivideWeightEveryType)
{
    settledWeightedBlurCase<std::uint8_t>(-1, 100, 128);
    // 30000 * 40000 / 65535 = 18311.13, stored as 36622 or 22889 after the division.
    settledWeightedBlurCase<std::uint16_t>(-2, 30000, 40000);
    settledWeightedBlurCase<float>(-3, 0.6, 0.5);
}

TEST(ChannelBlur, ClampLimitsFloatsToOne)
{
    const ISize size{130, 70};
    // -1 .. 2.9, then -2 .. 1.9 so that results below 0 reach the last two columns too.
    bool anyAbove = false, anyBelowAtTheEnd = false;
    for (const double offset : {1.0, 2.0}) {
        DataChannel src(size, -3);
        fillAll(src, [offset](int x, int y) { return ((x * 7 + y * 5) % 40) / 10.0 - offset; });
        const std::vector<float> ref = reference(src, 3.0f, 3.0f);
        DataChannel clamped(size, -3), open(size, -3);
        blurChannel<float>(src, clamped, 3.0f, clamped.rect(), nullptr, true);
        blurChannel<float>(src, open, 3.0f, open.rect(), nullptr, false);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const float r = ref[std::size_t(y) * size.width + x];
                // The two flags record that the input really produces values beyond both limits.
                // Without them the test would also pass on data that never needs clamping.
                anyAbove = anyAbove || r > 1.0f;
                anyBelowAtTheEnd = anyBelowAtTheEnd || (x >= 128 && r < 0.0f);
                // With clamping the result must equal the reference limited to 0..1 exactly, so
                // the limit applies to the final values and not between the directions.
                ASSERT_EQ(float(elementAt(clamped, x, y)), std::min(std::max(r, 0.0f), 1.0f)) << x << "," << y;
                ASSERT_EQ(float(elementAt(open, x, y)), r) << x << "," << y;
            }
    }
    EXPECT_TRUE(anyAbove);
    EXPECT_TRUE(anyBelowAtTheEnd);
}

TEST(ChannelBlur, HugeRadiiStopAtTheImageSize)
{
    EXPECT_EQ(sanitizeBlurRadius(1e30f, 90), 90.0f);
    EXPECT_EQ(sanitizeBlurRadius(40.0f, 90), 40.0f);
    // A dimension of 0 is treated as 1, so the limit never drops to 0.
    EXPECT_EQ(sanitizeBlurRadius(5.0f, 0), 1.0f);
    // Each axis is bounded by its own dimension.
    const ISize size{100, 90};
    const DataChannel src = randomChannel(size, -3, 8);
    DataChannel huge(size, -3), limit(size, -3);
    blurChannel<float>(src, huge, 1e30f, huge.rect());
    // The limits are written out per axis, 100 for the width and 90 for the height. A common limit
    // for both axes would make the two results differ.
    blurChannel<float>(src, limit, 100.0f, 90.0f, limit.rect(), limit.rect());
    for (int y = 0; y < size.height; y += 5)
        for (int x = 0; x < size.width; x += 5)
            ASSERT_EQ(elementAt(huge, x, y), elementAt(limit, x, y)) << x << "," << y;
}

TEST(ChannelBlur, ErodeTileFlagsAtTheColumnEnds)
{
    // Positions outside the column count as set; m <= 0 copies.
    struct Case {
        // In the first case the one clear flag at index 3 with m = 1 also clears 2 and 4, while 0
        // and 5 stay set although a neighbour is missing. In the last case m reaches past both
        // ends and nothing is cleared.
        std::vector<bool> src;
        int m;
        std::vector<bool> expected;
    } cases[] = {
        {{true, true, true, false, true, true}, 1, {true, true, false, false, false, true}},
        {{true, true, true, true, true, false}, 2, {true, true, true, false, false, false}},
        {{false, true, true, true, true, true}, 2, {false, false, false, true, true, true}},
        {{true, false, true}, 0, {true, false, true}},
        {{true, true}, 5, {true, true}},
    };
    for (const Case& c : cases) {
        // Starts all clear, so the case with m = 0 passes only if the flags are really copied.
        std::vector<bool> dst(c.src.size(), false);
        erodeTileFlags(dst, c.src, int(c.src.size()), c.m);
        EXPECT_EQ(dst, c.expected) << c.m;
    }
}
