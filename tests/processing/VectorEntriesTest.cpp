// The one-line vector entries, reached through runtime tables of their
// pointers: entry i of each family writes exactly what kernel i writes (the
// member of the same element types, index with the first type slowest) on
// random planes of those types, so no entry reaches a member of other types
// or hands its planes over in another order.

#include "OperationHarness.h"

#include "processing/BlendKernelBody.h"
#include "processing/VectorEntries.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

// Named, not anonymous: test sources are compiled together in batches.
namespace VectorEntriesTest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using Simd::Rules::WorkingType;

// Index 0, 1, 2 stands for codes -1, -2, -3. codesOf() computes the codes separately, so
// reordering this tuple would give the wrappers planes of the wrong type.
template <std::size_t k> using TypeAt = std::tuple_element_t<k, std::tuple<u8, u16, float>>;

// One call with its planes erased: size, one scalar (opacity, factor or
// weight on the unit scale), result, then up to four sources.
using Erased = void (*)(const ISize&, float, void*, const void*, const void*, const void*, const void*);

// Both pointers share the erased signature, so the test can walk members of different element
// types in one runtime loop.
struct Member {
    Erased entry, kernel;
};

// The position in members is the type index that codesOf() decodes. For the blends, sources stays
// 3 although four planes are passed, because the backdrop alpha adds no type choice of its own.
struct Family {
    const char* name;
    int sources;     // planes after the result
    bool sameSource; // backdrop colour and alpha share a type (the blends)
    std::vector<Member> members;
};

// The cast is unchecked: the plane behind p must have been created with the code that codesOf()
// gives for this member.
template <class T> const T* in(const void* p)
{
    return static_cast<const T*>(p);
}

// A weight on the unit scale in the working type P (rounded half up).
template <class P> P weightOf(float x)
{
    // The test's 0.45 becomes 115 in 8 bits (114.75 rounded) and 29491 in 16 bits (29490.75
    // rounded).
    if constexpr (Simd::Rules::isFloat<P>)
        return x;
    else
        return Simd::Rules::floatToIntHalfUp<P>(x);
}

// ---- three-plane families: result D, sources S1, S2 ----

