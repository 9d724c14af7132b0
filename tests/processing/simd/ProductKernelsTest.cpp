// The SSE2 products, inverts and constant-weight mixes against their
// portable forms: exhaustive 8-bit sweeps, 16-bit edges crossed and every
// 16-bit value alone, float specials, random tiles for every member, and
// the frame (shapes, runs, alignment, in place, streaming stores).

#include "processing/simd/CpuLevel.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"
#include "platform/Sanitizers.h"

#include "KernelTestSupport.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using namespace Orvik::DataStorage::Simd;

// Named, not anonymous: test sources are compiled together in batches.
namespace ProductKernelsTest {

using namespace KernelTest;

#if ORVIK_ASAN || ORVIK_TSAN
// The stride is chosen so that a thinned sweep still reaches both ends: 255 is 15 * 17, so the
// 8-bit weights run 0, 17 up to 255, sixteen in all. The 16-bit steps of 257 * 17 = 4369 likewise
// end exactly on 65535.
constexpr int kSweepStride = 17;
#else
constexpr int kSweepStride = 1;
#endif



// A plane with canary room either side, on a 64-byte boundary plus shift elements.
template <class T> std::vector<T> specials()
{
    // The 16-bit list brackets the points where rounding to 8 bits changes code, since one 8-bit
    // step is 257. 128 / 257 rounds to 0 and 129 / 257 to 1; 385 gives 1 and 386 gives 2; 65406
    // gives 254 and 65407 gives 255. The float list puts values near half an 8-bit step beside
    // out-of-range ones, infinities and NaN.
    if constexpr (std::is_same_v<T, u8>)
        return {0, 1, 2, 127, 128, 129, 254, 255};
    else if constexpr (std::is_same_v<T, u16>)
        return {0, 1, 127, 128, 129, 130, 254, 255, 256, 257, 258, 385, 386, 387, 32767, 32768, 32769, 65406, 65407,
                65408, 65534, 65535};
    else
        return {0.0f,        -0.0f,       1e-45f,  0.5f / 255, 2.5f / 255, 0.49999997f / 255, 1.0000001f,
                1.002f,      1.5f,        -0.002f, 1e10f,      kInf,       -kInf,             kNaN,
                0.5f,        1.0f,        0.3f};
}

// The pool is built once per element type and then shared by later calls. The call inside must
// stay qualified: this one-argument template hides the KernelTest function of the same name from
// unqualified lookup.
template <class T> T randomValue(std::mt19937& rng)
{
    static const std::vector<T> pool = specials<T>();
    return KernelTest::randomValue(rng, pool);
}

// The default of 4096 is one 64 by 64 tile. The plane must hold at least that many elements, and
// each fill advances the generator, so adding or moving a fill changes the data of the cases after
// it.
template <class T> void fillRandom(Plane<T>& p, std::mt19937& rng, int elements = 4096)
{
    for (int i = 0; i < elements; ++i)
        p[i] = randomValue<T>(rng);
}

// The value passed is only a type tag, which callers recover with decltype. Nesting three calls
// visits all 27 combinations of result and source types.
template <class F> void forTypes(F f)
{
    f(u8{});
    f(u16{});
    f(float{});
}

// The 16-bit weights a constant mix is handed at its edges, and the 8-bit ones.
template <class P> std::vector<P> weights()
{
    std::vector<P> w = specials<P>();
    if constexpr (std::is_same_v<P, u8>)
        for (int k = 0; k < 256; k += 37)
            w.push_back(P(k));
    return w;
}

TEST(ProductKernels, AllEightBitPairsIntoEveryResultType)
{
    Plane<u8> a(65536), b(65536);
    for (int i = 0; i < 65536; ++i) {
        // The index holds the pair: its low byte is a and its high byte b, so i = 0x1234 tests
        // 0x34 with 0x12, and 65536 elements cover every pair exactly once.
        a[i] = u8(i & 255);
        b[i] = u8(i >> 8);
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        Plane<D> expected(65536), actual(65536);
        const std::string into = std::string(" into ") + typeName<D>();
        // The sweep runs as a single row, 65536 wide and 1 high. The portable result is computed
        // once and serves as the reference for both dispatches below.
        Plain::mul(65536, 1, 16, expected.data(), a.data(), b.data());
        // The all-8-bit multiply has an AVX2 form: both forms.
        for (int avx2 : {0, -1}) {
            // 0 holds the kernels to SSE2 and -1 lifts the hold. The setting outlives the call, so
            // it must be back at -1 before other checks run. Both the order and the label rely on
            // this: -1 counts as true and leaves the message without a suffix.
            setAvx2Override(avx2);
            mulKernel(65536, 1, 16, actual.data(), a.data(), b.data());
            expectSame(expected, actual, "mul" + into + (avx2 ? "" : " held to SSE2"));
        }
        setAvx2Override(-1);
        Plain::invertMul(65536, 1, 16, expected.data(), a.data(), b.data());
        invertMulKernel(65536, 1, 16, actual.data(), a.data(), b.data());
        expectSame(expected, actual, "invertMul" + into);
        for (int k = 0; k < 256; k += kSweepStride) {
            Plain::lerpConst(65536, 1, 16, u8(k), expected.data(), a.data(), b.data());
            lerpConstKernel(65536, 1, 16, u8(k), actual.data(), a.data(), b.data());
            expectSame(expected, actual, "lerpConst k=" + std::to_string(k) + into);
        }
    });
}

