// The extended box kernel's widths and weights, and the vector pass
// against the scalar one (bit for bit, both layouts, ragged ends).

#include "processing/simd/BoxPass.h"
#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;

TEST(BoxPass, KernelWidthsAndWeights)
{
    const ExtendedBoxKernel identity(0.0f, 3);
    EXPECT_EQ(identity.radius, 1);
    EXPECT_EQ(identity.outer, 0.0f);
    EXPECT_EQ(identity.inner, 1.0f);
    EXPECT_EQ(identity.innerOnly, 1.0f);
    EXPECT_EQ(identity.zero, 1);

    const ExtendedBoxKernel two(2.0f, 3);
    EXPECT_EQ(two.radius, 2);
    EXPECT_FLOAT_EQ(two.inner, 0.26666668f);
    EXPECT_FLOAT_EQ(two.outer, 0.1f);
    EXPECT_EQ(two.tileReach, 1);
    EXPECT_EQ(two.allPassTileReach, 1);

    const ExtendedBoxKernel half(0.5f, 3);
    EXPECT_EQ(half.radius, 1);
    EXPECT_FLOAT_EQ(half.inner, 0.9166667f);
    EXPECT_FLOAT_EQ(half.outer, 0.041666668f);

    for (int sigma : {1, 3, 10, 25, 100}) {
        const ExtendedBoxKernel k(float(sigma), 3);
        EXPECT_EQ(k.radius, sigma);
        // Total weight 1: 2 outer taps and 2r - 1 inner taps.
        EXPECT_NEAR(2 * k.outer + (2 * k.radius - 1) * k.inner, 1.0, 1e-5) << sigma;
        EXPECT_EQ(k.allPassTileReach, 3 * sigma / 64 + 1);
    }
}

TEST(BoxPass, KernelOfUnusableSigmas)
{
    EXPECT_EQ(ExtendedBoxKernel(std::nanf(""), 3).radius, 1);
    const ExtendedBoxKernel huge(1.0e30f, 3);
    EXPECT_EQ(huge.radius, ExtendedBoxKernel(1.0e6f, 3).radius);
    EXPECT_GT(huge.radius, 900000);
}

TEST(BoxPass, VectorPassIsBitIdenticalToScalar)
{
    std::mt19937 rng(3);
    Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
    for (float sigma : {0.0f, 0.7f, 2.0f, 9.5f, 40.0f})
        for (int count : {1, 5, 64, 67, 130, 255})
            for (int lanes : {1, 3, 4, 37, 64})
                for (bool transposed : {false, true}) {
                    const ExtendedBoxKernel k(sigma, 3);
                    const int rounded = (count + 3) / 4 * 4;
                    std::vector<float> in(std::size_t(rounded) * 64);
                    for (float& v : in)
                        v = value(rng);
                    const int outStride = transposed ? rounded : 64;
                    std::vector<float> a(std::size_t(rounded) * 64 + 64, -1.0f), b(a);
                    std::vector<float> sa(64), sb(64);
                    for (int i = 0; i < 64; ++i)
                        sa[std::size_t(i)] = sb[std::size_t(i)] = value(rng);
                    for (int band = 0; band * 64 < count; ++band) {
                        extendedBoxPassRows(in.data(), a.data(), sa.data(), k, band, count, lanes, 64, outStride,
                                            transposed);
                        extendedBoxPassRowsSSE(in.data(), b.data(), sb.data(), k, band, count, lanes, 64, outStride,
                                               transposed);
                    }
                    for (int lane = 0; lane < lanes; ++lane)
                        for (int p = 0; p < count; ++p) {
                            const std::size_t i = transposed ? std::size_t(lane) * outStride + p
                                                             : std::size_t(p) * 64 + lane;
                            ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0)
                                << sigma << " count " << count << " lanes " << lanes << " at " << lane << "," << p;
                        }
                }
}

TEST(BoxPass, ScalarPassFollowsTheRecurrence)
{
    // A constant input with the window sum of that constant stays constant.
    const ExtendedBoxKernel k(3.0f, 3);
    std::vector<float> in(64 * 64, 5.0f), out(64 * 64, 0.0f);
    std::vector<float> sums(64, 5.0f);
    extendedBoxPassRows(in.data(), out.data(), sums.data(), k, 0, 64, 64, 64, 64, false);
    for (float v : out)
        EXPECT_NEAR(v, 5.0f, 1e-5f);
}

