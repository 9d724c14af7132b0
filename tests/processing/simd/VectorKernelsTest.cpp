// The SSE2 kernels against their portable forms: exhaustive 8-bit sweeps,
// random tiles with 16-bit edges and float specials for every member, the
// frame (shapes, runs, alignment, in place, canaries) and the edge rows.

#include "processing/simd/BlendKernels.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"
#include "platform/Sanitizers.h"

#include "KernelTestSupport.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <sys/mman.h>
#include <type_traits>
#include <typeinfo>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

using KernelTest::kInf;
using KernelTest::kNaN;
using KernelTest::sameValue;
using KernelTest::typeName;
using KernelTest::u16;
using KernelTest::u8;

// Long sweeps take every n-th outer value under the sanitizers; the
// optimised run stays exhaustive.
#if ORVIK_ASAN || ORVIK_TSAN
constexpr int kSweepStride = 17;
#else
// The sanitizer stride of 17 still visits both ends of a byte's range, since 255 is 15 * 17: it
// takes the sixteen values 0, 17, 34 and so on up to 255.
constexpr int kSweepStride = 1;
#endif



// A tile-sized plane with canary room around it, placed on a 64-byte
// boundary plus `shift` elements.
template <class T> class Plane {
public:
    // Room on each side, counted in elements and not bytes, so it is wider in memory for larger
    // types.
    static constexpr int kPad = 64;
    // The 64 extra elements leave space for the alignment skip and the shift. Together these
    // should stay within 64, or the far canary room would run past the end of the buffer.
    explicit Plane(int elements = 4096, int shift = 0)
        : elements_(elements), buffer_(std::size_t(elements + 2 * kPad) + 64)
    {
        // Measures how far the first element after the leading room lies from a 64-byte boundary
        // and turns the rest into elements. An address 16 bytes past a boundary needs 48 more
        // bytes, which is 12 floats or 48 bytes of u8. The shift is added afterwards, so a shift
        // of 0 stays aligned.
        auto addr = reinterpret_cast<std::uintptr_t>(buffer_.data() + kPad);
        const int skip = int((64 - addr % 64) % 64) / int(sizeof(T));
        data_ = buffer_.data() + kPad + skip + shift;
        fill(canary());
    }
    // The pointer is rebuilt at the same offset in the new buffer; a memberwise copy would leave
    // it pointing into the other plane. The copy keeps the offset but not necessarily the 64-byte
    // alignment, since its buffer may start elsewhere.
    Plane(const Plane& o)
        : elements_(o.elements_), buffer_(o.buffer_), data_(buffer_.data() + (o.data_ - o.buffer_.data()))
    {
    }
    // Memberwise assignment would copy a pointer into the other plane's buffer, so planes can only
    // be copied when they are constructed.
    Plane& operator=(const Plane&) = delete;
    // The cast keeps the low bits, so the mark is 165 in an 8-bit plane and 42405 in a 16-bit one.
    // The float mark is exactly representable and lies outside 0..1.
    static T canary()
    {
        if constexpr (std::is_same_v<T, float>)
            return -7.25f;
        else
            return T(0xA5A5);
    }
    // Covers the whole buffer, canary room included, not just the elements.
    void fill(T v) { std::fill(buffer_.begin(), buffer_.end(), v); }
    T* data() { return data_; }
    // The index is signed and unchecked so that checks can reach the canary room: -1 is the
    // element just before the block.
    T& operator[](long i) { return data_[i]; }
    // The block's elements with the canary room either side.
    long first() const { return -kPad + 1; }
    // An inclusive bound. For 4096 elements the checked range is -63 to 4158, which is 63 canaries
    // on each side.
    long last() const { return elements_ + kPad - 2; }

private:
    int elements_;
    std::vector<T> buffer_;
    // Declared after buffer_ because members are initialised in declaration order and the copy
    // constructor works this pointer out from the new buffer.
    T* data_;
};

// Values at which a conversion changes its answer. By the rule (v + 127) / 257, 129 gives 0 and
// 130 gives 1, while 65407 gives 254 and 65408 gives 255. The floats add signed zeros, denormals,
// half steps of 1/255, values beyond 0..1, infinities and NaN.
template <class T> std::vector<T> specials()
{
    if constexpr (std::is_same_v<T, u8>)
        return {0, 1, 2, 127, 128, 129, 254, 255};
    else if constexpr (std::is_same_v<T, u16>)
        return {0, 1, 127, 128, 129, 130, 385, 386, 32767, 32768, 65407, 65408, 65534, 65535};
    else
        return {0.0f,  -0.0f,       1e-40f, -1e-40f,      0.5f / 255, 1.5f / 255, 0.5f,  127.5f / 255,
                1.0f,  1.0000001f, 1.5f,   -0.002f,      1.002f,     1e10f,      -1e10f, kInf,
                -kInf, kNaN,       2.0f,   0.5f / 65535, 0.3f};
}

