// The AVX2 forms of the all-8-bit interpolations against their SSE2 forms
// and the portable rule: every triple at full opacity, every opacity with
// the scaled weight, and the frame's shapes (rows 64 apart, odd multiples
// of 16, one long run) with the columns past the block left alone.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/LerpPlanes.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/VectorKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace LerpAvx2Test {

using u8 = std::uint8_t;

struct Form {
    const char* name;
    int avx2Override;
};
// -1 leaves the choice to the processor and 0 holds AVX2 off, so on a processor without AVX2 both
// rows run the same form.
constexpr Form kForms[] = {{"avx2", -1}, {"sse2", 0}};

TEST(LerpAvx2, EveryTripleAndEveryOpacityEqualsSse2AndThePortableRule)
{
    std::vector<u8> a(65536), b(65536), w(65536), expected(65536), actual(65536);
    // The index packs a pair, a in the low byte and b in the high one, so 65536 elements hold
    // every pair once and the weight loop below turns the pairs into triples.
    for (int i = 0; i < 65536; ++i) {
        a[i] = u8(i & 255);
        b[i] = u8(i >> 8);
    }
    for (const Form& f : kForms) {
        setAvx2Override(f.avx2Override);
        for (int wv = 0; wv < 256; ++wv) {
            std::fill(w.begin(), w.end(), u8(wv));
            Plain::lerp(65536, 1, 16, expected.data(), a.data(), b.data(), w.data());
            lerpKernel(65536, 1, 16, actual.data(), a.data(), b.data(), w.data());
            ASSERT_EQ(expected, actual) << f.name << " lerp w=" << wv;
        }
        // The weight depends only on the low byte of i, hence on a: a = 1 always meets w = 10. As
        // 7 is odd, each run of 256 elements still takes every weight once.
        for (int i = 0; i < 65536; ++i)
            w[i] = u8(i * 7 + 3);
        for (int o = 0; o < 256; ++o) {
            Plain::lerpScaled(65536, 1, 16, u8(o), expected.data(), a.data(), b.data(), w.data());
            lerpScaledKernel(65536, 1, 16, u8(o), actual.data(), a.data(), b.data(), w.data());
            ASSERT_EQ(expected, actual) << f.name << " lerpScaled o=" << o;
        }
    }
    // The override is process-wide state that outlives the test, so it goes back to following the
    // processor.
    setAvx2Override(-1);
}

TEST(LerpAvx2, BlockShapesTouchOnlyTheirElements)
{
    struct Shape {
        int width, height, offset;
    };
    // Offset 1 puts the block off any vector boundary, 80 and 448 are runs longer than a
    // 64-element row, and height 0 must write nothing.
    const Shape shapes[] = {{16, 1, 0}, {48, 5, 16}, {32, 3, 1}, {64, 64, 0}, {80, 1, 0}, {64 * 7, 1, 64}, {16, 0, 0}};
    std::mt19937 rng(59);
    for (const Shape& sh : shapes) {
        // The spare 64 elements make room for the largest offset.
        const std::size_t n = 64 * 64 + 64;
        std::vector<u8> a(n), b(n), w(n), start(n);
        for (std::size_t i = 0; i < n; ++i) {
            a[i] = u8(rng());
            b[i] = u8(rng());
            w[i] = u8(rng());
            start[i] = u8(rng());
        }
        const u8 o = u8(rng());
        std::vector<u8> results[2][2];
        for (int k = 0; k < 2; ++k) {
            setAvx2Override(kForms[k].avx2Override);
            for (int scaled = 0; scaled < 2; ++scaled) {
                // Each run starts from the same random contents, so a stray write shows both
                // between the forms and against start.
                std::vector<u8> out = start;
                const int at = sh.offset;
                if (scaled)
                    lerpScaledKernel(sh.width, sh.height, 16, o, out.data() + at, a.data() + at, b.data() + at,
                                     w.data() + at);
                else
                    lerpKernel(sh.width, sh.height, 16, out.data() + at, a.data() + at, b.data() + at, w.data() + at);
                results[k][scaled] = out;
            }
        }
        setAvx2Override(-1);
        const std::string where = std::to_string(sh.width) + "x" + std::to_string(sh.height) + " at " +
                                  std::to_string(sh.offset);
        for (int scaled = 0; scaled < 2; ++scaled) {
            EXPECT_EQ(results[0][scaled], results[1][scaled]) << where << (scaled ? " scaled" : "");
            // Outside the block nothing changes.
            for (std::size_t i = 0; i < n; ++i) {
                const long rel = long(i) - sh.offset;
                // A width above 64 means one continuous run; otherwise rows lie 64 apart. For 48x5
                // at 16, element 64 has rel 48 and is outside, while element 80 has rel 64 and
                // opens the second row.
                const bool inside = rel >= 0 && sh.height > 0 &&
                                    (sh.width > 64 ? rel < sh.width
                                                   : rel / 64 < sh.height && rel % 64 < sh.width);
                // Checking the first form is enough, because the whole buffers of both forms were
                // compared just above.
                if (!inside)
                    ASSERT_EQ(results[0][scaled][i], start[i]) << where << " element " << i;
            }
        }
    }
}