// The AVX2 passes against the SSE2 ones, byte for byte: plain rows and the
// ring (plain and wrapping), both layouts, lane counts that leave a last
// group of four, ragged ends.
TEST(BoxPass, Avx2PassIsBitIdenticalToSse)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(11);
    Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
    for (float sigma : {0.7f, 2.0f, 5.0f, 40.0f})
        for (int count : {1, 5, 64, 67, 255})
            for (int lanes : {1, 4, 5, 8, 12, 37, 64})
                for (bool transposed : {false, true})
                    for (int slots : {0, 2}) {
                        const ExtendedBoxKernel k(sigma, 3);
                        const int tiles = (count + 63) / 64;
                        const int rounded = (count + 3) / 4 * 4;
                        std::vector<float> in(std::size_t(tiles) * 64 * 64);
                        for (float& v : in)
                            v = value(rng);
                        const int outStride = transposed ? (slots ? 64 : rounded) : 64;
                        std::vector<float> a(std::size_t(std::max(rounded, 64)) * 64 + 64, -1.0f), b(a);
                        std::vector<float> sa(64), sb(64);
                        for (int i = 0; i < 64; ++i)
                            sa[std::size_t(i)] = sb[std::size_t(i)] = value(rng);
                        for (int band = 0; band < tiles; ++band) {
                            if (slots) {
                                // One tile of results at a time, as the ring's callers take them.
                                Simd::setAvx2Override(0);
                                extendedBoxPassRingSSE(in.data(), slots, a.data(), sa.data(), k, band, count, lanes,
                                                       outStride, transposed);
                                Simd::setAvx2Override(-1);
                                extendedBoxPassRingAvx2(in.data(), slots, b.data(), sb.data(), k, band, count, lanes,
                                                        outStride, transposed);
                                ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
                                    << sigma << " count " << count << " lanes " << lanes << " band " << band;
                                continue;
                            }
                            Simd::setAvx2Override(0);
                            extendedBoxPassRowsSSE(in.data(), a.data(), sa.data(), k, band, count, lanes, 64,
                                                   outStride, transposed);
                            Simd::setAvx2Override(-1);
                            extendedBoxPassRowsAvx2(in.data(), b.data(), sb.data(), k, band, count, lanes, 64,
                                                    outStride, transposed);
                        }
                        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
                            << sigma << " count " << count << " lanes " << lanes << " transposed " << transposed;
                        ASSERT_EQ(std::memcmp(sa.data(), sb.data(), 64 * sizeof(float)), 0);
                    }
}