// About one draw in five comes from the specials, which a plain uniform draw would seldom hit in
// 16 bits or float. The others are spread over the full integer range, or over 0..1 for float.
template <class T> T randomValue(std::mt19937& rng)
{
    std::uniform_int_distribution<int> pct(0, 99);
    if (pct(rng) < 20) {
        static const std::vector<T> pool = specials<T>();
        return pool[std::size_t(rng() % pool.size())];
    }
    // max() + 1u is 256 or 65536. Both divide the generator's 32-bit range evenly, so the
    // remainder favours no value.
    if constexpr (std::is_same_v<T, float>)
        return Orvik::TestSupport::Uniform<float>(0.0f, 1.0f)(rng);
    else
        return T(rng() % (std::numeric_limits<T>::max() + 1u));
}

// Colours anywhere; alphas with steps of all zeros and steps with some
// zero lanes, so the kept-backdrop paths run.
template <class T> void fillRandom(Plane<T>& p, std::mt19937& rng, bool alpha, int elements = 4096)
{
    for (int i = 0; i < elements; ++i) {
        // Groups of 16 match the kernels' step, and the pattern repeats every 64 elements, so it
        // is the same in each row. For an alpha plane columns 0 to 15 are all zero, 16 to 31 are
        // zero about half the time, and 32 to 63 are left random.
        const int stepKind = (i / 16) % 4;
        if (alpha && (stepKind == 0 || (stepKind == 1 && rng() % 2)))
            p[i] = T(0);
        else
            p[i] = randomValue<T>(rng);
    }
}

// The canary room is compared along with the elements, so a kernel that writes past its block
// fails here too. The bounds come from expected, so both planes need the same element count.
template <class T> void expectSamePlanes(Plane<T>& expected, Plane<T>& actual, const std::string& what)
{
    for (long i = expected.first(); i <= expected.last(); ++i)
        if (!sameValue(expected[i], actual[i])) {
            // Stops at the first difference, so one wrong kernel gives one message per comparison
            // and not thousands.
            ADD_FAILURE() << what << " differs at element " << i << ": " << double(expected[i]) << " vs "
                          << double(actual[i]);
            return;
        }
}

// The zero handed over only carries a type, which callers take with decltype. Nesting the call
// three deep gives 27 type combinations.
template <class F> void forTypes(F f)
{
    f(u8{});
    f(u16{});
    f(float{});
}

} // namespace

// The inner planes hold each pair of b and w once (i = 0x80FF gives b = 255 and w = 128), and the
// outer loop sets a to one value at a time. At stride 1 that is 256 * 65536 = 16777216 triples.
TEST(VectorKernels, LerpAllEightBitTriples)
{
    Plane<u8> a(65536), b(65536), w(65536), expected(65536), actual(65536);
    for (int i = 0; i < 65536; ++i) {
        b[i] = u8(i & 255);
        w[i] = u8(i >> 8);
    }
    for (int av = 0; av < 256; av += kSweepStride) {
        for (int i = 0; i < 65536; ++i)
            a[i] = u8(av);
        Plain::lerp(65536, 1, 16, expected.data(), a.data(), b.data(), w.data());
        lerpKernel(65536, 1, 16, actual.data(), a.data(), b.data(), w.data());
        expectSamePlanes(expected, actual, "lerp a=" + std::to_string(av));
    }
}

namespace {

// Opacities the union is handed (already clamped): none, the least
// normal, one step of 8 bits, a half, the largest below 1, and full.
const float kUnionOpacities[] = {0.0f, std::numeric_limits<float>::min(), 1.0f / 255.0f, 0.5f, 0.99999994f, 1.0f};

} // namespace

// The sources stay 8-bit while the result type varies, so the same pairs also check the widening
// to 16 bits and to float.
TEST(VectorKernels, AlphaUnionAllEightBitPairs)
{
    forTypes([](auto d) {
        using D = decltype(d);
        Plane<u8> a(65536), b(65536);
        Plane<D> expected(65536), actual(65536);
        for (int i = 0; i < 65536; ++i) {
            a[i] = u8(i & 255);
            b[i] = u8(i >> 8);
        }
        Plain::alphaBlend(65536, 1, 16, expected.data(), a.data(), b.data());
        // All 8-bit has an AVX2 form at full opacity: both forms, and a run
        // whose last 16 fall outside its 32-wide steps.
        for (int avx2 : {0, -1})
            for (int n : {65536, 65520}) {
                setAvx2Override(avx2);
                Plane<D> out(65536);
                // A run of 65520 leaves the last 16 elements unwritten, but the comparison covers
                // the whole plane. Filling that tail with the expected values beforehand makes it
                // agree, unless the kernel runs on and writes something else there. For 65536
                // nothing is copied.
                std::copy(expected.data() + n, expected.data() + 65536, out.data() + n);
                alphaBlendKernel(n, 1, 16, out.data(), a.data(), b.data());
                expectSamePlanes(expected, out, std::string("union into ") + typeName<D>() + " over " +
                                                    std::to_string(n) + (avx2 ? "" : " held to SSE2"));
            }
        // The opacity loop below is meant to run in the default form, so the override comes off
        // first.
        setAvx2Override(-1);
        for (float o : kUnionOpacities) {
            Plain::alphaBlend(65536, 1, 16, o, expected.data(), a.data(), b.data());
            alphaBlendKernel(65536, 1, 16, o, actual.data(), a.data(), b.data());
            expectSamePlanes(expected, actual, std::string("union into ") + typeName<D>() + " at " + std::to_string(o));
        }
    });
}