TEST(ProductKernels, SixteenBitEdgesCrossed)
{
    const std::vector<u16> edges = specials<u16>();
    // The crossing is padded to a multiple of 16 for the kernels: 22 edges give 484 pairs, rounded
    // up to 496. The second modulo on b wraps the last 12 elements back to the first edge instead
    // of reading past the list.
    const int n = int(edges.size() * edges.size() + 15) / 16 * 16;
    Plane<u16> a(n), b(n);
    Plane<u8> a8(n);
    for (int i = 0; i < n; ++i) {
        a[i] = edges[std::size_t(i) % edges.size()];
        b[i] = edges[std::size_t(i) / edges.size() % edges.size()];
        // Keeps only the low byte, so 65535 becomes 255 and 256 becomes 0. It supplies an 8-bit
        // first factor for the mixed-width invertMul below, where b remains 16 bits.
        a8[i] = u8(a[i]);
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        Plane<D> expected(n), actual(n);
        const std::string into = std::string(" into ") + typeName<D>();
        Plain::mul(n, 1, 16, expected.data(), a.data(), b.data());
        mulKernel(n, 1, 16, actual.data(), a.data(), b.data());
        expectSame(expected, actual, "mul" + into);
        Plain::invertMul(n, 1, 16, expected.data(), a.data(), b.data());
        invertMulKernel(n, 1, 16, actual.data(), a.data(), b.data());
        expectSame(expected, actual, "invertMul" + into);
        Plain::invertMul(n, 1, 16, expected.data(), a8.data(), b.data());
        invertMulKernel(n, 1, 16, actual.data(), a8.data(), b.data());
        expectSame(expected, actual, "invertMul 8-bit a" + into);
        for (u16 k : weights<u16>()) {
            Plain::lerpConst(n, 1, 16, k, expected.data(), a.data(), b.data());
            lerpConstKernel(n, 1, 16, k, actual.data(), a.data(), b.data());
            expectSame(expected, actual, "lerpConst k=" + std::to_string(k) + into);
        }
    });
}

// Every 16-bit a against b in steps of 257 and the edges: the 16-bit
// product's division by 65535 over its whole range.
TEST(ProductKernels, SixteenBitProductsEveryFirstFactor)
{
    std::vector<u16> bs = specials<u16>();
    // Multiples of 257 are the 8-bit codes widened to 16 bits, from 0 to 255 * 257 = 65535. At
    // full density this adds 256 values to the edges.
    for (int v = 0; v < 65536; v += 257 * kSweepStride)
        bs.push_back(u16(v));
    Plane<u16> a(65536), b(65536), expected(65536), actual(65536);
    for (int i = 0; i < 65536; ++i)
        a[i] = u16(i);
    for (u16 bv : bs) {
        for (int i = 0; i < 65536; ++i)
            b[i] = bv;
        Plain::mul(65536, 1, 16, expected.data(), a.data(), b.data());
        mulKernel(65536, 1, 16, actual.data(), a.data(), b.data());
        expectSame(expected, actual, "mul b=" + std::to_string(bv));
        // The value held in b also serves as the weight, so the mix sees every a against each
        // listed y with k equal to y.
        Plain::lerpConst(65536, 1, 16, bv, expected.data(), a.data(), b.data());
        lerpConstKernel(65536, 1, 16, bv, actual.data(), a.data(), b.data());
        expectSame(expected, actual, "lerpConst k=" + std::to_string(bv));
    }
}

