// The SSE2 interpolations (every result type, with and without a scaled
// weight) and three-plane products against their portable forms:
// exhaustive 8-bit triples, 16-bit edges, float specials, random tiles
// for every member, a full-width run and the frame's shapes.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/MixKernels.h"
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
#include <type_traits>
#include <vector>

using namespace Orvik::DataStorage::Simd;

// Named, not anonymous: test sources are compiled together in batches.
namespace MixKernelsTest {

using KernelTest::kInf;
using KernelTest::kNaN;
using KernelTest::sameValue;
using KernelTest::typeName;
using KernelTest::u16;
using KernelTest::u8;

#if ORVIK_ASAN || ORVIK_TSAN
// 17 divides 255, so the thinned sweep takes 16 values and still includes both 0 and 255.
constexpr int kSweepStride = 17;
#else
constexpr int kSweepStride = 1;
#endif



// Elements with a canary either side; shift moves the block off 16 bytes.
template <class T> struct Buffer {
    static constexpr int kPad = 16;
    std::vector<T> store;
    T* data;
    int n;
    // The 16 elements beyond the two pads absorb the alignment step and shift, so canaries remain
    // behind the block. data points into store, so buffers are passed by reference; a copy would
    // keep the address of the source's elements.
    Buffer(int elements, int shift = 0) : store(std::size_t(elements + 2 * kPad + 16), canary()), n(elements)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(store.data() + kPad);
        // Moves up to the next 16-byte boundary, counted in elements: 8 bytes past one, a 16-bit
        // buffer skips 4 elements. The outer % 16 keeps an already aligned address where it is.
        data = store.data() + kPad + int((16 - addr % 16) % 16) / int(sizeof(T)) + shift;
    }
    static T canary() { return std::is_same_v<T, float> ? T(-7.25f) : T(0xA5A5); }
    // The index is signed so that the canaries before the block can be reached with negative
    // values.
    T& operator[](long i) { return data[i]; }
};

template <class T> void expectSame(Buffer<T>& expected, Buffer<T>& actual, const std::string& what)
{
    // Equal bytes are the same values; only a difference is looked at
    // element by element (two NaNs also count as the same).
    const long from = -Buffer<T>::kPad / 2, to = expected.n + Buffer<T>::kPad / 2;
    if (std::memcmp(&expected[from], &actual[from], std::size_t(to - from) * sizeof(T)) == 0)
        return;
    for (long i = -Buffer<T>::kPad / 2; i < expected.n + Buffer<T>::kPad / 2; ++i)
        if (!sameValue(expected[i], actual[i])) {
            // Stops at the first difference, so that one broken kernel does not report thousands
            // of elements.
            ADD_FAILURE() << what << " differs at " << i << ": " << double(expected[i]) << " vs " << double(actual[i]);
            return;
        }
}

template <class T> std::vector<T> specials()
{
    if constexpr (std::is_same_v<T, u8>)
        return {0, 1, 2, 127, 128, 129, 254, 255};
    else if constexpr (std::is_same_v<T, u16>)
        return {0, 1, 127, 128, 129, 130, 254, 255, 256, 257, 258, 385, 386, 387, 32767, 32768, 32769, 65406, 65407,
                65408, 65534, 65535};
    else
        return {0.0f, -0.0f, 1e-45f, 0.5f / 255, 2.5f / 255, 0.49999997f / 255, 1.0000001f, 1.002f, 1.5f,
                -0.002f, 1e10f, kInf, -kInf, kNaN, 0.5f, 1.0f, 0.3f};
}

template <class T> T randomValue(std::mt19937& rng)
{
    // One draw in five comes from the special values, which a uniform draw would rarely or never
    // hit in float.
    if (rng() % 5 == 0) {
        static const std::vector<T> pool = specials<T>();
        return pool[rng() % pool.size()];
    }
    if constexpr (std::is_same_v<T, float>)
        return Orvik::TestSupport::Uniform<float>(0.0f, 1.0f)(rng);
    else
        return T(rng() % (std::numeric_limits<T>::max() + 1u));
}

