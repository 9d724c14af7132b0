// The Normal blend: the constant check, the opacity forms, the factory, the
// block function's six cases for 8-bit, 16-bit and float results, the vector
// path against the scalar loop, each member reaching the kernel of its own
// types, and whole channels against a double reference.

#include "ChannelHelpers.h"
#include "OperationHarness.h"
#include "support/LogCapture.h"

#include "processing/ApplyProcessing.h"
#include "processing/BlendOperation.h"
#include "processing/simd/VectorKernels.h"
#include "storage/DataChannel.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <emmintrin.h>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

using Types = std::array<int, 4>; // result, backdrop (colour and alpha), layer colour, layer alpha

// The backdrop type is passed twice because its colour and alpha must share one; the factory
// throws when they differ.
ProcessingPtr blend(const Types& t)
{
    return createProcessing_blend(t[0], t[1], t[1], t[2], t[3]);
}

// The cast is unchecked, so it holds only for operations made by createProcessing_blend. The
// reference is good for as long as the operation lives.
BlendProcessing& state(ProcessingPtr& op)
{
    return static_cast<BlendProcessing&>(*op);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

// The answers read as follows in the table: 1 keeps the backdrop, 3 takes the layer, 0 leaves the
// elements to be computed by the stored case, and -1 lets one computed element fill the result.
// Rows answering 1 or 3 expect a stored case of 0.
TEST(BlendOperation, ConstantCheckAnswersAndStoredCases)
{
    struct Case {
        float opacity;
        // A dot marks a source that varies; any other character in its position marks it uniform.
        const char* uniform; // which of backdrop colour, backdrop alpha, layer colour, layer alpha are uniform
        double ab, la;       // their values on the 8-bit scale when uniform
        int answer;
        int tileCase;
    };
    // Where work remains, the stored case follows from what is known. An opaque uniform backdrop
    // alpha gives 4 when the layer alpha is uniform too, else 3 at full opacity and 5 below it.
    // Without it, a uniform layer alpha gives 1, else the case is 2 at full opacity and 0 below
    // it.
    const Case cases[] = {
        {0.0f, "abcd", 128, 128, 1, 0},   // opacity 0 keeps the backdrop
        {1.0f, ".b..", 0, 0, 3, 0},       // transparent backdrop takes the layer
        {0.5f, ".b.d", 0, 0, 3, 0},       // whatever the layer alpha
        {0.5f, ".b.d", 255, 0, 1, 0},     // transparent layer over an opaque backdrop
        {1.0f, ".b.d", 255, 255, 3, 0},   // opaque layer at full opacity
        {0.5f, ".b.d", 255, 255, 0, 4},   // opaque layer below full opacity
        {1.0f, ".b.d", 255, 128, 0, 4},
        {1.0f, "abcd", 255, 128, -1, 4},  // all four uniform: one element fills
        {1.0f, ".b..", 255, 0, 0, 3},
        {0.5f, ".b..", 255, 0, 0, 5},
        {0.5f, "...d", 0, 0, 1, 0},
        {1.0f, "...d", 0, 255, 3, 0},
        {0.5f, "...d", 0, 255, 0, 1},
        {0.5f, ".b.d", 128, 128, 0, 1},
        {1.0f, "abcd", 128, 128, -1, 1},
        {0.5f, ".b..", 128, 0, 0, 0},
        {1.0f, ".b..", 128, 0, 0, 2},
        {1.0f, "....", 0, 0, 0, 2},
        {0.5f, "....", 0, 0, 0, 0},
        // One source that varies is computed element by element, never filled.
        {1.0f, "a.cd", 0, 128, 0, 1}, // the backdrop alpha
        {0.5f, "a.cd", 0, 128, 0, 1},
        {1.0f, ".bcd", 128, 128, 0, 1}, // the backdrop colour
        {1.0f, "ab.d", 128, 128, 0, 1}, // the layer colour
        {1.0f, ".bcd", 255, 128, 0, 4},
        {1.0f, "ab.d", 255, 128, 0, 4},
    };
    // The same table must hold for 8-bit, mixed and float operands, since the alphas are converted
    // to each operand's own scale.
    for (const Types& t : {Types{-1, -1, -1, -1}, Types{-2, -2, -1, -3}, Types{-3, -3, -3, -3}}) {
        for (const Case& c : cases) {
            ProcessingPtr op = blend(t);
            op->setOpacity(c.opacity);
            // Both colours use one 8-bit value whatever types are under test, so no expected
            // answer may depend on what a colour holds, only on whether it is uniform.
            const Value colour(-1, 7), ab(t[1], level(t[1], int(c.ab))), la(t[3], level(t[3], int(c.la)));
            // A null pointer tells the check that the source varies over the block.
            const void* u[4] = {c.uniform[0] != '.' ? colour.get() : nullptr,
                                c.uniform[1] != '.' ? ab.get() : nullptr,
                                c.uniform[2] != '.' ? colour.get() : nullptr,
                                c.uniform[3] != '.' ? la.get() : nullptr};
            const std::string what =
                std::to_string(t[1]) + " " + c.uniform + " o=" + std::to_string(c.opacity);
            // The check must run before the stored case is read, because it is the call that
            // stores it. Each row has a new operation, so no case carries over from the row
            // before.
            EXPECT_EQ(op->checkConstant5(u[0], u[1], u[2], u[3]), c.answer) << what;
            EXPECT_EQ(state(op).tileCase(), c.tileCase) << what;
        }
    }
    // In the 8-bit opacity form 0.001 counts as 0 and 0.999 as full; in
    // the 16-bit and float forms neither does.
    const Value opaque(-1, 255);
    // On the 8-bit scale 0.001 * 255 = 0.255 rounds to 0 and 0.999 * 255 = 254.7 rounds to 255. On
    // the 16-bit scale they are about 65.5 and 65469.5, clear of both ends.
    for (const Types& t : {Types{-1, -1, -1, -1}, Types{-1, -1, -1, -2}}) {
        // The two type sets differ only in the layer alpha, so it is that type which decides the
        // opacity form here.
        const bool eightBit = t[3] == -1;
        const Value la(t[3], level(t[3], 255));
        ProcessingPtr op = blend(t);
        op->setOpacity(0.001f);
        EXPECT_EQ(op->checkConstant5(nullptr, nullptr, nullptr, nullptr), eightBit ? 1 : 0);
        op->setOpacity(0.999f);
        EXPECT_EQ(op->checkConstant5(nullptr, opaque.get(), nullptr, la.get()), eightBit ? 3 : 0);
        // No block is processed here, so the case left by the check is cleared by hand; process5
        // would otherwise do it.
        state(op).setTileCase(0);
    }

    // Float alphas: 0.9999 takes no shortcut.
    ProcessingPtr op = blend({-3, -3, -3, -3});
    // The opacity is still its initial 1, so an alpha taken as opaque would have stored case 3;
    // case 2 shows that it was treated as an ordinary varying one.
    const float almost = 0.9999f;
    EXPECT_EQ(op->checkConstant5(nullptr, &almost, nullptr, nullptr), 0);
    EXPECT_EQ(state(op).tileCase(), 2);
}

// The opacity is kept as it was set and clamped only on reading through clampedOpacity. The
// shortcut depends on the clamped value: it exists at 0 and 1 and for anything beyond them, but
// not at 0.5.
TEST(BlendOperation, OpacityFormsAndShortcut)
{
    ProcessingPtr op = blend({-1, -1, -1, -1});
    EXPECT_EQ(op->opacity(), 1.0f);
    EXPECT_TRUE(op->hasShortcut());
    op->setOpacity(1.5f);
    EXPECT_EQ(op->opacity(), 1.5f);
    EXPECT_EQ(state(op).clampedOpacity(), 1.0f);
    EXPECT_TRUE(op->hasShortcut());
    op->setOpacity(0.5f);
    EXPECT_FALSE(op->hasShortcut());
    op->setOpacity(-0.2f);
    EXPECT_TRUE(op->hasShortcut());
    EXPECT_EQ(state(op).clampedOpacity(), 0.0f);
    // NaN passes no ordered comparison, so the clamp has to send it somewhere definite: it becomes
    // 0, and the check then keeps the backdrop.
    op->setOpacity(kNaN);
    EXPECT_EQ(state(op).clampedOpacity(), 0.0f);
    EXPECT_EQ(op->checkConstant5(nullptr, nullptr, nullptr, nullptr), 1);
    // Arguments are numbered 0 to 4; an index on either side of that range gives 0, which is no
    // element type.
    EXPECT_EQ(op->getArgType(5), 0);
    EXPECT_EQ(op->getArgType(-1), 0);
}

TEST(BlendOperation, FactoryBuildsEveryTypeCombinationAndRefusesOthers)
{
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes) {
                    ProcessingPtr op = createProcessing_blend(a, b, b, c, d);
                    ASSERT_TRUE(op);
                    // The order is result, backdrop colour, backdrop alpha, layer colour, layer
                    // alpha, the same as the factory's parameters.
                    const int expected[] = {a, b, b, c, d};
                    for (int i = 0; i < 5; ++i)
                        EXPECT_EQ(op->getArgType(i), expected[i]);
                    // The returned pointer must be the only owner, and a new operation starts with
                    // case 0 so that it can process a block without a check before it.
                    EXPECT_EQ(op->refCount(), 1);
                    EXPECT_EQ(state(op).tileCase(), 0);
                }
    // The capture has to exist before the failing call, or the record would not be caught.
    Orvik::Test::CriticalLogCapture log;
    // An unknown type code is reported through the log and an empty pointer, while a backdrop
    // whose colour and alpha types differ raises an exception.
    EXPECT_FALSE(createProcessing_blend(-1, -1, -1, -1, -4));
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_EQ(log.records()[0], "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n");
    EXPECT_THROW(createProcessing_blend(-1, -1, -2, -1, -1), std::logic_error);
}