// The all-8-bit union with opacity has its own SSE2 form and an AVX2 form:
// both against the portable form for every pair at every opacity k / 255,
// the specials, and random opacities in 0..1 and outside it.
TEST(VectorKernels, AlphaUnionEightBitEveryOpacityBothForms)
{
    Plane<u8> a(65536), b(65536), expected(65536), actual(65536);
    for (int i = 0; i < 65536; ++i) {
        a[i] = u8(i & 255);
        b[i] = u8(i >> 8);
    }
    std::vector<float> opacities(std::begin(kUnionOpacities), std::end(kUnionOpacities));
    // The stride applies only to these k / 255 steps; the edge, random and out-of-range opacities
    // are kept in full under the sanitizers.
    for (int k = 0; k <= 255; k += kSweepStride)
        opacities.push_back(float(k) / 255.0f);
    std::mt19937 rng(59);
    Orvik::TestSupport::Uniform<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 64; ++i)
        opacities.push_back(unit(rng));
    // Both sides get the same opacity, so whatever the portable form makes of NaN or a value
    // outside 0..1 is the rule for the kernel. 1.0f + 1e-7f rounds to the next float above 1, the
    // smallest step out of range.
    for (float o : {-0.25f, 1.5f, kNaN, 1.0f + 1e-7f, 0.25f, 0.999f})
        opacities.push_back(o);
    for (bool avx2 : {true, false}) {
        setAvx2Override(avx2 ? -1 : 0);
        for (float o : opacities) {
            Plain::alphaBlend(65536, 1, 16, o, expected.data(), a.data(), b.data());
            alphaBlendKernel(65536, 1, 16, o, actual.data(), a.data(), b.data());
            expectSamePlanes(expected, actual, "opacity " + std::to_string(o) + (avx2 ? " avx2" : " sse2"));
        }
    }
    // Ends the hold to SSE2 that the last pass of the loop put in place.
    setAvx2Override(-1);
}

// The union with opacity in 0..1 into integer results from integer sources
// leaves out the clamps: every 16-bit first source (or every byte, 256
// times) against second sources scrambled, full and complementary, for each
// mix of 8 and 16 bits, at the edge opacities, one 16-bit step and random
// ones, and at opacities outside 0..1 that keep the clamps.
TEST(VectorKernels, AlphaUnionIntegerTypesWithOpacityWideSweep)
{
    std::vector<float> opacities(std::begin(kUnionOpacities), std::end(kUnionOpacities));
    std::mt19937 rng(61);
    Orvik::TestSupport::Uniform<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        opacities.push_back(unit(rng));
    for (float o : {1.0f / 65535.0f, -0.25f, 1.5f, kNaN, 1.0f + 1e-7f})
        opacities.push_back(o);
    // Second sources for the 16-bit index i.
    const auto scrambled = [](unsigned i) { return (i * 40503u) & 0xFFFFu; };
    const auto full = [](unsigned) { return 0xFFFFu; };
    const auto complement = [](unsigned i) { return 0xFFFFu - i; };
    // The lambdas capture nothing, so they convert to plain function pointers and can share a
    // table. The scrambling multiplier is odd, so modulo 65536 it visits each 16-bit value exactly
    // once.
    const std::pair<const char*, unsigned (*)(unsigned)> patterns[] = {
        {"scrambled", scrambled}, {"full", full}, {"complement", complement}};
    // Like forTypes but without float, since the case under test is integer sources into integer
    // results. Three levels give eight combinations.
    const auto integerTypes = [](auto f) {
        f(u8{});
        f(u16{});
    };
    integerTypes([&](auto d) {
        using D = decltype(d);
        integerTypes([&](auto x) {
            using X = decltype(x);
            integerTypes([&](auto y) {
                using Y = decltype(y);
                const std::string types = std::string(typeName<D>()) + typeName<X>() + typeName<Y>();
                Plane<X> a(65536);
                Plane<Y> b(65536);
                Plane<D> expected(65536), actual(65536);
                for (const auto& [name, pattern] : patterns) {
                    // 8-bit sources take a's low byte and b's high byte.
                    for (unsigned i = 0; i < 65536; ++i) {
                        // A byte source repeats 0 to 255 as i climbs, while a 16-bit source takes
                        // i itself.
                        a[long(i)] = std::is_same_v<X, u8> ? X(i & 0xFFu) : X(i);
                        const unsigned w = pattern(i);
                        // Taking the high byte keeps full at full scale (0xFFFF becomes 255). It
                        // also lets complement meet each 8-bit pair once: i = 0x1234 gives a = 52
                        // and b = 0xED = 237.
                        b[long(i)] = std::is_same_v<Y, u8> ? Y(w >> 8) : Y(w);
                    }
                    for (float o : opacities) {
                        Plain::alphaBlend(65536, 1, 16, o, expected.data(), a.data(), b.data());
                        alphaBlendKernel(65536, 1, 16, o, actual.data(), a.data(), b.data());
                        expectSamePlanes(expected, actual,
                                         "union " + types + " " + name + " at " + std::to_string(o));
                    }
                }
            });
        });
    });
}

