// The frame the three families share: dispatch, tile shortcuts, pre-fill,
// cancelling and the inputs that are refused.

#include "ResampleTestUtil.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace Orvik::Document::Detail;
using namespace Orvik::Test;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::DataStorage::kChAlpha;
using Orvik::DataStorage::kChBlue;
using Orvik::DataStorage::kChGreen;
using Orvik::DataStorage::kChRed;
using Orvik::DataStorage::ProgressData;
using Orvik::Detail::Matrix3x3;

namespace {

// The seed fixes every sample, since std::mt19937 yields the same sequence everywhere and the cast
// keeps its low 8 bits. Colours are drawn before alpha, so one seed gives the same colours with
// and without an alpha channel.
PixelPlane randomRgb(ISize size, unsigned seed, bool alpha)
{
    PixelPlane p = alpha ? makePlane<std::uint8_t>(size, {kChRed, kChGreen, kChBlue, kChAlpha})
                         : makePlane<std::uint8_t>(size, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(seed);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<std::uint8_t>(p, id, [&](int, int) { return std::uint8_t(rng()); });
    if (alpha)
        fillChannel<std::uint8_t>(p, kChAlpha, [&](int, int) { return std::uint8_t(rng()); });
    return p;
}

} // namespace

// The three families are called directly first, and their results then serve as the expected
// output of transformPlane for each code. The matrix leads from destination to source: 40
// destination columns cover 40 * 0.37 = 14.8 source columns, an enlargement in which the filters
// have to interpolate.
TEST(TransformPlane, InterpolationCodeChoosesTheFamily)
{
    const PixelPlane src = randomRgb({16, 16}, 1, false);
    const Matrix3x3 toSource = Matrix3x3::scaling(0.37, 0.41);
    const IRect rect{0, 0, 40, 40};
    auto run = [&](auto resampler) {
        PixelPlane dst = makePlane<std::uint8_t>({40, 40}, {kChRed, kChGreen, kChBlue});
        resampler(dst);
        return readPlane<std::uint8_t>(dst, kChGreen, rect);
    };
    const auto nearest =
        run([&](PixelPlane& d) { resampleNearest<std::uint8_t>(src, d, rect, toSource, nullptr, nullptr); });
    const auto bilinear =
        run([&](PixelPlane& d) { resampleBilinear<std::uint8_t>(src, d, rect, toSource, nullptr, nullptr); });
    const auto bicubic =
        run([&](PixelPlane& d) { resampleBicubic<std::uint8_t>(src, d, rect, toSource, nullptr, nullptr); });
    // If two families gave the same samples here, the table below could not tell which of them had
    // run.
    ASSERT_NE(nearest, bilinear);
    ASSERT_NE(bilinear, bicubic);
    // Codes outside 0 to 2, here 3 and -1, are expected to fall back to nearest instead of being
    // refused.
    const struct {
        int code;
        const std::vector<std::uint8_t>* expected;
    } cases[] = {{0, &nearest}, {3, &nearest}, {-1, &nearest}, {1, &bilinear}, {2, &bicubic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto got = run([&](PixelPlane& d) {
            EXPECT_TRUE(transformPlane(src, d, rect, toSource, Interpolation(c.code), nullptr, nullptr));
        });
        EXPECT_EQ(got, *c.expected);
    }
}

TEST(TransformPlane, RefusesWhatItCannotRunAndChangesNothing)
{
    const PixelPlane src = randomRgb({32, 32}, 2, true);
    // Both channels of this plane exist in the destination, so the element type is what is left to
    // cause the refusal.
    PixelPlane doubles(Orvik::DataStorage::ChannelSet(bitsOf({kChRed, kChGreen})),
                       Orvik::DataStorage::kTypeDouble, {32, 32});
    // A default matrix is the identity. The first index is the input coordinate and the second the
    // output one, so (2, 0) is the shift in x; one NaN there must be enough for a refusal.
    Matrix3x3 nan;
    nan(2, 0) = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        const PixelPlane* source;
        std::vector<int> destIds;
        Matrix3x3 toSource;
    } cases[] = {
        {"element type -4", &doubles, {kChRed, kChGreen, kChBlue, kChAlpha}, Matrix3x3()},
        {"destination lacks blue", &src, {kChRed, kChGreen, kChAlpha}, Matrix3x3()},
        {"singular", &src, {kChRed, kChGreen, kChBlue, kChAlpha}, Matrix3x3::scaling(0, 1)},
        {"not finite", &src, {kChRed, kChGreen, kChBlue, kChAlpha}, nan},
    };
    // The value 9 differs from the 0 and 255 that a pre-fill would leave, so a refusal that comes
    // only after the pre-fill fails the comparison. Scaling by (0, 1) collapses x and therefore
    // has no inverse.
    for (const auto& c : cases)
        for (int code : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " interpolation " + std::to_string(code));
            PixelPlane dst = makePlane<std::uint8_t>({32, 32}, c.destIds);
            for (int id : c.destIds)
                fillChannel<std::uint8_t>(dst, id, [](int, int) { return std::uint8_t(9); });
            EXPECT_FALSE(transformPlane(*c.source, dst, dst.rect(), c.toSource, Interpolation(code), nullptr,
                                        nullptr));
            for (int id : c.destIds)
                EXPECT_EQ(readPlane<std::uint8_t>(dst, id, dst.rect()),
                          std::vector<std::uint8_t>(32 * 32, 9));
        }
}