// The tile forms for several planes against the one-plane kernel on each
// plane: one to eight planes, in place and apart, full and every opacity.
TEST(LerpAvx2, PlanesOfATileEqualTheOnePlaneKernel)
{
    constexpr int kTile = 64 * 64, kMax = 8;
    std::mt19937 rng(5);
    std::vector<u8> a(kTile * kMax), b(kTile * kMax), w(kTile), out(kTile * kMax), expected(kTile * kMax);
    for (u8& v : a)
        v = u8(rng());
    for (u8& v : b)
        v = u8(rng());
    for (u8& v : w)
        v = u8(rng());
    // Ends of the range in runs, as alphas have.
    std::fill_n(w.begin() + 100, 200, u8(0));
    std::fill_n(w.begin() + 1000, 300, u8(255));
    for (const Form& f : kForms) {
        setAvx2Override(f.avx2Override);
        // Opacity -1 stands for the call without an opacity. Three planes step through -1 to 255
        // one by one; the other plane counts take -1, 50, 101, 152, 203 and 254 to keep the run
        // short.
        for (int planes = 1; planes <= kMax; ++planes)
            for (int inPlace = 0; inPlace < 2; ++inPlace)
                for (int o = -1; o < 256; o += planes == 3 ? 1 : 51) {
                    u8* dst[kMax];
                    const u8 *pa[kMax], *pb[kMax];
                    for (int k = 0; k < planes; ++k) {
                        const std::size_t at = std::size_t(k) * kTile;
                        // Refilled on every pass, because the in-place form reads its first source
                        // from out and the previous pass has overwritten it.
                        std::copy(a.begin() + long(at), a.begin() + long(at) + kTile, out.begin() + long(at));
                        dst[k] = out.data() + at;
                        pa[k] = inPlace ? dst[k] : a.data() + at;
                        pb[k] = b.data() + at;
                        // The expected planes are computed from a itself, never from out, so an
                        // in-place kernel that reads back its own results would differ. All planes
                        // share the one weight plane.
                        if (o < 0)
                            lerpKernel(kTile, 1, 16, expected.data() + at, a.data() + at, pb[k], w.data());
                        else
                            lerpScaledKernel(kTile, 1, 16, u8(o), expected.data() + at, a.data() + at, pb[k],
                                             w.data());
                    }
                    if (o < 0)
                        lerpPlanesU8(planes, dst, pa, pb, w.data());
                    else
                        lerpScaledPlanesU8(planes, u8(o), dst, pa, pb, w.data());
                    // Only the planes of this pass are compared; those beyond still hold data of
                    // earlier passes.
                    ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(planes) * kTile, expected.begin()))
                        << f.name << ", " << planes << " planes, opacity " << o << (inPlace ? ", in place" : "");
                }
    }
    setAvx2Override(-1);
}

// Steps longer than 16 elements take the first 16 elements of each step and
// leave the rest, AVX2 or not: the wide forms walk whole rows, so only step
// 16 may hand them the block. Values by the mix rule written out here.
template <class T> void checkLongSteps()
{
    constexpr std::uint32_t max = sizeof(T) == 1 ? 255u : 65535u, half = max / 2;
    const T canary = T(0x5A5Au);
    // Fits 32 bits unsigned even at 16-bit depth: the two products sum to at most 65535 * 65535,
    // and adding 32767 gives 4294868992, below 2^32. In 8 bits, a = 10, b = 20, t = 128 gives
    // (1270 + 2560 + 127) / 255 = 15.
    auto mix = [&](std::uint32_t a, std::uint32_t b, std::uint32_t t) {
        return T(((max - t) * a + t * b + half) / max);
    };
    struct Shape {
        int width, height, step;
    };
    std::mt19937 rng(83);
    const std::size_t n = 64 * 4;
    std::vector<T> a(n), b(n), w(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = T(rng());
        b[i] = T(rng());
        w[i] = T(rng());
    }
    const T o = T(rng());
    // Each shape stays within the 256 elements. 64x4 with step 32 writes columns 0 to 15 and 32 to
    // 47 of each row, 48x2 with step 48 only the first 16, and 256x1 with step 32 eight blocks
    // along one run.
    for (const Shape sh : {Shape{64, 4, 32}, Shape{48, 2, 48}, Shape{256, 1, 32}})
        for (const Form& f : kForms)
            for (int scaled = 0; scaled < 2; ++scaled) {
                std::vector<T> d(n, canary);
                setAvx2Override(f.avx2Override);
                if (scaled)
                    lerpScaledKernel(sh.width, sh.height, sh.step, o, d.data(), a.data(), b.data(), w.data());
                else
                    lerpKernel(sh.width, sh.height, sh.step, d.data(), a.data(), b.data(), w.data());
                // Reset before the assertions, since a failing ASSERT_EQ returns from the function
                // and would leave the override set for later tests.
                setAvx2Override(-1);
                for (int r = 0; r < sh.height; ++r)
                    for (int x = 0; x < sh.width; ++x) {
                        const std::size_t i = std::size_t(r) * 64 + std::size_t(x);
                        // The scaled weight is rounded to an integer before it is used in the mix:
                        // in 8 bits, o = 128 and w = 128 give (16384 + 127) / 255 = 64.
                        const std::uint32_t t = scaled ? (std::uint32_t(o) * w[i] + half) / max : w[i];
                        const T want = x % sh.step < 16 ? mix(a[i], b[i], t) : canary;
                        ASSERT_EQ(d[i], want) << f.name << (scaled ? " scaled " : " ") << sizeof(T) * 8 << "-bit "
                                              << sh.width << "x" << sh.height << " step " << sh.step << " at " << i;
                    }
            }
}

TEST(LerpAvx2, LongStepsLeaveTheSkippedElementsInBothDepths)
{
    checkLongSteps<std::uint8_t>();
    checkLongSteps<std::uint16_t>();
}

} // namespace LerpAvx2Test