TEST(VectorKernels, SourceOverAllEightBitColourPairsOverAlphaTable)
{
    // Crossing the table with itself gives 36 pairs of backdrop and layer alpha, each run over all
    // 65536 colour pairs. 0 with 0 is the case in which the backdrop is kept, and a layer alpha of
    // 255 the one in which the layer colour replaces it.
    const u8 alphas[] = {0, 1, 64, 128, 254, 255};
    Plane<u8> b(65536), ab(65536), s(65536), la(65536), expected(65536), actual(65536);
    for (int i = 0; i < 65536; ++i) {
        b[i] = u8(i & 255);
        s[i] = u8(i >> 8);
    }
    for (u8 abv : alphas)
        for (u8 lav : alphas) {
            for (int i = 0; i < 65536; ++i) {
                ab[i] = abv;
                la[i] = lav;
            }
            const std::string at = " ab=" + std::to_string(abv) + " la=" + std::to_string(lav);
            Plain::blendOverFull(65536, 1, 16, expected.data(), b.data(), ab.data(), s.data(), la.data());
            blendOverFullKernel(65536, 1, 16, actual.data(), b.data(), ab.data(), s.data(), la.data());
            expectSamePlanes(expected, actual, "full" + at);
            // The same planes go through the form that takes an opacity; at 1.0 it is still
            // compared with its own portable form, not with the full one above.
            for (float o : {0.0f, 0.5f, 1.0f}) {
                Plain::blendOver(65536, 1, 16, o, expected.data(), b.data(), ab.data(), s.data(), la.data());
                blendOverKernel(65536, 1, 16, o, actual.data(), b.data(), ab.data(), s.data(), la.data());
                expectSamePlanes(expected, actual, "opacity " + std::to_string(o) + at);
            }
        }
}

// The planes are refilled for each type combination from one generator, so adding or reordering a
// draw changes the data of the cases after it.
TEST(VectorKernels, EveryMemberMatchesItsPortableFormOnRandomTiles)
{
    std::mt19937 rng(2024);
    forTypes([&](auto d) {
        using D = decltype(d);
        forTypes([&](auto x) {
            using X = decltype(x);
            forTypes([&](auto y) {
                using Y = decltype(y);
                const std::string types = std::string(typeName<D>()) + typeName<X>() + typeName<Y>();
                // The default size of 4096 elements and shift of 0 match the 64 by 64 blocks used
                // below.
                Plane<X> a;
                Plane<Y> b;
                fillRandom(a, rng, false);
                fillRandom(b, rng, false);
                Plane<D> expected, actual;
                Plain::alphaBlend(64, 64, 16, expected.data(), a.data(), b.data());
                alphaBlendKernel(64, 64, 16, actual.data(), a.data(), b.data());
                expectSamePlanes(expected, actual, "union " + types);
                for (float o : kUnionOpacities) {
                    Plain::alphaBlend(64, 64, 16, o, expected.data(), a.data(), b.data());
                    alphaBlendKernel(64, 64, 16, o, actual.data(), a.data(), b.data());
                    expectSamePlanes(expected, actual, "union " + types + " at " + std::to_string(o));
                }
                forTypes([&](auto z) {
                    using Z = decltype(z);
                    const std::string all = types + typeName<Z>();
                    // The backdrop's alpha shares the backdrop colour's type, while the layer
                    // colour and layer alpha each have their own. A fourth nested type therefore
                    // makes 81 combinations.
                    Plane<X> ab;
                    Plane<Y> s;
                    Plane<Z> la;
                    // Alpha planes get the zero steps, so some groups of 16 have both alphas at
                    // zero throughout and others only in part.
                    fillRandom(ab, rng, true);
                    fillRandom(s, rng, false);
                    fillRandom(la, rng, true);
                    Plain::blendOverFull(64, 64, 16, expected.data(), a.data(), ab.data(), s.data(), la.data());
                    blendOverFullKernel(64, 64, 16, actual.data(), a.data(), ab.data(), s.data(), la.data());
                    expectSamePlanes(expected, actual, "full " + all);
                    // The form with opacity and the lerp are compared here for 8-bit results only;
                    // if constexpr discards these calls when D is another type.
                    if constexpr (std::is_same_v<D, u8>) {
                        for (float o : {0.0f, 0.37f, 1.0f, 1.5f, kNaN}) {
                            Plain::blendOver(64, 64, 16, o, expected.data(), a.data(), ab.data(), s.data(),
                                             la.data());
                            blendOverKernel(64, 64, 16, o, actual.data(), a.data(), ab.data(), s.data(), la.data());
                            expectSamePlanes(expected, actual, "over " + all + " o=" + std::to_string(o));
                        }
                        Plain::lerp(64, 64, 16, expected.data(), a.data(), s.data(), la.data());
                        lerpKernel(64, 64, 16, actual.data(), a.data(), s.data(), la.data());
                        expectSamePlanes(expected, actual, "lerp " + all);
                    }
                });
            });
        });
    });
}