// A 384x384 source split at 192: alpha 0 on the left, 255 on the right
// above, random below; colour 77 above 192, random below. Identity cells
// inside each quarter take the transparent, opaque-uniform, opaque and mixed
// routes.
TEST(TransformPlane, TileShortcutsAndIdentityAcrossFamilies)
{
    PixelPlane src = makePlane<std::uint8_t>({384, 384}, {kChRed, kChGreen, kChBlue, kChAlpha});
    std::mt19937 rng(3);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<std::uint8_t>(
            src, id, [&](int, int y) { return y < 192 ? std::uint8_t(77) : std::uint8_t(rng()); });
    fillChannel<std::uint8_t>(src, kChAlpha, [&](int x, int y) {
        if (x >= 192 && y < 192)
            return std::uint8_t(255);
        if (x >= 192)
            return std::uint8_t(255);
        // rng() % 255 + 1 lies in 1 to 255. Alpha 0 must not occur in this quarter, because colour
        // under alpha 0 does not survive and the mixed cell is compared with the source sample for
        // sample.
        return y < 192 ? std::uint8_t(0) : std::uint8_t(rng() % 255 + 1);
    });
    // Each cell is one 64x64 tile in the middle of its 192x192 quarter, with 64 samples of the
    // same kind on every side. A filter that reaches a few samples past the tile therefore still
    // sees only that quarter's data.
    const IRect transparent{64, 64, 128, 128}, uniform{256, 64, 320, 128}, opaque{256, 256, 320, 320},
        mixed{64, 256, 128, 320};
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane dst = makePlane<std::uint8_t>({384, 384}, {kChRed, kChGreen, kChBlue, kChAlpha});
        ASSERT_TRUE(transformPlane(src, dst, dst.rect(), Matrix3x3(), Interpolation(code), nullptr, nullptr));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChAlpha, transparent), std::vector<std::uint8_t>(4096, 0));
        // The source holds 77 here, but under alpha 0 the destination must read 0.
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChRed, transparent), std::vector<std::uint8_t>(4096, 0));
        const DataChannel& red = *dst.getChannel(kChRed);
        // Tile column 4 and row 1 start at 4 * 64 = 256 and 1 * 64 = 64, which is the cell named
        // uniform. The two checks that follow look at how the tile is stored: equal samples alone
        // would not show that the shortcut was taken.
        const int uniformTile = red.tileNumber(4, 1);
        EXPECT_TRUE(red.isTileUniform(uniformTile));
        EXPECT_TRUE(dst.getChannel(kChAlpha)->isTileUniform(uniformTile));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChRed, uniform), std::vector<std::uint8_t>(4096, 77));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChGreen, opaque),
                  readPlane<std::uint8_t>(src, kChGreen, opaque));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChAlpha, opaque), std::vector<std::uint8_t>(4096, 255));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChAlpha, mixed),
                  readPlane<std::uint8_t>(src, kChAlpha, mixed));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChBlue, mixed), readPlane<std::uint8_t>(src, kChBlue, mixed));
    }
}