template <class D, class S1, class S2> struct Three {
    // The unnamed parameters are ignored but must stay, since the function has to fit Erased. The
    // same holds for the other wrappers that use fewer planes or no scalar.
    static void mulEntry(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                         const void*)
    {
        Simd::mul(s, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void mulKernel(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                          const void*)
    {
        // The kernel takes width and height apart where the entry takes the ISize. Result and
        // sources must be passed in the same order as in the entry wrapper, or the comparison
        // would test the wrapper instead.
        Simd::mulKernel(s.width, s.height, 16, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void invertMulEntry(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                               const void*)
    {
        Simd::invertMul(s, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void invertMulKernel(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                                const void*)
    {
        Simd::invertMulKernel(s.width, s.height, 16, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void unionEntry(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                           const void*)
    {
        Simd::alphaBlend(s, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void unionKernel(const ISize& s, float, void* d, const void* a, const void* b, const void*,
                            const void*)
    {
        Simd::alphaBlendKernel(s.width, s.height, 16, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    // Here the scalar is used, as the opacity, and goes unconverted to both entry and kernel.
    static void unionOpacityEntry(const ISize& s, float o, void* d, const void* a, const void* b, const void*,
                                  const void*)
    {
        Simd::alphaBlend(s, o, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void unionOpacityKernel(const ISize& s, float o, void* d, const void* a, const void* b,
                                   const void*, const void*)
    {
        Simd::alphaBlendKernel(s.width, s.height, 16, o, static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void lerpConstEntry(const ISize& s, float k, void* d, const void* a, const void* b, const void*,
                               const void*)
    {
        // Two float sources go to a separate function that takes the weight as a float. With an
        // integer source the weight must first be brought to the working type of S1 and S2; the
        // result type D has no say in it.
        if constexpr (Simd::Rules::isFloat<S1> && Simd::Rules::isFloat<S2>)
            Simd::lerpConstFloat(s, k, static_cast<D*>(d), in<S1>(a), in<S2>(b));
        else
            Simd::lerpConst(s, weightOf<WorkingType<S1, S2>>(k), static_cast<D*>(d), in<S1>(a), in<S2>(b));
    }
    static void lerpConstKernel(const ISize& s, float k, void* d, const void* a, const void* b, const void*,
                                const void*)
    {
        // This repeats the choice made in lerpConstEntry(), so both sides mix with an identical
        // weight.
        if constexpr (Simd::Rules::isFloat<S1> && Simd::Rules::isFloat<S2>)
            Simd::lerpConstFloatKernel(s.width, s.height, 16, k, static_cast<D*>(d), in<S1>(a), in<S2>(b));
        else
            Simd::lerpConstKernel(s.width, s.height, 16, weightOf<WorkingType<S1, S2>>(k), static_cast<D*>(d),
                                  in<S1>(a), in<S2>(b));
    }
};

// ---- two-plane families: result D, source S ----

template <class D, class S> struct Two {
    static void invertEntry(const ISize& s, float, void* d, const void* a, const void*, const void*,
                            const void*)
    {
        Simd::invert(s, static_cast<D*>(d), in<S>(a));
    }
    // The three integer pairs other than 8 from 16 bits run the portable form.
    static void invertKernel(const ISize& s, float, void* d, const void* a, const void*, const void*,
                             const void*)
    {
        // Of the nine pairs, the five with a float on either side and 8 from 16 bits go to
        // invertKernel(). The expected values for the other three therefore come from Simd::Plain.
        constexpr bool plain = !Simd::Rules::isFloat<D> && !Simd::Rules::isFloat<S> &&
                               !(std::is_same_v<D, u8> && std::is_same_v<S, u16>);
        if constexpr (plain)
            Simd::Plain::invert(s.width, s.height, 16, static_cast<D*>(d), in<S>(a));
        else
            Simd::invertKernel(s.width, s.height, 16, static_cast<D*>(d), in<S>(a));
    }
    // Only one source plane is passed; it arrives in the first source slot even though it is named
    // b.
    static void scaledEntry(const ISize& s, float o, void* d, const void* b, const void*, const void*,
                            const void*)
    {
        Simd::alphaBlendScaled(s, o, static_cast<D*>(d), in<S>(b));
    }
    static void scaledKernel(const ISize& s, float o, void* d, const void* b, const void*, const void*,
                             const void*)
    {
        Simd::alphaBlendScaledKernel(s.width, s.height, 16, o, static_cast<D*>(d), in<S>(b));
    }
};

// ---- four-plane families: result D, sources A, B, W ----

template <class D, class A, class B, class W> struct Four {
    // The weight plane comes last, after the two colours it mixes, and may have a type of its own.
    static void lerpEntry(const ISize& s, float, void* d, const void* a, const void* b, const void* w,
                          const void*)
    {
        Simd::lerp(s, static_cast<D*>(d), in<A>(a), in<B>(b), in<W>(w));
    }
    static void lerpKernel(const ISize& s, float, void* d, const void* a, const void* b, const void* w,
                           const void*)
    {
        Simd::lerpKernel(s.width, s.height, 16, static_cast<D*>(d), in<A>(a), in<B>(b), in<W>(w));
    }
    // The working type is taken from all three sources, weight plane included, so a single float
    // among them can matter to how the scalar is converted. lerpScaledKernel() must name the same
    // three types.
    static void lerpScaledEntry(const ISize& s, float o, void* d, const void* a, const void* b, const void* w,
                                const void*)
    {
        Simd::lerpScaled(s, weightOf<WorkingType<A, B, W>>(o), static_cast<D*>(d), in<A>(a), in<B>(b),
                         in<W>(w));
    }
    static void lerpScaledKernel(const ISize& s, float o, void* d, const void* a, const void* b,
                                 const void* w, const void*)
    {
        Simd::lerpScaledKernel(s.width, s.height, 16, weightOf<WorkingType<A, B, W>>(o), static_cast<D*>(d),
                               in<A>(a), in<B>(b), in<W>(w));
    }
    // The third factor uses the type slot W that the interpolations fill with their weight plane.
    static void mul3Entry(const ISize& s, float, void* d, const void* a, const void* b, const void* c,
                          const void*)
    {
        Simd::mul3(s, static_cast<D*>(d), in<A>(a), in<B>(b), in<W>(c));
    }
    static void mul3Kernel(const ISize& s, float, void* d, const void* a, const void* b, const void* c,
                           const void*)
    {
        Simd::mul3Kernel(s.width, s.height, 16, static_cast<D*>(d), in<A>(a), in<B>(b), in<W>(c));
    }
};

// ---- the blends: result D, backdrop colour and alpha B, layer colour C, layer alpha L ----

template <class D, class B, class C, class L> struct Blend {
    // B is applied to two planes, backdrop colour and backdrop alpha, so the four type parameters
    // cover a result and four sources.
    static void overEntry(const ISize& s, float o, void* d, const void* b, const void* ab, const void* c,
                          const void* la)
    {
        Simd::blendOver(s, o, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c), in<L>(la));
    }
    static void overKernel(const ISize& s, float o, void* d, const void* b, const void* ab, const void* c,
                           const void* la)
    {
        Simd::blendOverKernel(s.width, s.height, 16, o, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c),
                              in<L>(la));
    }
    // The scalar f is the one layer alpha for the whole block, passed beside the la plane.
    static void uniformEntry(const ISize& s, float f, void* d, const void* b, const void* ab, const void* c,
                             const void* la)
    {
        Simd::blendOverUniform(s, f, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c), in<L>(la));
    }
    static void uniformKernel(const ISize& s, float f, void* d, const void* b, const void* ab, const void* c,
                              const void* la)
    {
        // la is handed over still erased, so L plays no part in this call: members that differ
        // only in L compare their entries with the same kernel call.
        Simd::blendOverUniformKernel(s.width, s.height, 16, f, static_cast<D*>(d), in<B>(b), in<B>(ab),
                                     in<C>(c), la);
    }
    // There is no opacity to pass, so the scalar is dropped on both sides.
    static void fullEntry(const ISize& s, float, void* d, const void* b, const void* ab, const void* c,
                          const void* la)
    {
        Simd::blendOverFull(s, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c), in<L>(la));
    }
    static void fullKernel(const ISize& s, float, void* d, const void* b, const void* ab, const void* c,
                           const void* la)
    {
        Simd::blendOverFullKernel(s.width, s.height, 16, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c),
                                  in<L>(la));
    }
    // This family has only an entry wrapper here; softLightKernel() supplies the other side. The
    // fixed true has its counterpart in the 1 passed there, and the two must be changed together.
    static void softLightEntry(const ISize& s, float o, void* d, const void* b, const void* ab, const void* c,
                               const void* la)
    {
        Simd::SoftLightFn::run(s, o, true, static_cast<D*>(d), in<B>(b), in<B>(ab), in<C>(c), in<L>(la));
    }
};

// The index is read as three base-3 digits: I = 5 is 0, 1, 2, so result u8 and sources u16 and
// float. The comma fold runs left to right, so members are pushed in index order, as codesOf()
// expects.
template <std::size_t... I> std::vector<Member> threes(int which, std::index_sequence<I...>)
{
    std::vector<Member> m;
    (
        [&] {
            using T = Three<TypeAt<I / 9>, TypeAt<I / 3 % 3>, TypeAt<I % 3>>;
            // The row order fixes the meaning of which, so a new row belongs at the end unless the
            // calls in the test are renumbered.
            const Member all[] = {{&T::mulEntry, &T::mulKernel},
                                  {&T::invertMulEntry, &T::invertMulKernel},
                                  {&T::unionEntry, &T::unionKernel},
                                  {&T::unionOpacityEntry, &T::unionOpacityKernel},
                                  {&T::lerpConstEntry, &T::lerpConstKernel}};
            m.push_back(all[which]);
        }(),
        ...);
    return m;
}

// Two digits here: I = 7 is 2, 1, a float result from a u16 source.
template <std::size_t... I> std::vector<Member> twos(int which, std::index_sequence<I...>)
{
    std::vector<Member> m;
    (
        [&] {
            using T = Two<TypeAt<I / 3>, TypeAt<I % 3>>;
            m.push_back(which == 0 ? Member{&T::invertEntry, &T::invertKernel}
                                   : Member{&T::scaledEntry, &T::scaledKernel});
        }(),
        ...);
    return m;
}

// Four digits, weighing 27, 9, 3 and 1: I = 50 is 1, 2, 1, 2, so a u16 result from float, u16 and
// float sources.
template <std::size_t... I> std::vector<Member> fours(int which, std::index_sequence<I...>)
{
    std::vector<Member> m;
    (
        [&] {
            using T = Four<TypeAt<I / 27>, TypeAt<I / 9 % 3>, TypeAt<I / 3 % 3>, TypeAt<I % 3>>;
            const Member all[] = {{&T::lerpEntry, &T::lerpKernel},
                                  {&T::lerpScaledEntry, &T::lerpScaledKernel},
                                  {&T::mul3Entry, &T::mul3Kernel}};
            m.push_back(all[which]);
        }(),
        ...);
    return m;
}

// Soft light's kernels come from the mode's own member table.
const Simd::BlendModeMember& softLightMember(int i)
{
    // The table is filled once, on the first call, and lives until the program ends, so the
    // returned reference stays valid. It relies on member(k) numbering the types as blends() does,
    // first type slowest.
    static const auto table = [] {
        std::array<Simd::BlendModeMember, 81> t;
        for (int k = 0; k < 81; ++k)
            t[std::size_t(k)] = Simd::SoftLightFn::member(k);
        return t;
    }();
    return table[std::size_t(i)];
}

// The index is a template parameter because a plain function pointer of type Erased cannot carry a
// runtime value.
template <std::size_t N>
void softLightKernel(const ISize& s, float o, void* d, const void* b, const void* ab, const void* c,
                     const void* la)
{
    // The member's kernel takes the size by address, so it needs a named object that lives through
    // the call.
    const Simd::BlockSize size{s.width, s.height};
    softLightMember(int(N)).kernel(&size, 16, o, 1, d, b, ab, c, la);
}

template <std::size_t... I> std::vector<Member> blends(int which, std::index_sequence<I...>)
{
    std::vector<Member> m;
    (
        [&] {
            using T = Blend<TypeAt<I / 27>, TypeAt<I / 9 % 3>, TypeAt<I / 3 % 3>, TypeAt<I % 3>>;
            const Member all[] = {{&T::overEntry, &T::overKernel},
                                  {&T::uniformEntry, &T::uniformKernel},
                                  {&T::fullEntry, &T::fullKernel},
                                  {&T::softLightEntry, &softLightKernel<I>}};
            m.push_back(all[which]);
        }(),
        ...);
    return m;
}

// Type codes (-1, -2, -3) of the result and the sources of member i, the
// first type slowest; the blends' backdrop alpha repeats the backdrop's.
std::array<int, 5> codesOf(const Family& f, int i)
{
    // Digits are peeled off from the last plane to the result. For i = 50 with three sources the
    // remainders are 2, 1, 2, 1, which gives t = {-2, -3, -2, -3}.
    std::array<int, 4> t{};
    int rest = i;
    for (int p = f.sources; p >= 0; --p, rest /= 3)
        t[std::size_t(p)] = -1 - rest % 3;
    // The repeated backdrop code shifts the layer planes by one: i = 50 becomes {-2, -3, -3, -2,
    // -3}.
    if (f.sameSource)
        return {t[0], t[1], t[1], t[2], t[3]};
    // Slots past the family's sources hold 0, which is no type code; the test does not read them.
    return {t[0], t[1], t[2], t[3], 0};
}

double draw(int type, std::mt19937& rng)
{
    // Values outside the unit range and NaN are included so that entry and kernel are also
    // compared where clamping or NaN handling could differ.
    constexpr float specials[] = {0.0f, 1.0f, 0.5f, 1.5f, -0.25f, std::numeric_limits<float>::quiet_NaN()};
    // About one float in eight is a special. The type is tested first, so integer planes do not
    // use up a random number here.
    if (type == -3 && rng() % 8 == 0)
        return specials[rng() % 6];
    const double u = Orvik::TestSupport::Uniform<double>(0, 1)(rng);
    // Flooring after scaling by the number of levels gives whole sample values: u = 0.999 becomes
    // 255 in 8 bits.
    return type == -1 ? std::floor(u * 256) : type == -2 ? std::floor(u * 65536) : double(float(u));
}

// NaN differs from itself under ==, so without the second test a NaN that both sides agree on
// would count as a mismatch. Zeros of opposite sign pass as equal.
bool same(double x, double y)
{
    return x == y || (std::isnan(x) && std::isnan(y));
}

TEST(VectorEntries, EntryIReachesKernelIThroughTheTablesOfEntryPointers)
{
    // The number given to a builder picks the row in its table, and the sequence length must be 3
    // to the power of sources + 1: 9, 27 or 81. A shorter sequence would silently leave type
    // combinations untested.
    std::vector<Family> families = {
        {"multiply", 2, false, threes(0, std::make_index_sequence<27>{})},
        {"inverted multiply", 2, false, threes(1, std::make_index_sequence<27>{})},
        {"alpha union", 2, false, threes(2, std::make_index_sequence<27>{})},
        {"alpha union with opacity", 2, false, threes(3, std::make_index_sequence<27>{})},
        {"constant-weight mix", 2, false, threes(4, std::make_index_sequence<27>{})},
        {"invert", 1, false, twos(0, std::make_index_sequence<9>{})},
        {"alpha union over an empty first source", 1, false, twos(1, std::make_index_sequence<9>{})},
        {"interpolation", 3, false, fours(0, std::make_index_sequence<81>{})},
        {"scaled interpolation", 3, false, fours(1, std::make_index_sequence<81>{})},
        {"three-plane multiply", 3, false, fours(2, std::make_index_sequence<81>{})},
        {"source over with opacity", 3, true, blends(0, std::make_index_sequence<81>{})},
        {"source over with one layer alpha", 3, true, blends(1, std::make_index_sequence<81>{})},
        {"source over at full opacity", 3, true, blends(2, std::make_index_sequence<81>{})},
        {"soft light", 3, true, blends(3, std::make_index_sequence<81>{})},
    };
    // The fixed seed makes a failure repeatable. One generator serves all families in turn, so
    // inserting a family changes the data drawn for those after it.
    std::mt19937 rng(104);
    for (const Family& f : families)
        for (int i = 0; i < int(f.members.size()); ++i) {
            const std::array<int, 5> c = codesOf(f, i);
            // This counts the planes really passed, so the blends get a fourth one, the backdrop
            // alpha with its own random values.
            const int sources = f.sameSource ? 4 : f.sources;
            std::vector<Block> planes;
            for (int p = 1; p <= sources; ++p) {
                planes.emplace_back(c[std::size_t(p)]);
                for (int k = 0; k < 4096; ++k)
                    planes.back().set(k, draw(c[std::size_t(p)], rng));
            }
            // Planes count from 0 here while the codes count from 1, so at(0) has type c[1].
            // Unused slots become null, which the wrappers ignore. Pointers are fetched only after
            // the vector has stopped growing and moving its blocks.
            auto at = [&](int p) -> const void* {
                return p < sources ? planes[std::size_t(p)].data() : nullptr;
            };
            // The two results are separate blocks, so neither call can see or overwrite what the
            // other wrote.
            Block viaEntry(c[0]), viaKernel(c[0]);
            // One value serves as opacity, layer alpha or mix weight, depending on the family;
            // lying strictly between 0 and 1, it lets both sides of a mix count.
            const float param = 0.45f;
            // 64 rows of 64 cover exactly the 4096 elements drawn above.
            f.members[std::size_t(i)].entry(ISize{64, 64}, param, viaEntry.data(), at(0), at(1), at(2),
                                            at(3));
            f.members[std::size_t(i)].kernel(ISize{64, 64}, param, viaKernel.data(), at(0), at(1), at(2),
                                             at(3));
            for (int k = 0; k < 4096; ++k)
                if (!same(viaEntry.get(k), viaKernel.get(k))) {
                    // Only the first differing element of a member is reported. The failure is not
                    // fatal, so the loop goes on with the next member.
                    ADD_FAILURE() << f.name << " member " << i << " element " << k << ": " << viaEntry.get(k)
                                  << " vs " << viaKernel.get(k);
                    break;
                }
        }
}

} // namespace VectorEntriesTest