namespace {

// One member through every frame shape: the kernel writes exactly what the
// portable form writes (and nothing outside the block), aligned or shifted.
template <class D, class B, class C, class L> void checkFrameShapes(std::mt19937& rng)
{
    // The block starts column elements into the plane, and its rows lie 64 apart. With a height of
    // 1 the width may exceed 64, and the block is then one unbroken run.
    struct Shape {
        int column, width, height;
    };
    // Column 48 with width 16 ends exactly at the row's last element, where one step too many
    // would spill into the next row. Zero and negative sizes must leave the plane untouched.
    const Shape shapes[] = {{0, 16, 1}, {0, 16, 64}, {16, 32, 3},  {48, 16, 64}, {0, 48, 5},  {0, 64, 64},
                            {0, 64, 1}, {0, 128, 1}, {0, 448, 1},  {0, 4096, 1}, {0, 16, 0},  {0, 0, 3},
                            {0, -16, 2}, {0, 16, -1}};
    // A shift of 1 is one element, so bytes move by 1 and floats by 4, which takes each plane off
    // its 64-byte boundary.
    for (int shift : {0, 1})
        for (const Shape& sh : shapes) {
            Plane<B> b(4096, shift), ab(4096, shift);
            Plane<C> s(4096, shift);
            Plane<L> la(4096, shift);
            fillRandom(b, rng, false);
            fillRandom(ab, rng, true);
            fillRandom(s, rng, false);
            fillRandom(la, rng, true);
            Plane<D> expected(4096, shift), actual(4096, shift);
            const long c = sh.column;
            const std::string what = std::string(typeName<D>()) + typeName<B>() + typeName<C>() + typeName<L>() +
                                     " shift " + std::to_string(shift) + " column " + std::to_string(sh.column) +
                                     " " + std::to_string(sh.width) + "x" + std::to_string(sh.height);
            Plain::blendOverFull(sh.width, sh.height, 16, expected.data() + c, b.data() + c, ab.data() + c,
                                 s.data() + c, la.data() + c);
            blendOverFullKernel(sh.width, sh.height, 16, actual.data() + c, b.data() + c, ab.data() + c,
                                s.data() + c, la.data() + c);
            expectSamePlanes(expected, actual, "full " + what);
            Plane<D> unionExpected(4096, shift), unionActual(4096, shift);
            Plain::alphaBlend(sh.width, sh.height, 16, unionExpected.data() + c, ab.data() + c, la.data() + c);
            alphaBlendKernel(sh.width, sh.height, 16, unionActual.data() + c, ab.data() + c, la.data() + c);
            expectSamePlanes(unionExpected, unionActual, "union " + what);
            // The largest float below 1 goes through the overload that takes an opacity while
            // staying very near the full union. The planes of the full union are reused, and both
            // sides are written again.
            Plain::alphaBlend(sh.width, sh.height, 16, 0.99999994f, unionExpected.data() + c, ab.data() + c,
                              la.data() + c);
            alphaBlendKernel(sh.width, sh.height, 16, 0.99999994f, unionActual.data() + c, ab.data() + c,
                             la.data() + c);
            expectSamePlanes(unionExpected, unionActual, "union with opacity " + what);
            // Nothing outside the block is touched (the canary stays).
            const int rows = std::max(sh.height, 0), width = std::max(sh.width, 0);
            // The comparison above cannot notice both forms writing the same values outside the
            // block, so the canaries are also checked directly.
            for (long i = actual.first(); i <= actual.last(); ++i) {
                // Integer division rounds towards zero, so -5 / 64 would be row 0. Indexes before
                // the plane get -1 instead and can never count as inside.
                const long row = i >= 0 ? i / 64 : -1, col = i >= 0 ? i % 64 : -1;
                // For a run only the distance from its start matters: in 448 by 1 element 100 is
                // inside, although the row rule would put it in row 1.
                const bool inside = sh.height == 1 ? (i >= c && i < c + width)
                                                    : (row >= 0 && row < rows && col >= c && col < c + width);
                if (!inside && !sameValue(actual[i], Plane<D>::canary())) {
                    ADD_FAILURE() << "written outside the block at " << i << " " << what;
                    // One report per shape is enough, as an overrun usually touches many elements.
                    break;
                }
            }
        }
}

} // namespace