TEST(ProductKernels, InvertEverySingleInput)
{
    Plane<u8> s8(256);
    Plane<u16> s16(65536);
    for (int i = 0; i < 65536; ++i)
        s16[i] = u16(i);
    for (int i = 0; i < 256; ++i)
        s8[i] = u8(i);
    const std::vector<float> fs = specials<float>();
    // The 17 float specials are padded to 32 elements. The modulo below repeats the list from its
    // start to fill the second group of 16.
    const int nf = int(fs.size() + 15) / 16 * 16;
    Plane<float> sf(nf);
    for (int i = 0; i < nf; ++i)
        sf[i] = fs[std::size_t(i) % fs.size()];
    {
        Plane<u8> expected(65536), actual(65536);
        Plain::invert(65536, 1, 16, expected.data(), s16.data());
        invertKernel(65536, 1, 16, actual.data(), s16.data());
        expectSame(expected, actual, "invert u8 <- u16");
    }
    {
        Plane<float> expected(65536), actual(65536);
        Plain::invert(65536, 1, 16, expected.data(), s16.data());
        invertKernel(65536, 1, 16, actual.data(), s16.data());
        expectSame(expected, actual, "invert float <- u16");
        // The shorter runs reuse the big planes and rewrite only the front. The rest still holds
        // the 16-bit results in both planes, so comparing the whole plane also shows a write
        // beyond the 256 or nf elements.
        Plain::invert(256, 1, 16, expected.data(), s8.data());
        invertKernel(256, 1, 16, actual.data(), s8.data());
        expectSame(expected, actual, "invert float <- u8");
        Plain::invert(nf, 1, 16, expected.data(), sf.data());
        invertKernel(nf, 1, 16, actual.data(), sf.data());
        expectSame(expected, actual, "invert float <- float");
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        // Float into float was compared just above, so only the two integer results remain. Here
        // the out-of-range specials and NaN must convert as in the portable form.
        if constexpr (!std::is_same_v<D, float>) {
            Plane<D> expected(nf), actual(nf);
            Plain::invert(nf, 1, 16, expected.data(), sf.data());
            invertKernel(nf, 1, 16, actual.data(), sf.data());
            expectSame(expected, actual, std::string("invert ") + typeName<D>() + " <- float");
        }
    });
}

// Runs the real kernel on one group of 16 equal elements and reads back the first. A double holds
// every 8-bit, 16-bit and float value exactly, so one table can compare all result types without
// rounding.
template <class D, class S> double invertOne(S s)
{
    std::vector<S> src(16, s);
    std::vector<D> out(16);
    invertKernel(16, 1, 16, out.data(), src.data());
    return double(out[0]);
}

template <class D, class S1, class S2> double productOne(bool inverted, S1 a, S2 b)
{
    std::vector<S1> pa(16, a);
    std::vector<S2> pb(16, b);
    std::vector<D> out(16);
    if (inverted)
        invertMulKernel(16, 1, 16, out.data(), pa.data(), pb.data());
    else
        mulKernel(16, 1, 16, out.data(), pa.data(), pb.data());
    return double(out[0]);
}