template <class T> void fillRandom(Buffer<T>& p, std::mt19937& rng)
{
    // Fills the block only and leaves the canaries on both sides intact.
    for (int i = 0; i < p.n; ++i)
        p[i] = randomValue<T>(rng);
}

template <class F> void forTypes(F f)
{
    // The argument carries only its type, which the callers recover with decltype; its value is
    // not used.
    f(u8{});
    f(u16{});
    f(float{});
}

template <class M> M randomOpacity(std::mt19937& rng)
{
    // One draw in four is full opacity, where the scaled weight should match the plain one;
    // uniform draws would seldom land on it.
    if constexpr (std::is_same_v<M, float>)
        return rng() % 4 == 0 ? 1.0f : Orvik::TestSupport::Uniform<float>(0.0f, 1.0f)(rng);
    else
        return rng() % 4 == 0 ? M(std::numeric_limits<M>::max()) : randomValue<M>(rng);
}

// One member of each family on a block: kernel against portable form.
template <class D, class A, class B, class C>
void compareMembers(int width, int height, Buffer<A>& a, Buffer<B>& b, Buffer<C>& c, Rules::WorkingType<A, B, C> o,
                    int shift, const std::string& where)
{
    // The size comes from a alone, so b and c must hold at least the elements that the shape
    // reaches.
    const int n = a.n;
    const std::string types = std::string(typeName<D>()) + typeName<A>() + typeName<B>() + typeName<C>() + where;
    // Both results start as canaries and serve all three families in turn. Elements outside the
    // block are written by neither form, so they remain canaries and any write there shows in
    // expectSame.
    Buffer<D> expected(n, shift), actual(n, shift);
    Plain::lerp(width, height, 16, expected.data, a.data, b.data, c.data);
    lerpKernel(width, height, 16, actual.data, a.data, b.data, c.data);
    expectSame(expected, actual, "lerp " + types);
    Plain::lerpScaled(width, height, 16, o, expected.data, a.data, b.data, c.data);
    lerpScaledKernel(width, height, 16, o, actual.data, a.data, b.data, c.data);
    expectSame(expected, actual, "lerpScaled " + types + " o=" + std::to_string(double(o)));
    Plain::mul3(width, height, 16, expected.data, a.data, b.data, c.data);
    mul3Kernel(width, height, 16, actual.data, a.data, b.data, c.data);
    expectSame(expected, actual, "mul3 " + types);
}

TEST(MixKernels, AllEightBitTriplesIntoEveryResultType)
{
    // b and w hold every pair of bytes in their 65536 elements, and a is constant within a round,
    // so the loop over av completes the triples.
    Buffer<u8> a(65536), b(65536), w(65536);
    for (int i = 0; i < 65536; ++i) {
        b[i] = u8(i & 255);
        w[i] = u8(i >> 8);
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        Buffer<D> expected(65536), actual(65536);
        for (int av = 0; av < 256; av += kSweepStride) {
            for (int i = 0; i < 65536; ++i)
                a[i] = u8(av);
            const std::string at = std::string(typeName<D>()) + " a=" + std::to_string(av);
            // The 8-bit result of lerp is left out here because LerpAvx2Test.cpp sweeps every
            // triple of it.
            if constexpr (!std::is_same_v<D, u8>) {
                Plain::lerp(65536, 1, 16, expected.data, a.data, b.data, w.data);
                lerpKernel(65536, 1, 16, actual.data, a.data, b.data, w.data);
                expectSame(expected, actual, "lerp " + at);
            }
            Plain::mul3(65536, 1, 16, expected.data, a.data, b.data, w.data);
            mul3Kernel(65536, 1, 16, actual.data, a.data, b.data, w.data);
            expectSame(expected, actual, "mul3 " + at);
        }
        // The scaled weight: every pair under a table of opacities.
        for (int i = 0; i < 65536; ++i)
            a[i] = u8(i * 7 + 3);
        // a now follows b, as i * 7 + 3 depends only on the low byte of i, so each opacity sees
        // every pair of b and w with one a apiece.
        for (u8 o : specials<u8>()) {
            Plain::lerpScaled(65536, 1, 16, o, expected.data, a.data, b.data, w.data);
            lerpScaledKernel(65536, 1, 16, o, actual.data, a.data, b.data, w.data);
            expectSame(expected, actual, std::string("lerpScaled ") + typeName<D>() + " o=" + std::to_string(o));
        }
    });
}