// The window form, called 8 or 16 positions at a time as the one-sweep
// bands call it (and 12, a multiple of 4 that whole blocks of 8 miss), against the plain rows pass over the same band, portable,
// SSE2 and AVX2, both layouts: every lane below the lane count, every
// position. AVX2 runs with the AVX-512 form held off, then that form where the
// processor has it.
TEST(BoxPass, WindowPassInChunksEqualsRowsPass)
{
    std::mt19937 rng(23);
    Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
    for (float sigma : {0.7f, 2.0f, 5.0f, 14.0f})
        for (int count : {1, 7, 64, 67, 255})
            for (int lanes : {1, 5, 8, 37, 64})
                for (bool transposed : {false, true})
                    for (int mode : {0, 1, 2, 3})
                        for (int chunk : {8, 12, 16}) {
                            if ((mode >= 2 && !Simd::avx2Available()) || (mode == 3 && !boxPassAvx512Available()))
                                continue;
                            const ExtendedBoxKernel k(sigma, 3);
                            int span = 1;
                            while (span < count)
                                span *= 2;
                            std::vector<float> rows(std::size_t(count) * 64), window(std::size_t(span) * 64);
                            for (int q = 0; q < count; ++q)
                                for (int l = 0; l < 64; ++l)
                                    rows[std::size_t(q) * 64 + l] = window[std::size_t(q) * 64 + l] =
                                        value(rng);
                            const int rounded = (count + 15) / 16 * 16;
                            const int outStride = transposed ? rounded : 64;
                            std::vector<float> a(std::size_t(std::max(rounded, 64)) * 64, -1.0f), b(a);
                            std::vector<float> sa(64), sb(64);
                            for (int i = 0; i < 64; ++i)
                                sa[std::size_t(i)] = sb[std::size_t(i)] = value(rng);
                            for (int band = 0; band * 64 < count; ++band)
                                extendedBoxPassRows(rows.data(), a.data(), sa.data(), k, band, count, lanes,
                                                    64, outStride, transposed);
                            setSSEOverride(mode > 0 ? 1 : 0);
                            Simd::setAvx2Override(mode == 1 ? 0 : -1);
                            setBoxPassAvx512Override(mode == 3 ? -1 : 0);
                            for (int begin = 0; begin < count; begin += chunk) {
                                const auto pass =
                                    hasSSE() ? &extendedBoxPassWindowSSE : &extendedBoxPassWindow;
                                pass(window.data(), span - 1, b.data(), sb.data(), k, begin,
                                     std::min(begin + chunk, count), count, lanes, 0, outStride, transposed);
                            }
                            setSSEOverride(-1);
                            Simd::setAvx2Override(-1);
                            setBoxPassAvx512Override(-1);
                            int differing = 0;
                            for (int p = 0; p < count; ++p)
                                for (int l = 0; l < lanes; ++l) {
                                    const std::size_t i = transposed
                                                              ? std::size_t(l) * outStride + std::size_t(p)
                                                              : std::size_t(p) * 64 + std::size_t(l);
                                    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
                                        ++differing;
                                }
                            ASSERT_EQ(differing, 0)
                                << sigma << " count " << count << " lanes " << lanes << " transposed "
                                << transposed << " mode " << mode << " chunk " << chunk;
                            if (!transposed) // transposed, the vector forms run on to a multiple of 4
                                ASSERT_EQ(
                                    std::memcmp(sa.data(), sb.data(), std::size_t(lanes) * sizeof(float)), 0);
                        }
}

// A window shorter than the band, refilled as a sweep refills it (position
// q at q & mask, the rows a chunk reads written just before it), so chunks
// read rows that wrap around its end or are clamped at the band's ends;
// both layouts, chunks of 8 and 16 positions.
TEST(BoxPass, WindowPassInWrappingWindowEqualsRowsPass)
{
    std::mt19937 rng(29);
    Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
    for (float sigma : {0.7f, 2.0f, 5.0f, 11.0f})
        for (int count : {9, 67, 255})
            for (int lanes : {37, 64})
                for (int mode : {0, 1, 2, 3})
                    for (int chunk : {8, 16})
                        for (bool transposed : {false, true}) {
                            if ((mode >= 2 && !Simd::avx2Available()) ||
                                (mode == 3 && !boxPassAvx512Available()))
                                continue;
                            const ExtendedBoxKernel k(sigma, 3);
                            const int r = k.radius;
                            for (int span = 1; span < 4 * (2 * r + chunk + 1); span *= 2) {
                                if (span < 2 * r + chunk + 1)
                                    continue;
                                std::vector<float> rows(std::size_t(count) * 64),
                                    window(std::size_t(span) * 64);
                                for (float& v : rows)
                                    v = value(rng);
                                const int outStride = transposed ? (count + 15) / 16 * 16 : 64;
                                std::vector<float> a(std::size_t(std::max(count + chunk, outStride)) * 64,
                                                     -1.0f),
                                    b(a);
                                std::vector<float> sa(64), sb(64);
                                for (int i = 0; i < 64; ++i)
                                    sa[std::size_t(i)] = sb[std::size_t(i)] = value(rng);
                                for (int band = 0; band * 64 < count; ++band)
                                    extendedBoxPassRows(rows.data(), a.data(), sa.data(), k, band, count,
                                                        lanes, 64, outStride, transposed);
                                setSSEOverride(mode > 0 ? 1 : 0);
                                Simd::setAvx2Override(mode == 1 ? 0 : -1);
                                setBoxPassAvx512Override(mode == 3 ? -1 : 0);
                                for (int begin = 0; begin < count; begin += chunk) {
                                    const int end = std::min(begin + chunk, count);
                                    for (int q = std::max(begin - r - 1, 0);
                                         q <= std::min(end - 1 + r, count - 1); ++q)
                                        std::memcpy(&window[std::size_t(q & (span - 1)) * 64],
                                                    &rows[std::size_t(q) * 64], 64 * sizeof(float));
                                    const auto pass =
                                        hasSSE() ? &extendedBoxPassWindowSSE : &extendedBoxPassWindow;
                                    pass(window.data(), span - 1, b.data(), sb.data(), k, begin, end, count,
                                         lanes, 0, outStride, transposed);
                                }
                                setSSEOverride(-1);
                                Simd::setAvx2Override(-1);
                                setBoxPassAvx512Override(-1);
                                int differing = 0;
                                for (int p = 0; p < count; ++p)
                                    for (int l = 0; l < lanes; ++l) {
                                        const std::size_t e =
                                            transposed ? std::size_t(l) * outStride + std::size_t(p)
                                                       : std::size_t(p) * 64 + std::size_t(l);
                                        differing += std::memcmp(&a[e], &b[e], sizeof(float)) != 0;
                                    }
                                ASSERT_EQ(differing, 0)
                                    << "sigma " << sigma << " count " << count << " lanes " << lanes
                                    << " span " << span << " mode " << mode << " chunk " << chunk
                                    << " transposed " << transposed;
                                if (!transposed) // transposed, the vector forms run on to a multiple of 4
                                    ASSERT_EQ(
                                        std::memcmp(sa.data(), sb.data(), std::size_t(lanes) * sizeof(float)),
                                        0);
                            }
                        }
}

