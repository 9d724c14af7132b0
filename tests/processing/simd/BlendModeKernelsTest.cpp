// The blend-mode kernels, in their SSE2 and their AVX2 forms, against their
// portable forms, reached through the member tables: exhaustive 8-bit sweeps, random
// tiles and long runs with 16-bit edges and float specials for every other
// member, the frame (shapes, runs, offsets, alignment, canaries, in place,
// transparent steps that never read the layer) and golden rows.

#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/VectorKernels.h"
#include "platform/Sanitizers.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <xmmintrin.h>

namespace Orvik::DataStorage::Simd {
// Incomplete types are enough here: the tests only name them as template arguments of
// BlendModeKernel, to reach one member table per mode, and never create an object or look inside
// one.
struct ColorBurnLanes;
struct ColorDodgeLanes;
struct DarkenLanes;
struct DifferenceLanes;
struct DivideLanes;
struct ExclusionLanes;
struct HardLightLanes;
struct LightenLanes;
struct MultiplyLanes;
struct OverlayLanes;
struct PlusLanes;
struct ScreenLanes;
struct SoftLightLanes;
struct SubtractLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage::Simd;

// Named, so the file can share a translation unit with the other tests.
namespace BlendModeKernelTests {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

// Long sweeps take a fixed stride under the sanitizers; the optimised run
// stays exhaustive.
#if ORVIK_ASAN || ORVIK_TSAN
constexpr int kSweepStride = 7;
#else
// With a stride of 1 the tests that use it skip nothing. With 7, the 36 alpha pairs of the 8-bit
// sweep shrink to 6, the 20 random tiles to tiles 0, 7 and 14, and the 81 members of the frame
// test to 12.
constexpr int kSweepStride = 1;
#endif

// Serves as input and as expected value. An expected infinity works with a plain equality check,
// while an expected NaN would not, since a NaN equals nothing.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A mode's label for failure messages and the function that turns a member index 0..80 into a pair
// of function pointers, the kernel and the portable form. An index outside that range gives two
// null pointers, so it must not be called through.
struct Mode {
    const char* name;
    BlendModeMember (*member)(int);
};
// The order is fixed by the tests below, which pick modes by position: 0 to 2 through the named
// references, 3 to 6 for dodge to overlay, 7 to 10 for difference to subtract, 13 for soft light.
// An entry inserted in the middle would make those tests run another mode than their rows
// describe, so new modes belong at the end.
const Mode kModes[] = {{"multiply", &BlendModeKernel<MultiplyLanes>::member},
                       {"darken", &BlendModeKernel<DarkenLanes>::member},
                       {"colour burn", &BlendModeKernel<ColorBurnLanes>::member},
                       {"colour dodge", &BlendModeKernel<ColorDodgeLanes>::member},
                       {"lighten", &BlendModeKernel<LightenLanes>::member},
                       {"hard light", &BlendModeKernel<HardLightLanes>::member},
                       {"overlay", &BlendModeKernel<OverlayLanes>::member},
                       {"difference", &BlendModeKernel<DifferenceLanes>::member},
                       {"divide", &BlendModeKernel<DivideLanes>::member},
                       {"exclusion", &BlendModeKernel<ExclusionLanes>::member},
                       {"subtract", &BlendModeKernel<SubtractLanes>::member},
                       {"plus", &BlendModeKernel<PlusLanes>::member},
                       {"screen", &BlendModeKernel<ScreenLanes>::member},
                       {"soft light", &BlendModeKernel<SoftLightLanes>::member}};

// Element type codes 0 (8-bit), 1 (16-bit), 2 (float) of a member's
// result, backdrop, layer colour and layer alpha.
struct Codes {
    // Short for the four element types in table order; the backdrop's alpha has no code of its
    // own, because it shares the backdrop's type.
    int d, b, c, l;
};
Codes codesOf(int i)
{
    // The index is read as four base-3 digits, the result's type first. Index 9 gives 0,1,0,0
    // (8-bit result over a 16-bit backdrop), 40 gives 1,1,1,1 and 80 gives 2,2,2,2. The range is
    // not checked: 81 would give a result code of 3, which is no type.
    return {i / 27, i / 9 % 3, i / 3 % 3, i % 3};
}
int sizeOf(int code)
{
    // Bytes per element. Any code other than 0 and 1 counts as float, here and in nameOf.
    return code == 0 ? 1 : code == 1 ? 2 : 4;
}
const char* nameOf(int code)
{
    return code == 0 ? "u8" : code == 1 ? "u16" : "float";
}

float bitsToFloat(std::uint32_t u)
{
    // The copy through memcpy moves the bits without an arithmetic conversion and without breaking
    // the aliasing rules, as a pointer cast would. floatBits is the reverse.
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
std::uint32_t floatBits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// The exponent bits are all set, the fraction is not zero and its top bit, 0x00400000, is clear:
// that makes the NaN a signalling one. It is built from bits because arithmetic on such a value
// would set that bit and turn it into a quiet NaN.
const float kSignallingNaN = bitsToFloat(0x7FA00001u);

// A tile-sized plane of one element type with canary room around it, on a
// 64-byte boundary plus `shift` elements.
class Plane {
public:
    // Counted in elements, not bytes, and present on both sides of the plane. A stray write is
    // noticed when it lands in the part of this room that first() and last() enclose.
    static constexpr int kPad = 64;
    // The buffer holds the elements, the room on both sides and 128 spare bytes. The spare bytes
    // take up the move to a 64-byte boundary, at most 63 bytes, and the shift, at most 4 bytes for
    // the one element the tests use. A much larger shift would push the far canaries past the end
    // of the buffer.
    Plane(int code, int elements = 4096, int shift = 0)
        : code_(code), size_(sizeOf(code)), elements_(elements),
          bytes_(std::size_t(elements + 2 * kPad) * std::size_t(size_) + 128)
    {
        // The address element 0 would have without any adjustment, just behind the front canaries.
        const auto addr = reinterpret_cast<std::uintptr_t>(bytes_.data() + kPad * size_);
        // For 16-bit elements the front room is 128 bytes. If the address there is 16 past a
        // 64-byte boundary, 48 bytes are added and the origin becomes 176, or 178 with a shift of
        // one element. The outer remainder turns a distance of 64 into 0 when the address is
        // already on a boundary.
        origin_ = kPad * size_ + int((64 - addr % 64) % 64) + shift * size_;
        // Every byte of 0xA5 and 0xA5A5 is 0xA5; raw stores, as element
        // calls in this unoptimised test code cost more than the kernels.
        const long n = elements_ + 2 * kPad - 1;
        // The fill covers the whole plane, not just the room around it, so an element that a
        // kernel should have written but left alone still shows the canary. For 4096 elements it
        // runs from index -64 to 4158, which is exactly last().
        if (code_ == 2) {
            float* f = static_cast<float*>(at(-kPad));
            for (long i = 0; i < n; ++i)
                f[i] = -7.25f;
        } else {
            // The fill goes byte by byte, so the same call serves both integer widths.
            std::memset(at(-kPad), 0xA5, std::size_t(n) * std::size_t(size_));
        }
    }
    // Copies own their bytes, and the origin is an offset, so a default copy points into its own
    // buffer. The tests depend on this: they copy the untouched result plane once for each form
    // and then compare the copies, canaries included.
    Plane(const Plane& o) = default;
    Plane& operator=(const Plane&) = default;

    int code() const { return code_; }
    void* data() { return bytes_.data() + origin_; }
    // The index counts elements and may be negative, down to -kPad, to reach the canaries. The
    // pointer has no type, since the kernels take their planes that way; nothing checks that index
    // or type fit.
    void* at(long i) { return bytes_.data() + origin_ + i * size_; }
    // The value is in stored units: 0..255 or 0..65535 for the integer planes, the number itself
    // for floats. Callers must keep integer values in range, as converting a double outside it to
    // an unsigned type is undefined. Floats are narrowed, so 1e-45 becomes the smallest subnormal.
    void set(long i, double v)
    {
        if (code_ == 0)
            *static_cast<u8*>(at(i)) = u8(v);
        else if (code_ == 1)
            setRaw(i, u16(v));
        else
            setRaw(i, float(v));
    }
    // Writes the value's own bytes with no conversion, so T must have the size of the plane's
    // element. It lets a signalling NaN reach a float plane unchanged, where the way through set's
    // double argument would quiet it.
    template <class T> void setRaw(long i, T v) { std::memcpy(at(i), &v, sizeof v); }
    // The counterpart of setRaw, also used to read the bits of a float result as an integer.
    template <class T> T raw(long i)
    {
        T v;
        std::memcpy(&v, at(i), sizeof v);
        return v;
    }
    // Each of the three element types fits a double exactly, so comparing what get returns is as
    // strict as comparing the stored numbers.
    double get(long i)
    {
        return code_ == 0 ? raw<u8>(i) : code_ == 1 ? raw<u16>(i) : double(raw<float>(i));
    }
    // Same element: integers equal, floats bit for bit or both NaN.
    bool same(Plane& o, long i)
    {
        // Integer elements have one representation per value, so equal numbers are equal bits.
        if (code_ != 2)
            return get(i) == o.get(i);
        // Comparing bits tells +0 from -0, which an ordinary comparison would call equal. The NaN
        // test comes first because two NaNs may carry different payloads or signs and still count
        // as the same result.
        const float a = raw<float>(i), b = o.raw<float>(i);
        return (std::isnan(a) && std::isnan(b)) || floatBits(a) == floatBits(b);
    }
    // One element inside the start of the fill, while last() is the last element filled.
    // Everything between them has a known value from the constructor on, so it can be compared
    // without reading bytes that were never given a canary.
    long first() const { return -kPad + 1; }
    long last() const { return elements_ + kPad - 2; }

private:
    // The order of declaration matters: members are initialised in this order, and the length of
    // bytes_ is computed from size_, which must therefore come before it.
    int code_, size_, elements_;
    std::vector<unsigned char> bytes_;
    // A byte offset into bytes_ rather than a pointer, so that it stays meaningful in a copied
    // plane.
    int origin_;
};

// Both planes must have the same element type and the same number of elements, since the range and
// the element size are taken from the expected one. The range includes the canaries on both sides,
// so a write outside the block fails just as a wrong result does.
void expectSamePlanes(Plane& expected, Plane& actual, const std::string& what)
{
    // Equal bytes are equal elements; only a difference is looked at
    // element by element (floats: both NaN also count as the same).
    const std::size_t bytes = std::size_t(expected.last() - expected.first() + 1) * std::size_t(sizeOf(expected.code()));
    // If the bytes differ only in the representation of NaNs, the loop below finds no differing
    // element and the function returns without a failure.
    if (std::memcmp(expected.at(expected.first()), actual.at(actual.first()), bytes) == 0)
        return;
    for (long i = expected.first(); i <= expected.last(); ++i)
        if (!expected.same(actual, i)) {
            // Only the first difference is reported; a broken kernel could otherwise print
            // thousands of lines for one plane.
            ADD_FAILURE() << what << " differs at element " << i << ": " << expected.get(i) << " vs "
                          << actual.get(i);
            return;
        }
}

// Many of these lie where a 16-bit value changes its 8-bit result. By floor((v + 127) / 257), 129
// gives 0 and 130 gives 1, 386 gives 1 and 387 gives 2, 65407 gives 254 and 65408 gives 255.
// Random draws from 65536 values would rarely hit such neighbours.
const std::vector<double> kU16Edges = {0,     1,     127,   128,   129,   130,   254,   255,   256,   257,
                                       258,   385,   386,   387,   32767, 32768, 32769, 65406, 65407, 65408,
                                       65534, 65535};
// The fractions over 255 sit at or just below a half step of the 8-bit scale, where rounding
// decides. The others lie just outside 0..1, far outside it, or are not finite, so that saturation
// and comparisons with a NaN are exercised.
const std::vector<double> kFloatSpecials = {0.0,         -0.0,          1e-45,       0.49999997f / 255, 0.5f / 255,
                                            2.5f / 255,  1.0000001f,    1.002,       1.5,               -0.002,
                                            1e10,        kInf,          -kInf,       kNaN,              1.0,
                                            0.5,         0.25};

// Colours anywhere (edges and specials one time in five); alphas with
// whole steps of zeros, steps with some zero lanes, and float alpha pairs
// whose union is 0 without a zero (2 under 2, -1 under 0.5) and -0.
struct Filler {
    // The fixed seed makes each run draw the same values, so a failure can be repeated. A test
    // shares one Filler among its modes and members: adding, removing or reordering a draw changes
    // the data of everything after it.
    std::mt19937 rng{12345};

    double value(int code)
    {
        // This draw happens for 8-bit planes as well, although they ignore it: 256 values are few
        // enough for plain random draws to cover the edges.
        const bool special = rng() % 5 == 0;
        if (code == 0)
            return double(rng() % 256);
        if (code == 1)
            return special ? kU16Edges[rng() % kU16Edges.size()] : double(rng() % 65536);
        if (special)
            return kFloatSpecials[rng() % kFloatSpecials.size()];
        return Orvik::TestSupport::unitDraw(rng);
    }

    // Colours are filled without regard to the alphas. The caller passes the planes of one Planes
    // object, which have the same length; the result plane is left alone, so its canaries stay in
    // place.
    void fill(Plane& b, Plane& ab, Plane& s, Plane& la, int elements)
    {
        for (int i = 0; i < elements; ++i) {
            b.set(i, value(b.code()));
            s.set(i, value(s.code()));
            // The pattern changes every 16 elements, one kernel step, and repeats after 64.
            // Elements 0..15 are wholly transparent, 16..31 about half transparent, 32..47 may
            // hold the cancelling float pairs, and 48..63 take any alpha. A 64-wide row thus meets
            // each kind once, and the kernels must switch between them.
            const int kind = (i / 16) % 4;
            // Both alphas are set to 0 together, because a lane passes the backdrop through when
            // the union of the two is 0, not when one of them is.
            if (kind == 0 || (kind == 1 && rng() % 2)) {
                ab.set(i, 0.0);
                la.set(i, 0.0);
            } else if (kind == 2 && ab.code() == 2 && la.code() == 2 && rng() % 4 == 0) {
                // The union is as + ab - as * ab. With 2 and 2 it is 4 - 4 = 0, with 0.5 and -1 it
                // is -0.5 + 0.5 = 0. A kernel that looked for zero alphas instead of a zero union
                // would treat these lanes wrongly.
                const int pick = int(rng() % 3);
                ab.set(i, pick == 0 ? 2.0 : pick == 1 ? -1.0 : -0.0);
                la.set(i, pick == 0 ? 2.0 : pick == 1 ? 0.5 : -0.0);
            } else {
                ab.set(i, value(ab.code()));
                la.set(i, value(la.code()));
            }
        }
    }
};

// The five planes of one member.
struct Planes {
    // The result r, the backdrop b with its alpha ab, and the layer colour s with its alpha la.
    // The two backdrop planes share one type code. All five get the same length and shift, so one
    // offset or index addresses the same element in each.
    Plane r, b, ab, s, la;
    Planes(Codes c, int elements, int shift = 0)
        : r(c.d, elements, shift), b(c.b, elements, shift), ab(c.b, elements, shift), s(c.c, elements, shift),
          la(c.l, elements, shift)
    {
    }
};

// Runs the kernel and the portable form of member m over the same inputs
// (column offset c) and compares every byte around the block.
void expectKernelEqualsPlain(const BlendModeMember& m, Planes& p, BlockSize size, float opacity, int complement,
                             long c, const std::string& what)
{
    // Both copies start from the untouched result plane, so they agree in every canary before the
    // two forms run. p.r itself is not written, which lets callers use the same planes again for
    // the next shape, flag or opacity.
    Plane expected = p.r, actual = p.r;
    // The column offset moves all five planes alike. The two calls differ only in the function and
    // in the result plane, so a difference afterwards comes from the kernel and not from its
    // inputs.
    m.plain(&size, 16, opacity, complement, expected.at(c), p.b.at(c), p.ab.at(c), p.s.at(c), p.la.at(c));
    m.kernel(&size, 16, opacity, complement, actual.at(c), p.b.at(c), p.ab.at(c), p.s.at(c), p.la.at(c));
    expectSamePlanes(expected, actual, what);
}

std::string memberName(const Mode& mode, int i)
{
    // Index 9 of the first mode reads "multiply 9 <u8,u16,u8,u8>": result, backdrop, layer colour,
    // layer alpha.
    const Codes c = codesOf(i);
    return std::string(mode.name) + " " + std::to_string(i) + " <" + nameOf(c.d) + "," + nameOf(c.b) + "," +
           nameOf(c.c) + "," + nameOf(c.l) + ">";
}

// Every test runs with the SSE2 forms kept and with the AVX2 forms taken
// where the processor has them.
class BlendModeKernels : public ::testing::TestWithParam<bool> {
protected:
    // The parameter false holds the kernels to their SSE2 forms with 0; true lifts the override
    // with -1. TearDown puts -1 back after each test, so the choice does not leak into other tests
    // of the same program. Without AVX2 in the processor the second run repeats the first.
    void SetUp() override { setAvx2Override(GetParam() ? -1 : 0); }
    void TearDown() override { setAvx2Override(-1); }
};

} // namespace

// Member 0 has 8-bit planes throughout, so its colours can be covered completely: one run of 65536
// elements holds each pair of backdrop and layer once, and 36 alpha pairs, four opacities and both
// flags are laid over it.
TEST_P(BlendModeKernels, AllEightBitMemberEveryColourPairOverAlphaTable)
{
    // Nothing, the smallest step, a quarter, the half, almost full and full. The tiny opacity
    // 1e-44 is 7 units of the smallest subnormal: times 1/255 it rounds to 0, while times 64/255
    // it is 1.76 units and rounds to 2.
    const double alphas[] = {0, 1, 64, 128, 254, 255};
    for (const Mode& mode : kModes) {
        const BlendModeMember m = mode.member(0);
        Planes p({0, 0, 0, 0}, 65536);
        for (int i = 0; i < 65536; ++i) {
            // The low byte of the index is the backdrop and the high byte the layer. Element
            // 51300, which is 200 * 256 + 100, holds backdrop 100 under layer 200.
            p.b.set(i, i & 255);
            p.s.set(i, i >> 8);
        }
        int k = 0;
        for (double ab : alphas)
            for (double la : alphas) {
                // The counter advances for skipped pairs too. With a stride of 7 over six by six
                // alphas, the pairs 0, 7, 14, 21, 28 and 35 remain, which are those with equal
                // alphas.
                if (k++ % kSweepStride)
                    continue;
                // Only the alphas are written anew; the colour pairs set above stay valid for all
                // alpha pairs, as the kernels write to copies of the result plane.
                for (int i = 0; i < 65536; ++i) {
                    p.ab.set(i, ab);
                    p.la.set(i, la);
                }
                // A denormal opacity leaves the smallest layer alphas' unions 0
                // and the larger ones' above it.
                for (float o : {0.0f, 0.5f, 1.0f, 1e-44f})
                    for (int flag : {0, 1})
                        expectKernelEqualsPlain(m, p, {65536, 1}, o, flag, 0,
                                                std::string(mode.name) + " alphas " + std::to_string(int(ab)) + "/" +
                                                    std::to_string(int(la)) + " opacity " + std::to_string(o) +
                                                    " flag " + std::to_string(flag));
            }
    }
}

TEST_P(BlendModeKernels, EveryMemberMatchesItsPortableFormOnRandomTilesAndALongRun)
{
    const float opacities[] = {1.0f, 0.5f, 0.0f, 0.75f, 1e-30f};
    Filler filler;
    // Member 0 is left out because the sweep above covers it with every pair of colours.
    for (const Mode& mode : kModes)
        for (int i = 1; i < 81; ++i) {
            const BlendModeMember m = mode.member(i);
            // Opacity repeats every 5 tiles and the flag every 2, so the full 20 tiles meet each
            // of the ten combinations twice. Each tile gets fresh planes and fresh random data.
            for (int tile = 0; tile < 20; tile += kSweepStride) {
                Planes p(codesOf(i), 4096);
                filler.fill(p.b, p.ab, p.s, p.la, 4096);
                expectKernelEqualsPlain(m, p, {64, 64}, opacities[tile % 5], tile % 2, 0,
                                        memberName(mode, i) + " tile " + std::to_string(tile));
            }
            // The same number of elements as a tile, but passed as one row of 4096, so that the
            // path for long runs is compared as well as the one for rows of 64.
            Planes p(codesOf(i), 4096);
            filler.fill(p.b, p.ab, p.s, p.la, 4096);
            for (int flag : {0, 1})
                expectKernelEqualsPlain(m, p, {4096, 1}, 0.5f, flag, 0, memberName(mode, i) + " run");
        }
}

// Every member through the frame's shapes: exactly the elements the
// portable form writes, nothing around them, aligned or shifted by one.
TEST_P(BlendModeKernels, FrameShapesRunsOffsetsAndAlignment)
{
    // One block to run: the column at which it starts, and its size as given to the kernel. The
    // column is passed on as the element offset for all planes.
    struct Shape {
        int column, width, height;
    };
    std::vector<Shape> shapes;
    // Each width is a multiple of the 16-element step. Height 0 asks for an empty block, for which
    // the comparison also covers a kernel that writes one row too many.
    for (int w : {16, 32, 48, 64})
        for (int h : {0, 1, 3, 64})
            shapes.push_back({0, w, h});
    // Blocks that start inside a row and end exactly at its 64th element, such as column 16 with
    // width 48. The elements before the column must keep their canaries in every row.
    for (int column : {16, 32, 48})
        shapes.push_back({column, 64 - column, 5});
    // Whole rows joined into one run, from 64 up to 4096 elements, the full plane.
    for (int h : {1, 2, 17, 64})
        shapes.push_back({0, 64 * h, 1});
    // Full-width runs need only a multiple of 16.
    shapes.insert(shapes.end(), {{0, 80, 1}, {0, 4080, 1}});
    // Negative and zero sizes, alone and together. They are compared with the portable form like
    // the other shapes, so a kernel that took a negative size for a large unsigned one would show
    // up or crash.
    shapes.insert(shapes.end(), {{0, -16, 2}, {0, 16, -1}, {0, -16, -1}, {0, 0, 3}});
    Filler filler;
    for (const Mode& mode : kModes)
        for (int i = 0; i < 81; i += kSweepStride)
            for (int shift : {0, 1}) {
                // With a shift of 1 the input planes begin one element past a 64-byte boundary,
                // that is 1, 2 or 4 bytes depending on the type. Loads that demand alignment would
                // fault there. One set of planes serves all shapes, as the inputs are only read.
                Planes p(codesOf(i), 4096, shift);
                filler.fill(p.b, p.ab, p.s, p.la, 4096);
                for (const Shape& sh : shapes)
                    expectKernelEqualsPlain(mode.member(i), p, {sh.width, sh.height}, 0.8f, i % 2, sh.column,
                                            memberName(mode, i) + " shift " + std::to_string(shift) + " " +
                                                std::to_string(sh.column) + "+" + std::to_string(sh.width) + "x" +
                                                std::to_string(sh.height));
            }
}

TEST_P(BlendModeKernels, InPlaceOverTheBackdropEqualsSeparatePlanes)
{
    Filler filler;
    for (const Mode& mode : kModes)
        for (int i = 0; i < 81; ++i) {
            const Codes c = codesOf(i);
            // Working in place is possible only where result and backdrop have the same element
            // type, which leaves 27 of the 81 members.
            if (c.d != c.b)
                continue;
            Planes p(c, 4096);
            filler.fill(p.b, p.ab, p.s, p.la, 4096);
            for (int flag : {0, 1}) {
                const BlockSize size{64, 64};
                // The second plane starts as a copy of the backdrop and is both input and output.
                // It is copied anew for each flag, since the first call has already overwritten
                // its colours; p.b stays intact for the separate run.
                Plane separate = p.r, inPlace = p.b;
                mode.member(i).kernel(&size, 16, 0.6f, flag, separate.data(), p.b.data(), p.ab.data(), p.s.data(),
                                      p.la.data());
                mode.member(i).kernel(&size, 16, 0.6f, flag, inPlace.data(), inPlace.data(), p.ab.data(),
                                      p.s.data(), p.la.data());
                // A step that stored its result before it had read all of its backdrop would
                // differ here. The comparison stops at the first such element.
                for (long k = 0; k < 4096; ++k)
                    if (!separate.same(inPlace, k)) {
                        ADD_FAILURE() << memberName(mode, i) << " in place differs at " << k;
                        break;
                    }
            }
        }
}

// A step whose 16 unions are all 0 writes the converted backdrop and never
// touches the layer colour: it sits on a page that cannot be read.
TEST_P(BlendModeKernels, TransparentStepsNeverReadTheLayerColour)
{
    // Sixteen pages hold at least 65536 bytes with pages of 4096, while the largest colour plane,
    // 4096 floats, needs 16384. Any read within the tile therefore stays inside the guarded range
    // and ends the program with a fault instead of touching other memory.
    const long page = sysconf(_SC_PAGESIZE);
    void* guard = mmap(nullptr, std::size_t(page) * 16, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(guard, MAP_FAILED);
    for (const Mode& mode : kModes)
        for (int i = 0; i < 81; ++i) {
            Planes p(codesOf(i), 4096);
            for (int k = 0; k < 4096; ++k) {
                // An ordinary backdrop value, so that a lane left unwritten, which would show the
                // canary, is told apart from one that was converted.
                p.b.set(k, p.b.code() == 2 ? 0.25 : 77);
                // Every third backdrop alpha is -0 in float planes, mixed with +0 inside each
                // step; integer planes store 0 for both. The test for a transparent step must
                // treat the two zeros alike, for a comparison of bits would send it to the guarded
                // page.
                p.ab.set(k, k % 3 ? 0.0 : -0.0);
                p.la.set(k, 0.0);
            }
            for (int flag : {0, 1}) {
                const BlockSize size{64, 64};
                Plane expected = p.r, actual = p.r;
                // The portable form gets the readable colour plane, which is left at its fill
                // values: with both alphas 0 they must not influence the result. Only the kernel
                // is given the guard page.
                mode.member(i).plain(&size, 16, 1.0f, flag, expected.data(), p.b.data(), p.ab.data(), p.s.data(),
                                     p.la.data());
                mode.member(i).kernel(&size, 16, 1.0f, flag, actual.data(), p.b.data(), p.ab.data(), guard,
                                      p.la.data());
                expectSamePlanes(expected, actual, memberName(mode, i) + " transparent");
            }
        }
    // Reached after every member has run, since the comparisons above record failures without
    // leaving the test.
    munmap(guard, std::size_t(page) * 16);
}

// Only lanes 0 and 15 of a step transparent: those two take the converted
// backdrop, the other 14 the composed colour.
TEST_P(BlendModeKernels, OnlyTheTransparentLanesOfAStepTakeTheBackdrop)
{
    for (const Mode& mode : kModes)
        for (int flag : {0, 1}) {
            Planes p({0, 1, 0, 0}, 4096); // 8-bit result over a 16-bit backdrop
            for (int k = 0; k < 16; ++k) {
                p.b.set(k, 129);
                // The layer alpha is 0 everywhere, so the union of a lane is the backdrop alpha
                // alone: 0 in lanes 0 and 15, full in the other 14. The step is thus neither
                // wholly transparent nor wholly covered and the choice has to be made per lane.
                p.ab.set(k, k == 0 || k == 15 ? 0 : 65535);
                p.s.set(k, 200);
                p.la.set(k, 0);
            }
            const BlockSize size{16, 1};
            // Index 9 must agree with the type codes given to the planes above. The pointers carry
            // no types, so a different index would read the same bytes with the wrong element size
            // and nothing would warn of it.
            mode.member(9).kernel(&size, 16, 1.0f, flag, p.r.data(), p.b.data(), p.ab.data(), p.s.data(),
                                  p.la.data());
            // Passed through: floor((129 + 127) / 257) = 0, 1 with the flag;
            // composed: 129 / 65535 * 255 rounds to 1 either way.
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(p.r.get(k), k == 0 || k == 15 ? flag : 1) << mode.name << " lane " << k;
        }
}

namespace {

// One element repeated over a 16-element step of member i; the stored result.
double one(const Mode& mode, int i, double b, double ab, double s, double la, float opacity = 1.0f,
           int complement = 0)
{
    // Sixty-four elements, of which one step of 16 is set and run. The codes come from the same
    // index as the function, so planes and kernel agree on their types.
    Planes p(codesOf(i), 64);
    for (int k = 0; k < 16; ++k) {
        p.b.set(k, b);
        p.ab.set(k, ab);
        p.s.set(k, s);
        p.la.set(k, la);
    }
    const BlockSize size{16, 1};
    mode.member(i).kernel(&size, 16, opacity, complement, p.r.data(), p.b.data(), p.ab.data(), p.s.data(),
                          p.la.data());
    // The same input in every lane must give the same result in every lane; a slip in packing or
    // shuffling shows here even if lane 0 is right. NaN needs its own case, as it is not equal to
    // itself.
    for (int k = 1; k < 16; ++k)
        EXPECT_TRUE(p.r.get(k) == p.r.get(0) || (std::isnan(p.r.get(k)) && std::isnan(p.r.get(0))));
    return p.r.get(0);
}

// For members whose planes are all float, such as index 80: setRaw writes four bytes per element
// and would run over the neighbours in a narrower plane. Inputs and result stay floats from end to
// end, so signed zeros and NaN payloads can be given and checked.
std::uint32_t oneBits(const Mode& mode, int i, float b, float ab, float s, float la, int complement = 0)
{
    Planes p(codesOf(i), 64);
    for (int k = 0; k < 16; ++k) {
        p.b.setRaw(k, b);
        p.ab.setRaw(k, ab);
        p.s.setRaw(k, s);
        p.la.setRaw(k, la);
    }
    const BlockSize size{16, 1};
    mode.member(i).kernel(&size, 16, 1.0f, complement, p.r.data(), p.b.data(), p.ab.data(), p.s.data(),
                          p.la.data());
    // Reads the float result of lane 0 as an integer of the same size, which avoids a conversion
    // and any comparison that ignores the sign of zero.
    return p.r.raw<std::uint32_t>(0);
}

const Mode& kMultiply = kModes[0];
const Mode& kDarken = kModes[1];
const Mode& kColourBurn = kModes[2];

// Member indices by codes.
constexpr int member(int d, int b, int c, int l)
{
    // The reverse of codesOf. Codes 1,0,0,0 give 27, an 8-bit input set into a 16-bit result;
    // 0,1,0,0 give 9; 2,2,2,2 give 80.
    return 27 * d + 9 * b + 3 * c + l;
}

} // namespace

TEST_P(BlendModeKernels, GoldenRows)
{
    // The fields after the index follow the parameters of one(): each colour with its alpha,
    // backdrop first. Values and the expected result are in the units of their planes, so 255 is
    // full in an 8-bit plane and 1 in a float plane.
    struct Row {
        const Mode* mode;
        int member;
        double b, ab, s, la;
        float opacity;
        int complement;
        double expected;
        const char* what;
    };
    // Multiply of 100 and 200 at half opacity is 50 + 39.2 = 89.2, stored as 89. Colour burn of
    // 200 under 100 is 1 - 55 / 100 = 0.45, or 114.75, stored as 115. With the flag a mode works
    // on the complements and complements its result, so darken keeps the larger value: 200 instead
    // of 100.
    const Row rows[] = {
        {&kDarken, 0, 249, 1, 120, 128, 1.0f, 0, 120, "darken tie to even"},
        {&kDarken, 0, 200, 255, 100, 255, 1.0f, 1, 200, "darken with the flag keeps the larger"},
        {&kMultiply, member(1, 0, 0, 0), 136, 138, 196, 27, 1.0f, 0, 35436, "multiply into 16 bits, tie to even"},
        {&kMultiply, member(1, 0, 0, 0), 128, 255, 64, 255, 1.0f, 0, 8256, "multiply into 16 bits"},
        {&kMultiply, member(1, 0, 0, 0), 128, 255, 64, 255, 1.0f, 1, 41088, "multiply into 16 bits, flag"},
        {&kMultiply, 0, 100, 255, 200, 255, 0.5f, 0, 89, "multiply at half opacity"},
        {&kColourBurn, 0, 200, 255, 100, 255, 1.0f, 0, 115, "colour burn"},
        {&kColourBurn, 0, 200, 255, 100, 128, 1.0f, 0, 157, "colour burn half layer alpha"},
        {&kColourBurn, 0, 200, 255, 100, 255, 0.5f, 0, 157, "colour burn half opacity"},
        {&kColourBurn, 0, 255, 255, 0, 255, 1.0f, 0, 255, "colour burn full backdrop under black"},
        {&kColourBurn, 0, 128, 255, 0, 255, 1.0f, 0, 0, "colour burn under black"},
        {&kColourBurn, 0, 200, 255, 100, 255, 1.0f, 1, 255, "colour burn with the flag"},
        // Pass-through (both alphas 0), 16-bit backdrop into 8 bits.
        {&kMultiply, member(0, 1, 0, 0), 129, 0, 0, 0, 1.0f, 0, 0, "16 to 8: 129"},
        {&kMultiply, member(0, 1, 0, 0), 130, 0, 0, 0, 1.0f, 0, 1, "16 to 8: 130"},
        {&kMultiply, member(0, 1, 0, 0), 65407, 0, 0, 0, 1.0f, 0, 254, "16 to 8: 65407"},
        {&kMultiply, member(0, 1, 0, 0), 65408, 0, 0, 0, 1.0f, 0, 255, "16 to 8: 65408"},
        {&kMultiply, member(0, 1, 0, 0), 127, 0, 0, 0, 1.0f, 1, 0, "16 to 8 flag: 127"},
        {&kMultiply, member(0, 1, 0, 0), 128, 0, 0, 0, 1.0f, 1, 1, "16 to 8 flag: 128"},
        {&kMultiply, member(0, 1, 0, 0), 129, 0, 0, 0, 1.0f, 1, 1, "16 to 8 flag: 129"},
        {&kMultiply, member(0, 2, 0, 0), 0.5, 0, 0, 0, 1.0f, 0, 128, "float to 8: 0.5"},
        {&kMultiply, member(0, 2, 0, 0), 0.5, 0, 0, 0, 1.0f, 1, 127, "float to 8 flag: 0.5"},
        {&kMultiply, member(1, 2, 0, 0), 0.5, 0, 0, 0, 1.0f, 0, 32768, "float to 16: 0.5"},
        {&kMultiply, member(1, 2, 0, 0), 0.5, 0, 0, 0, 1.0f, 1, 32767, "float to 16 flag: 0.5"},
        {&kMultiply, member(1, 0, 0, 0), 1, 0, 0, 0, 1.0f, 1, 257, "8 to 16 flag: 1"},
        {&kMultiply, member(1, 0, 0, 0), 255, 0, 0, 0, 1.0f, 0, 65535, "8 to 16: 255"},
        {&kDarken, member(1, 1, 0, 0), 40000, 0, 0, 0, 1.0f, 1, 40000, "16 to 16 flag"},
        {&kDarken, member(2, 2, 0, 0), 0.75, 0, 0, 0, 1.0f, 1, 0.75, "float to float flag: 0.75"},
        {&kDarken, member(2, 2, 0, 0), 1e-9, 0, 0, 0, 1.0f, 1, 0.0, "float to float flag: 1e-9"},
        {&kColourBurn, member(0, 1, 0, 0), 129, 65535, 0, 0, 0.0f, 0, 1, "16 to 8 computed: 129"},
        // Saturated where the packing used to keep low bits.
        {&kMultiply, member(0, 2, 2, 0), 0, 0, 300.0 / 255, 255, 1.0f, 0, 255, "above full: 255"},
        {&kMultiply, member(0, 2, 2, 2), 0, 0, 300.0 / 255, -0.5, 1.0f, 0, 255, "q = 300 gives 255"},
        {&kMultiply, member(0, 0, 2, 0), 0, 0, -1.0 / 255, 255, 1.0f, 0, 0, "q = -1 gives 0"},
        {&kMultiply, member(1, 0, 2, 0), 0, 0, -1.0, 255, 1.0f, 0, 0, "r = -1 into 16 bits gives 0"},
        {&kMultiply, member(1, 2, 0, 0), 1.5, 0, 0, 0, 1.0f, 0, 65535, "float 1.5 to 16"},
        {&kMultiply, member(1, 2, 0, 0), 1.5, 0, 0, 0, 1.0f, 1, 65535, "float 1.5 to 16 flag"},
        {&kMultiply, member(1, 2, 0, 0), -0.25, 0, 0, 0, 1.0f, 0, 0, "float -0.25 to 16"},
        {&kMultiply, member(1, 2, 0, 0), 1e10, 0, 0, 0, 1.0f, 0, 65535, "float 1e10 to 16"},
        {&kMultiply, member(1, 2, 0, 0), kNaN, 0, 0, 0, 1.0f, 0, 0, "float NaN to 16"},
        {&kMultiply, member(1, 2, 0, 0), kNaN, 0, 0, 0, 1.0f, 1, 65535, "float NaN to 16 flag"},
        {&kMultiply, member(0, 2, 0, 0), 2.0, 0, 0, 0, 1.0f, 0, 255, "float 2 to 8"},
        {&kMultiply, member(0, 2, 0, 0), -1.0, 0, 0, 0, 1.0f, 0, 0, "float -1 to 8"},
        {&kDarken, member(2, 2, 2, 2), -kInf, 0.5, 0, 0, 1.0f, 0, -kInf, "darken: NaN backdrop product takes the layer's"},
        {&kColourBurn, member(2, 2, 2, 2), -0.5, 1, 0.5, 0.5, 1.0f, 0, -0.25, "colour burn below 0"},
        {&kColourBurn, member(2, 2, 2, 2), 0.3, 0, 0.3, 1, 1.0f, 0, 0.3f, "colour burn over nothing"},
        {&kColourBurn, member(2, 2, 2, 2), 0.5, 1, kNaN, 1, 1.0f, 1, 0.0, "colour burn NaN layer, flag"},
        {&kMultiply, member(2, 2, 2, 2), 0.5, 0.5, 0.5, 0.5, 1.0f, 0, 0.4166666567325592, "multiply halves"},
        {&kMultiply, member(2, 2, 2, 2), 0.5, 0.5, 0.5, 0.5, 1.0f, 1, 0.5833333730697632, "multiply halves flag"},
        {&kMultiply, member(2, 2, 2, 2), 0, 2, 2, 3, 1.0f, 0, 6.0, "multiply negative union"},
        {&kMultiply, member(2, 2, 2, 2), -1, 1, 0.5, 0, 1.0f, 1, 0.0, "multiply -1 backdrop with the flag"},
        {&kMultiply, 0, 100, 255, 200, 255, kNaN, 0, 255, "NaN opacity gives full"},
        {&kMultiply, 0, 100, 0, 200, 0, kNaN, 1, 0, "NaN opacity, no alpha, flag"},
        {&kMultiply, 0, 100, 255, 200, 255, 1.0f, 0x100, 78, "only the flag's low byte counts"},
    };
    // Both sides are narrowed to float, so a decimal such as 0.4166666567325592 meets the float it
    // stands for; integers up to 65535 are exact in float. The comparison ignores the sign of zero
    // and cannot expect a NaN, which is why such rows go through oneBits.
    for (const Row& row : rows)
        EXPECT_EQ(float(one(*row.mode, row.member, row.b, row.ab, row.s, row.la, row.opacity, row.complement)),
                  float(row.expected))
            << row.what;
}

TEST_P(BlendModeKernels, GoldenRowsOfTheLighterModes)
{
    // Positions 3 to 6 of the mode table; the rows are only right for these modes.
    const Mode& dodge = kModes[3];
    const Mode& lighten = kModes[4];
    const Mode& hardLight = kModes[5];
    const Mode& overlay = kModes[6];
    const int wideBackdrop = member(0, 1, 0, 0); // 8-bit result over a 16-bit backdrop
    // Same layout as the rows of the previous test, with the layer's opacity and the flag after
    // the four plane values.
    struct Row {
        const Mode* mode;
        int member;
        double b, ab, s, la;
        float opacity;
        int complement;
        double expected;
        const char* what;
    };
    // Dodge of 100 under 128 is 100 * 255 / 127 = 200.8, stored as 201, and at half opacity (100 +
    // 200.8) / 2 = 150.4 gives 150. With the flag the complements 155 and 127 give a quotient
    // above 1, capped at 1, whose complement is 0. Overlay of 10000, which is 38.9 on the 8-bit
    // scale, under 200 is 2 * 38.9 * 200 / 255 = 61.
    const Row rows[] = {
        {&dodge, 0, 1, 255, 153, 255, 1.0f, 0, 3, "dodge: 2.5000002 rounds up"},
        {&dodge, 0, 100, 255, 128, 255, 1.0f, 0, 201, "dodge"},
        {&dodge, 0, 100, 255, 128, 255, 0.5f, 0, 150, "dodge at half opacity"},
        {&dodge, 0, 1, 255, 254, 255, 1.0f, 0, 255, "dodge quotient capped at 1"},
        {&dodge, 0, 1, 255, 254, 255, 0.5f, 0, 128, "dodge capped, half opacity"},
        {&dodge, 0, 200, 128, 100, 128, 1.0f, 0, 185, "dodge half alphas"},
        {&dodge, 0, 50, 255, 200, 128, 1.0f, 0, 141, "dodge half layer alpha"},
        {&dodge, 0, 0, 255, 255, 255, 1.0f, 0, 0, "dodge black under white"},
        {&dodge, 0, 100, 255, 255, 255, 1.0f, 0, 255, "dodge under white"},
        {&dodge, 0, 100, 255, 128, 255, 1.0f, 1, 0, "dodge with the flag"},
        {&dodge, 0, 10, 255, 250, 255, 1.0f, 1, 5, "dodge with the flag, light layer"},
        {&dodge, 0, 200, 128, 100, 128, 1.0f, 1, 138, "dodge with the flag, half alphas"},
        {&dodge, member(0, 2, 2, 2), 0.5, 1, 1.5, 1, 1.0f, 0, 255, "dodge layer above 1"},
        {&dodge, member(0, 2, 2, 2), 0.5, 1, -0.5, 1, 1.0f, 0, 85, "dodge negative layer"},
        {&dodge, member(0, 2, 2, 2), 1e-9, 1, 0.99999994, 1, 1.0f, 0, 4, "dodge largest layer below 1"},
        {&dodge, member(0, 2, 2, 2), 0.5, 1, 1.0, -0.5, 1.0f, 0, 64, "dodge negative layer alpha"},
        {&dodge, member(0, 2, 2, 2), kNaN, 1, 0.5, 1, 1.0f, 0, 255, "dodge NaN backdrop"},
        {&dodge, member(0, 2, 2, 2), 0.5, 1, kNaN, 1, 1.0f, 1, 0, "dodge NaN layer, flag"},
        {&dodge, member(2, 2, 2, 2), 0.5, 1, 1.0, 0.5, 1.0f, 0, 0.75, "dodge full layer, half alpha: B = 1"},
        {&lighten, 0, 10, 255, 200, 255, 1.0f, 0, 200, "lighten"},
        {&lighten, 0, 200, 255, 10, 255, 1.0f, 0, 200, "lighten, lighter backdrop"},
        {&lighten, 0, 10, 255, 200, 255, 1.0f, 1, 10, "lighten with the flag"},
        {&lighten, 0, 100, 255, 200, 255, 0.5f, 0, 150, "lighten half opacity"},
        {&lighten, 0, 200, 255, 100, 255, 0.5f, 0, 200, "lighten half opacity, darker layer"},
        {&lighten, 0, 100, 255, 200, 255, 0.5f, 1, 100, "lighten half opacity, flag"},
        {&lighten, 0, 200, 255, 100, 255, 0.5f, 1, 150, "lighten half opacity, darker layer, flag"},
        {&lighten, 0, 0, 255, 255, 255, 0.5f, 0, 128, "lighten 127.5 to even"},
        {&lighten, 0, 255, 255, 0, 255, 0.5f, 1, 127, "lighten 127.5 to even, flag"},
        {&lighten, 0, 36, 10, 186, 10, 1.0f, 0, 112, "lighten 112.5 to even"},
        {&lighten, member(0, 1, 1, 1), 1000, 65535, 40000, 65535, 1.0f, 0, 156, "lighten 16-bit"},
        {&lighten, member(0, 1, 1, 1), 1000, 65535, 40000, 65535, 1.0f, 1, 4, "lighten 16-bit, flag"},
        {&lighten, member(1, 0, 0, 0), 100, 201, 168, 238, 1.0f, 0, 42244, "lighten 42244.5 to even"},
        {&lighten, member(1, 0, 0, 0), 100, 201, 168, 238, 1.0f, 1, 29204, "lighten 42244.5 to even, flag"},
        {&lighten, member(1, 2, 2, 2), 0.2, 1, 0.8, 1, 0.5f, 0, 32768, "lighten float into 16"},
        {&lighten, member(1, 2, 2, 2), 0.8, 1, 0.2, 1, 0.5f, 0, 52428, "lighten float into 16, darker layer"},
        {&lighten, member(1, 2, 2, 2), 0.7, 0, 0.3, 0.5, 1.0f, 0, 19660, "lighten 19660.5 to even"},
        {&lighten, member(1, 2, 2, 2), 0.7, 0, 0.3, 0.5, 1.0f, 1, 19661, "lighten 19660.5, flag"},
        // r = 2 saturates where the packing kept the low bits (65534).
        {&lighten, member(1, 2, 2, 2), 1.0, -2.0, 0.0, 0.5, 1.0f, 0, 65535, "lighten r = 2 saturates"},
        {&lighten, member(2, 2, 2, 2), 0.6, 0.5, 0.2, 0.5, 1.0f, 0, 0.466666698455810546875, "lighten float"},
        {&lighten, member(2, 2, 2, 2), 0.6, 0.5, 0.2, 0.5, 1.0f, 1, 0.333333313465118408203125,
         "lighten float, flag"},
        {&lighten, member(2, 0, 0, 0), 0, 128, 128, 77, 1.0f, 0, 0.23234872519969940185546875,
         "lighten order of the products"},
        {&lighten, member(2, 2, 2, 2), 0.5, 0, -kInf, 1, 1.0f, 0, 1.0, "lighten NaN layer product"},
        {&lighten, member(2, 2, 2, 2), -kInf, 0.5, 0.5, 0, 1.0f, 0, -kInf, "lighten NaN backdrop product"},
        {&hardLight, wideBackdrop, 10000, 65535, 200, 255, 1.0f, 0, 162, "hard light"},
        {&hardLight, wideBackdrop, 10000, 65535, 60, 255, 1.0f, 0, 18, "hard light dark layer"},
        {&hardLight, wideBackdrop, 50000, 65535, 60, 255, 1.0f, 0, 92, "hard light light backdrop"},
        {&hardLight, wideBackdrop, 50000, 65535, 200, 255, 1.0f, 0, 229, "hard light both light"},
        {&hardLight, wideBackdrop, 10000, 65535, 200, 255, 1.0f, 1, 162, "hard light with the flag"},
        {&hardLight, wideBackdrop, 20000, 65535, 127, 255, 1.0f, 0, 78, "hard light multiply side"},
        {&hardLight, wideBackdrop, 20000, 65535, 128, 255, 1.0f, 0, 79, "hard light screen side"},
        {&hardLight, wideBackdrop, 10000, 65535, 200, 128, 1.0f, 0, 101, "hard light half layer alpha"},
        {&hardLight, wideBackdrop, 10000, 65535, 200, 255, 0.5f, 0, 100, "hard light half opacity"},
        {&hardLight, wideBackdrop, 10000, 0, 60, 255, 1.0f, 0, 60, "hard light over nothing"},
        {&hardLight, wideBackdrop, 32768, 65535, 200, 0, 1.0f, 0, 128, "hard light without layer"},
        {&hardLight, member(0, 1, 2, 0), 10000, 65535, 0.5, 255, 1.0f, 0, 39, "hard light tie: backdrop"},
        {&hardLight, member(0, 1, 2, 0), 32768, 65535, 0.5, 255, 1.0f, 0, 128, "hard light tie: 32768"},
        {&hardLight, 0, 13, 4, 120, 54, 1.0f, 0, 112, "hard light 112.5 to even"},
        {&overlay, wideBackdrop, 10000, 65535, 200, 255, 1.0f, 0, 61, "overlay"},
        {&overlay, wideBackdrop, 10000, 65535, 60, 255, 1.0f, 0, 18, "overlay dark layer"},
        {&overlay, wideBackdrop, 50000, 65535, 60, 255, 1.0f, 0, 163, "overlay light backdrop"},
        {&overlay, wideBackdrop, 50000, 65535, 200, 255, 1.0f, 0, 229, "overlay both light"},
        {&overlay, wideBackdrop, 50000, 65535, 60, 255, 1.0f, 1, 163, "overlay with the flag"},
        {&overlay, wideBackdrop, 32767, 65535, 100, 255, 1.0f, 0, 100, "overlay multiply side"},
        {&overlay, wideBackdrop, 32768, 65535, 100, 255, 1.0f, 0, 100, "overlay screen side"},
        {&overlay, wideBackdrop, 50000, 65535, 60, 128, 1.0f, 0, 178, "overlay half layer alpha"},
        {&overlay, wideBackdrop, 50000, 65535, 60, 255, 0.5f, 0, 179, "overlay half opacity"},
        {&overlay, member(0, 2, 0, 0), 0.5, 1, 200, 255, 1.0f, 0, 200, "overlay tie gives the layer"},
        {&overlay, 0, 13, 4, 120, 54, 1.0f, 0, 112, "overlay 112.5 to even"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(float(one(*row.mode, row.member, row.b, row.ab, row.s, row.la, row.opacity, row.complement)),
                  float(row.expected))
            << row.what;
}

// Over every pair of 8-bit colours at full alphas and opacity: difference
// and subtract give their exact integer rules, and for the four modes the
// flag gives the complement of the unflagged result on the complemented
// colours (at partial alphas too).
TEST_P(BlendModeKernels, DifferenceSubtractIdentitiesAndTheFlagDualityOverEveryPair)
{
    // Pointers into the mode table, so that the loop below can recognise a mode by its address.
    const Mode* difference = &kModes[7];
    const Mode* subtract = &kModes[10];
    const BlockSize size{65536, 1};
    // Full alphas allow exact integer rules; 128 over 77 checks the duality where all three parts
    // of the composition take part.
    for (const std::array<double, 2>& alphas : {std::array<double, 2>{255, 255}, std::array<double, 2>{128, 77}}) {
        // The second set holds the complemented colours under the same alphas. Complementing the
        // alphas too would describe another composition and the duality would not hold.
        Planes p({0, 0, 0, 0}, 65536), inverse({0, 0, 0, 0}, 65536);
        for (int i = 0; i < 65536; ++i) {
            p.b.set(i, i & 255);
            p.s.set(i, i >> 8);
            inverse.b.set(i, 255 - (i & 255));
            inverse.s.set(i, 255 - (i >> 8));
            p.ab.set(i, alphas[0]);
            inverse.ab.set(i, alphas[0]);
            p.la.set(i, alphas[1]);
            inverse.la.set(i, alphas[1]);
        }
        // The four neighbours difference, divide, exclusion and subtract.
        for (int k = 7; k <= 10; ++k) {
            const Mode& mode = kModes[k];
            // Three results per mode: the plain run, the flagged run on the same colours, and the
            // plain run on the complemented colours.
            Plane plain = p.r, flagged = p.r, dual = p.r;
            const BlendModeMember m = mode.member(0);
            m.kernel(&size, 16, 1.0f, 0, plain.data(), p.b.data(), p.ab.data(), p.s.data(), p.la.data());
            m.kernel(&size, 16, 1.0f, 1, flagged.data(), p.b.data(), p.ab.data(), p.s.data(), p.la.data());
            m.kernel(&size, 16, 1.0f, 0, dual.data(), inverse.b.data(), inverse.ab.data(), inverse.s.data(),
                     inverse.la.data());
            // Ends the scan of a mode after about five failures, as a wrong kernel could miss on
            // most of the 65536 pairs.
            int failures = 0;
            for (int i = 0; i < 65536 && failures < 5; ++i) {
                const int b = i & 255, s = i >> 8;
                std::string what = std::string(mode.name) + " b " + std::to_string(b) + " s " + std::to_string(s) +
                                   " alphas " + std::to_string(int(alphas[0])) + "/" + std::to_string(int(alphas[1]));
                // Backdrop 55 under layer 200 with subtract: the complements are 200 and 55, whose
                // plain result is 145, so the flagged result must be 255 - 145 = 110.
                if (flagged.get(i) != 255 - dual.get(i)) {
                    ADD_FAILURE() << what << ": flagged " << flagged.get(i) << ", dual " << dual.get(i);
                    ++failures;
                }
                // Below full alphas the result also contains the uncovered parts of backdrop and
                // layer, so the simple integer rules that follow no longer apply.
                if (alphas[0] != 255)
                    continue;
                if (&mode == difference && plain.get(i) != std::abs(b - s)) {
                    ADD_FAILURE() << what << ": " << plain.get(i);
                    ++failures;
                }
                // The flagged rule is the plain one carried over to the complements: (255 - b) -
                // (255 - s) is s - b, held at 0 and taken from 255.
                if (&mode == subtract &&
                    (plain.get(i) != std::max(0, b - s) || flagged.get(i) != 255 - std::max(0, s - b))) {
                    ADD_FAILURE() << what << ": " << plain.get(i) << ", flagged " << flagged.get(i);
                    ++failures;
                }
            }
        }
    }
}

TEST_P(BlendModeKernels, GoldenRowsOfDifferenceDivideExclusionAndSubtract)
{
    const Mode* difference = &kModes[7];
    const Mode* divide = &kModes[8];
    const Mode* exclusion = &kModes[9];
    const Mode* subtract = &kModes[10];
    // The three result types over inputs that are float throughout: indices 80, 26 and 53. Running
    // the same inputs through them shows how a value outside 0..1 is kept in a float and saturated
    // in an integer.
    const int floats = member(2, 2, 2, 2), floatsInto8 = member(0, 2, 2, 2), floatsInto16 = member(1, 2, 2, 2);
    struct Row {
        const Mode* mode;
        int member;
        double b, ab, s, la;
        float opacity;
        int complement;
        double expected;
        const char* what;
    };
    // Divide of 100 under 200 is 127.5 and goes to the even 128. With the flag, 191 under 64
    // becomes 64 / 191, or 85.4, and its complement 169.6 is stored as 170. A black layer over
    // black counts as a quotient of 1, so with a layer alpha of 100 the covered part alone gives
    // 100.
    const Row rows[] = {
        {difference, 0, 200, 255, 55, 255, 1.0f, 0, 145, "difference"},
        {difference, 0, 200, 255, 55, 255, 1.0f, 1, 110, "difference with the flag"},
        {difference, member(1, 0, 0, 0), 200, 255, 55, 255, 1.0f, 0, 37265, "difference into 16 bits"},
        {difference, member(1, 0, 0, 0), 200, 255, 55, 255, 1.0f, 1, 28270, "difference into 16 bits, flag"},
        {difference, 0, 64, 255, 191, 255, 1.0f, 0, 127, "difference 127"},
        {difference, 0, 64, 255, 191, 255, 1.0f, 1, 128, "difference 127, flag"},
        {difference, 0, 10, 128, 200, 128, 1.0f, 0, 133, "difference half alphas"},
        {difference, 0, 10, 128, 200, 128, 1.0f, 1, 92, "difference half alphas, flag"},
        {difference, 0, 77, 255, 200, 0, 1.0f, 1, 77, "difference without layer, flag"},
        {difference, member(0, 1, 0, 0), 129, 65535, 200, 0, 1.0f, 0, 1, "difference 16 to 8 computed: 129"},
        {difference, member(2, 0, 0, 0), 1, 255, 254, 255, 1.0f, 0, 0.992156982421875, "difference s + b rounds"},
        {difference, floats, 0.25, 1, 0.75, 1, 1.0f, 0, 0.5, "difference of floats"},
        {difference, floats, 0.6, 0.5, 0.6, 0.5, 1.0f, 0, 0.4f, "difference of equal colours"},
        {difference, floats, 0.5, 1, 0, 0.3, 1.0f, 0, 0.50000006f, "difference black layer"},
        {difference, floats, 0, 1, 0.3, 0.7, 1.0f, 0, 0.21000001f, "difference black backdrop"},
        {difference, floats, 1, 1, 0.3, 0.7, 1.0f, 0, 0.79f, "difference white backdrop"},
        // The smaller cross product is the layer's where the backdrop's is a NaN.
        {difference, floats, -kInf, 1, 0.5, 0, 1.0f, 0, -kInf, "difference -inf backdrop, no layer"},
        {difference, floatsInto8, -kInf, 1, 0.5, 0, 1.0f, 0, 0, "difference -inf backdrop into 8 bits"},
        {difference, floats, -kInf, 1, 0.5, 0.5, 1.0f, 0, 1.0, "difference -inf backdrop, half layer"},
        {difference, floats, 0.5, 0, -kInf, 1, 1.0f, 0, 1.0, "difference -inf layer"},
        {difference, floatsInto8, kNaN, 1, 0.5, 1, 1.0f, 0, 255, "difference NaN"},
        {difference, floatsInto8, kNaN, 1, 0.5, 1, 1.0f, 1, 0, "difference NaN, flag"},
        {difference, floats, 0.5, 1, kNaN, 0, 1.0f, 0, 1.0, "difference NaN layer without alpha"},
        {difference, floats, 1.3, 1, 0.5, 0, 1.0f, 0, 1.0, "difference backdrop above 1"},
        {difference, floats, 1.3, 1, 0.5, 0, 1.0f, 1, 1.3f, "difference backdrop above 1, flag"},
        {difference, floats, -0.5, 0.5, 0, 0.25, 1.0f, 0, -0.2f, "difference negative ratio"},
        // Saturated where the stores kept the low bits (205 and 52429).
        {difference, floatsInto8, -0.5, 0.5, 0, 0.25, 1.0f, 0, 0, "difference -0.2 into 8 bits"},
        {difference, floatsInto16, -0.5, 0.5, 0, 0.25, 1.0f, 0, 0, "difference -0.2 into 16 bits"},
        {difference, floats, 0.2, 1, -1, 1, 1.0f, 0, 1.0, "difference negative layer"},
        {difference, floats, -1, 1, 0.3, 0.5, 1.0f, 0, 0.14999998f, "difference negative backdrop"},
        {difference, floats, 2, -0.5, 0.5, 0, 1.0f, 0, 2.0, "difference negative union"},
        {difference, floatsInto8, 2, -0.5, 0.5, 0, 1.0f, 0, 255, "difference 2 into 8 bits (was 254)"},
        {divide, 0, 100, 255, 200, 255, 1.0f, 0, 128, "divide 127.5 to even"},
        {divide, 0, 7, 255, 10, 255, 1.0f, 0, 179, "divide 7 / 10"},
        {divide, 0, 5, 255, 34, 255, 1.0f, 0, 37, "divide 5 / 34"},
        {divide, 0, 11, 255, 30, 255, 1.0f, 0, 93, "divide 11 / 30"},
        {divide, member(0, 0, 1, 0), 11, 255, 7710, 255, 1.0f, 0, 94, "divide 11 / 16-bit 7710"},
        {divide, 0, 200, 255, 100, 255, 1.0f, 0, 255, "divide b above s"},
        {divide, 0, 0, 255, 0, 255, 1.0f, 0, 255, "divide 0 / 0"},
        {divide, 0, 0, 255, 50, 255, 1.0f, 0, 0, "divide 0 / 50"},
        {divide, 0, 100, 255, 0, 128, 1.0f, 0, 178, "divide black layer, half alpha"},
        {divide, 0, 0, 255, 0, 100, 1.0f, 0, 100, "divide black over black: the layer alpha"},
        {divide, 0, 64, 255, 191, 255, 1.0f, 0, 85, "divide 64 / 191"},
        {divide, 0, 64, 255, 191, 255, 1.0f, 1, 0, "divide 64 / 191, flag"},
        {divide, 0, 191, 255, 64, 255, 1.0f, 0, 255, "divide 191 / 64"},
        {divide, 0, 191, 255, 64, 255, 1.0f, 1, 170, "divide 191 / 64, flag"},
        {divide, 0, 10, 128, 200, 128, 1.0f, 0, 74, "divide half alphas"},
        {divide, 0, 10, 128, 200, 128, 1.0f, 1, 70, "divide half alphas, flag"},
        {divide, 0, 1, 255, 2, 255, 1.0f, 0, 128, "divide 1 / 2"},
        {divide, 0, 1, 255, 2, 255, 1.0f, 1, 0, "divide 1 / 2, flag"},
        {divide, 0, 200, 255, 100, 255, 1.0f, 1, 165, "divide 200 / 100, flag"},
        {divide, 0, 100, 255, 200, 255, 1.0f, 1, 0, "divide 100 / 200, flag"},
        {divide, 0, 77, 255, 200, 0, 1.0f, 1, 77, "divide without layer, flag"},
        {divide, floatsInto8, kNaN, 1, 0.5, 1, 1.0f, 0, 255, "divide NaN"},
        {divide, floatsInto16, 0.5, 1, kNaN, 1, 1.0f, 1, 0, "divide NaN layer, flag"},
        {divide, floats, -0.5, 1, 0.0, 1, 1.0f, 0, -kInf, "divide by +0"},
        {divide, floatsInto8, -0.5, 1, 0.0, 1, 1.0f, 0, 0, "divide by +0 into 8 bits"},
        {divide, floats, -0.5, 1, -0.0, 1, 1.0f, 0, 1.0, "divide by -0"},
        {divide, floats, -0.5, 1, 0.5, 1, 1.0f, 0, -1.0, "divide negative backdrop"},
        // Saturated where the stores kept the low bits (1).
        {divide, floatsInto8, -0.5, 1, 0.5, 1, 1.0f, 0, 0, "divide -1 into 8 bits"},
        {divide, floatsInto16, -0.5, 1, 0.5, 1, 1.0f, 0, 0, "divide -1 into 16 bits"},
        {divide, floats, 2, 1, 4, 1, 1.0f, 0, 0.5, "divide 2 / 4"},
        {divide, floats, 0.5, 1, 0.25, 1, 1.0f, 0, 1.0, "divide 0.5 / 0.25"},
        {exclusion, 0, 47, 94, 249, 124, 1.0f, 0, 180, "exclusion 180.5 to even"},
        {exclusion, floats, 0.5, 1, 0.5, 1, 1.0f, 0, 0.5, "exclusion halves"},
        {exclusion, floats, 0, 1, 1, 1, 1.0f, 0, 1.0, "exclusion white layer, black backdrop"},
        {exclusion, floats, 1, 1, 1, 1, 1.0f, 0, 0.0, "exclusion white on white"},
        {exclusion, floats, 0, 1, 2, 1, 1.0f, 0, 1.0, "exclusion layer above 1"},
        {exclusion, floats, 0, 1, -1, 1, 1.0f, 0, -1.0, "exclusion negative layer"},
        {exclusion, floatsInto8, 0, 1, -1, 1, 1.0f, 0, 0, "exclusion negative layer into 8 bits"},
        {exclusion, floatsInto8, 0.5, 1, kNaN, 1, 1.0f, 0, 255, "exclusion NaN"},
        {exclusion, floatsInto8, 0.5, 1, kNaN, 1, 1.0f, 1, 0, "exclusion NaN, flag"},
        {exclusion, 0, 77, 200, 10, 0, 1.0f, 1, 77, "exclusion without layer, flag"},
        {exclusion, 0, 0, 0, 99, 200, 1.0f, 1, 99, "exclusion over nothing, flag"},
        {subtract, floats, 1, 1, 0, 1, 1.0f, 0, 1.0, "subtract 1 - 0"},
        {subtract, floatsInto16, 1, 1, 0, 1, 1.0f, 0, 65535, "subtract 1 - 0 into 16 bits"},
        {subtract, floats, 0.5, 1, 2, 1, 1.0f, 0, 0.0, "subtract layer above 1"},
        {subtract, floats, 1, 1, -0.5, 1, 1.0f, 0, 1.0, "subtract negative layer"},
        {subtract, floats, 0.5, 0, -1, 1, 1.0f, 0, -1.0, "subtract negative layer over nothing"},
        {subtract, floatsInto8, 0.5, 0, -1, 1, 1.0f, 0, 0, "subtract -1 into 8 bits"},
        {subtract, floatsInto8, kNaN, 1, 0.5, 1, 1.0f, 0, 255, "subtract NaN"},
        {subtract, floatsInto8, 0.5, 1, kNaN, 1, 1.0f, 1, 0, "subtract NaN layer, flag"},
        {subtract, 0, 77, 200, 10, 0, 1.0f, 1, 77, "subtract without layer, flag"},
        {subtract, 0, 0, 0, 99, 200, 1.0f, 0, 99, "subtract over nothing"},
    };
    // Each row runs through all 16 lanes of one step, and the label names the row that failed.
    for (const Row& row : rows)
        EXPECT_EQ(float(one(*row.mode, row.member, row.b, row.ab, row.s, row.la, row.opacity, row.complement)),
                  float(row.expected))
            << row.what;
    // A zero ratio is stored as +0, also from a -0 colour term.
    EXPECT_EQ(oneBits(*difference, floats, 0.5f, -0.0f, -0.0f, 0.5f), 0u);
    // Divide's quotients by zero are selected away; the control word stays
    // as it was (flags aside).
    const unsigned csr = _mm_getcsr() & ~0x3Fu;
    // 0.5 / 0 and 0 / 0 would give infinity and NaN; both rows must come out as 1. The six low
    // bits masked off in the control word are the exception flags, which such a division may set.
    // The remaining bits hold the exception masks, the rounding mode and the treatment of
    // subnormals, and a change there would alter later float code.
    EXPECT_EQ(one(*divide, floats, 0.5, 1, 0.0, 1), 1.0);
    EXPECT_EQ(one(*divide, floats, 0.0, 1, 0.0, 1), 1.0);
    EXPECT_EQ(_mm_getcsr() & ~0x3Fu, csr);
}

// Plus and screen at full alphas and opacity 1 over every pair of bytes,
// against the arithmetic of the modes themselves.
TEST_P(BlendModeKernels, PlusAndScreenIdentitiesOverEveryBytePair)
{
    // Built on the spot from the lane types instead of by position, so this test does not depend
    // on the order of the mode table.
    const Mode plus{"plus", &BlendModeKernel<PlusLanes>::member};
    const Mode screen{"screen", &BlendModeKernel<ScreenLanes>::member};
    for (int flag : {0, 1}) {
        // The same byte inputs with an 8-bit and with a 16-bit result. The latter is member 27,
        // and it shows the sum before it is rounded to a byte.
        Planes p8({0, 0, 0, 0}, 65536), p16({1, 0, 0, 0}, 65536);
        for (Planes* p : {&p8, &p16})
            for (int i = 0; i < 65536; ++i) {
                p->b.set(i, i & 255);
                p->s.set(i, i >> 8);
                p->ab.set(i, 255);
                p->la.set(i, 255);
            }
        // One run over all 65536 pairs of backdrop (low byte of the index) and layer (high byte).
        const BlockSize size{65536, 1};
        plus.member(0).kernel(&size, 16, 1.0f, flag, p8.r.data(), p8.b.data(), p8.ab.data(), p8.s.data(),
                              p8.la.data());
        plus.member(27).kernel(&size, 16, 1.0f, flag, p16.r.data(), p16.b.data(), p16.ab.data(), p16.s.data(),
                               p16.la.data());
        // Shared by the two scans below: the plus scan stops at 5 misses, the screen scan at 10,
        // so a broken plus still leaves room for screen failures to be reported.
        int misses = 0;
        for (int i = 0; i < 65536 && misses < 5; ++i) {
            const int b = i & 255, s = i >> 8;
            // With the flag the mode adds the complements: b + s - 255 at least 0.
            const int sum = flag ? std::max(b + s - 255, 0) : std::min(b + s, 255);
            // A byte times 257 is its 16-bit equivalent, as 255 * 257 = 65535. For 200 and 100
            // with the flag this is 257 * 300 - 65535 = 11565.
            const int wide = flag ? std::max(257 * (b + s) - 65535, 0) : std::min(257 * (b + s), 65535);
            misses += p8.r.get(i) != sum || p16.r.get(i) != wide;
            EXPECT_EQ(p8.r.get(i), sum) << "plus " << b << " + " << s << " flag " << flag;
            EXPECT_EQ(p16.r.get(i), wide) << "plus into 16 bits " << b << " + " << s << " flag " << flag;
        }
        // Overwrites the result plane of the plus run, which has been checked by now; the inputs
        // are unchanged.
        screen.member(0).kernel(&size, 16, 1.0f, flag, p8.r.data(), p8.b.data(), p8.ab.data(), p8.s.data(),
                                p8.la.data());
        for (int i = 0; i < 65536 && misses < 10; ++i) {
            const int b = i & 255, s = i >> 8;
            // 255·(b + s - bs/255) is never an odd multiple of 127.5: no ties.
            const int n = flag ? b * s : 255 * (b + s) - b * s;
            // Rounds n / 255 to the nearest integer without floats. For 200 and 100, n is 255 *
            // 300 - 20000 = 56500, or 221.57 after the division, and 113255 / 510 gives 222. With
            // the flag n is the product 20000, or 78.43, and 40255 / 510 gives 78.
            const int nearest = (2 * n + 255) / 510;
            misses += p8.r.get(i) != nearest;
            EXPECT_EQ(p8.r.get(i), nearest) << "screen " << b << ", " << s << " flag " << flag;
        }
    }
}

// Rows the modes' own arithmetic decides: rounding at halves, the groupings
// that move a byte, the kept backdrop, values outside 0..1 (saturated where
// a packing once kept the low bits) and NaN.
TEST_P(BlendModeKernels, GoldenRowsOfPlusAndScreen)
{
    const Mode plus{"plus", &BlendModeKernel<PlusLanes>::member};
    const Mode screen{"screen", &BlendModeKernel<ScreenLanes>::member};
    // Indices by type: 9, 18 and 26 store bytes, 27, 40, 45 and 53 store 16 bits, 54 and 80 store
    // floats.
    const int u8Wide = member(0, 1, 0, 0), u8Float = member(0, 2, 0, 0), u8AllFloat = member(0, 2, 2, 2);
    const int u16Bytes = member(1, 0, 0, 0), u16All = member(1, 1, 1, 1), u16Float = member(1, 2, 0, 0),
              u16AllFloat = member(1, 2, 2, 2);
    const int fBytes = member(2, 0, 0, 0), fAll = member(2, 2, 2, 2);
    struct Row {
        const Mode* mode;
        int member;
        double b, ab, s, la;
        float opacity;
        int complement;
        double expected;
        const char* what;
    };
    // The pairs at opacity 0 separate the two ways a backdrop gets through. With a full alpha 129
    // is composed: 129 / 257 = 0.502 rounds to 1. With alpha 0 the union is 0 and it is kept by
    // floor((129 + 127) / 257) = 0. In the same way 65407 gives 255 composed and 254 kept.
    const Row rows[] = {
        {&plus, 0, 100, 255, 100, 255, 1.0f, 0, 200, "plus"},
        {&plus, 0, 100, 255, 100, 255, 0.5f, 0, 150, "plus half opacity"},
        {&plus, 0, 200, 255, 100, 255, 0.5f, 0, 228, "plus half opacity, capped sum"},
        {&plus, 0, 128, 255, 128, 255, 0.5f, 0, 192, "plus half opacity 128 + 128"},
        {&plus, 0, 4, 255, 1, 255, 0.5f, 0, 4, "plus 4.5 to even (the scalar loop 5)"},
        {&plus, 0, 2, 255, 1, 255, 0.5f, 0, 3, "plus just above 2.5"},
        {&plus, 0, 77, 255, 200, 0, 1.0f, 1, 77, "plus without layer alpha, flag"},
        {&plus, 0, 77, 0, 200, 255, 1.0f, 1, 200, "plus over nothing, flag"},
        {&plus, u8Wide, 129, 65535, 3, 255, 0.0f, 0, 1, "plus opacity 0: 129 composed"},
        {&plus, u8Wide, 65407, 65535, 3, 255, 0.0f, 0, 255, "plus opacity 0: 65407 composed"},
        {&plus, u8Wide, 129, 0, 3, 255, 0.0f, 0, 0, "plus opacity 0: 129 kept"},
        {&plus, u8Wide, 65407, 0, 3, 255, 0.0f, 0, 254, "plus opacity 0: 65407 kept"},
        {&plus, u8Wide, 129, 0, 3, 255, 0.0f, 1, 1, "plus opacity 0: 129 kept, flag"},
        {&plus, u8AllFloat, -0.25, 1, 0.0, 1, 1.0f, 0, 0, "plus negative sum saturates (was 192)"},
        {&plus, u8AllFloat, -0.004, 1, 0.0, 1, 1.0f, 0, 0, "plus -1.02 saturates (was 255)"},
        {&plus, u8AllFloat, 1.5, 1, 0.0, 1, 1.0f, 0, 255, "plus float above 1"},
        {&plus, u8AllFloat, 0.5, 1, 0.75, 1, 1.0f, 0, 255, "plus float sum above 1"},
        {&plus, u8AllFloat, kNaN, 1, 0.5, 1, 1.0f, 0, 255, "plus NaN backdrop"},
        {&plus, u8AllFloat, 1.5, 1, 0.0, 1, 1.0f, 1, 127, "plus float above 1, flag"},
        {&plus, u8AllFloat, 0.5, 1, 0.75, 1, 1.0f, 1, 64, "plus float, flag"},
        {&plus, u8AllFloat, kNaN, 1, 0.5, 1, 1.0f, 1, 0, "plus NaN backdrop, flag"},
        {&plus, u8Float, 0.5, 0, 9, 0, 1.0f, 0, 128, "plus kept 0.5"},
        {&plus, u8Float, 1.5, 0, 9, 0, 1.0f, 0, 255, "plus kept 1.5 (was 126)"},
        {&plus, u8Float, -0.004, 0, 9, 0, 1.0f, 0, 0, "plus kept -0.004 (was 255)"},
        {&plus, u8Float, 200.0, 0, 9, 0, 1.0f, 0, 255, "plus kept 200"},
        {&plus, u8Float, 1.5, 0, 9, 0, 1.0f, 1, 255, "plus kept 1.5, flag (was 127)"},
        {&plus, u8Float, -0.004, 0, 9, 0, 1.0f, 1, 0, "plus kept -0.004, flag (was 255)"},
        {&plus, u16Bytes, 100, 255, 100, 255, 1.0f, 0, 51400, "plus into 16 bits"},
        {&plus, u16Bytes, 200, 255, 100, 255, 1.0f, 1, 11565, "plus into 16 bits, flag"},
        {&plus, u16Bytes, 100, 255, 100, 255, 0.5f, 0, 38550, "plus into 16 bits, half opacity"},
        {&plus, u16Bytes, 0, 0, 100, 255, 1.0f, 0, 25700, "plus into 16 bits over nothing"},
        {&plus, u16Bytes, 128, 255, 100, 0, 1.0f, 0, 32896, "plus into 16 bits without layer"},
        {&plus, u16All, 30000, 65535, 30000, 65535, 1.0f, 0, 60000, "plus 16-bit"},
        {&plus, u16All, 40000, 65535, 30000, 65535, 1.0f, 0, 65535, "plus 16-bit capped"},
        {&plus, u16All, 40000, 65535, 30000, 65535, 1.0f, 1, 4465, "plus 16-bit, flag"},
        {&plus, u16AllFloat, 0.25, 1, 0.5, 1, 1.0f, 0, 49151, "plus float into 16 bits"},
        {&plus, u16AllFloat, 0.25, 1, 0.5, 1, 1.0f, 1, 0, "plus float into 16 bits, flag"},
        {&plus, u16AllFloat, 0.5, 1, 0.5, 0.5, 1.0f, 0, 49151, "plus float into 16 bits, half layer"},
        {&plus, u16AllFloat, -0.5, 1, -0.5, 1, 1.0f, 0, 0, "plus r = -1 saturates (was 1)"},
        {&plus, u16AllFloat, kNaN, 1, 0.5, 1, 1.0f, 1, 0, "plus NaN into 16 bits, flag"},
        {&plus, u16Float, 0.5, 0, 9, 0, 1.0f, 1, 32767, "plus kept 0.5 into 16 bits, flag"},
        {&plus, u16Float, 1.5, 0, 9, 0, 1.0f, 0, 65535, "plus kept 1.5 into 16 bits (was 32766)"},
        {&plus, u16Float, -0.25, 0, 9, 0, 1.0f, 0, 0, "plus kept -0.25 into 16 bits (was 49152)"},
        {&plus, fAll, 0.25, 1, 0.5, 1, 1.0f, 0, 0.75, "plus float"},
        {&plus, fBytes, 200, 255, 200, 255, 1.0f, 0, 1.0, "plus bytes into float, capped"},
        {&plus, fBytes, 200, 255, 200, 255, 1.0f, 1, 0.56862741708755493, "plus bytes into float, flag"},
        {&plus, fBytes, 255, 255, 255, 255, 1.0f, 1, 1.0, "plus white into float, flag"},
        {&plus, fAll, 0.5, 1, 0.25, 1, 0.5f, 0, 0.625, "plus float, half opacity"},
        {&plus, fAll, 0.25, 1, -0.5, 1, 1.0f, 0, -0.25, "plus negative sum kept (no floor)"},
        {&plus, fAll, 0.5, 1, kNaN, 0, 1.0f, 0, 1.0, "plus NaN layer without alpha"},
        {&plus, fAll, 0.5, 1, kInf, 0, 1.0f, 1, 0.0, "plus infinite layer without alpha, flag"},
        {&screen, 0, 200, 128, 100, 255, 0.5f, 0, 174, "screen"},
        {&screen, 0, 200, 128, 100, 255, 0.5f, 1, 126, "screen, flag"},
        {&screen, 0, 0, 255, 255, 128, 1.0f, 0, 128, "screen half layer alpha"},
        {&screen, 0, 254, 128, 254, 255, 1.0f, 0, 255, "screen grouping: 254.50002"},
        {&screen, 0, 127, 64, 235, 255, 1.0f, 0, 237, "screen grouping: 237.49997"},
        {&screen, u8Wide, 51400, 65535, 100, 255, 1.0f, 0, 222, "screen 16-bit backdrop"},
        {&screen, u8Wide, 129, 65535, 100, 255, 0.0f, 0, 1, "screen opacity 0: 129 composed"},
        {&screen, u8Float, 1.5, 0, 9, 0, 1.0f, 0, 255, "screen kept 1.5 (was 126)"},
        {&screen, u8Float, 1.5, 0, 9, 0, 1.0f, 1, 255, "screen kept 1.5, flag (was 127)"},
        {&screen, u8Float, -0.5, 1, 9, 0, 1.0f, 0, 0, "screen -0.5 composed (was 128)"},
        {&screen, u8Float, 2.0, 1, 9, 0, 1.0f, 0, 255, "screen 2.0 composed"},
        {&screen, member(0, 0, 2, 2), 100, 255, 1.5, 1.0, 1.0f, 0, 255, "screen layer 1.5"},
        {&screen, member(0, 0, 2, 2), 100, 255, -0.25, 1.0, 1.0f, 0, 61, "screen layer -0.25"},
        {&screen, member(0, 0, 0, 2), 100, 255, 50, 2.0, 1.0f, 0, 161, "screen layer alpha 2"},
        {&screen, member(0, 0, 2, 2), 100, 0, 2.0, -1.0, 1.0f, 0, 255, "screen v = 2 saturates (was 254)"},
        {&screen, u8AllFloat, kNaN, 1, 0.5, 1, 1.0f, 0, 255, "screen NaN composed"},
        {&screen, u8AllFloat, kNaN, 1, 0.5, 1, 1.0f, 1, 0, "screen NaN composed, flag"},
        {&screen, u8AllFloat, kNaN, 0, 0.5, 0, 1.0f, 0, 0, "screen NaN kept"},
        {&screen, u8AllFloat, kNaN, 0, 0.5, 0, 1.0f, 1, 255, "screen NaN kept, flag"},
        {&screen, u16Bytes, 200, 0, 9, 0, 1.0f, 1, 51400, "screen kept byte into 16 bits"},
        {&screen, u16Float, 0.3, 0, 9, 0, 1.0f, 0, 19660, "screen kept 0.3 into 16 bits"},
        {&screen, u16Float, 0.3, 0, 9, 0, 1.0f, 1, 19661, "screen kept 0.3 into 16 bits, flag"},
        {&screen, u16Bytes, 100, 128, 50, 200, 0.5f, 0, 24306, "screen into 16 bits"},
        {&screen, u16Bytes, 100, 128, 50, 200, 0.5f, 1, 16268, "screen into 16 bits, flag"},
        {&screen, u16All, 0, 65535, 30000, 65535, 1.0f, 0, 30000, "screen 16-bit over black"},
        {&screen, u16All, 30000, 65535, 30000, 65535, 1.0f, 0, 46267, "screen 16-bit"},
        {&screen, u16All, 30000, 65535, 30000, 65535, 1.0f, 1, 13733, "screen 16-bit, flag"},
        {&screen, u16Bytes, 1, 255, 192, 255, 1.0f, 0, 49408, "screen 49407.49 in single precision"},
        {&screen, u16AllFloat, 0, 1, 0.3, 1, 1.0f, 0, 19660, "screen 19660.5 to even"},
        {&screen, u16AllFloat, 0.5, 1, -3, 1, 1.0f, 0, 0, "screen r = -1 saturates (was 1)"},
        {&screen, u16AllFloat, 2.0, 0, 9, 0, 1.0f, 0, 65535, "screen kept 2 (was 65534)"},
        {&screen, u16AllFloat, -0.5, 0, 9, 0, 1.0f, 0, 0, "screen kept -0.5 (was 32768)"},
        {&screen, u16AllFloat, 0.5, -0.5, 0.5, 0, 1.0f, 0, 65535, "screen negative union"},
        {&screen, u16AllFloat, 0.835988461971283, 0.6181564927101135, 0.5, 1, 0.0f, 0, 54786,
         "screen opacity 0 over a float backdrop"},
        {&screen, u16AllFloat, kNaN, 1, 0.5, 1, 1.0f, 0, 65535, "screen NaN into 16 bits"},
        {&screen, u16AllFloat, kNaN, 0, 0.5, 0, 1.0f, 1, 65535, "screen NaN kept into 16 bits, flag"},
        {&screen, fBytes, 128, 255, 64, 255, 1.0f, 0, 0.626958906650543212890625, "screen into float"},
        {&screen, fBytes, 128, 255, 64, 255, 1.0f, 1, 0.1259822845458984375, "screen into float, flag"},
        {&screen, fBytes, 0, 30, 5, 165, 1.0f, 0, 0.0184254609048366546630859375, "screen grouping into float"},
        {&screen, fBytes, 200, 128, 100, 255, 0.5f, 0, 0.682545363903045654296875, "screen half opacity"},
        {&screen, member(2, 1, 1, 1), 32768, 65535, 16384, 65535, 1.0f, 0, 0.62500762939453125,
         "screen 16-bit into float"},
        {&screen, member(2, 1, 0, 0), 40000, 30000, 100, 200, 0.75f, 0, 0.573729574680328369140625,
         "screen mixed into float"},
        {&screen, fBytes, 96, 255, 255, 255, 1.0f, 0, 0.999999940395355224609375, "screen white layer over 96"},
        {&screen, fBytes, 7, 3, 100, 255, 0.0f, 0, 0.02745098434388637542724609375, "screen opacity 0 composed"},
        {&screen, fAll, 2.0, 1, 0.5, 1, 1.0f, 0, 1.0, "screen above 1"},
        {&screen, fAll, -0.5, 1, 0.0, 1, 1.0f, 0, -0.5, "screen below 0"},
        {&screen, fAll, 0.25, -1.0, 0.9, 0.5, 1.0f, 0, 0.25, "screen alphas that cancel"},
        {&screen, fAll, 0.5, 1, kNaN, 0, 1.0f, 1, 0.0, "screen NaN layer without alpha, flag"},
    };
    // The rows are independent: each call of one() builds its own planes, so their order does not
    // matter.
    for (const Row& row : rows)
        EXPECT_EQ(float(one(*row.mode, row.member, row.b, row.ab, row.s, row.la, row.opacity, row.complement)),
                  float(row.expected))
            << row.what;
}

TEST_P(BlendModeKernels, FloatResultsKeepTheBitsTheyMust)
{
    // Member 80, the one with float planes throughout, as oneBits requires.
    const int all = member(2, 2, 2, 2);
    // The quotient -inf / inf is the processor's default NaN.
    EXPECT_EQ(oneBits(kMultiply, all, -1.0f, -1.0f, -1.0f, kInf), 0xFFC00000u);
    EXPECT_EQ(oneBits(kMultiply, all, -1.0f, -1.0f, -1.0f, kInf, 1), 0u);
    // Passed through bit for bit; with the flag 1 - (1 - x) quiets a NaN.
    EXPECT_EQ(oneBits(kDarken, all, kSignallingNaN, 0.0f, 0.5f, 0.0f), floatBits(kSignallingNaN));
    // The expected value is the input with its quiet bit set, 0x7FA00001 becoming 0x7FE00001: the
    // subtraction keeps the payload. Without the flag there must be no arithmetic at all, or the
    // signalling NaN would not survive.
    EXPECT_EQ(oneBits(kDarken, all, kSignallingNaN, 0.0f, 0.5f, 0.0f, 1), floatBits(kSignallingNaN) | 0x00400000u);
    // The sign of a kept -0 survives without the flag. With it, 1 - (1 - (-0)) is 1 - 1, which is
    // +0, as the next row expects.
    EXPECT_EQ(oneBits(kColourBurn, all, -0.0f, 0.0f, 0.5f, 0.0f), 0x80000000u);
    EXPECT_EQ(oneBits(kColourBurn, all, -0.0f, 0.0f, 0.5f, -0.0f, 1), 0u);
    // A value that only a bitwise copy preserves: 1 - 2^-25 lies halfway between two floats and
    // rounds to 1, so the flag's double complement would return 0.
    EXPECT_EQ(oneBits(kMultiply, all, 0x1p-25f, 0.0f, 0.5f, 0.0f), floatBits(0x1p-25f));
    // 8-bit and 16-bit backdrops into float.
    EXPECT_EQ(one(kMultiply, member(2, 0, 0, 0), 1, 0, 0, 0), double(bitsToFloat(0x3B808081u)));
    // This is 257 / 65536 and not 1/255. The flag starts from the complemented byte 254, and 254 *
    // 0.0039215689 rounds to a float just below 1, whose distance from 1 is a multiple of 2^-24.
    // Computing 1 - (1 - 1/255) from the byte 1 would give another last digit.
    EXPECT_EQ(one(kMultiply, member(2, 0, 0, 0), 1, 0, 0, 0, 1.0f, 1), 0.0039215087890625);
    // The complement 65534 times the float nearest 1/65535 rounds to 1 - 2^-16, which leaves
    // exactly 2^-16.
    EXPECT_EQ(one(kMultiply, member(2, 1, 0, 0), 1, 0, 0, 0, 1.0f, 1), 0x1p-16);
    // Without the flag a stored 1 gives the scale factor itself, here the float nearest 1/65535.
    EXPECT_EQ(one(kMultiply, member(2, 1, 0, 0), 1, 0, 0, 0), double(bitsToFloat(0x37800080u)));
}

TEST_P(BlendModeKernels, StreamingAndPlainStoresGiveTheSameValues)
{
    Filler filler;
    for (const Mode& mode : kModes)
        for (int i : {0, 13, 40, 80}) {
            Planes p(codesOf(i), 4096);
            filler.fill(p.b, p.ab, p.s, p.la, 4096);
            const BlockSize size{64, 64};
            Plane plain = p.r, streamed = p.r;
            mode.member(i).kernel(&size, 16, 0.7f, 1, plain.data(), p.b.data(), p.ab.data(), p.s.data(),
                                  p.la.data());
            // A switch outside the kernel call, so it must be turned on after the plain run and
            // off again below. If it stayed on, the tests that follow would run with streaming
            // stores as well.
            setStreamingStores(true);
            mode.member(i).kernel(&size, 16, 0.7f, 1, streamed.data(), p.b.data(), p.ab.data(), p.s.data(),
                                  p.la.data());
            // Always reached, since nothing between the two settings leaves the loop. It comes
            // before the comparison, which reads the streamed plane.
            setStreamingStores(false);
            expectSamePlanes(plain, streamed, memberName(mode, i) + " streamed");
        }
}

TEST_P(BlendModeKernels, MembersOutsideTheTableAreEmpty)
{
    for (const Mode& mode : kModes)
        for (int i : {-1, 81}) {
            EXPECT_EQ(mode.member(i).kernel, nullptr);
            EXPECT_EQ(mode.member(i).plain, nullptr);
        }
}

namespace {

// The kernels' lane arithmetic written out from the formulas, one rounding
// per operation, apart from the rules the kernels share: darken, hard light,
// overlay and soft light at opacity 1 with the flag clear.
enum class Term { Darken, HardLight, Overlay, SoftLight };

float unitOf(int code, double v)
{
    // The factors are the floats nearest 1/255 and 1/65535, and the value is multiplied, not
    // divided, since the two can differ in the last bit. Full values still come out exactly: 255
    // and 65535 times their factors both round to 1, so a full alpha leaves 1 - alpha at 0.
    return code == 0 ? float(v) * 0.0039215689f : code == 1 ? float(v) * 1.5259022e-05f : float(v);
}

// Returns the colour still weighted by the alphas; laneResult divides it by their union. Each
// intermediate is a float and the parentheses fix the order of additions, so regrouping a sum can
// move the last bit and with it a row that lies near a rounding limit.
float composedColour(Term term, float b, float s, float ab, float as)
{
    switch (term) {
    case Term::Darken: {
        const float bab = b * ab, sa = s * as;
        // The parts that only one side covers: u is the layer where the backdrop is missing, t the
        // backdrop where the layer is missing. Both vanish at full alphas.
        const float u = (1.0f - ab) * sa, t = (1.0f - as) * bab;
        const float p = as * bab, q = ab * sa;
        // The order of this test decides for NaN. With a backdrop of -inf and a layer alpha of 0,
        // p is 0 * -inf, a NaN; the comparison is false and q, the layer's product, is taken.
        // std::min(p, q) would return the NaN instead.
        const float m = p < q ? p : q;
        return (u + t) + m;
    }
    case Term::HardLight:
    case Term::Overlay: {
        // Layer and backdrop weighted by their alphas, and the product of the alphas, which is the
        // share covered by both.
        const float S = as * s, V = ab * b, P = as * ab;
        const bool hard = term == Term::HardLight;
        // Hard light decides by the layer and overlay by the backdrop; apart from that the two are
        // the same formula. The chosen side is doubled before it is multiplied, which matters
        // among the subnormals.
        const float T = (hard ? S : V) * 2.0f;
        // With S = 3 * 2^-76 and V = 2^-74 the doubled S gives exactly 3 units of 2^-149. Doubling
        // the product afterwards would start from 1.5 units, round to 2 and end at 4.
        const float x1 = T * (hard ? V : S);
        // Comparing the doubled colour with its alpha asks whether the unweighted colour is below
        // one half, without a division. Below it the product counts, otherwise the screen form. At
        // equality both arms describe the same value, but they may round differently, so the
        // strict test has to match the kernels.
        const float x = T < (hard ? as : ab) ? x1 : P - ((ab - V) * (as - S)) * 2.0f;
        return ((1.0f - ab) * S + (1.0f - as) * V) + x;
    }
    case Term::SoftLight: {
        const float P = b * ab, Q = as * s;
        // M is negative for a layer below one half and 0 exactly at it. E and F carry M with the
        // backdrop's alpha and then with its colour, and the three arms below share them.
        const float M = (2.0f * Q) - as, E = M * ab, F = E * b;
        float T;
        // At M = 0 the test fails and the layer goes on to the other arms. With a negative
        // backdrop of alpha 0 the second test fails too, 0 not being less than 0, and the root of
        // -0.5 is a NaN. That NaN decides two rows of the test below.
        if (M < 0.0f)
            T = (1.0f - b) * F;
        else if ((4.0f * P) < ab)
            T = ((((16.0f * b) + 4.0f) * (b - 1.0f)) + 7.0f) * F;
        else
            T = (std::sqrt(b) - b) * E;
        // For a backdrop of 0.25 under 0.75 at full alphas M is 0.5, and 4P is 1, not less than 1,
        // so the root arm gives (0.5 - 0.25) * 0.5 = 0.125. Adding the backdrop's 0.25 gives
        // 0.375, and the two uncovered parts are 0.
        return (T + (as * P)) + (((1.0f - as) * P) + ((1.0f - ab) * Q));
    }
    }
    // Not reached for the four terms above, each of which returns from its case.
    return 0.0f;
}

// The stored result of one lane: the ratio limited to 1, then 8 bits to
// nearest (ties to even, saturated, NaN 0) or the float itself.
double laneResult(Term term, Codes c, double b, double ab, double s, double la)
{
    // Opacity is taken as 1, so the layer alpha enters unscaled.
    const float fab = unitOf(c.b, ab), fas = unitOf(c.l, la);
    // The union of the two alphas. Rows must be chosen so that it is not 0: the kept backdrop of a
    // transparent lane is not modelled here, and such a row would get the value 1 from the test
    // below.
    const float ar = (fas + fab) - fas * fab;
    const float co = composedColour(term, unitOf(c.b, b), unitOf(c.c, s), fab, fas);
    // Also the rule for NaN: a NaN colour is not less than the union, so the ratio is 1, which is
    // stored as 255 in a byte.
    const float v = co < ar ? co / ar : 1.0f;
    // Beside float only the 8-bit store is modelled. A member with a 16-bit result would be scaled
    // by 255 here, so the rows use none.
    if (c.d == 2)
        return v;
    const float scaled = v * 255.0f;
    // Written as a negation so that a NaN ratio, for example -inf / inf, also ends at 0, along
    // with zero and negative values.
    if (!(scaled > 0.0f))
        return 0;
    // Under the default rounding mode a half goes to the even neighbour, so 0.5 * 255 = 127.5
    // gives 128. The limit is tested first, which leaves the rounding a value between 0 and 255.
    return scaled >= 255.0f ? 255 : double(std::nearbyint(scaled));
}

} // namespace

// Rows where the kernels' tests and groupings decide: a NaN backdrop product
// in darken, the strict arm tests of soft light, the doubled side of hard
// light and overlay among the subnormals, beside ordinary values. Both the
// SSE2 kernel and the portable form give the formulas' value.
TEST_P(BlendModeKernels, FormulaRowsOfDarkenLightAndSoftLight)
{
    // Modes by position in the table; each must go with the Term of its rows, as nothing else ties
    // the two together.
    const Mode& darken = kModes[1];
    const Mode& hardLight = kModes[5];
    const Mode& overlay = kModes[6];
    const Mode& softLight = kModes[13];
    // Exact floats whose product is 3 * 2^-150, one and a half units of the smallest subnormal.
    // Doubling before or after the multiplication therefore gives different results.
    const double tiny = std::ldexp(1.0, -74), tiny3 = 3 * std::ldexp(1.0, -76);
    struct Row {
        const Mode* mode;
        Term term;
        int member;
        double b, ab, s, la;
        double part; // the value the formulas give, worked by hand; NaN: not worked
        const char* what;
    };
    // Rows with a number in the column before the label have been worked out by hand as well. In
    // the first one the weighted backdrop is -inf, the smaller product falls to the layer's 0, and
    // -inf over a union of 0.5 stays -inf.
    const Row rows[] = {
        {&darken, Term::Darken, 80, -kInf, 0.5, 0, 0, -kInf, "darken: NaN backdrop product takes the layer's"},
        {&darken, Term::Darken, member(0, 2, 2, 2), -kInf, 0.5, 0, 0, 0, "darken: the same into 8 bits"},
        {&darken, Term::Darken, 0, 200, 255, 100, 255, 100, "darken: the darker"},
        {&darken, Term::Darken, 0, 249, 1, 120, 128, 120, "darken: partial cover"},
        {&softLight, Term::SoftLight, member(0, 2, 0, 0), -0.5, 0, 200, 255, 255,
         "soft light: 4P < ab is strict (root of a negative backdrop)"},
        {&softLight, Term::SoftLight, member(0, 2, 2, 0), -0.5, 0, 0.5, 255, 255,
         "soft light: M < 0 is strict (M = 0 takes the root)"},
        {&softLight, Term::SoftLight, 0, 100, 255, 200, 255, kNaN, "soft light: root arm"},
        {&softLight, Term::SoftLight, 0, 30, 255, 200, 255, kNaN, "soft light: cubic arm"},
        {&softLight, Term::SoftLight, 0, 100, 255, 60, 255, kNaN, "soft light: linear arm"},
        {&softLight, Term::SoftLight, 80, 0.25, 1, 0.75, 1, kNaN, "soft light: quarter backdrop"},
        {&hardLight, Term::HardLight, 80, tiny, 1, tiny3, 1, 3 * std::ldexp(1.0, -149),
         "hard light: (2S)·V among the subnormals"},
        {&overlay, Term::Overlay, 80, tiny3, 1, tiny, 1, 3 * std::ldexp(1.0, -149),
         "overlay: (2V)·S among the subnormals"},
        {&hardLight, Term::HardLight, member(0, 1, 0, 0), 10000, 65535, 200, 255, 162, "hard light 10000/200"},
        {&hardLight, Term::HardLight, member(0, 1, 0, 0), 50000, 65535, 60, 255, 92, "hard light 50000/60"},
        {&hardLight, Term::HardLight, member(0, 1, 0, 0), 20000, 65535, 127, 255, 78, "hard light below half"},
        {&hardLight, Term::HardLight, member(0, 1, 0, 0), 20000, 65535, 128, 255, 79, "hard light at half"},
        {&hardLight, Term::HardLight, member(0, 1, 0, 0), 10000, 65535, 200, 128, 101, "hard light partial"},
        {&overlay, Term::Overlay, member(0, 1, 0, 0), 10000, 65535, 200, 255, 61, "overlay 10000/200"},
        {&overlay, Term::Overlay, member(0, 1, 0, 0), 50000, 65535, 60, 255, 163, "overlay 50000/60"},
        {&overlay, Term::Overlay, member(0, 1, 0, 0), 32767, 65535, 100, 255, 100, "overlay below half"},
        {&overlay, Term::Overlay, member(0, 1, 0, 0), 50000, 65535, 60, 128, 178, "overlay partial"},
    };
    for (const Row& row : rows) {
        const Codes c = codesOf(row.member);
        const double want = laneResult(row.term, c, row.b, row.ab, row.s, row.la);
        // Holds the formulas written above against the hand-worked value, so a slip in them cannot
        // pass just because a kernel agrees with it. A NaN in the row means there is no such value
        // and this check is skipped.
        if (!std::isnan(row.part))
            EXPECT_EQ(float(want), float(row.part)) << row.what << ": the formulas, worked apart";
        const BlendModeMember m = row.mode->member(row.member);
        // Both forms are measured against the formulas rather than against each other, which would
        // miss an error they share. Each gets new planes, so the second cannot pass on what the
        // first one stored.
        for (const ErasedBlendKernel fn : {m.kernel, m.plain}) {
            Planes p(c, 64);
            for (int k = 0; k < 16; ++k) {
                p.b.set(k, row.b);
                p.ab.set(k, row.ab);
                p.s.set(k, row.s);
                p.la.set(k, row.la);
            }
            const BlockSize size{16, 1};
            // Opacity 1 and the flag clear, the one setting the written-out formulas cover.
            fn(&size, 16, 1.0f, 0, p.r.data(), p.b.data(), p.ab.data(), p.s.data(), p.la.data());
            EXPECT_EQ(float(p.r.get(0)), float(want)) << row.what << (fn == m.kernel ? " (kernel)" : " (portable)");
        }
    }
}

// Runs every test of the suite twice, with false for the SSE2 forms and true for the AVX2 forms.
INSTANTIATE_TEST_SUITE_P(Forms, BlendModeKernels, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The name becomes the suffix of each test, which makes it possible
                             // to filter for one form. It may contain only letters, digits and
                             // underscores, and the two must differ.
                             return std::string(info.param ? "Avx2" : "Sse2");
                         });

} // namespace BlendModeKernelTests