TEST(MixKernels, SixteenBitEdgesCrossed)
{
    const std::vector<u16> e = specials<u16>();
    const std::size_t m = e.size();
    // Rounded up to whole blocks of 16: 22 special values give 10648 triples and n = 10656, and
    // the last 8 elements wrap round to the first triples.
    const int n = int(m * m * m + 15) / 16 * 16;
    Buffer<u16> a(n), b(n), c(n);
    for (int i = 0; i < n; ++i) {
        // The index is read as a three-digit number in base m. With m = 22, i = 500 has the digits
        // 16, 0 and 1, so a = e[16], b = e[0] and c = e[1].
        a[i] = e[std::size_t(i) % m];
        b[i] = e[std::size_t(i) / m % m];
        c[i] = e[std::size_t(i) / m / m % m];
    }
    forTypes([&](auto d) {
        using D = decltype(d);
        // Both ends, their neighbours and the middle of the opacity range.
        for (u16 o : {u16(0), u16(1), u16(32768), u16(65534), u16(65535)})
            compareMembers<D>(n, 1, a, b, c, o, 0, " edges");
    });
}

TEST(MixKernels, EveryMemberOnRandomTilesAndAFullWidthRun)
{
    // A fixed seed with one generator for all combinations: a failure repeats, but adding or
    // removing a draw changes the data of everything after it.
    std::mt19937 rng(51);
    forTypes([&](auto d) {
        using D = decltype(d);
        forTypes([&](auto x) {
            using A = decltype(x);
            forTypes([&](auto y) {
                using B = decltype(y);
                forTypes([&](auto z) {
                    using C = decltype(z);
                    using M = Rules::WorkingType<A, B, C>;
                    // Ten runs and ten tiles for each of the 81 type combinations. Both shapes
                    // cover exactly the 4096 elements, so the same buffer size serves them.
                    for (int tile = 0; tile < 20; ++tile) {
                        Buffer<A> a(4096);
                        Buffer<B> b(4096);
                        Buffer<C> c(4096);
                        fillRandom(a, rng);
                        fillRandom(b, rng);
                        fillRandom(c, rng);
                        // Odd tiles as one run of 4096, even ones as 64 rows.
                        if (tile % 2)
                            compareMembers<D>(4096, 1, a, b, c, randomOpacity<M>(rng), 0, " run");
                        else
                            compareMembers<D>(64, 64, a, b, c, randomOpacity<M>(rng), 0, " tile");
                    }
                });
            });
        });
    });
}

TEST(MixKernels, FrameShapesAlignmentAndStores)
{
    std::mt19937 rng(3);
    struct Shape {
        int width, height;
    };
    // The shapes with a zero width or height must leave the whole result as canaries.
    for (const Shape sh : {Shape{16, 1}, Shape{48, 5}, Shape{64, 64}, Shape{128, 1}, Shape{16, 0}, Shape{0, 2}})
        for (int shift : {0, 1})
            for (bool streaming : {false, true}) {
                Buffer<u8> a(4096, shift);
                Buffer<u16> b(4096, shift);
                Buffer<float> c(4096, shift);
                fillRandom(a, rng);
                fillRandom(b, rng);
                fillRandom(c, rng);
                // A process-wide switch, put back to false after each combination so that later
                // tests do not inherit it.
                setStreamingStores(streaming);
                const std::string where = " " + std::to_string(sh.width) + "x" + std::to_string(sh.height) +
                                          " shift " + std::to_string(shift) + (streaming ? " streaming" : "");
                compareMembers<u8>(sh.width, sh.height, a, b, c, u16(40000), shift, where);
                // The same plane serves as first and second source, which the kernels only read.
                compareMembers<float>(sh.width, sh.height, c, c, a, u8(200), shift, where);
                setStreamingStores(false);
            }
}