TEST(TransformPlane, CancelLeavesTheRemainingTilesPreFilled)
{
    const PixelPlane src = randomRgb({256, 64}, 4, false);
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane dst = makePlane<std::uint8_t>({256, 64}, {kChRed, kChGreen, kChBlue});
        ProgressData progress;
        // The request is cancelled before the call, yet the first tile is still expected to be
        // complete. Cancelling thus takes effect after a tile and not before it, and the call
        // reports false although part of the destination is valid.
        progress.cancel();
        EXPECT_FALSE(
            transformPlane(src, dst, dst.rect(), Matrix3x3(), Interpolation(code), &progress, nullptr));
        const IRect first{0, 0, 64, 64}, rest{64, 0, 256, 64};
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChRed, first), readPlane<std::uint8_t>(src, kChRed, first));
        // The remaining three tiles hold 255, the pre-fill of a destination without alpha when no
        // background is passed.
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChRed, rest), std::vector<std::uint8_t>(192 * 64, 255));
    }
}

TEST(TransformPlane, AreaMissingTheSourceKeepsThePreFill)
{
    const PixelPlane src = randomRgb({32, 32}, 5, true);
    // Destination columns 0 to 31 land at 1000 and beyond in a source 32 wide, so no sample is
    // found. That is still a success: the call returns true and the pre-fill is the result.
    const Matrix3x3 away = Matrix3x3::translation(1000, 0);
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane withAlpha = makePlane<std::uint8_t>({32, 32}, {kChRed, kChGreen, kChBlue, kChAlpha});
        fillChannel<std::uint8_t>(withAlpha, kChAlpha, [](int, int) { return std::uint8_t(200); });
        // Only the left 16 columns are asked for. Index 0 is inside them and drops from 200 to 0,
        // while index 31 is the last column of the first row and must keep its 200.
        EXPECT_TRUE(
            transformPlane(src, withAlpha, {0, 0, 16, 32}, away, Interpolation(code), nullptr, nullptr));
        const auto a = readPlane<std::uint8_t>(withAlpha, kChAlpha, withAlpha.rect());
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[31], 200); // outside the rectangle

        PixelPlane noAlpha = makePlane<std::uint8_t>({32, 32}, {kChRed, kChGreen, kChBlue});
        // One value for each colour channel, in the order red, green, blue, so blue has to come
        // out as 3.
        const std::uint8_t background[3] = {1, 2, 3};
        EXPECT_TRUE(
            transformPlane(src, noAlpha, noAlpha.rect(), away, Interpolation(code), nullptr, background));
        EXPECT_EQ(readPlane<std::uint8_t>(noAlpha, kChBlue, noAlpha.rect()),
                  std::vector<std::uint8_t>(1024, 3));

        // This rectangle starts at column 40 of a destination 32 wide. An empty overlap succeeds
        // as well, and it must not announce any steps to the progress object.
        ProgressData progress;
        EXPECT_TRUE(transformPlane(src, noAlpha, {40, 0, 50, 10}, Matrix3x3(), Interpolation(code), &progress,
                                   nullptr));
        EXPECT_EQ(progress.stepCount(), 0);
    }
}

// Identity through every family for the wider element types: straight
// alpha and colour come back where alpha is not 0.
template <class T> void identityRoundTrip()
{
    const std::vector<int> ids{kChRed, kChGreen, kChBlue, kChAlpha};
    // 96x80 is no multiple of the tile size 64, which leaves tiles only 32 wide at the right and
    // 16 high at the bottom.
    PixelPlane src = makePlane<T>({96, 80}, ids);
    std::mt19937 rng(8);
    // The added 1 keeps alpha above 0: floats run from 0.001 to 1 for alpha and from 0 to 0.999
    // for colour, 16-bit samples from 1 to 65535 and from 0 to 65534.
    auto sample = [&](bool alpha) {
        if constexpr (std::is_floating_point_v<T>)
            return T(rng() % 1000 + (alpha ? 1 : 0)) / T(1000);
        else
            return T(rng() % 65535 + (alpha ? 1 : 0));
    };
    for (int id : ids)
        fillChannel<T>(src, id, [&](int, int) { return sample(id == kChAlpha); });
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane dst = makePlane<T>({96, 80}, ids);
        ASSERT_TRUE(transformPlane(src, dst, dst.rect(), Matrix3x3(), Interpolation(code), nullptr, nullptr));
        for (int id : ids) {
            const auto want = readPlane<T>(src, id, src.rect());
            const auto got = readPlane<T>(dst, id, dst.rect());
            // The tolerance is one level for 16-bit samples and 1e-6 for floats, which leaves room
            // for rounding on the way through a filter.
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_NEAR(double(got[i]), double(want[i]), std::is_floating_point_v<T> ? 1e-6 : 1.0)
                    << "channel " << id << " at " << i;
        }
    }
}