// The four calls mix result, backdrop, layer and alpha types so that each frame shape meets byte,
// 16-bit and float planes. They share one generator, so their order decides the data each one
// sees.
TEST(VectorKernels, FrameShapesRunsOffsetsAndAlignment)
{
    std::mt19937 rng(7);
    checkFrameShapes<u8, u8, u8, u8>(rng);
    checkFrameShapes<u8, u16, float, u8>(rng);
    checkFrameShapes<u16, u8, u16, float>(rng);
    checkFrameShapes<float, float, u8, u16>(rng);
}

// Steps wider than 16 leave the elements they skip, in both forms: each
// done byte of the union is a + b - round(a b / 255), of the product
// round(a b / 255), never a half since 255 is odd.
TEST(VectorKernels, EightBitStepsLeaveTheSkippedElements)
{
    std::mt19937 rng(31);
    Plane<u8> a, b;
    for (int i = 0; i < 4096; ++i) {
        a[i] = u8(rng());
        b[i] = u8(rng());
    }
    struct Shape {
        int width, height, step;
    };
    // In 64 by 4 with step 32, columns 0 to 15 and 32 to 47 are done and the others skipped. In 48
    // by 2 with step 48 only columns 0 to 15 are done.
    for (const Shape sh : {Shape{64, 4, 32}, Shape{48, 2, 48}, Shape{4096, 1, 32}})
        for (bool product : {false, true})
            for (int avx2 : {0, -1}) {
                setAvx2Override(avx2);
                Plane<u8> d;
                if (product)
                    mulKernel(sh.width, sh.height, sh.step, d.data(), a.data(), b.data());
                else
                    alphaBlendKernel(sh.width, sh.height, sh.step, d.data(), a.data(), b.data());
                // Put back before the checks, so that a failure cannot leave the override set.
                setAvx2Override(-1);
                for (int r = 0; r < sh.height; ++r)
                    for (int x = 0; x < sh.width; ++x) {
                        const long i = long(r) * 64 + x;
                        // Doubling both sides rounds a b / 255 to nearest in integers. For 100 and
                        // 200, (40000 + 255) / 510 is 78, so the product is 78 and the union 300 -
                        // 78 = 222.
                        const int p = (2 * a[i] * b[i] + 255) / 510;
                        const u8 done = u8(product ? p : a[i] + b[i] - p);
                        // A step handles 16 lanes from its start whatever its width, so the
                        // columns after them must still hold the canary.
                        const u8 want = x % sh.step < 16 ? done : Plane<u8>::canary();
                        if (d[i] != want) {
                            ADD_FAILURE() << (product ? "product " : "union ") << sh.width << "x" << sh.height
                                          << " step " << sh.step << " at " << i << (avx2 ? "" : " held to SSE2")
                                          << ": " << int(d[i]) << " want " << int(want);
                            // Leaves only the column loop, so each faulty row reports its first
                            // wrong element.
                            break;
                        }
                    }
            }
}

TEST(VectorKernels, InPlaceEqualsSeparatePlanes)
{
    std::mt19937 rng(11);
    forTypes([&](auto t) {
        using T = decltype(t);
        Plane<T> b, ab, s, la;
        fillRandom(b, rng, false);
        fillRandom(ab, rng, true);
        fillRandom(s, rng, false);
        fillRandom(la, rng, true);
        // inPlace is built by the copy constructor, so it starts with the same backdrop in a
        // buffer of its own and b stays intact for the separate run.
        Plane<T> separate, inPlace = b;
        blendOverFullKernel(64, 64, 16, separate.data(), b.data(), ab.data(), s.data(), la.data());
        // The destination is also the backdrop, so a step has to load its backdrop lanes before it
        // stores the result over them.
        blendOverFullKernel(64, 64, 16, inPlace.data(), inPlace.data(), ab.data(), s.data(), la.data());
        for (long i = 0; i < 4096; ++i)
            ASSERT_TRUE(sameValue(separate[i], inPlace[i])) << typeName<T>() << " at " << i;
        // The same check for the union, with the backdrop alpha as both first source and
        // destination.
        Plane<T> unionInPlace = ab, unionSeparate;
        alphaBlendKernel(64, 64, 16, unionSeparate.data(), ab.data(), la.data());
        alphaBlendKernel(64, 64, 16, unionInPlace.data(), unionInPlace.data(), la.data());
        for (long i = 0; i < 4096; ++i)
            ASSERT_TRUE(sameValue(unionSeparate[i], unionInPlace[i])) << typeName<T>() << " at " << i;
    });
    Plane<u8> b, ab, s, la;
    fillRandom(b, rng, false);
    fillRandom(ab, rng, true);
    fillRandom(s, rng, false);
    fillRandom(la, rng, true);
    // The lerp is run over each of its three sources in turn, the weight plane included.
    for (u8* dst : {b.data(), s.data(), la.data()}) {
        Plane<u8> separate;
        // The reference has to be computed before the in-place call, because that call destroys
        // one of the inputs.
        lerpKernel(64, 64, 16, separate.data(), b.data(), s.data(), la.data());
        std::vector<u8> before(dst, dst + 4096);
        lerpKernel(64, 64, 16, dst, b.data(), s.data(), la.data());
        EXPECT_TRUE(std::equal(dst, dst + 4096, separate.data()));
        // Puts the overwritten source back, so the next pass works on the random planes and not on
        // a finished mix.
        std::copy(before.begin(), before.end(), dst);
    }
}

