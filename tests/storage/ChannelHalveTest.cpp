#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

template <class T> std::vector<T> read(const DataChannel& ch)
{
    std::vector<T> v(std::size_t(ch.width() * ch.height()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

template <class T> DataChannel channelOf(int w, int h, int type, const std::vector<T>& values)
{
    DataChannel ch({w, h}, type);
    setData(ch, ch.rect(), values.data(), 0);
    return ch;
}

} // namespace

TEST(ChannelHalve, ValueTable)
{
    struct Case {
        std::vector<std::uint8_t> block; // tl, tr, bl, br
        std::uint8_t average, sample;
    };
    const Case cases[] = {{{1, 2, 2, 2}, 2, 2}, {{0, 0, 0, 1}, 0, 0}, {{10, 20, 30, 40}, 25, 20}};
    for (const Case& c : cases) {
        const DataChannel src = channelOf<std::uint8_t>(2, 2, kTypeUInt8, c.block);
        DataChannel a({1, 1}, kTypeUInt8), s({1, 1}, kTypeUInt8);
        ASSERT_TRUE(a.halveAverage(src, {0, 0, 1, 1}, src.rect()));
        ASSERT_TRUE(s.halveSample(src, {0, 0, 1, 1}, src.rect()));
        EXPECT_EQ(read<std::uint8_t>(a)[0], c.average);
        EXPECT_EQ(read<std::uint8_t>(s)[0], c.sample);
    }
    // A horizontal pair rounds its half upward.
    const DataChannel pair = channelOf<std::uint8_t>(2, 1, kTypeUInt8, {1, 2});
    DataChannel p({1, 1}, kTypeUInt8);
    ASSERT_TRUE(p.halveAverage(pair, {0, 0, 1, 1}, pair.rect()));
    EXPECT_EQ(read<std::uint8_t>(p)[0], 2);

    const DataChannel f = channelOf<float>(2, 2, kTypeFloat, {0.2f, 0.4f, 0.6f, 0.8f});
    DataChannel fa({1, 1}, kTypeFloat), fs({1, 1}, kTypeFloat);
    ASSERT_TRUE(fa.halveAverage(f, {0, 0, 1, 1}, f.rect()));
    ASSERT_TRUE(fs.halveSample(f, {0, 0, 1, 1}, f.rect()));
    EXPECT_FLOAT_EQ(read<float>(fa)[0], 0.5f);
    EXPECT_EQ(read<float>(fs)[0], 0.4f);

    // Floats far outside any integer range pick an element without undefined behaviour.
    const DataChannel huge = channelOf<float>(2, 2, kTypeFloat, {1e30f, -1e30f, 0.0f / 0.0f, 3.0f});
    DataChannel hs({1, 1}, kTypeFloat);
    EXPECT_TRUE(hs.halveSample(huge, {0, 0, 1, 1}, huge.rect()));
}

TEST(ChannelHalve, OddSizeEdges)
{
    // 65: the last column and row sit alone in their tiles; 63: they end a
    // tile that holds other samples too.
    for (const int n : {65, 63}) {
        const int m = (n + 1) / 2, e = n - 1;
        std::vector<std::uint16_t> v(std::size_t(n * n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                v[std::size_t(y * n + x)] = std::uint16_t(x * 1000 + y * 7);
        const DataChannel src = channelOf<std::uint16_t>(n, n, kTypeUInt16, v);
        DataChannel dst({m, m}, kTypeUInt16);
        const std::uint16_t marker = 1;
        dst.fillRect(dst.rect(), &marker);
        ASSERT_TRUE(dst.halveAverage(src, {0, 0, m, m}, src.rect()));
        const std::vector<std::uint16_t> out = read<std::uint16_t>(dst);
        auto s = [&](int x, int y) { return unsigned(v[std::size_t(y * n + x)]); };
        for (int y = 0; y < m; ++y)
            for (int x = 0; x < m; ++x) {
                unsigned want;
                if (x < m - 1 && y < m - 1)
                    want = (s(2 * x, 2 * y) + s(2 * x + 1, 2 * y) + s(2 * x, 2 * y + 1) + s(2 * x + 1, 2 * y + 1) + 2) >> 2;
                else if (x == m - 1 && y < m - 1)
                    want = (s(e, 2 * y) + s(e, 2 * y + 1) + 1) >> 1;
                else if (y == m - 1 && x < m - 1)
                    want = (s(2 * x, e) + s(2 * x + 1, e) + 1) >> 1;
                else
                    want = s(e, e);
                ASSERT_EQ(out[std::size_t(y * m + x)], want) << n << ": " << x << "," << y;
            }
    }

    const std::vector<std::uint16_t> v(65 * 65, 5);
    const DataChannel src = channelOf<std::uint16_t>(65, 65, kTypeUInt16, v);
    // Wrong destination rectangle: refused, nothing written.
    DataChannel untouched({33, 33}, kTypeUInt16);
    EXPECT_FALSE(untouched.halveAverage(src, {0, 0, 32, 33}, src.rect()));
    EXPECT_EQ(read<std::uint16_t>(untouched)[0], 0);
    DataChannel opaque({33, 33}, 3);
    DataChannel opaqueSrc({65, 65}, 3);
    EXPECT_FALSE(opaque.halveAverage(opaqueSrc, {0, 0, 33, 33}, opaqueSrc.rect()));
}

TEST(ChannelHalve, UniformTileFillsItsQuarterAndCancelStops)
{
    DataChannel src({100, 200}, kTypeUInt8);
    const std::uint8_t v = 77;
    src.fillRect(src.rect(), &v);
    DataChannel dst({50, 100}, kTypeUInt8);
    ASSERT_TRUE(dst.halveAverage(src, {0, 0, 50, 100}, src.rect()));
    for (std::uint8_t e : read<std::uint8_t>(dst))
        ASSERT_EQ(e, 77);

    ProgressData progress;
    progress.cancel();
    DataChannel d2({50, 100}, kTypeUInt8);
    EXPECT_FALSE(d2.halveSample(src, {0, 0, 50, 100}, src.rect(), &progress));
}

namespace {

// Every element of a halving of random values (extremes included) against
// the block rule written out here, over whole rows, offset rows and an odd
// right edge.
template <class T> void expectBlockMeans(int type, const IRect& srcRect)
{
    const int w = 300, h = 150;
    std::vector<T> values(std::size_t(w) * h);
    std::uint32_t x = 12345u;
    for (T& v : values) {
        x = x * 1664525u + 1013904223u;
        if constexpr (std::is_floating_point_v<T>)
            v = T(x >> 8) / T(1u << 24) * T(2) - T(0.5);
        else
            v = (x >> 28) == 0 ? T(~T(0)) : T(x >> 9);
    }
    const DataChannel src = channelOf(w, h, type, values);
    const IRect half{srcRect.left / 2, srcRect.top / 2, (srcRect.right + 1) / 2, (srcRect.bottom + 1) / 2};
    DataChannel dst({(w + 1) / 2, (h + 1) / 2}, type);
    ASSERT_TRUE(dst.halveAverage(src, half, srcRect));
    const std::vector<T> out = read<T>(dst);
    for (int y = srcRect.top; y + 1 < srcRect.bottom; y += 2)
        for (int c = srcRect.left; c + 1 < srcRect.right; c += 2) {
            const T tl = values[std::size_t(y) * w + c], tr = values[std::size_t(y) * w + c + 1];
            const T bl = values[std::size_t(y + 1) * w + c], br = values[std::size_t(y + 1) * w + c + 1];
            T expected;
            if constexpr (std::is_same_v<T, double>) {
                // Doubles: the mean within a few units in the last place.
                const long double mean = ((long double)tl + tr + bl + br) / 4;
                ASSERT_NEAR(out[std::size_t(y / 2) * dst.width() + c / 2], double(mean), 1e-15) << c << "," << y;
                continue;
            } else if constexpr (std::is_same_v<T, float>)
                expected = (((tr + tl) + bl) + br) * 0.25f;
            else
                expected = T((std::uint32_t(tl) + tr + bl + br + 2u) / 4u);
            ASSERT_EQ(out[std::size_t(y / 2) * dst.width() + c / 2], expected) << c << "," << y;
        }
}

} // namespace

TEST(ChannelHalve, BlockMeansOfEveryTypeOverLongRows)
{
    for (const IRect& r : {IRect{0, 0, 300, 150}, IRect{2, 4, 299, 149}, IRect{66, 70, 230, 140}, IRect{4, 2, 297, 149}}) {
        SCOPED_TRACE(r.left);
        expectBlockMeans<std::uint8_t>(kTypeUInt8, r);
        expectBlockMeans<std::uint16_t>(kTypeUInt16, r);
        expectBlockMeans<float>(kTypeFloat, r);
        expectBlockMeans<double>(kTypeDouble, r);
    }
}

// A destination whose tiles are shared (a copy of another channel) gets the
// same halving as one of its own, whole or over an inner rectangle whose
// tile rows are written only in part; outside the rectangle it keeps its
// content, and the channel it was copied from is untouched.
TEST(ChannelHalve, SharedDestinationTilesAreUnsharedWithTheirContent)
{
    const int w = 512, h = 390;
    std::vector<std::uint8_t> values(std::size_t(w) * h), old(std::size_t(w / 2) * (h / 2));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint8_t((i * 2654435761u) >> 24);
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = std::uint8_t(i * 7 + 1);
    const DataChannel src = channelOf(w, h, kTypeUInt8, values);
    for (const IRect& r : {IRect{0, 0, w, h}, IRect{128, 256, w, h}, IRect{130, 6, 400, 300}, IRect{0, 0, w, 200},
                           IRect{0, 0, 300, h}}) {
        SCOPED_TRACE(r.left * 1000 + r.bottom);
        const IRect half{r.left / 2, r.top / 2, (r.right + 1) / 2, (r.bottom + 1) / 2};
        const DataChannel before = channelOf(w / 2, h / 2, kTypeUInt8, old);
        DataChannel shared(before), own = channelOf(w / 2, h / 2, kTypeUInt8, old);
        ASSERT_TRUE(shared.halveAverage(src, half, r));
        ASSERT_TRUE(own.halveAverage(src, half, r));
        EXPECT_EQ(read<std::uint8_t>(shared), read<std::uint8_t>(own));
        EXPECT_EQ(read<std::uint8_t>(before), old);
        const std::vector<std::uint8_t> out = read<std::uint8_t>(shared);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x)
                if (!half.contains(x, y))
                    ASSERT_EQ(out[std::size_t(y) * (w / 2) + x], old[std::size_t(y) * (w / 2) + x]) << x << "," << y;
    }
}

// Whole 8-bit tiles take their own vector forms (SSE2 and, where the
// processor has it, AVX2): both against the block rule, with the tiles at
// every quarter of their destination, beside edge pieces, and a tile of
// 255s broken by one element (the largest sums).
TEST(ChannelHalve, WholeByteTilesByBothVectorForms)
{
    for (const int avx2 : {0, 1}) {
        SCOPED_TRACE(avx2);
        Orvik::DataStorage::Simd::setAvx2Override(avx2 ? -1 : 0);
        for (const IRect& r : {IRect{0, 0, 300, 150}, IRect{64, 0, 256, 128}, IRect{128, 64, 300, 150}})
            expectBlockMeans<std::uint8_t>(kTypeUInt8, r);
        std::vector<std::uint8_t> full(std::size_t(192) * 128, 255);
        full[std::size_t(64) * 192 + 100] = 254;
        full[5] = 0;
        const DataChannel src = channelOf(192, 128, kTypeUInt8, full);
        DataChannel dst({96, 64}, kTypeUInt8);
        ASSERT_TRUE(dst.halveAverage(src, dst.rect(), src.rect()));
        const std::vector<std::uint8_t> out = read<std::uint8_t>(dst);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const unsigned want = y == 32 && x == 50 ? 255u : y == 0 && x == 2 ? 191u : 255u;
                ASSERT_EQ(out[std::size_t(y) * 96 + x], want) << x << "," << y;
            }
    }
    Orvik::DataStorage::Simd::setAvx2Override(-1);
}

// A call across many destination tiles a row streams whole 8-bit tiles out
// past the caches: equal element by element to the same source halved one
// source tile per call (the cached stores), with both vector forms, over
// random, uniform and all-255 tiles, odd right and bottom edges, and a
// rectangle starting inside the grid.
TEST(ChannelHalve, WideRowsStreamedEqualTileByTileCalls)
{
    const int w = 65 * 64 + 37, h = 2 * 64 + 45;
    std::vector<std::uint8_t> values(std::size_t(w) * h);
    std::uint32_t x = 777u;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < w; ++c) {
            x = x * 1664525u + 1013904223u;
            const int tile = (c >> 6) + 100 * (y >> 6);
            std::uint8_t v = std::uint8_t(x >> 24);
            if (tile % 7 == 3)
                v = std::uint8_t(tile);  // uniform tiles
            else if (tile % 11 == 5)
                v = 255;
            values[std::size_t(y) * w + c] = v;
        }
    const DataChannel src = channelOf(w, h, kTypeUInt8, values);
    const int dw = (w + 1) / 2, dh = (h + 1) / 2;
    for (const int avx2 : {0, 1}) {
        Orvik::DataStorage::Simd::setAvx2Override(avx2 ? -1 : 0);
        for (const IRect& r : {IRect{0, 0, w, h}, IRect{128, 64, w, h}}) {
            SCOPED_TRACE(testing::Message() << "avx2 " << avx2 << " left " << r.left);
            const IRect half{r.left / 2, r.top / 2, (r.right + 1) / 2, (r.bottom + 1) / 2};
            DataChannel wide({dw, dh}, kTypeUInt8), tiles({dw, dh}, kTypeUInt8);
            ASSERT_TRUE(wide.halveAverage(src, half, r));
            for (int ty = r.top; ty < r.bottom; ty += 64)
                for (int tx = r.left; tx < r.right; tx += 64) {
                    const IRect s{tx, ty, std::min(tx + 64, r.right), std::min(ty + 64, r.bottom)};
                    ASSERT_TRUE(tiles.halveAverage(src, {s.left / 2, s.top / 2, (s.right + 1) / 2, (s.bottom + 1) / 2}, s));
                }
            const std::vector<std::uint8_t> a = read<std::uint8_t>(wide), b = read<std::uint8_t>(tiles);
            for (int y = 0; y < dh; ++y)
                for (int c = 0; c < dw; ++c)
                    ASSERT_EQ(a[std::size_t(y) * dw + c], b[std::size_t(y) * dw + c]) << c << "," << y;
        }
    }
    Orvik::DataStorage::Simd::setAvx2Override(-1);
}

// Tiles a halving writes whole are let go with their new content: those that
// come out of one value (from sources that are not uniform themselves) fold
// into uniform tiles, the others stay as written, over wide streamed rows and
// narrow cached ones, several tile rows a call, both vector forms.
TEST(ChannelHalve, TilesLetGoWithTheirWrittenContent)
{
    for (const int tilesX : {80, 6}) {
        const int w = tilesX * 128, h = 3 * 128;
        std::vector<std::uint8_t> values(std::size_t(w) * h);
        std::uint32_t x = 99u;
        auto evenOut = [](int c, int r) { return (c + 3 * r) % 3 == 0; };
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < w; ++c) {
                x = x * 1664525u + 1013904223u;
                // 10 and 12 in a checkerboard: every 2x2 block's mean is 11.
                values[std::size_t(y) * w + c] =
                    evenOut(c >> 7, y >> 7) ? std::uint8_t((c + y) & 1 ? 10 : 12) : std::uint8_t(x >> 24);
            }
        const DataChannel src = channelOf(w, h, kTypeUInt8, values);
        for (const int avx2 : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "tiles " << tilesX << " avx2 " << avx2);
            Orvik::DataStorage::Simd::setAvx2Override(avx2 ? -1 : 0);
            DataChannel dst({w / 2, h / 2}, kTypeUInt8);
            ASSERT_TRUE(dst.halveAverage(src, dst.rect(), src.rect()));
            for (int r = 0; r < dst.tilesY(); ++r)
                for (int c = 0; c < dst.tilesX(); ++c) {
                    const DataChannel::TileReadOnly t(&dst, dst.tileNumber(c, r));
                    ASSERT_EQ(t.isUniform(), evenOut(c, r)) << c << "," << r;
                    if (evenOut(c, r)) {
                        std::uint8_t v = 0;
                        t.value(&v);
                        ASSERT_EQ(v, 11);
                    }
                }
            const std::vector<std::uint8_t> out = read<std::uint8_t>(dst);
            for (int y = 0; y < h / 2; ++y)
                for (int c = 0; c < w / 2; ++c) {
                    const std::size_t a = std::size_t(2 * y) * w + std::size_t(2 * c);
                    const unsigned want = (values[a] + values[a + 1] + values[a + w] + values[a + w + 1] + 2u) / 4u;
                    ASSERT_EQ(out[std::size_t(y) * (w / 2) + c], want) << c << "," << y;
                }
        }
    }
    Orvik::DataStorage::Simd::setAvx2Override(-1);
}
