// The SSE2 source over with opacity into 16-bit and float results, the
// source over with one layer alpha per block, the alpha union over an empty
// first source and the constant-weight mix of two float sources, each
// against its portable form: exhaustive 8-bit sweeps, 16-bit sweeps, random
// tiles with 16-bit edges and float specials for every member, the frame
// (shapes, runs, canaries, alignment, in place, streaming stores, the
// control word) and golden rows.

#include "processing/simd/BlendKernels.h"
#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"
#include "platform/Sanitizers.h"

#include "KernelTestSupport.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <sys/mman.h>
#include <type_traits>
#include <vector>

namespace Orvik::DataStorage::Simd {
// The tests only name this type as a template argument of BlendModeKernel, so a declaration is
// enough here.
struct SoftLightLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage::Simd;

// Named, not anonymous: test sources are compiled together in batches.
namespace OverUnionKernelsTest {

using namespace KernelTest;

#if ORVIK_ASAN || ORVIK_TSAN
// Sanitizer builds are slow, so the sweeps take every 17th case. The stride thins out opacities
// and alpha and factor pairs, while the colour values within a case stay complete.
constexpr int kSweepStride = 17;
#else
constexpr int kSweepStride = 1;
#endif

constexpr float kK8 = 0.0039215689f; // the float nearest 1/255


// A plane with canary room either side, on a 64-byte boundary plus shift elements.
template <class T> std::vector<T> specials()
{
    // The 16-bit values sit around the points where a quotient by 257 crosses a half: 128 / 257 is
    // 0.498 and 129 / 257 is 0.502, and likewise 385 and 386, 65406 and 65407. The float list adds
    // ties on both integer scales, a subnormal, negative zero, values outside 0 to 1, infinities
    // and NaN.
    if constexpr (std::is_same_v<T, u8>)
        return {0, 1, 2, 127, 128, 129, 254, 255};
    else if constexpr (std::is_same_v<T, u16>)
        return {0,   1,   127, 128,   129,   130,   254,   255,   256,   257,   258,
                385, 386, 387, 32767, 32768, 32769, 65406, 65407, 65408, 65534, 65535};
    else
        return {0.0f,    -0.0f, 1e-45f, 0.5f / 255, 2.5f / 255, 0.5f / 65535, 0.5f, 1.0000001f, 1.5f,
                -0.002f, 1e10f, kInf,   -kInf,      kNaN,       1.0f,         0.3f, 2.0f};
}

template <class T> T randomValue(std::mt19937& rng)
{
    // The pool is built once per type. The call below needs its qualifier, because this
    // one-argument template hides the two-argument one that the using directive brings in.
    static const std::vector<T> pool = specials<T>();
    return KernelTest::randomValue(rng, pool);
}

// Alphas get whole steps of zeros and steps with some zero lanes, so the
// kept-backdrop paths run; float alphas also the pair 2 under 2 (a result
// alpha of 0 without a zero).
template <class T> void fillRandom(Plane<T>& p, std::mt19937& rng, bool alpha = false, int elements = 4096)
{
    // The kind changes every 16 elements and repeats every 64, so in a tile it depends on the
    // column alone: alphas in columns 0 to 15 are all zero, 16 to 31 about half zero, 32 to 47
    // hold some 2s when float, and 48 to 63 are plain random values. Two alpha planes filled this
    // way have their zero steps in the same places. The pair 2 under 2 gives 2 + 2 - 2 * 2 = 0.
    for (int i = 0; i < elements; ++i) {
        const int kind = (i / 16) % 4;
        if (alpha && (kind == 0 || (kind == 1 && rng() % 2)))
            p[i] = T(0);
        else if (alpha && std::is_same_v<T, float> && kind == 2 && rng() % 8 == 0)
            p[i] = T(2);
        else
            p[i] = randomValue<T>(rng);
    }
}

template <class F> void forTypes(F f)
{
    // The argument's value means nothing, only its type. Callers recover it with decltype, and
    // nesting the calls walks through the type combinations.
    f(u8{});
    f(u16{});
    f(float{});
}

// Factors the uniform kernel is handed: none, 102 on the 8-bit scale, a
// half, the largest below 1, full; then outside the range.
const float kFactors[] = {0.0f, 102 * kK8, 0.5f, 0.99999994f, 1.0f};
// The last two are within the range by value but awkward in form: -0.0 equals zero with its sign
// bit set, and 1e-40 is a subnormal that must not be mistaken for an exact zero.
const float kWildFactors[] = {1.5f, -0.25f, kNaN, -0.0f, 1e-40f};

// Two result types times three types each for backdrop, layer and layer alpha make 54 type sets,
// each with 20 tiles and one run. The portable form supplies the expected plane from the same
// inputs, so the random values themselves need no known answers.
TEST(OverUnionKernels, SourceOverWithOpacityEveryMemberOnRandomTilesAndARun)
{
    std::mt19937 rng(105);
    const float opacities[] = {0.6f, 0.0f, 1.0f, 0.37f, 1e-30f, 1.5f, kNaN};
    forTypes([&](auto d) {
        using D = decltype(d);
        // 8-bit results are left out of this sweep; the shapes and in-place tests below still run
        // this kernel with some of them.
        if constexpr (!std::is_same_v<D, u8>)
            forTypes([&](auto bt) {
                using B = decltype(bt);
                forTypes([&](auto ct) {
                    using C = decltype(ct);
                    forTypes([&](auto lt) {
                        using L = decltype(lt);
                        const std::string what = std::string("over ") + typeName<D>() + typeName<B>() +
                                                 typeName<C>() + typeName<L>();
                        // Tiles 0 to 19 are 64 by 64 blocks; number 20 has the same 4096 elements
                        // as one flat row. Its opacity is entry 20 % 7 = 6, the NaN, so reordering
                        // the list changes what the run covers.
                        for (int tile = 0; tile <= 20; ++tile) {
                            const bool run = tile == 20;
                            const int w = run ? 4096 : 64, h = run ? 1 : 64;
                            Plane<B> b, ab;
                            Plane<C> s;
                            Plane<L> la;
                            fillRandom(b, rng);
                            fillRandom(ab, rng, true);
                            fillRandom(s, rng);
                            fillRandom(la, rng, true);
                            Plane<D> expected, actual;
                            const float o = opacities[tile % 7];
                            Plain::blendOver(w, h, 16, o, expected.data(), b.data(), ab.data(), s.data(),
                                             la.data());
                            blendOverKernel(w, h, 16, o, actual.data(), b.data(), ab.data(), s.data(),
                                            la.data());
                            expectSame(expected, actual, what + " tile " + std::to_string(tile));
                        }
                    });
                });
            });
    });
}

TEST(OverUnionKernels, UniformAlphaEveryEightBitColourPairOverBackdropAlphasAndFactors)
{
    Plane<u8> b(65536), ab(65536), s(65536), la(65536);
    // The low byte of i is the backdrop and the high byte the layer, so each of the 65536 colour
    // pairs appears exactly once in the run.
    for (int i = 0; i < 65536; ++i) {
        b[i] = u8(i & 255);
        s[i] = u8(i >> 8);
        la[i] = u8(i * 7); // never read
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        Plane<D> expected(65536), actual(65536);
        int k = 0;
        for (u8 abv : {0, 1, 128, 254, 255})
            for (float f : kFactors) {
                // k counts the 25 pairs of backdrop alpha and factor. With a stride of 17 only
                // numbers 0 and 17 run: alpha 0 with factor 0, and alpha 254 with factor 0.5.
                if (k++ % kSweepStride)
                    continue;
                std::fill(ab.data(), ab.data() + 65536, abv);
                Plain::blendOverUniform(65536, 1, 16, f, expected.data(), b.data(), ab.data(), s.data(),
                                        la.data());
                blendOverUniformKernel(65536, 1, 16, f, actual.data(), b.data(), ab.data(), s.data(),
                                       la.data());
                expectSame(expected, actual,
                           std::string("uniform into ") + typeName<D>() + " ab " + std::to_string(abv) +
                               " factor " + std::to_string(f));
            }
    });
}

TEST(OverUnionKernels, UniformAlphaEveryMemberOnRandomTilesAndARun)
{
    std::mt19937 rng(52);
    // Ten factors over 21 tiles: each gets two 64 by 64 tiles, and the run, number 20, comes back
    // to the first, factor 0.
    std::vector<float> factors(std::begin(kFactors), std::end(kFactors));
    factors.insert(factors.end(), std::begin(kWildFactors), std::end(kWildFactors));
    forTypes([&](auto d) {
        using D = decltype(d);
        forTypes([&](auto bt) {
            using B = decltype(bt);
            forTypes([&](auto ct) {
                using C = decltype(ct);
                const std::string what =
                    std::string("uniform ") + typeName<D>() + typeName<B>() + typeName<C>();
                for (int tile = 0; tile <= 20; ++tile) {
                    const bool run = tile == 20;
                    const int w = run ? 4096 : 64, h = run ? 1 : 64;
                    Plane<B> b, ab;
                    Plane<C> s;
                    fillRandom(b, rng);
                    fillRandom(ab, rng, true);
                    fillRandom(s, rng);
                    Plane<D> expected, actual;
                    const float f = factors[std::size_t(tile) % factors.size()];
                    // Both forms get a null layer alpha here. One factor stands in for the whole
                    // plane, so neither has a reason to follow the pointer.
                    Plain::blendOverUniform(w, h, 16, f, expected.data(), b.data(), ab.data(), s.data(),
                                            static_cast<const u8*>(nullptr));
                    blendOverUniformKernel(w, h, 16, f, actual.data(), b.data(), ab.data(), s.data(),
                                           nullptr);
                    expectSame(expected, actual,
                               what + " tile " + std::to_string(tile) + " factor " + std::to_string(f));
                }
            });
        });
    });
}

// The layer alpha plane lies on a page that cannot be read; an aligned and
// a shifted pointer into it give the same bits, with streaming stores on
// and off.
TEST(OverUnionKernels, UniformAlphaNeverReadsTheLayerAlphaAndItsAlignmentChangesNothing)
{
    // The mapping has room for a whole tile of floats, the widest element type. PROT_NONE makes a
    // read fault at once, so a stray load stops the test instead of passing with a harmless value.
    const std::size_t pageBytes = 64 * 64 * sizeof(float);
    void* page = mmap(nullptr, pageBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    std::mt19937 rng(3);
    Plane<u16> b, ab;
    Plane<float> s;
    fillRandom(b, rng);
    fillRandom(ab, rng, true);
    fillRandom(s, rng);
    Plane<u8> reference, out;
    Plain::blendOverUniform(64, 64, 16, 0.4f, reference.data(), b.data(), ab.data(), s.data(),
                            static_cast<const u8*>(nullptr));
    for (bool streaming : {false, true}) {
        setStreamingStores(streaming);
        // The shift is in bytes, because the pointer is cast to char. Shifts 1 and 3 break 16-byte
        // alignment, so a kernel that chose its path by this pointer's alignment would still have
        // to produce the same bits.
        for (int shift : {0, 1, 3}) {
            blendOverUniformKernel(64, 64, 16, 0.4f, out.data(), b.data(), ab.data(), s.data(),
                                   static_cast<const char*>(page) + shift);
            expectSame(reference, out,
                       "layer alpha shifted by " + std::to_string(shift) + " streaming " +
                           std::to_string(streaming));
        }
    }
    // The store setting outlives the kernel calls, so it is put back before other tests in the
    // process run.
    setStreamingStores(false);
    munmap(page, pageBytes);
}

TEST(OverUnionKernels, UnionOverAnEmptyFirstSourceEverySingleInput)
{
    // Every 8-bit opacity step, a tie of the scaled opacity (1/510 gives 0),
    // and out-of-range opacities (the kernel saturates them as the portable
    // form does; the operation hands it the clamped value).
    std::vector<float> opacities = {1.0f / 510, 0.5f, 0.99999994f, 1.0f, 1.5f, -0.25f, kNaN, 0.5f / 65535};
    // k goes up in threes, 0, 3, 6 to 255, which adds 86 opacities; with the stride of 17 it goes
    // up by 51 and adds 6.
    for (int k = 0; k <= 255; k += 3 * kSweepStride)
        opacities.push_back(float(k) / 255.0f);
    // This kernel has one source plane, so a plane holding each 8-bit value once, and another
    // holding each 16-bit value once, covers every input at a given opacity.
    Plane<u8> b8(256);
    Plane<u16> b16(65536);
    for (int i = 0; i < 256; ++i)
        b8[i] = u8(i);
    for (int i = 0; i < 65536; ++i)
        b16[i] = u16(i);
    const std::vector<float> floats = specials<float>();
    // The 17 special values repeat over 48 elements. As 17 is one more than a step, a value that
    // comes round again falls in the next lane: the first sits at element 0 and again at 17, lane
    // 1 of the second step.
    Plane<float> bf(48);
    for (long i = 0; i < 48; ++i)
        bf[i] = floats[std::size_t(i) % floats.size()];
    forTypes([&](auto d) {
        using D = decltype(d);
        for (std::size_t k = 0; k < opacities.size(); ++k) {
            const float o = opacities[k];
            const std::string at = std::string(" into ") + typeName<D>() + " at " + std::to_string(o);
            Plane<D> e8(256), a8(256);
            Plain::alphaBlendScaled(256, 1, 16, o, e8.data(), b8.data());
            alphaBlendScaledKernel(256, 1, 16, o, a8.data(), b8.data());
            expectSame(e8, a8, "8-bit" + at);
            // The 65536-element sweep is the costly one, so the stride applies to it again, this
            // time on the index into the opacities. With 17 only the first one, 1/510, is run.
            if (k % std::size_t(kSweepStride) == 0) {
                Plane<D> e16(65536), a16(65536);
                Plain::alphaBlendScaled(65536, 1, 16, o, e16.data(), b16.data());
                alphaBlendScaledKernel(65536, 1, 16, o, a16.data(), b16.data());
                expectSame(e16, a16, "16-bit" + at);
            }
            // The block covers 48 of the 64 elements, so the last step of both result planes lies
            // outside it.
            Plane<D> ef(64), af(64);
            Plain::alphaBlendScaled(48, 1, 16, o, ef.data(), bf.data());
            alphaBlendScaledKernel(48, 1, 16, o, af.data(), bf.data());
            expectSame(ef, af, "float" + at);
        }
    });
}

TEST(OverUnionKernels, UnionOverAnEmptyFirstSourceRandomTilesAndARun)
{
    std::mt19937 rng(9);
    forTypes([&](auto d) {
        using D = decltype(d);
        forTypes([&](auto bt) {
            using B = decltype(bt);
            for (int tile = 0; tile <= 20; ++tile) {
                const bool run = tile == 20;
                const int w = run ? 4096 : 64, h = run ? 1 : 64;
                Plane<B> b;
                fillRandom(b, rng);
                Plane<D> expected, actual;
                // The opacity comes from the same generator as the tile, after the tile is filled.
                // The fixed seed makes a failing tile number repeatable as long as the order of
                // draws stays the same.
                const float o = Orvik::TestSupport::Uniform<float>(0.0f, 1.0f)(rng);
                Plain::alphaBlendScaled(w, h, 16, o, expected.data(), b.data());
                alphaBlendScaledKernel(w, h, 16, o, actual.data(), b.data());
                expectSame(expected, actual,
                           std::string("scaled ") + typeName<D>() + typeName<B>() + " tile " +
                               std::to_string(tile));
            }
        });
    });
}

TEST(OverUnionKernels, ConstantWeightMixOfFloatsEveryMember)
{
    std::mt19937 rng(44);
    // Weights below 0, above 1, NaN and infinity go in as they are, and the two forms must still
    // agree on them. The run, tile 20, takes entry 0 and so a weight of 0.
    const float weights[] = {0.0f, 1.0f, 0.5f, 0.25f, 1.0f / 255, 0.99999994f, 1.5f, -0.5f, kNaN, kInf};
    forTypes([&](auto d) {
        using D = decltype(d);
        for (int tile = 0; tile <= 20; ++tile) {
            const bool run = tile == 20;
            const int w = run ? 4096 : 64, h = run ? 1 : 64;
            Plane<float> a, b;
            fillRandom(a, rng);
            fillRandom(b, rng);
            Plane<D> expected, actual;
            const float k = weights[tile % 10];
            Plain::lerpConstFloat(w, h, 16, k, expected.data(), a.data(), b.data());
            lerpConstFloatKernel(w, h, 16, k, actual.data(), a.data(), b.data());
            expectSame(expected, actual,
                       std::string("lerpConstFloat into ") + typeName<D>() + " tile " + std::to_string(tile) +
                           " weight " + std::to_string(k));
        }
    });
}

// Every new kernel of one type set through the frame's shapes, aligned or
// shifted by one element: exactly the portable form's elements, canaries
// untouched, plain and streaming stores alike.
template <class D, class B, class C, class L> void checkShapes(std::mt19937& rng)
{
    // The column is where the block starts within a row of 64. Column plus width stays within 64
    // for blocks of several rows; {48, 16, 64} ends exactly at element 4096. Wider shapes have
    // height 1 and are flat runs. The last four shapes are empty or negative, and the comparison
    // with the portable form covers them too.
    struct Shape {
        int column, width, height;
    };
    const Shape shapes[] = {{0, 16, 1},  {0, 16, 64},  {16, 32, 3}, {48, 16, 64}, {0, 48, 5},  {0, 64, 64},
                            {0, 128, 1}, {0, 4096, 1}, {0, 16, 0},  {0, 0, 3},    {0, -16, 2}, {0, 16, -1}};
    const std::string types = std::string(typeName<D>()) + typeName<B>() + typeName<C>() + typeName<L>();
    for (bool streaming : {false, true})
        for (int shift : {0, 1})
            for (const Shape& sh : shapes) {
                // Every plane, results included, gets the same shift. One element is 1, 2 or 4
                // bytes, so each type leaves the 16-byte boundary by a different amount.
                Plane<B> b(4096, shift), ab(4096, shift);
                Plane<C> s(4096, shift);
                Plane<L> la(4096, shift);
                Plane<float> fa(4096, shift), fb(4096, shift);
                fillRandom(b, rng);
                fillRandom(ab, rng, true);
                fillRandom(s, rng);
                fillRandom(la, rng, true);
                fillRandom(fa, rng);
                fillRandom(fb, rng);
                const long c = sh.column;
                const int w = sh.width, h = sh.height;
                const std::string what = types + " shift " + std::to_string(shift) + " column " +
                                         std::to_string(c) + " " + std::to_string(w) + "x" +
                                         std::to_string(h) + (streaming ? " streaming" : "");
                // Each kernel has its own pair of result planes, so one kernel writing outside its
                // block cannot be hidden by the next one's output.
                Plane<D> e1(4096, shift), a1(4096, shift), e2(4096, shift), a2(4096, shift), e3(4096, shift),
                    a3(4096, shift), e4(4096, shift), a4(4096, shift);
                Plain::blendOver(w, h, 16, 0.6f, e1.data() + c, b.data() + c, ab.data() + c, s.data() + c,
                                 la.data() + c);
                Plain::blendOverUniform(w, h, 16, 0.6f, e2.data() + c, b.data() + c, ab.data() + c,
                                        s.data() + c, la.data() + c);
                Plain::alphaBlendScaled(w, h, 16, 0.6f, e3.data() + c, b.data() + c);
                Plain::lerpConstFloat(w, h, 16, 0.6f, e4.data() + c, fa.data() + c, fb.data() + c);
                // The portable results are complete before the setting changes, and it goes back
                // before the comparisons, so it is on for the four kernel calls alone.
                setStreamingStores(streaming);
                blendOverKernel(w, h, 16, 0.6f, a1.data() + c, b.data() + c, ab.data() + c, s.data() + c,
                                la.data() + c);
                blendOverUniformKernel(w, h, 16, 0.6f, a2.data() + c, b.data() + c, ab.data() + c,
                                       s.data() + c, la.data() + c);
                alphaBlendScaledKernel(w, h, 16, 0.6f, a3.data() + c, b.data() + c);
                lerpConstFloatKernel(w, h, 16, 0.6f, a4.data() + c, fa.data() + c, fb.data() + c);
                setStreamingStores(false);
                expectSame(e1, a1, "over " + what);
                expectSame(e2, a2, "uniform " + what);
                expectSame(e3, a3, "scaled union " + what);
                expectSame(e4, a4, "float mix " + what);
            }
}

// Each type set goes through 48 blocks: twelve shapes, two shifts, two kinds of store. The sets
// mix element widths so that one step has to read planes that advance at different rates. The last
// set gives the 8-bit result.
TEST(OverUnionKernels, FrameShapesRunsAlignmentAndStores)
{
    std::mt19937 rng(17);
    checkShapes<u16, u8, u8, u8>(rng);
    checkShapes<u16, float, u16, u8>(rng);
    checkShapes<float, u16, float, u16>(rng);
    checkShapes<float, float, float, float>(rng);
    checkShapes<u8, u16, u8, float>(rng);
}

// Result and backdrop are the same plane, which is why one type serves for all of them. It works
// only if a kernel has loaded a step's backdrop before storing over it; otherwise later lanes
// would blend values already blended.
TEST(OverUnionKernels, InPlaceOverTheBackdropEqualsSeparatePlanes)
{
    std::mt19937 rng(23);
    forTypes([&](auto t) {
        using T = decltype(t);
        Plane<T> b, ab, s, la;
        fillRandom(b, rng);
        fillRandom(ab, rng, true);
        fillRandom(s, rng);
        fillRandom(la, rng, true);
        Plane<T> separate, inPlace = b;
        blendOverKernel(64, 64, 16, 0.7f, separate.data(), b.data(), ab.data(), s.data(), la.data());
        blendOverKernel(64, 64, 16, 0.7f, inPlace.data(), inPlace.data(), ab.data(), s.data(), la.data());
        expectSame(separate, inPlace, std::string("over in place ") + typeName<T>());
        // Each kernel starts from a fresh copy of b, as the call before has overwritten its own
        // copy. The separate plane can be reused because it is compared before the next kernel
        // writes it.
        Plane<T> uniformInPlace = b;
        blendOverUniformKernel(64, 64, 16, 0.7f, separate.data(), b.data(), ab.data(), s.data(), la.data());
        blendOverUniformKernel(64, 64, 16, 0.7f, uniformInPlace.data(), uniformInPlace.data(), ab.data(),
                               s.data(), la.data());
        expectSame(separate, uniformInPlace, std::string("uniform in place ") + typeName<T>());
        Plane<T> scaledInPlace = b;
        alphaBlendScaledKernel(64, 64, 16, 0.7f, separate.data(), b.data());
        alphaBlendScaledKernel(64, 64, 16, 0.7f, scaledInPlace.data(), scaledInPlace.data());
        expectSame(separate, scaledInPlace, std::string("scaled union in place ") + typeName<T>());
    });
}

// One 16-lane step with every lane alike: lane 0 of the result.
template <class D, class B, class C> double uniformStep(float f, B b, B ab, C s)
{
    // Sixteen equal elements fill exactly one step, the smallest block these kernels are given
    // here. The result goes out as double, which holds every 8-bit, 16-bit and float value
    // exactly, so one table can take all result types.
    std::vector<B> pb(16, b), pab(16, ab);
    std::vector<C> ps(16, s);
    std::vector<D> out(16);
    blendOverUniformKernel(16, 1, 16, f, out.data(), pb.data(), pab.data(), ps.data(), nullptr);
    return double(out[0]);
}

template <class D, class B, class C, class L> double overStep(float o, B b, B ab, C s, L la)
{
    // The opacity and the layer alpha are separate inputs here, unlike in the uniform step, where
    // a single factor replaces both.
    std::vector<B> pb(16, b), pab(16, ab);
    std::vector<C> ps(16, s);
    std::vector<L> pla(16, la);
    std::vector<D> out(16);
    blendOverKernel(16, 1, 16, o, out.data(), pb.data(), pab.data(), ps.data(), pla.data());
    return double(out[0]);
}

template <class D, class B> double scaledStep(float o, B b)
{
    // The union has no layer or alpha planes: one source and the opacity decide the result.
    std::vector<B> pb(16, b);
    std::vector<D> out(16);
    alphaBlendScaledKernel(16, 1, 16, o, out.data(), pb.data());
    return double(out[0]);
}

double softLightStep(u8 b, u8 ab, u8 s, u8 la)
{
    // Member 0 is called with 8-bit planes throughout, and member 80, in the control word test,
    // with float planes throughout. The index has to agree with the element types of the planes,
    // so the two must be changed together.
    std::vector<u8> pb(16, b), pab(16, ab), ps(16, s), pla(16, la), out(16);
    const BlockSize size{16, 1};
    BlendModeKernel<SoftLightLanes>::member(0).kernel(&size, 16, 1.0f, 0, out.data(), pb.data(), pab.data(),
                                                      ps.data(), pla.data());
    return double(out[0]);
}

TEST(OverUnionKernels, GoldenRows)
{
    // Out-of-range floats saturate and NaN gives 0 where the stores used to
    // keep low bits (1.5 gave 32766, -0.25 gave 49152).
    struct Row {
        // Soft light by hand: layer 255 gives the square root of the backdrop, 255 * sqrt(128 /
        // 255) = 180.7, so 181; layer 0 gives its square, 255 * (128 / 255)^2 = 64.25, so 64.
        const char* what;
        double got, expected;
    };
    // The 68.5 tie: backdrop alpha 170 / 255 = 2/3 and factor 0.4 unite to 2/3 + 0.4 - 0.8/3 =
    // 0.8, the ratio is 0.4 / 0.8 = 0.5, and 117 + 0.5 * (20 - 117) = 68.5. Blended and copied
    // lanes convert differently: 0.23785 * 65535 is about 15587.4998 and gives 15588 blended but
    // 15587 copied; 16-bit 129, 0.502 on the 8-bit scale, gives 1 under a backdrop alpha and 0 in
    // an empty lane. In the scaled union, 128 at 0.5 is 128 * 128 / 255 = 64.25, then 64 * 257 =
    // 16448.
    const Row rows[] = {
        {"soft light: 128 under 255 at full alphas", softLightStep(128, 255, 255, 255), 181},
        {"soft light: layer 0 over 128", softLightStep(128, 255, 0, 255), 64},
        {"over 16-bit: float backdrop 0.23785 over alpha 0.1 at opacity 0",
         overStep<u16>(0.0f, 0.23785f, 0.1f, u8(200), u8(255)), 15588},
        {"over 16-bit: float backdrop 0.23785 copied at zero alpha",
         overStep<u16>(0.0f, 0.23785f, 0.0f, u8(200), u8(255)), 15587},
        {"over 16-bit: float backdrop 1.5 copied saturates",
         overStep<u16>(0.0f, 1.5f, 0.0f, u8(200), u8(255)), 65535},
        {"over 16-bit: float backdrop -0.25 copied saturates",
         overStep<u16>(0.0f, -0.25f, 0.0f, u8(9), u8(255)), 0},
        {"over 16-bit: float backdrop NaN copied gives 0", overStep<u16>(0.0f, kNaN, 0.0f, u8(9), u8(255)),
         0},
        {"over float: 8-bit layer 255 at opacity 1", overStep<float>(1.0f, u8(3), u8(90), u8(255), u8(255)),
         1.0},
        {"uniform 8-bit: the tie 68.5 goes to even", uniformStep<u8>(102 * kK8, u8(117), u8(170), u8(20)),
         68},
        {"uniform factor 0 keeps the backdrop", uniformStep<u16>(0.0f, u8(77), u8(200), u8(9)), 77 * 257},
        {"uniform factor 1 gives the layer", uniformStep<u16>(1.0f, u8(77), u8(200), u8(9)), 9 * 257},
        {"uniform empty lane, 16-bit 129 into 8 bits", uniformStep<u8>(0.0f, u16(129), u16(0), u8(5)), 0},
        {"uniform 16-bit 129 under a backdrop alpha", uniformStep<u8>(0.0f, u16(129), u16(9), u8(5)), 1},
        {"uniform float -0.5 saturates into 8 bits", uniformStep<u8>(0.5f, -0.5f, 1.0f, 0.0f), 0},
        {"uniform float -0.5 saturates into 16 bits", uniformStep<u16>(0.5f, -0.5f, 1.0f, 0.0f), 0},
        {"uniform float -0.5 stays in a float result", uniformStep<float>(0.5f, -0.5f, 1.0f, 0.0f), -0.25},
        {"uniform float 2.0 reaches full", uniformStep<u16>(0.5f, 2.0f, 1.0f, 0.0f), 65535},
        // A NaN ratio is stored as 0, as the scalar loop stores it.
        {"uniform NaN factor gives 0", uniformStep<u8>(kNaN, u8(10), u8(10), u8(10)), 0},
        {"uniform empty lane, float NaN into 16 bits", uniformStep<u16>(0.0f, kNaN, 0.0f, 0.0f), 0},
        {"uniform empty lane, float -0.001 into 16 bits", uniformStep<u16>(0.0f, -0.001f, 0.0f, 0.0f), 0},
        {"scaled union 8-bit 255 at 0.5", scaledStep<u8>(0.5f, u8(255)), 128},
        {"scaled union 8-bit 1 at 0.5", scaledStep<u8>(0.5f, u8(1)), 1},
        {"scaled union 1/510 rounds to 0", scaledStep<u8>(1.0f / 510, u8(255)), 0},
        {"scaled union 16-bit 65535 at 0.5", scaledStep<u16>(0.5f, u16(65535)), 32768},
        {"scaled union 16-bit 65535 at 0.5 into 8 bits", scaledStep<u8>(0.5f, u16(65535)), 127},
        {"scaled union 8-bit 128 at 0.5 into 16 bits", scaledStep<u16>(0.5f, u8(128)), 16448},
        {"scaled union 8-bit 255 at 1 into float", scaledStep<float>(1.0f, u8(255)), 1.0},
        {"scaled union float 3 at 0.5 saturates", scaledStep<u8>(0.5f, 3.0f), 255},
    };
    // The kernels have all run by now, while the table was being built. The comparison is exact,
    // with no tolerance for the float rows, and EXPECT lets every wrong row report itself.
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.what;
}

// The kernels leave the processor's rounding and exception masks as they
// found them (the sticky flags may change: NaN and out-of-range inputs).
TEST(OverUnionKernels, ControlWordUnchanged)
{
    // The low six bits of the control register are the sticky exception flags. What remains
    // includes the rounding mode, the exception masks and the flush-to-zero and denormals-are-zero
    // bits, so a change to any of those fails the test.
    constexpr unsigned kFlags = 0x3F;
    std::mt19937 rng(71);
    Plane<float> a, b, ab, la;
    Plane<u8> d8;
    Plane<u16> d16;
    Plane<float> df;
    fillRandom(a, rng);
    fillRandom(b, rng);
    fillRandom(ab, rng, true);
    fillRandom(la, rng, true);
    // Read after the planes are filled, so only the kernel calls lie between the two readings. A
    // rounding mode left changed would alter later float arithmetic on this thread.
    const unsigned before = _mm_getcsr() & ~kFlags;
    // The calls cover 8-bit, 16-bit and float results, since storing to integers needs rounding
    // that a float store does not.
    blendOverKernel(64, 64, 16, 0.5f, d16.data(), a.data(), ab.data(), b.data(), la.data());
    blendOverUniformKernel(64, 64, 16, 0.5f, df.data(), a.data(), ab.data(), b.data(), la.data());
    alphaBlendScaledKernel(64, 64, 16, 0.5f, d8.data(), a.data());
    lerpConstFloatKernel(64, 64, 16, 0.5f, d16.data(), a.data(), b.data());
    const BlockSize size{64, 64};
    BlendModeKernel<SoftLightLanes>::member(80).kernel(&size, 16, 0.5f, 1, df.data(), a.data(), ab.data(),
                                                       b.data(), la.data());
    EXPECT_EQ(_mm_getcsr() & ~kFlags, before);
}

} // namespace OverUnionKernelsTest