// All 16-bit planes take their own wide form where the processor has one:
// both it and the form held to SSE2 against the portable forms, on the
// crossed edges, random tiles and runs, the frame's shapes off 16 bytes,
// and in place (the result over the first source).
TEST(MixKernels, SixteenBitPlanesInBothForms)
{
    const std::vector<u16> e = specials<u16>();
    const std::size_t m = e.size();
    const int edges = int(m * m * m + 15) / 16 * 16;
    struct Shape {
        int width, height;
    };
    std::mt19937 rng(77);
    // 0 holds the kernels to SSE2 and -1 lets the processor decide, so without AVX2 both rounds
    // run the same code and only the label differs.
    for (int avx2 : {0, -1}) {
        setAvx2Override(avx2);
        const std::string form = avx2 ? " wide" : " held to sse2";
        Buffer<u16> a(edges), b(edges), c(edges);
        for (int i = 0; i < edges; ++i) {
            a[i] = e[std::size_t(i) % m];
            b[i] = e[std::size_t(i) / m % m];
            c[i] = e[std::size_t(i) / m / m % m];
        }
        for (u16 o : {u16(0), u16(1), u16(32768), u16(65534), u16(65535)})
            compareMembers<u16>(edges, 1, a, b, c, o, 0, " edges" + form);
        // The 16x0 shape checks that an empty block leaves the planes alone, in place as well.
        for (const Shape sh : {Shape{64, 64}, Shape{4096, 1}, Shape{16, 1}, Shape{48, 5}, Shape{128, 1}, Shape{16, 0}})
            for (int shift : {0, 1}) {
                Buffer<u16> x(4096, shift), y(4096, shift), w(4096, shift);
                fillRandom(x, rng);
                fillRandom(y, rng);
                fillRandom(w, rng);
                const std::string where = " " + std::to_string(sh.width) + "x" + std::to_string(sh.height) +
                                          " shift " + std::to_string(shift) + form;
                const u16 o = randomOpacity<u16>(rng);
                compareMembers<u16>(sh.width, sh.height, x, y, w, o, shift, where);
                // In place: each kernel's result written over its first source.
                Buffer<u16> expected(4096, shift), actual(4096, shift);
                // The portable form writes to a separate buffer while the kernel writes over a
                // copy of x, so x stays unchanged for the next family and for the comparison
                // outside the block.
                const auto inPlace = [&](const char* name, auto plain, auto kernel) {
                    plain(expected.data);
                    // Copies the whole store, pads included, so that what lies around the block is
                    // known and can be compared with x.
                    std::memcpy(actual.store.data(), x.store.data(), x.store.size() * sizeof(u16));
                    // The two stores may be aligned differently, so data is set to the element
                    // offset it has in x; otherwise it would not point at the copied first
                    // element.
                    actual.data = actual.store.data() + (x.data - x.store.data());
                    kernel(actual.data);
                    // Outside the block the first source stays as it was.
                    for (long i = -Buffer<u16>::kPad / 2; i < 4096 + Buffer<u16>::kPad / 2; ++i) {
                        // Rows lie 64 elements apart unless the width exceeds 64, which makes one
                        // run. For 48x5, i = 50 is outside and i = 64 is the start of the second
                        // row.
                        const bool inside = i >= 0 && sh.height > 0 &&
                                            (sh.width > 64 ? i < sh.width : i / 64 < sh.height && i % 64 < sh.width);
                        // expectSame would not do here: outside the block expected holds canaries,
                        // whereas actual must still hold the values of x.
                        const u16 want = inside ? expected[i] : x[i];
                        if (actual[i] != want) {
                            ADD_FAILURE() << name << " in place" << where << " differs at " << i;
                            return;
                        }
                    }
                };
                // The kernel gets d both as result and as first source; the portable form reads
                // the untouched x.
                inPlace("lerp",
                        [&](u16* d) { Plain::lerp(sh.width, sh.height, 16, d, x.data, y.data, w.data); },
                        [&](u16* d) { lerpKernel(sh.width, sh.height, 16, d, d, y.data, w.data); });
                inPlace("lerpScaled",
                        [&](u16* d) { Plain::lerpScaled(sh.width, sh.height, 16, o, d, x.data, y.data, w.data); },
                        [&](u16* d) { lerpScaledKernel(sh.width, sh.height, 16, o, d, d, y.data, w.data); });
                inPlace("mul3",
                        [&](u16* d) { Plain::mul3(sh.width, sh.height, 16, d, x.data, y.data, w.data); },
                        [&](u16* d) { mul3Kernel(sh.width, sh.height, 16, d, d, y.data, w.data); });
            }
    }
    setAvx2Override(-1);
}