// The AVX2 pass takes lanes in blocks of groups of eight and a last four
// (a full band, blocks of 32, single groups): lane counts that end the
// blocks differently, radii 1 to 24, each position of a band called as the one-sweep bands call
// it (the last chunk short), against the SSE2 form and the portable one,
// both layouts, and the carried sums.
TEST(BoxPass, Avx2LaneBlocksEqualSseAndPortable)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(41);
    Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
    constexpr int count = 77, span = 128;
    std::vector<float> window(std::size_t(span) * 64);
    for (float& v : window)
        v = value(rng);
    for (float sigma : {0.7f, 1.5f, 2.0f, 5.0f, 13.9f})
        for (int lanes : {12, 16, 20, 24, 28, 40, 44, 48, 56, 60, 61, 64})
            for (bool transposed : {false, true}) {
                const ExtendedBoxKernel k(sigma, 3);
                ASSERT_LE(k.radius, 24);
                const int outStride = transposed ? 80 : 64;
                std::vector<float> out[3];
                std::vector<float> sums[3];
                for (int form = 0; form < 3; ++form) {
                    out[form].assign(std::size_t(80) * 64, -1.0f);
                    sums[form].assign(64, 0.5f);
                    setSSEOverride(form > 0 ? 1 : 0);
                    Simd::setAvx2Override(form == 1 ? 0 : -1);
                    for (int begin = 0; begin < count; begin += 8) {
                        const auto pass = hasSSE() ? &extendedBoxPassWindowSSE : &extendedBoxPassWindow;
                        pass(window.data(), span - 1, out[form].data(), sums[form].data(), k, begin,
                             std::min(begin + 8, count), count, lanes, 0, outStride, transposed);
                    }
                }
                setSSEOverride(-1);
                Simd::setAvx2Override(-1);
                // The vector forms agree everywhere they write; the portable
                // one on every lane and position below the counts.
                ASSERT_EQ(std::memcmp(out[1].data(), out[2].data(), out[1].size() * sizeof(float)), 0)
                    << sigma << " lanes " << lanes << " transposed " << transposed;
                ASSERT_EQ(std::memcmp(sums[1].data(), sums[2].data(), 64 * sizeof(float)), 0);
                for (int l = 0; l < lanes; ++l)
                    for (int p = 0; p < count; ++p) {
                        const std::size_t i = transposed ? std::size_t(l) * outStride + std::size_t(p)
                                                         : std::size_t(p) * 64 + std::size_t(l);
                        ASSERT_EQ(std::memcmp(&out[0][i], &out[2][i], sizeof(float)), 0)
                            << sigma << " lanes " << lanes << " transposed " << transposed << " at " << l << ","
                            << p;
                    }
            }
}