TEST(ProductKernels, EdgeRows)
{
    // Floats outside 0..1 saturate instead of keeping low bits; NaN gives 0.
    struct Row {
        const char* what;
        double got, expected;
    };
    // The expected values are worked out by hand, independent of the portable form. Inverting 129
    // leaves 65406, and 65406 / 257 = 254.498 gives 254. 1 - (-0.002) scales to 255.51, rounds to
    // 256 and must clamp to 255. The last row fixes the order of steps: b = 0.5 first becomes 128,
    // its inverse is 127, and 255 * 127 / 255 is 127; inverting in float would give 127.5 and
    // round to 128. NaN as b likewise becomes 0 first, so a survives.
    const Row rows[] = {
        {"invert 16-bit 0 into 8 bits", invertOne<u8>(u16(0)), 255},
        {"invert 16-bit 129 into 8 bits", invertOne<u8>(u16(129)), 254},
        {"invert 16-bit 65407 into 8 bits", invertOne<u8>(u16(65407)), 0},
        {"invert float 0.5 into 8 bits, tie to even", invertOne<u8>(0.5f), 128},
        {"invert float 1.002 into 8 bits saturates", invertOne<u8>(1.002f), 0},
        {"invert float -0.002 into 8 bits saturates", invertOne<u8>(-0.002f), 255},
        {"invert float 1.5 into 16 bits saturates", invertOne<u16>(1.5f), 0},
        {"invert float NaN into 8 bits", invertOne<u8>(kNaN), 0},
        {"invert float 2 into float", invertOne<float>(2.0f), -1.0},
        {"invert 8-bit 0 into float", invertOne<float>(u8(0)), 1.0},
        {"mul 16-bit full by full", productOne<u16>(false, u16(65535), u16(65535)), 65535},
        {"mul 16-bit half up", productOne<u16>(false, u16(32768), u16(32768)), 16384},
        {"mul 8-bit 128 by 128", productOne<u8>(false, u8(128), u8(128)), 64},
        {"mul float a 1.5 into 8 bits saturates", productOne<u8>(false, 1.5f, u8(255)), 255},
        {"invertMul 16-bit a, b 0 into 8 bits", productOne<u8>(true, u16(65535), u16(0)), 255},
        {"invertMul 16-bit a 128, b 0 into 8 bits", productOne<u8>(true, u16(128), u16(0)), 0},
        {"invertMul 16-bit a 256, b 0 into 8 bits", productOne<u8>(true, u16(256), u16(0)), 1},
        {"invertMul float b NaN keeps a", productOne<u8>(true, u8(200), kNaN), 200},
        {"invertMul float b 0.5 in 8 bits", productOne<u8>(true, u8(255), 0.5f), 127},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.what;
}

TEST(ProductKernels, EveryMemberMatchesItsPortableFormOnRandomTiles)
{
    // A fixed seed makes every run draw the same tiles, so a reported type combination can be
    // reproduced.
    std::mt19937 rng(104);
    forTypes([&](auto d) {
        using D = decltype(d);
        forTypes([&](auto x) {
            using X = decltype(x);
            forTypes([&](auto y) {
                using Y = decltype(y);
                const std::string types = std::string(typeName<D>()) + typeName<X>() + typeName<Y>();
                for (int tile = 0; tile < 20; ++tile) {
                    Plane<X> a;
                    Plane<Y> b;
                    fillRandom(a, rng);
                    fillRandom(b, rng);
                    Plane<D> expected, actual;
                    Plain::mul(64, 64, 16, expected.data(), a.data(), b.data());
                    mulKernel(64, 64, 16, actual.data(), a.data(), b.data());
                    expectSame(expected, actual, "mul " + types);
                    Plain::invertMul(64, 64, 16, expected.data(), a.data(), b.data());
                    invertMulKernel(64, 64, 16, actual.data(), a.data(), b.data());
                    expectSame(expected, actual, "invertMul " + types);
                    // The mix takes its weight in the integer working type of the two sources.
                    // With two float sources there is no such type, and the remainder below would
                    // not compile, so that pair is left out at compile time.
                    if constexpr (!(std::is_same_v<X, float> && std::is_same_v<Y, float>)) {
                        using P = Rules::WorkingType<X, Y>;
                        // Adding 1u widens the maximum to unsigned before the remainder, giving
                        // 256 or 65536. The full weight can therefore be drawn as well as 0.
                        const P k = P(rng() % (std::numeric_limits<P>::max() + 1u));
                        Plain::lerpConst(64, 64, 16, k, expected.data(), a.data(), b.data());
                        lerpConstKernel(64, 64, 16, k, actual.data(), a.data(), b.data());
                        expectSame(expected, actual, "lerpConst " + types + " k=" + std::to_string(k));
                    }
                }
            });
        });
    });
}

// Runs invertMul and mul on blocks inside larger planes and compares the whole planes, so a write
// outside the block fails as surely as a wrong value inside it.
template <class D, class X, class Y> void checkShapes(std::mt19937& rng)
{
    struct Shape {
        int column, width, height;
    };
    // Rows lie 64 elements apart, so column plus width stays within 64 whenever there are several
    // rows. Widths of 128 and 4096 are single runs across row ends, and the last two shapes are
    // empty and must write nothing.
    const Shape shapes[] = {{0, 16, 1}, {0, 16, 64}, {16, 32, 3}, {48, 16, 64}, {0, 64, 64},
                            {0, 128, 1}, {0, 4096, 1}, {0, 16, 0}, {0, 0, 3}};
    for (bool streaming : {false, true})
        for (int shift : {0, 1})
            for (const Shape& sh : shapes) {
                Plane<X> a(4096, shift);
                Plane<Y> b(4096, shift);
                fillRandom(a, rng);
                fillRandom(b, rng);
                Plane<D> expected(4096, shift), actual(4096, shift);
                const long c = sh.column;
                const std::string what = std::string(typeName<D>()) + typeName<X>() + typeName<Y>() + " shift " +
                                         std::to_string(shift) + (streaming ? " streaming " : " plain ") +
                                         std::to_string(sh.column) + ":" + std::to_string(sh.width) + "x" +
                                         std::to_string(sh.height);
                setStreamingStores(streaming);
                Plain::invertMul(sh.width, sh.height, 16, expected.data() + c, a.data() + c, b.data() + c);
                invertMulKernel(sh.width, sh.height, 16, actual.data() + c, a.data() + c, b.data() + c);
                expectSame(expected, actual, "invertMul " + what);
                // Overwrites the same block of expected that invertMul filled, so everything
                // outside it still has its starting contents and matches a fresh plane.
                Plain::mul(sh.width, sh.height, 16, expected.data() + c, a.data() + c, b.data() + c);
                for (int avx2 : {0, -1}) {
                    setAvx2Override(avx2);
                    // Each dispatch gets a new plane, so results left by the previous pass cannot
                    // make this one look right.
                    Plane<D> out(4096, shift);
                    mulKernel(sh.width, sh.height, 16, out.data() + c, a.data() + c, b.data() + c);
                    // The canaries stay: the portable form writes only the block.
                    expectSame(expected, out, "mul " + what + (avx2 ? "" : " held to SSE2"));
                    // Indices below 0 are the room in front of the plane, starting at first().
                    // They are checked against the canary value directly, not only against the
                    // other plane.
                    for (long i = out.first(); i < 0; ++i)
                        ASSERT_TRUE(sameValue(out[i], Plane<D>::canary())) << what;
                }
                setAvx2Override(-1);
                setStreamingStores(false);
            }
}

TEST(ProductKernels, FrameShapesRunsAlignmentAndStores)
{
    std::mt19937 rng(9);
    checkShapes<u8, u8, u8>(rng);
    checkShapes<u8, u16, float>(rng);
    checkShapes<u16, float, u8>(rng);
    checkShapes<float, u16, u16>(rng);
    checkShapes<float, float, float>(rng);
}

TEST(ProductKernels, InPlaceEqualsSeparatePlanes)
{
    std::mt19937 rng(31);
    forTypes([&](auto t) {
        using T = decltype(t);
        Plane<T> a, b, separate;
        fillRandom(a, rng);
        fillRandom(b, rng);
        // The separate result has to come first, because the next call overwrites a with the
        // product. That product is then the first factor of both invertMul calls, and b stays
        // intact until the second of them writes over it.
        mulKernel(64, 64, 16, separate.data(), a.data(), b.data());
        mulKernel(64, 64, 16, a.data(), a.data(), b.data());
        for (long i = 0; i < 4096; ++i)
            ASSERT_TRUE(sameValue(separate[i], a[i])) << typeName<T>() << " mul at " << i;
        invertMulKernel(64, 64, 16, separate.data(), a.data(), b.data());
        invertMulKernel(64, 64, 16, b.data(), a.data(), b.data());
        for (long i = 0; i < 4096; ++i)
            ASSERT_TRUE(sameValue(separate[i], b[i])) << typeName<T>() << " invertMul at " << i;
    });
}

// The constant-weight mix written out apart from the kernels, in 64-bit
// arithmetic: ((full - k) x + k y + full / 2) / full.
template <class T> T mixRule(T x, T y, unsigned k)
{
    const std::uint64_t full = std::numeric_limits<T>::max();
    return T((std::uint64_t(x) * (full - k) + std::uint64_t(y) * k + full / 2) / full);
}

// Runs the mix over a whole plane (a run of n elements) both with AVX2
// held off and allowed, and compares every element, canaries included.
template <class T>
void expectMixRule(int n, unsigned k, Plane<T>& a, Plane<T>& b, const std::string& what)
{
    Plane<T> expected(n);
    for (int i = 0; i < n; ++i)
        expected[i] = mixRule(a[i], b[i], k);
    for (int avx2 : {0, -1}) {
        setAvx2Override(avx2);
        Plane<T> actual(n);
        // The weight is narrowed to the element type here while mixRule takes it unsigned, so
        // callers must pass a k that fits T for the two to agree.
        lerpConstKernel(n, 1, 16, T(k), actual.data(), a.data(), b.data());
        expectSame(expected, actual, what + " k=" + std::to_string(k) + (avx2 ? "" : " held to SSE2"));
    }
    setAvx2Override(-1);
}

// Every 8-bit pair at every weight; for 16 bits, the edge classes crossed
// at edge weights, every x against edge y, and random triples.
TEST(ProductKernels, ConstantMixMatchesTheRuleWrittenOut)
{
    {
        Plane<u8> a(65536), b(65536);
        for (int i = 0; i < 65536; ++i) {
            a[i] = u8(i & 255);
            b[i] = u8(i >> 8);
        }
        for (unsigned k = 0; k < 256; k += kSweepStride)
            expectMixRule(65536, k, a, b, "u8 every pair");
    }
    const std::vector<u16> edges = {0, 1, 2, 32766, 32767, 32768, 32769, 65533, 65534, 65535};
    std::vector<unsigned> ks(edges.begin(), edges.end());
    // Adds weights between the edges, among them 21845 and 43690, exactly one and two thirds of
    // 65535.
    for (unsigned k : {127u, 128u, 255u, 256u, 257u, 4369u, 21845u, 43690u, 65281u})
        ks.push_back(k);
    {
        const int n = int(edges.size() * edges.size() + 15) / 16 * 16;
        Plane<u16> a(n), b(n);
        for (int i = 0; i < n; ++i) {
            a[i] = edges[std::size_t(i) % edges.size()];
            b[i] = edges[std::size_t(i) / edges.size() % edges.size()];
        }
        for (unsigned k : ks)
            expectMixRule(n, k, a, b, "u16 edges crossed");
    }
    {
        // Both sides of y for every x: the step's sign and its rounding.
        Plane<u16> a(65536), b(65536);
        for (int i = 0; i < 65536; ++i)
            a[i] = u16(i);
        for (u16 y : {0, 1, 32767, 32768, 65534, 65535}) {
            for (int i = 0; i < 65536; ++i)
                b[i] = y;
            // With the stride at 17 only the entries at 0 and 17 of the 19 weights are used, that
            // is 0 and 43690.
            for (std::size_t j = 0; j < ks.size(); j += std::size_t(kSweepStride))
                expectMixRule(65536, ks[j], a, b, "u16 every x, y=" + std::to_string(y));
        }
    }
    {
        std::mt19937 rng(2718);
        Plane<u16> a(32768), b(32768);
        for (int round = 0; round < 64 / kSweepStride; ++round) {
            for (int i = 0; i < 32768; ++i) {
                // These are plain low 16 bits of the generator, not draws from the edge pool, so
                // the test also reaches ordinary values.
                a[i] = u16(rng());
                b[i] = u16(rng());
            }
            expectMixRule(32768, unsigned(rng() & 0xFFFF), a, b, "u16 random");
        }
    }
}

// The mix's frame through both dispatches: odd multiples of 16 wide, steps
// other than 16 (the skipped elements stay), unaligned planes, in place,
// streaming stores; every element outside the block keeps its value.
template <class T> void checkMixShapes(std::mt19937& rng)
{
    struct Shape {
        int column, width, height, step;
    };
    // A step of 32 mixes 16 elements and skips the next 16. The 48-wide block at column 16 thus
    // writes columns 16 to 31 and 48 to 63 and must leave 32 to 47 alone.
    const Shape shapes[] = {{0, 16, 1, 16},  {0, 48, 1, 16},  {16, 48, 3, 16}, {48, 16, 64, 16},
                            {0, 64, 64, 16}, {0, 4096, 1, 16}, {0, 64, 64, 32}, {16, 48, 5, 32},
                            {0, 16, 0, 16},  {0, 0, 3, 16}};
    struct Shifts {
        int d, a, b;
    };
    // The destination and the sources are moved off the boundary together and separately, so
    // aligned stores meet unaligned loads and the reverse.
    const Shifts shifts[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 1}};
    enum Into { Apart, IntoA, IntoB };
    const std::vector<T> pool = specials<T>();
    for (int avx2 : {0, -1})
        for (bool streaming : {false, true})
            for (const Shifts& sh : shifts)
                for (Into into : {Apart, IntoA, IntoB})
                    for (const Shape& s : shapes) {
                        Plane<T> a(4096, sh.a), b(4096, sh.b), d(4096, sh.d);
                        for (int i = 0; i < 4096; ++i) {
                            a[i] = KernelTest::randomValue(rng, pool);
                            b[i] = KernelTest::randomValue(rng, pool);
                        }
                        const unsigned k = unsigned(KernelTest::randomValue(rng, pool));
                        // A reference, not a copy: for IntoA and IntoB the kernel really writes
                        // over one of its own sources, and the destination then has that source's
                        // shift.
                        Plane<T>& out = into == IntoA ? a : into == IntoB ? b : d;
                        // Expected starts as a copy of the destination before the kernel runs.
                        // Skipped elements and those outside the block are thereby required to
                        // keep their earlier values, which in place are the random inputs.
                        Plane<T> expected(out), a0(a), b0(b);
                        for (int r = 0; r < s.height; ++r)
                            for (int x = 0; x < s.width; ++x)
                                if (x % s.step < 16) {
                                    // For column 16, row 2 and x = 33 the index is 16 + 128 + 33 =
                                    // 177. With step 32 that x is mixed, as 33 % 32 is 1, while x
                                    // = 20 is skipped.
                                    const long i = s.column + long(r) * 64 + x;
                                    expected[i] = mixRule(a0[i], b0[i], k);
                                }
                        const long c = s.column;
                        setAvx2Override(avx2);
                        setStreamingStores(streaming);
                        lerpConstKernel(s.width, s.height, s.step, T(k), out.data() + c, a.data() + c,
                                        b.data() + c);
                        setStreamingStores(false);
                        setAvx2Override(-1);
                        expectSame(expected, out,
                                   std::string("mix ") + typeName<T>() + " " + std::to_string(c) + ":" +
                                       std::to_string(s.width) + "x" + std::to_string(s.height) + " step " +
                                       std::to_string(s.step) + " shifts " + std::to_string(sh.d) +
                                       std::to_string(sh.a) + std::to_string(sh.b) + " into " +
                                       std::to_string(int(into)) + (streaming ? " streaming" : "") +
                                       (avx2 ? "" : " held to SSE2") + " k=" + std::to_string(k));
                    }
}