template <class D, class A, class B, class C> double mul3One(A a, B b, C c)
{
    // Fills one whole block of 16 with the same triple, the smallest shape used with data here,
    // and reports the first element. Integer and float results both fit a double exactly.
    std::vector<A> pa(16, a);
    std::vector<B> pb(16, b);
    std::vector<C> pc(16, c);
    std::vector<D> out(16);
    mul3Kernel(16, 1, 16, out.data(), pa.data(), pb.data(), pc.data());
    return double(out[0]);
}

template <class D, class A, class B, class C> double lerpOne(A a, B b, C w)
{
    // Works like mul3One, with the third value as the weight between the first two.
    std::vector<A> pa(16, a);
    std::vector<B> pb(16, b);
    std::vector<C> pw(16, w);
    std::vector<D> out(16);
    lerpKernel(16, 1, 16, out.data(), pa.data(), pb.data(), pw.data());
    return double(out[0]);
}

TEST(MixKernels, EdgeRows)
{
    struct Row {
        const char* what;
        double got, expected;
    };
    // The third row has the exact value 255 * 1 * 128 / 65025 = 0.502 and still expects 0, so
    // rounding the exact product to nearest would fail it. In the first lerp row the weight gives
    // 255 * 128 / 255 = 128, which widens to 128 * 257 = 32896.
    const Row rows[] = {
        {"mul3 golden 16-bit", mul3One<u16>(u16(64987), u16(30550), u16(45311)), 20946},
        {"mul3 two full 8-bit factors keep the third", mul3One<u8>(u8(255), u8(255), u8(77)), 77},
        {"mul3 8-bit fraction just above a half rounds down", mul3One<u8>(u8(255), u8(1), u8(128)), 0},
        {"mul3 float into 8 bits saturates", mul3One<u8>(2.0f, 1.0f, 1.0f), 255},
        {"mul3 float NaN into 16 bits", mul3One<u16>(kNaN, 1.0f, 1.0f), 0},
        {"lerp into 16 bits 8-bit ends at 128", lerpOne<u16>(u8(0), u8(255), u8(128)), 32896},
        {"lerp into float 16-bit ends half", lerpOne<float>(u16(0), u16(65535), u16(32768)), 32768.0 / 65535.0f},
        {"lerp float result 1.5 into 16 bits saturates", lerpOne<u16>(1.5f, 1.5f, 0.5f), 65535},
        {"lerp float -0.002 into 16 bits saturates", lerpOne<u16>(-0.002f, -0.002f, 0.0f), 0},
    };
    // The float comparison allows 4 units in the last place. That is far less than 1 for values up
    // to 65535, so integer results have to match exactly.
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.got, r.expected) << r.what;
}

} // namespace MixKernelsTest