// The three passes of sixteen positions at once against three scalar rows
// passes over the whole band: the sums entering a position are the values
// of the position before, and the rings of the later passes hold what the
// passes before wrote (rings of 64 positions, some chunks wrapping); the
// positions the next chunk reads back are stored in them.
// A result as the last pass leaves it: floats as they are; 8-bit elements
// rounded half up and saturated, NaN and non-positive values 0.
inline float lastResult(float v, float)
{
    return v;
}
inline std::uint8_t lastResult(float v, std::uint8_t)
{
    if (std::isnan(v) || v <= 0.0f)
        return 0;
    return std::uint8_t(std::min(std::floor(v + 0.5f), 255.0f));
}

// run(w1, w2, out, sums, k, b) makes the call over the loaded values x,
// its last pass's results of type Out.
template <class Out, class Run> void checkThreePassesAtOnce(const std::vector<float>& x, Run run)
{
    constexpr int count = 128, outStride = 20;
    for (float sigma : {0.7f, 2.0f, 3.0f})
        for (int b : {16, 40, 48, 60, 96}) {
            const ExtendedBoxKernel k(sigma, 3);
            const int r = k.radius;
            std::vector<float> ref[4] = {x, x, x, x};
            for (int j = 0; j < 3; ++j) {
                std::vector<float> sums(64, 0.25f);
                for (int band = 0; band < 2; ++band)
                    extendedBoxPassRows(ref[j].data(), ref[j + 1].data(), sums.data(), k, band, count, 64, 64,
                                        64, false);
            }
            auto row = [&](int j, int q) { return ref[j].data() + std::size_t(q) * 64; };
            // Pass j starts at b + (2 - j) * r; its ring holds the 64 positions before.
            std::vector<float> w[3] = {x, std::vector<float>(64 * 64, NAN), std::vector<float>(64 * 64, NAN)};
            std::vector<float> sums(3 * 64);
            for (int j = 0; j < 3; ++j) {
                const int start = b + (2 - j) * r;
                std::memcpy(sums.data() + 64 * j, row(j + 1, start - 1), 64 * sizeof(float));
                if (j < 2)
                    for (int q = std::max(0, start + r - 64); q < start + r; ++q)
                        std::memcpy(w[j + 1].data() + std::size_t(q & 63) * 64, row(j + 1, q),
                                    64 * sizeof(float));
            }
            std::vector<Out> out(std::size_t(64) * outStride, Out(7));
            ASSERT_TRUE(run(w[1].data(), w[2].data(), out.data(), outStride, sums.data(), k, b));
            for (int j = 0; j < 3; ++j) {
                const int start = b + (2 - j) * r;
                for (int i = j < 2 ? 16 - (2 * r + 1) : 0; i < 16; ++i)
                    for (int l = 0; l < 64; ++l) {
                        const float want = row(j + 1, start + i)[l];
                        if (j < 2) {
                            const float got = w[j + 1][std::size_t((start + i) & 63) * 64 + l];
                            ASSERT_EQ(std::memcmp(&want, &got, sizeof(float)), 0)
                                << "sigma " << sigma << " b " << b << " pass " << j << " position " << start + i
                                << " lane " << l;
                            continue;
                        }
                        const Out result = lastResult(want, Out());
                        const Out got = out[std::size_t(l) * outStride + std::size_t(i)];
                        ASSERT_EQ(std::memcmp(&result, &got, sizeof(Out)), 0)
                            << "sigma " << sigma << " b " << b << " position " << start + i << " lane " << l
                            << " value " << want;
                    }
                ASSERT_EQ(std::memcmp(sums.data() + 64 * j, row(j + 1, start + 15), 64 * sizeof(float)), 0)
                    << "sigma " << sigma << " b " << b << " pass " << j;
            }
        }
}

// Runs check under each form of the three passes the processor has: the
// AVX-512F one, then the AVX2 one with AVX-512F held off.
template <class Check> void forEachThreePassForm(Check check)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2 on this processor";
    if (boxPassAvx512Available()) {
        SCOPED_TRACE("AVX-512F");
        check();
    }
    setBoxPassAvx512Override(0);
    {
        SCOPED_TRACE("AVX2");
        check();
    }
    setBoxPassAvx512Override(-1);
}