// A failing ASSERT in the helper leaves only the helper, so the float run still takes place after
// a 16-bit failure.
TEST(TransformPlane, IdentityForSixteenBitAndFloat)
{
    identityRoundTrip<std::uint16_t>();
    identityRoundTrip<float>();
}

// A perspective whose horizon crosses the destination: positions there are
// infinite or behind the viewer. Every family must finish and stay inside
// its buffers; the pixels left of the horizon are computed.
TEST(TransformPlane, HorizonInsideTheDestination)
{
    const PixelPlane src = randomRgb({128, 128}, 9, true);
    Matrix3x3 toSource;
    // The divisor is w = 1 - 0.01 x. At x = 50 it is 0.5 and the source column is 100; at x = 200
    // it is -1 and the column is -200.
    toSource(0, 2) = -0.01; // w = 0 at x = 100
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane dst = makePlane<std::uint8_t>({256, 128}, {kChRed, kChGreen, kChBlue, kChAlpha});
        EXPECT_TRUE(transformPlane(src, dst, dst.rect(), toSource, Interpolation(code), nullptr, nullptr));
        const auto alpha = readPlane<std::uint8_t>(dst, kChAlpha, {0, 0, 256, 128});
        // The source is left where x / (1 - 0.01 x) reaches 128, near x = 56, and the usable rows
        // shrink along with w. About 5200 pixels remain, so 1000 is a loose lower bound that
        // random zeros in alpha cannot upset.
        EXPECT_GT(std::count_if(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; }), 1000);
    }
}

// Alpha 128 over a whole inner tile (255 elsewhere) is partial alpha like
// any other: without a destination alpha the colour is blended over the
// background 255. Lower down, an opaque tile of uniform colours keeps each
// channel's own value.
TEST(TransformPlane, UniformPartialAlphaBlendsOverTheBackground)
{
    PixelPlane src = makePlane<std::uint8_t>({192, 320}, {kChRed, kChGreen, kChBlue, kChAlpha});
    fillChannel<std::uint8_t>(src, kChRed, [](int x, int y) { return std::uint8_t(y < 160 ? (x * 7 + y * 3) & 255 : 10); });
    fillChannel<std::uint8_t>(src, kChGreen, [](int, int) { return std::uint8_t(20); });
    fillChannel<std::uint8_t>(src, kChBlue, [](int, int) { return std::uint8_t(30); });
    fillChannel<std::uint8_t>(src, kChAlpha, [](int x, int y) {
        return std::uint8_t(x >= 32 && x < 160 && y >= 32 && y < 160 ? 128 : 255);
    });
    // The tile lies 32 samples inside the square of alpha 128, so filter reads just past its edge
    // still meet the same alpha.
    const IRect tile{64, 64, 128, 128};
    const auto red = readPlane<std::uint8_t>(src, kChRed, tile);
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        PixelPlane dst = makePlane<std::uint8_t>({192, 320}, {kChRed, kChGreen, kChBlue});
        ASSERT_TRUE(transformPlane(src, dst, dst.rect(), Matrix3x3(), Interpolation(code), nullptr, nullptr));
        const auto got = readPlane<std::uint8_t>(dst, kChRed, tile);
        // A red of 1 gives the sum 32385 + 128 = 32513. Truncating yields 127, while rounding
        // yields 32640 / 255 = 128, so the two kinds of family need separate expectations.
        for (std::size_t i = 0; i < got.size(); ++i) {
            // (255 (255 - 128) + s 128) / 255: nearest truncates, the filters round.
            const int sum = 255 * 127 + red[i] * 128;
            ASSERT_EQ(got[i], code == 0 ? sum / 255 : (sum + 127) / 255) << i;
        }
        // Tile column 1 and row 3, far enough below the pattern that ends at row 160. Red, green
        // and blue hold 10, 20 and 30, so a value carried from one channel to another would show.
        const IRect uniform{64, 192, 128, 256};
        EXPECT_TRUE(dst.getChannel(kChBlue)->isTileUniform(dst.getChannel(kChBlue)->tileNumber(1, 3)));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChRed, uniform), std::vector<std::uint8_t>(4096, 10));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChGreen, uniform), std::vector<std::uint8_t>(4096, 20));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChBlue, uniform), std::vector<std::uint8_t>(4096, 30));
    }
}