namespace {

// Operand values are given on the scale of their own type and the expected value on the scale of
// the result, so 0.5 is a half only for a float operand.
struct KernelCase {
    Types types;
    // The case is stored directly, without the constant check, so a row can pair a case with
    // operands or an opacity that the check would not have chosen for it.
    int tileCase;
    float opacity;
    double b, ab, s, la;
    double expected;
};

// One element through the scalar loop with the case stored.
double runCase(const KernelCase& k, int width = 1)
{
    ProcessingPtr op = blend(k.types);
    op->setOpacity(k.opacity);
    Block r(k.types[0]), b(k.types[1]), ab(k.types[1]), s(k.types[2]), la(k.types[3]);
    // Every element gets the same value, so reading one element of the result stands for the whole
    // row, whatever the width.
    b.setAll(k.b);
    ab.setAll(k.ab);
    s.setAll(k.s);
    la.setAll(k.la);
    // The case must be stored before each process5 call, because the call uses it up and leaves 0
    // behind, as the expectation below confirms.
    state(op).setTileCase(k.tileCase);
    op->process5(r.data(), b.data(), ab.data(), s.data(), la.data(), ISize{width, 1}, 0);
    EXPECT_EQ(state(op).tileCase(), 0);
    // The last element is read, so a row that is not processed to its full width shows up.
    return r.get(width - 1);
}

} // namespace