TEST(BoxPass, ThreePassesAtOnceEqualRowsPasses)
{
    forEachThreePassForm([] {
        std::mt19937 rng(41);
        Orvik::TestSupport::Uniform<float> value(-2.0f, 300.0f);
        constexpr int count = 128;
        std::vector<float> x(std::size_t(count) * 64);
        for (float& v : x)
            v = value(rng);
        checkThreePassesAtOnce<float>(x, [&](float* w1, float* w2, float* out, int outStride, float* sums,
                                             const ExtendedBoxKernel& k, int b) {
            return extendedBoxThreePasses(x.data(), count - 1, w1, w2, 63, out, outStride, sums, k, b);
        });
        // Wider kernels and other pass counts are left to the window passes.
        std::vector<float> w(64 * 128), sums(3 * 64), out(64 * 16);
        EXPECT_FALSE(extendedBoxThreePasses(w.data(), 127, w.data(), w.data(), 127, out.data(), 16,
                                            sums.data(), ExtendedBoxKernel(3.6f, 3), 16));
        EXPECT_FALSE(extendedBoxThreePasses(w.data(), 127, w.data(), w.data(), 127, out.data(), 16,
                                            sums.data(), ExtendedBoxKernel(2.0f, 4), 16));
    });
}

// The same passes reading 8-bit loaded values, widened as they go, against
// the rows passes over the bytes' float values; every byte value occurs.
TEST(BoxPass, ThreePassesAtOnceFromBytesEqualRowsPasses)
{
    forEachThreePassForm([] {
        std::mt19937 rng(43);
        constexpr int count = 128;
        std::vector<std::uint8_t> bytes(std::size_t(count) * 64);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i < 256 ? i : rng());
        std::shuffle(bytes.begin(), bytes.end(), rng);
        const std::vector<float> x(bytes.begin(), bytes.end());
        checkThreePassesAtOnce<float>(x, [&](float* w1, float* w2, float* out, int outStride, float* sums,
                                             const ExtendedBoxKernel& k, int b) {
            return extendedBoxThreePasses(bytes.data(), count - 1, w1, w2, 63, out, outStride, sums, k, b);
        });
        std::vector<float> w(64 * 128), sums(3 * 64), out(64 * 16);
        EXPECT_FALSE(extendedBoxThreePasses(bytes.data(), 127, w.data(), w.data(), 127, out.data(), 16,
                                            sums.data(), ExtendedBoxKernel(3.6f, 3), 16));
    });
}

// The same passes storing 8-bit results. The reference passes start from
// sums of 0.25 over the first positions' values, so their results follow
// the values' blur less the first positions' value: lanes 0 .. 15 come out
// below 0, 16 .. 31 above 255, 32 .. 47 within, 48 .. 63 around 255; one
// lane turns NaN part-way.
TEST(BoxPass, ThreePassesAtOnceToBytesEqualRowsPasses)
{
    forEachThreePassForm([] {
        std::mt19937 rng(47);
        constexpr int count = 128;
        const float first[4] = {300.0f, 0.0f, 0.0f, 0.0f};
        const float lows[4] = {-300.0f, 300.0f, -2.0f, 245.0f}, highs[4] = {20.0f, 500.0f, 258.0f, 265.0f};
        std::vector<float> x(std::size_t(count) * 64);
        for (int q = 0; q < count; ++q)
            for (int l = 0; l < 64; ++l) {
                const Orvik::TestSupport::Uniform<float> value(lows[l / 16], highs[l / 16]);
                x[std::size_t(q) * 64 + std::size_t(l)] = q < 8 ? first[l / 16] : value(rng);
            }
        x[std::size_t(50) * 64 + 20] = NAN;
        checkThreePassesAtOnce<std::uint8_t>(x, [&](float* w1, float* w2, std::uint8_t* out, int outStride,
                                                    float* sums, const ExtendedBoxKernel& k, int b) {
            return extendedBoxThreePasses(x.data(), count - 1, w1, w2, 63, out, outStride, sums, k, b);
        });
    });
}