TEST(ProductKernels, ConstantMixFrameShapesStepsAndPlacement)
{
    std::mt19937 rng(61);
    checkMixShapes<u8>(rng);
    checkMixShapes<u16>(rng);
}

// The kernels leave the processor's rounding and exception masks as they
// found them (the sticky flags may change: NaN and out-of-range inputs).
TEST(ProductKernels, ControlWordUnchanged)
{
    // The low six bits of MXCSR are the sticky exception flags. Masking them off leaves the
    // exception masks, the rounding mode and the denormal settings to be compared.
    constexpr unsigned kFlags = 0x3F;
    std::mt19937 rng(77);
    Plane<float> a, b;
    Plane<u8> d8;
    Plane<u16> d16;
    fillRandom(a, rng);
    fillRandom(b, rng);
    const unsigned before = _mm_getcsr() & ~kFlags;
    mulKernel(64, 64, 16, d8.data(), a.data(), b.data());
    invertMulKernel(64, 64, 16, d16.data(), a.data(), b.data());
    invertKernel(64, 64, 16, d8.data(), a.data());
    // Runs in place on d16, which invertMul filled above, so it has to come after that call. The
    // weight is 16 bits because a 16-bit plane is mixed with a float one.
    lerpConstKernel(64, 64, 16, u16(40000), d16.data(), d16.data(), a.data());
    EXPECT_EQ(_mm_getcsr() & ~kFlags, before);
}

} // namespace ProductKernelsTest