TEST(BlendOperation, EightBitResultCases)
{
    // The half-alpha rows show the order of rounding. In case 3 the alpha 32768 narrows to (32768
    // + 127) / 257 = 127, and the opacity of 0.5 plays no part. In case 4 the weight is 32768 *
    // 32768 / 65535 = 16384 first, which then narrows to 64.
    const KernelCase cases[] = {
        {{-1, -1, -1, -1}, 0, 1.0f, 10, 0, 200, 0, 10},        // result alpha 0 keeps the backdrop
        {{-1, -2, -1, -1}, 0, 1.0f, 129, 0, 200, 0, 0},        // narrowed with (x + 127) / 257
        {{-1, -2, -1, -1}, 0, 1.0f, 130, 0, 200, 0, 1},
        {{-1, -2, -1, -1}, 0, 1.0f, 65535, 0, 200, 0, 255},
        {{-1, -3, -1, -1}, 0, 1.0f, 0.5, 0, 200, 0, 128},
        {{-1, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 128, 128},
        {{-1, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 255, 255},
        {{-1, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 0, 0},
        {{-1, -1, -1, -1}, 1, 0.5f, 0, 255, 255, 255, 128},    // p = 128, as = 128 * k8
        {{-1, -1, -1, -2}, 3, 0.5f, 0, 255, 255, 32768, 127},  // layer alpha narrowed first
        {{-1, -1, -1, -2}, 4, 0.5f, 0, 255, 255, 32768, 64},   // 16-bit weight narrowed
        {{-1, -1, -1, -2}, 5, 0.5f, 0, 255, 255, 32768, 64},   // 16-bit interpolation, narrowed
        {{-1, -1, -1, -1}, 6, 0.5f, 0, 0, 200, 0, 0},          // stored cases outside 1..5 run case 0
        {{-1, -1, -1, -1}, -1, 1.0f, 10, 0, 200, 0, 10},
        // Out-of-range inputs saturate instead of keeping the low bits.
        {{-1, -3, -3, -3}, 2, 1.0f, 0, 1, 1.5, 1, 255},
        {{-1, -1, -3, -1}, 3, 1.0f, 0, 255, 2.0, 255, 255},
        {{-1, -3, -3, -3}, 2, 1.0f, 0, 1, kNaN, 1, 0},
        // An opacity above 1 is clamped in every case.
        {{-1, -1, -1, -1}, 0, 1.5f, 0, 255, 255, 255, 255},
        {{-1, -1, -1, -1}, 1, 1.5f, 0, 255, 255, 255, 255},
    };
    for (const KernelCase& k : cases)
        EXPECT_EQ(runCase(k), k.expected) << k.types[1] << k.types[2] << k.types[3] << " case " << k.tileCase;
}

TEST(BlendOperation, SixteenBitResultCases)
{
    // An 8-bit value widens by 257, so case 0 gives 200 * 257 * 0.5 = 25700 with the opacity
    // unrounded. Case 3 mixes in 8 bits and gives 127 * 257 = 32639. With float colours and the
    // 8-bit weight 64, case 4 gives 0.3 * 64 / 255 * 65535 = 4934, while case 5 rounds to 19 first
    // and gives 19 * 257 = 4883.
    const KernelCase cases[] = {
        {{-2, -1, -1, -1}, 0, 0.5f, 0, 255, 200, 255, 25700},
        {{-2, -1, -1, -1}, 0, 0.5f, 100, 0, 200, 0, 25700},
        {{-2, -3, -1, -1}, 0, 0.5f, 0.25, 0, 200, 0, 16384},
        {{-2, -3, -3, -3}, 2, 1.0f, 0.5, 0, 1.0, 0.5, 65535},
        {{-2, -1, -1, -1}, 2, 1.0f, 0, 255, 255, 128, 32896},
        {{-2, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 128, 32896},
        {{-2, -2, -2, -2}, 3, 1.0f, 0, 65535, 65535, 32768, 32768},
        {{-2, -1, -1, -2}, 3, 0.5f, 0, 255, 255, 32768, 32639},
        {{-2, -1, -1, -2}, 4, 0.5f, 0, 255, 255, 32768, 16448},
        {{-2, -1, -1, -2}, 5, 0.5f, 0, 255, 255, 32768, 16384},
        {{-2, -3, -3, -1}, 4, 0.5f, 0.0, 1.0, 0.3, 128, 4934},
        {{-2, -3, -3, -1}, 5, 0.5f, 0.0, 1.0, 0.3, 128, 4883},
        {{-2, -3, -3, -1}, 3, 0.5f, 0.0, 1.0, 0.3, 64, 4934},
        {{-2, -3, -3, -3}, 0, 1.0f, 0, 1, -0.5, 1, 0},
    };
    for (const KernelCase& k : cases)
        EXPECT_EQ(runCase(k), k.expected) << k.types[1] << k.types[2] << k.types[3] << " case " << k.tileCase;
}

TEST(BlendOperation, VectorPathMatchesTheScalarLoopWithinTies)
{
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> level8(0, 255);
    // Only integer results are compared here, since the tolerance is one whole step; a step of 1.0
    // would mean nothing for float results.
    for (int a : {-1, -2})
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes) {
                    Block bb(b), ab(b), s(c), la(d);
                    for (int i = 0; i < 4096; ++i) {
                        bb.set(i, level(b, level8(rng)));
                        // Every third backdrop alpha is zero, so transparent and visible elements
                        // are mixed within one group of 16.
                        ab.set(i, level(b, i % 3 ? level8(rng) : 0));
                        s.set(i, level(c, level8(rng)));
                        la.set(i, level(d, level8(rng)));
                    }
                    // Every case runs at widths below 16, at exactly 16 and at larger multiples of
                    // it, to cover rows too short for a full group as well as rows made of
                    // several.
                    for (int tileCase = 0; tileCase <= 5; ++tileCase)
                        for (int width : {1, 15, 16, 32, 64 * 5}) {
                            // The outputs are indexed by processor level: 0 holds the scalar
                            // result and 1 the vector one.
                            Block out[2] = {Block(a), Block(a)};
                            for (int lvl : {0, 1}) {
                                // The operation is both made and run inside the scope, so neither
                                // step sees the level of the other pass.
                                CpuLevelScope scope(lvl);
                                ProcessingPtr op = createProcessing_blend(a, b, b, c, d);
                                op->setOpacity(0.6f);
                                // The case is stored again for each level because the previous run
                                // has reset it and the operation is new.
                                state(op).setTileCase(tileCase);
                                op->process5(out[lvl].data(), bb.data(), ab.data(), s.data(), la.data(),
                                             ISize{width, 1}, 0);
                                ASSERT_EQ(state(op).tileCase(), 0);
                            }
                            for (int i = 0; i < width; ++i)
                                ASSERT_LE(std::abs(out[0].get(i) - out[1].get(i)), 1.0)
                                    << a << b << c << d << " case " << tileCase << " width " << width << " at " << i;
                        }
                }
}

namespace {

// The Normal blend in double precision: the layer over the backdrop with
// the layer alpha times the opacity, divided by the result alpha.
double reference(double b, double ab, double s, double la, double o)
{
    // With b = 0, s = 1, an opaque backdrop and la = o = 0.5, as is 0.25, ar is 1 and the result
    // is 0.25.
    const double as = la * o;
    const double ar = as + ab - as * ab;
    // A result alpha of zero would divide by zero, so the backdrop colour is returned, just as the
    // operation keeps it.
    return ar == 0 ? b : (b * ab * (1 - as) + s * as) / ar;
}

} // namespace

TEST(BlendOperation, ChannelsMatchADoubleReferenceWithinOneStep)
{
    // Backdrop alpha: transparent band (where the layer is never transparent),
    // opaque band, ramp; layer alpha: transparent tile, opaque tile, ramp.
    const int w = 256, h = 192;
    auto bColour = [](int x, int y) { return double((x * 3 + y) % 256) / 255; };
    auto sColour = [](int x, int y) { return double((x + 5 * y) % 256) / 255; };
    // The bands are 64 rows high: opaque, then a ramp across x, then a band whose first 64 columns
    // are transparent and whose rest is a ramp.
    auto bAlpha = [](int x, int y) { return y < 64 ? 1.0 : y < 128 ? (x % 256) / 255.0 : (x < 64 ? 0.0 : (x + y) % 256 / 255.0); };
    auto lAlpha = [](int x, int y) {
        // Adding 1 keeps this alpha between 1/255 and 1, so at any opacity above 0 the result
        // alpha stays above zero and the layer colour is really tested.
        if (y >= 128 && x < 64)
            return (1 + (x + y) % 255) / 255.0; // over the transparent backdrop
        return x < 64 ? 0.0 : x < 128 ? 1.0 : ((x * 7 + y) % 256) / 255.0;
    };
    for (int type : {-1, -2}) {
        const double full = type == -1 ? 255 : 65535;
        // Values are rounded to whole steps of the type, so the stored operands are exact and the
        // reference reads back the same numbers the operation sees.
        auto onScale = [full](double v) { return std::floor(v * full + 0.5); };
        for (float o : {0.0f, 0.5f, 1.0f}) {
            DataChannel r({w, h}, type), b({w, h}, type), ab({w, h}, type), s({w, h}, type), la({w, h}, type);
            fillAll(b, [&](int x, int y) { return onScale(bColour(x, y)); });
            fillAll(ab, [&](int x, int y) { return onScale(bAlpha(x, y)); });
            fillAll(s, [&](int x, int y) { return onScale(sColour(x, y)); });
            fillAll(la, [&](int x, int y) { return onScale(lAlpha(x, y)); });
            ProcessingPtr op = createProcessing_blend(type, type, type, type, type);
            op->setOpacity(o);
            DstArg dst;
            dst.channel = &r;
            dst.region = Region(IRect{0, 0, w, h});
            applyProcessing(*op, dst, {&b, 0, 0}, {&ab, 0, 0}, {&s, 0, 0}, {&la, 0, 0});
            // Every third row is enough to reach all three bands, while each column is checked
            // because the layer alpha changes along x.
            for (int y = 0; y < h; y += 3)
                for (int x = 0; x < w; ++x) {
                    // The reference must use the opacity rounded as the operation rounds it: 0.5
                    // becomes 128 / 255 for 8-bit channels. Otherwise that difference would use up
                    // part of the one-step tolerance.
                    const double q = type == -1 ? std::floor(o * 255 + 0.5) / 255 : std::floor(o * 65535 + 0.5) / 65535;
                    // Operands are divided by full scale because the reference works on 0 to 1,
                    // and its result is scaled back for the comparison in steps.
                    const double expected =
                        reference(elementAt(b, x, y) / full, elementAt(ab, x, y) / full, elementAt(s, x, y) / full,
                                  elementAt(la, x, y) / full, q) * full;
                    ASSERT_NEAR(elementAt(r, x, y), expected, 1.0) << type << " o=" << o << " at " << x << "," << y;
                }
        }
    }
}

TEST(BlendOperation, FloatResultCases)
{
    // Kept in float on purpose: the expected values below are float products compared exactly, and
    // a double 1/255 would differ in the last bits.
    const float k8 = 1.0f / 255.0f;
    struct Row {
        KernelCase k;
        // The width selects the path: 1 and 15 go through the scalar loop, 16 and 32 through the
        // vector one.
        int width;
    };
    // For the 8-bit alpha rows the weight is 128 * 128 / 255, rounded to 64. Case 4 gives 0.3 * 64
    // / 255, about 0.0753; case 5 first brings the colour to 8 bits and rounds the mix to 19,
    // giving 19 / 255, about 0.0745.
    const Row rows[] = {
        // Result alpha 0 keeps the backdrop, normalised or as stored.
        {{{-3, -1, -1, -1}, 0, 0.6f, 100, 0, 200, 0, double(100 * k8)}, 1},
        {{{-3, -1, -1, -1}, 0, 0.6f, 100, 0, 200, 0, double(100 * k8)}, 16},
        {{{-3, -3, -1, -1}, 0, 1.0f, 0.25, 0, 200, 0, 0.25}, 1},
        {{{-3, -3, -1, -1}, 0, 1.0f, 0.25, 0, 200, 0, 0.25}, 32},
        {{{-3, -3, -3, -3}, 2, 1.0f, 0.5, 0.0, 1.0, 0.5, 1.0}, 1},
        {{{-3, -3, -3, -3}, 2, 1.0f, 0.5, 0.0, 1.0, 0.5, 1.0}, 16},
        // Opaque backdrop: 8-bit interpolation, scaled back.
        {{{-3, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 128, double(128 * k8)}, 1},
        {{{-3, -1, -1, -1}, 3, 1.0f, 0, 255, 255, 128, double(128 * k8)}, 16},
        {{{-3, -3, -3, -3}, 5, 0.5f, 0.0, 1.0, 1.0, 0.5, 0.25}, 15},
        {{{-3, -3, -3, -3}, 5, 0.5f, 0.0, 1.0, 1.0, 0.5, 0.25}, 16},
        // Float colours under an 8-bit alpha: case 4 mixes in float, case 5 in 8 bits.
        {{{-3, -3, -3, -1}, 4, 0.5f, 0.0, 1.0, 0.3, 128, double(0.3f * (64 * k8))}, 1},
        {{{-3, -3, -3, -1}, 4, 0.5f, 0.0, 1.0, 0.3, 128, double(0.3f * (64 * k8))}, 16},
        {{{-3, -3, -3, -1}, 5, 0.5f, 0.0, 1.0, 0.3, 128, double(19 * k8)}, 1},
        {{{-3, -3, -3, -1}, 5, 0.5f, 0.0, 1.0, 0.3, 128, double(19 * k8)}, 16},
        // Above 1.0: the scalar loop keeps the quotient, the vector path stores exactly 1.0.
        {{{-3, -3, -3, -3}, 2, 1.0f, 0.0, 0.0, 1.5, 1.0, 1.5}, 1},
        {{{-3, -3, -3, -3}, 2, 1.0f, 0.0, 0.0, 1.5, 1.0, 1.0}, 16},
        {{{-3, -3, -3, -3}, 3, 1.0f, 0.0, 1.0, 1.5, 1.0, 1.5}, 16},
    };
    for (const Row& r : rows)
        EXPECT_EQ(runCase(r.k, r.width), r.k.expected)
            << r.k.types[1] << r.k.types[2] << r.k.types[3] << " case " << r.k.tileCase << " width " << r.width;
}

TEST(BlendOperation, VectorAndScalarDifferOnlyWherePredictedAndLeaveTheControlWord)
{
    // Float planes with out-of-range values and specials. Allowed
    // differences: halfway values rounded to even (in cases 0 to 2 only the
    // integer result, one step; in cases 3 to 5 an operand and the weight,
    // one step of the working scale each), or the vector path's exact full
    // scale where the colour is not below the result alpha.
    const float picks[] = {0.0f, -0.0f, 1e-40f, 0.5f, 1.0f, 1.0000001f, 1.5f, -0.002f, 1e10f, 0.3f,
                           std::numeric_limits<float>::infinity(), kNaN, 127.5f / 255, 0.5f / 65535};
    std::mt19937 rng(41);
    Orvik::TestSupport::Uniform<float> unit(0.0f, 1.0f);
    // Every fifth element is a special value and the others are ordinary fractions, so specials
    // share a group with normal neighbours.
    auto sample = [&](int i) { return i % 5 == 0 ? picks[std::size_t(rng() % std::size(picks))] : unit(rng); };
    // The control bits (rounding, masks, flush and denormal modes), not the sticky flags.
    constexpr unsigned kFlags = 0x3F;
    // Read before any kernel runs, so that a mode changed by a kernel and not restored shows in
    // the comparison at the end of the test.
    const unsigned controlWord = _mm_getcsr() & ~kFlags;
    for (int a : kCodes)
        for (int c : kCodes) {
            const Types t{a, -3, c, -3};
            Block bb(-3), ab(-3), s(c), la(-3);
            for (int i = 0; i < 4096; ++i) {
                bb.set(i, sample(i));
                // Here zeros are scattered, one in three, while the layer alpha below is zero for
                // whole runs of 16 out of every 64; together they give groups that are partly and
                // fully transparent.
                ab.set(i, i % 3 ? sample(i) : 0.0);
                s.set(i, c == -3 ? sample(i) : level(c, int(rng() % 256)));
                la.set(i, (i / 16) % 4 == 0 ? 0.0 : sample(i));
            }
            const double full = a == -1 ? 255 : a == -2 ? 65535 : 1;
            // Normalised: two steps of an 8-bit working scale, one of the result's.
            const double mixSteps = 2.0 / 255 + 1e-6, resultSteps = a == -3 ? 0 : 1 / full;
            for (int tileCase = 0; tileCase <= 5; ++tileCase) {
                Block out[2] = {Block(a), Block(a)};
                for (int lvl : {0, 1}) {
                    CpuLevelScope scope(lvl);
                    ProcessingPtr op = blend(t);
                    op->setOpacity(0.6f);
                    state(op).setTileCase(tileCase);
                    op->process5(out[lvl].data(), bb.data(), ab.data(), s.data(), la.data(), ISize{64, 64}, 0);
                }
                for (int i = 0; i < 4096; ++i) {
                    const double x = out[0].get(i), v = out[1].get(i);
                    // NaN is unequal to itself, so two NaN results need their own test. The tie
                    // test cannot cover them either, because a comparison with a NaN difference is
                    // false.
                    const bool same = x == v || (std::isnan(x) && std::isnan(v));
                    // The difference is divided by full scale so that one limit in 0 to 1 units
                    // serves all three result types.
                    const bool tie = std::abs(x - v) / full <= (tileCase >= 3 ? mixSteps : resultSteps);
                    // Only the vector result has to be exactly full scale; the scalar value beside
                    // it may be anything, such as 1.5 against 1.0.
                    const bool capped = tileCase <= 2 && v == full;
                    ASSERT_TRUE(same || tie || capped)
                        << a << c << " case " << tileCase << " at " << i << ": scalar " << x << " vector " << v;
                }
            }
        }
    EXPECT_EQ(_mm_getcsr() & ~kFlags, controlWord);
}

namespace {

// The first argument carries only a type, read with decltype by the callee, and the second is the
// matching type code. Nesting four calls compiles the body for all 81 combinations, which a
// runtime loop over the codes could not do.
template <class F> void forElementTypes(F f)
{
    f(std::uint8_t{}, -1);
    f(std::uint16_t{}, -2);
    f(float{}, -3);
}

} // namespace

TEST(BlendOperation, EachMemberReachesTheKernelOfItsOwnTypes)
{
    // Different data per plane, so a kernel of other types would give other values.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> level8(0, 255);
    // Held for the whole test, since the direct calls below are vector kernels and the operation
    // must choose that path as well.
    CpuLevelScope capable(1);
    forElementTypes([&](auto r, int a) {
        using R = decltype(r);
        forElementTypes([&](auto bt, int b) {
            using Bt = decltype(bt);
            forElementTypes([&](auto ct, int c) {
                using Ct = decltype(ct);
                forElementTypes([&](auto dt, int d) {
                    using Dt = decltype(dt);
                    Block bb(b), ab(b), s(c), la(d);
                    for (int i = 0; i < 4096; ++i) {
                        bb.set(i, level(b, level8(rng)));
                        ab.set(i, level(b, i % 7 ? level8(rng) : 0));
                        s.set(i, level(c, level8(rng)));
                        la.set(i, level(d, i % 5 ? level8(rng) : 0));
                    }
                    // The typed pointers choose the kernel in the direct calls, so each cast must
                    // match the code its block was made with.
                    const auto* pb = static_cast<const Bt*>(bb.data());
                    const auto* pab = static_cast<const Bt*>(ab.data());
                    const auto* ps = static_cast<const Ct*>(s.data());
                    const auto* pla = static_cast<const Dt*>(la.data());
                    for (int tileCase : {0, 2, 3}) {
                        // Results other than 8-bit have a direct call only for case 2; without
                        // this skip the other cases would be compared with a block no kernel had
                        // written.
                        if (tileCase != 2 && a != -1)
                            continue;
                        Block viaOperation(a), direct(a);
                        ProcessingPtr op = createProcessing_blend(a, b, b, c, d);
                        // Only case 0 applies the opacity. The kernels called for cases 2 and 3
                        // take none, so the operation is set to full opacity there.
                        op->setOpacity(tileCase == 0 ? 0.6f : 1.0f);
                        state(op).setTileCase(tileCase);
                        op->process5(viaOperation.data(), bb.data(), ab.data(), s.data(), la.data(), ISize{64, 64},
                                     0);
                        auto* out = static_cast<R*>(direct.data());
                        if (tileCase == 2)
                            Simd::blendOverFullKernel(64, 64, 16, out, pb, pab, ps, pla);
                        // The test on the type must be made at compile time, so that these two
                        // kernels are named only with an 8-bit output pointer.
                        if constexpr (std::is_same_v<R, std::uint8_t>) {
                            if (tileCase == 0)
                                Simd::blendOverKernel(64, 64, 16, 0.6f, out, pb, pab, ps, pla);
                            else if (tileCase == 3)
                                Simd::lerpKernel(64, 64, 16, out, pb, ps, pla);
                        }
                        for (int i = 0; i < 4096; ++i) {
                            // Both sides are meant to be the same kernel, so the values must be
                            // equal, with NaN matching NaN.
                            const double x = viaOperation.get(i), y = direct.get(i);
                            ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y)))
                                << a << b << c << d << " case " << tileCase << " at " << i;
                        }
                    }
                });
            });
        });
    });
}