TEST(VectorKernels, StreamingAndPlainStoresGiveTheSameValues)
{
    std::mt19937 rng(5);
    // 8 bytes off a 16-byte boundary is not aligned for a streaming store.
    for (int shift : {0, 8}) {
        Plane<u8> b(4096, shift), ab(4096, shift), s(4096, shift), la(4096, shift), streamed(4096, shift),
            plain(4096, shift);
        fillRandom(b, rng, false);
        fillRandom(ab, rng, true);
        fillRandom(s, rng, false);
        fillRandom(la, rng, true);
        // The plain run is only a fair reference if streaming is off to begin with, so a switch
        // left on by another test stops this one here.
        ASSERT_FALSE(streamingStores());
        blendOverKernel(64, 64, 16, 0.7f, plain.data(), b.data(), ab.data(), s.data(), la.data());
        // The switch is on for this one call; everything else about the two runs is the same, so a
        // difference can only come from the way results are stored.
        setStreamingStores(true);
        blendOverKernel(64, 64, 16, 0.7f, streamed.data(), b.data(), ab.data(), s.data(), la.data());
        setStreamingStores(false);
        expectSamePlanes(streamed, plain, "stores shift " + std::to_string(shift));
    }
}

namespace {

// One 16-lane step with every lane the same: the stored value of lane 0.
template <class D, class B, class C, class L> double fullStep(B b, B ab, C s, L la)
{
    std::vector<B> pb(16, b), pab(16, ab);
    std::vector<C> ps(16, s);
    std::vector<L> pla(16, la);
    std::vector<D> out(16);
    blendOverFullKernel(16, 1, 16, out.data(), pb.data(), pab.data(), ps.data(), pla.data());
    // A double holds each 8-bit, 16-bit and float value exactly, so results of different types can
    // share one table without rounding.
    return double(out[0]);
}

// The result type comes first and is named by the caller; the source types follow from the
// arguments, as in unionStep<u8>(2.0f, 0.0f).
template <class D, class S1, class S2> double unionStep(S1 a, S2 b)
{
    std::vector<S1> pa(16, a);
    std::vector<S2> pb(16, b);
    std::vector<D> out(16);
    alphaBlendKernel(16, 1, 16, out.data(), pa.data(), pb.data());
    return double(out[0]);
}

// The result is always a byte here, so only the source and weight types vary from row to row.
template <class S1, class S2, class W> double lerpStep(S1 a, S2 b, W w)
{
    std::vector<S1> pa(16, a);
    std::vector<S2> pb(16, b);
    std::vector<W> pw(16, w);
    std::vector<u8> out(16);
    lerpKernel(16, 1, 16, out.data(), pa.data(), pb.data(), pw.data());
    return double(out[0]);
}

} // namespace

TEST(VectorKernels, EdgeRows)
{
    // Out-of-range floats saturate (never wrap into the low bits) and NaN gives 0.
    struct Row {
        const char* what;
        double got, expected;
    };
    // The first row is 256 - 16384 / 255 = 256 - 64 = 192. The 42.5 tie: alphas 58 and 30 unite to
    // 20700 / 255, the layer's share is 7650 / 20700 = 17 / 46, and 115 * 17 / 46 is 42.5, which
    // goes to 42. The infinite b at weight 0 meets infinity times zero, which is NaN and so ends
    // as 0.
    const Row rows[] = {
        {"union 128, 128", unionStep<u8>(u8(128), u8(128)), 192},
        {"union 255, 9", unionStep<u8>(u8(255), u8(9)), 255},
        {"union into 16 bits, tie to even", unionStep<u16>(u8(6), u8(202)), 52234},
        {"union float", unionStep<float>(0.25f, 0.5f), 0.625},
        {"union float above 1", unionStep<float>(2.0f, 0.5f), 1.5},
        {"union 2.0 into 8 bits saturates", unionStep<u8>(2.0f, 0.0f), 255},
        {"union -0.01 into 8 bits saturates", unionStep<u8>(-0.01f, 0.0f), 0},
        {"union 2.0 into 16 bits saturates", unionStep<u16>(2.0f, 0.0f), 65535},
        {"union NaN into 8 bits", unionStep<u8>(kNaN, 0.5f), 0},
        {"full, tie 42.5 to even", fullStep<u8>(u8(0), u8(58), u8(115), u8(30)), 42},
        {"full, tie 128.5 to even", fullStep<u8>(u8(1), u8(2), u8(255), u8(2)), 128},
        {"full, just below a half", fullStep<u8>(u8(43), u8(2), u8(0), u8(102)), 0},
        {"kept 16-bit 129", fullStep<u8>(u16(129), u16(0), u8(9), u8(0)), 0},
        {"kept 16-bit 130", fullStep<u8>(u16(130), u16(0), u8(9), u8(0)), 1},
        {"kept 16-bit 386", fullStep<u8>(u16(386), u16(0), u8(9), u8(0)), 1},
        {"kept 16-bit 65408", fullStep<u8>(u16(65408), u16(0), u8(9), u8(0)), 255},
        {"kept float 0.5", fullStep<u8>(0.5f, 0.0f, u8(9), u8(0)), 128},
        {"kept float 1.5 saturates", fullStep<u8>(1.5f, 0.0f, u8(9), u8(0)), 255},
        {"kept float -0.25 saturates", fullStep<u8>(-0.25f, 0.0f, u8(9), u8(0)), 0},
        {"kept float NaN", fullStep<u8>(kNaN, 0.0f, u8(9), u8(0)), 0},
        {"kept 8-bit into 16 bits", fullStep<u16>(u8(200), u8(0), u8(9), u8(0)), 51400},
        {"layer colour 1.5 caps at full scale", fullStep<u8>(0.0f, 0.0f, 1.5f, 1.0f), 255},
        {"layer colour -0.1 saturates", fullStep<u8>(0.0f, 0.0f, -0.1f, 1.0f), 0},
        {"opaque layer alpha gives the layer colour", fullStep<u8>(u8(17), u8(90), u8(201), u8(255)), 201},
        {"lerp 0..255 at 128", lerpStep(u8(0), u8(255), u8(128)), 128},
        {"lerp 16-bit weight 129 is 0", lerpStep(u8(10), u8(250), u16(129)), 10},
        {"lerp 16-bit weight 130 is 1", lerpStep(u8(0), u8(255), u16(130)), 1},
        {"lerp float weight tie to 0", lerpStep(u8(0), u8(255), 0.5f / 255), 0},
        {"lerp float 1.5 into 8 bits saturates", lerpStep(1.5f, u8(0), u8(0)), 255},
        {"lerp float -0.002 into 8 bits saturates", lerpStep(-0.002f, u8(0), u8(0)), 0},
        {"lerp float NaN", lerpStep(kNaN, u8(0), u8(0)), 0},
        {"lerp float 1.5 into 16 bits saturates", lerpStep(1.5f, u16(0), u8(0)), 255},
        {"lerp float form half", lerpStep(0.0f, 1.0f, 0.5f), 128},
        {"lerp float form infinite b at weight 0", lerpStep(0.25f, kInf, 0.0f), 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.what;
    // NaN never compares equal, not even to itself, so it cannot be a row of the table. A float
    // result keeps the NaN, whereas the integer results above turn it into 0.
    EXPECT_TRUE(std::isnan(unionStep<float>(kNaN, 0.5f)));
}

TEST(VectorKernels, TransparentStepsNeverReadTheLayerColour)
{
    // The layer colour lies on a page that cannot be read: steps whose 16
    // result alphas are all 0 must copy the backdrop without touching it.
    const std::size_t pageBytes = 64 * 64 * sizeof(float);
    // PROT_NONE makes a single read of this mapping fault, so a kernel that loads the layer colour
    // too early ends the test run. It spans 4096 floats, the whole block, so no step is left out.
    void* page = mmap(nullptr, pageBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED and not with a null pointer.
    ASSERT_NE(page, MAP_FAILED);
    Plane<u16> b, ab;
    Plane<u8> la, out;
    for (long i = 0; i < 4096; ++i) {
        // The product wraps at 16 bits, so the backdrop runs through the range more than once,
        // with neighbouring elements differing.
        b[i] = u16(i * 31);
        // Both alphas have to be 0 in all lanes: one non-zero alpha would give its step a non-zero
        // result alpha, and the layer colour would then be needed.
        ab[i] = 0;
        la[i] = 0;
    }
    blendOverFullKernel(64, 64, 16, out.data(), b.data(), ab.data(), static_cast<const float*>(page), la.data());
    blendOverKernel(64, 64, 16, 0.5f, out.data(), b.data(), ab.data(), static_cast<const float*>(page), la.data());
    // The kept backdrop is only converted from 16 to 8 bits: element 100 holds 3100, and 3227 /
    // 257 gives 12.
    for (long i = 0; i < 4096; ++i)
        ASSERT_EQ(out[i], u8((u16(i * 31) + 127u) / 257u)) << i;
    munmap(page, pageBytes);
}
