// The source-over through a given blend value that composites the component
// blend modes: every type combination against a double-precision reference,
// the blend-value rows, the constant check, the creation state and the
// refused type pairings.

#include "ChannelHelpers.h"
#include "OperationHarness.h"
#include "processing/ApplyProcessing.h"
#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "support/LogCapture.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// Maps a sample code to the stored value that stands for 1.0, so dividing by it normalises a
// sample and multiplying scales a reference back. Codes other than -1 and -2 fall through to 1.0,
// the float scale.
double componentFull(int type)
{
    return type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
}

// Integer results must be exact unless the reference lies within 1e-3 of an
// 8-bit step (1e-3 / 255 normalised) of a rounding tie, where one step
// either way is accepted: single-precision arithmetic cannot place 16-bit
// results more finely. Floats within 1e-6.
::testing::AssertionResult closeToReference(int type, double got, double ref)
{
    // A NaN on either side fails this comparison, so expected NaN results need a check of their
    // own, as in the blend-value rows.
    if (type == -3) {
        if (std::fabs(got - ref) <= 1e-6)
            return ::testing::AssertionSuccess();
    } else {
        // Clamping comes before rounding because an integer sample saturates: a reference of 1.5
        // for code -1 becomes 255, not 382.5.
        const double scaled = std::min(std::max(ref * componentFull(type), 0.0), componentFull(type));
        const double rounded = std::floor(scaled + 0.5);
        // The window is in steps of the result type: 0.001 for code -1 but 0.257 for code -2, so
        // there a fraction from about 0.243 to 0.757 counts as near a tie.
        const double window = 1e-3 / 255.0 * componentFull(type);
        const bool nearTie = std::fabs(scaled - std::floor(scaled) - 0.5) < window;
        if (got == rounded || (nearTie && std::fabs(got - rounded) <= 1))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", reference " << ref;
}

} // namespace

TEST(ComponentBlendOperation, EveryTypeCombinationMatchesTheSourceOverReference)
{
    // One generator with a fixed seed runs through all the combinations, so the draws repeat from
    // run to run, but an added draw or combination shifts the inputs of those after it.
    std::mt19937 rng(17);
    for (int r : kCodes)
        for (int b : kCodes)
            for (int s : kCodes)
                for (int sa : kCodes)
                    for (float opacity : {0.0f, 0.5f, 1.0f}) {
                        SCOPED_TRACE(testing::Message() << r << b << s << sa << " o " << opacity);
                        // The backdrop code is passed twice because the backdrop alpha must share
                        // the type of the backdrop colour; the factory throws otherwise.
                        ProcessingPtr op = createProcessing_HSL(r, b, b, s, sa, -3);
                        ASSERT_TRUE(op);
                        op->setOpacity(opacity);
                        Block d(r), bc(b), ba(b), lc(s), la(sa), bv(-3);
                        // Five backdrop alphas cycle with i % 5 and five layer alphas with (i / 5)
                        // % 5, so the 25 pairs all occur within the first 25 elements. Element 7,
                        // for example, pairs backdrop alpha 128 with layer alpha 1, and element 0
                        // is transparent on both sides.
                        const int alphas[] = {0, 1, 128, 254, 255};
                        for (int i = 0; i < 64; ++i) {
                            // Float draws are narrowed to float at once, so the value is one that
                            // a float sample can hold exactly.
                            auto draw = [&](int type) {
                                return type == -3 ? double(float(Orvik::TestSupport::Uniform<double>(0, 1)(rng)))
                                                  : double(std::uniform_int_distribution<int>(0, int(componentFull(type)))(rng));
                            };
                            // Expresses an 8-bit alpha in the given type. The factor 257 takes 255
                            // to exactly 65535, so opaque stays opaque and 0 stays 0.
                            auto alpha = [&](int type, int k) {
                                return type == -1 ? k : type == -2 ? k * 257.0 : double(float(k / 255.0));
                            };
                            bc.set(i, draw(b));
                            lc.set(i, draw(s));
                            ba.set(i, alpha(b, alphas[i % 5]));
                            la.set(i, alpha(sa, alphas[(i / 5) % 5]));
                            bv.set(i, double(float(Orvik::TestSupport::Uniform<double>(0, 1)(rng))));
                        }
                        op->process6(d.data(), bc.data(), ba.data(), lc.data(), la.data(), bv.data(), ISize{64, 1}, 0);
                        for (int i = 0; i < 64; ++i) {
                            // Opacity scales the layer alpha only. At opacity 0 the layer drops
                            // out and the backdrop alone decides the result.
                            const double as = la.get(i) / componentFull(sa) * opacity;
                            const double ab = ba.get(i) / componentFull(b);
                            const double ar = as + ab - as * ab;
                            const double sv = lc.get(i) / componentFull(s), bvv = bc.get(i) / componentFull(b);
                            // With both alphas within 0..1 the union is zero only if both are
                            // zero. The quotient below would then be 0 / 0, so the expected result
                            // is the backdrop sample, converted to the result type without
                            // blending.
                            if (ar == 0) {
                                // The backdrop sample converted as storage converts.
                                const double x = bc.get(i);
                                // Conversion is checked in the arithmetic of each type pair. Float
                                // to integer scales, adds a half and floors; 16 to 8 bits takes (x
                                // + 127) / 257 floored, so 129 gives 0 and 130 gives 1.
                                const double want = b == r ? x
                                                    : r == -3 ? double(float(x) * float(1.0 / componentFull(b)))
                                                    : b == -3 ? std::floor(double(float(float(x) * float(componentFull(r))) + 0.5f))
                                                    : r == -2 ? x * 257
                                                              : std::floor((x + 127) / 257);
                                EXPECT_EQ(d.get(i), want) << "element " << i;
                                continue;
                            }
                            // The three terms are the layer outside the backdrop, the backdrop
                            // outside the layer, and the overlap, which takes the blend value.
                            // Dividing by the united alpha removes the weighting: with as = 0.5
                            // and ab = 1 the result is half backdrop and half blend value.
                            const double ref = (sv * as * (1 - ab) + bvv * ab * (1 - as) + bv.get(i) * as * ab) / ar;
                            EXPECT_TRUE(closeToReference(r, d.get(i), ref)) << "element " << i;
                        }
                    }
}

TEST(ComponentBlendOperation, RefusesMismatchedBackdropAlphaAndNonFloatBlendValues)
{
    // The capture has to exist before the refused calls, since both of their records are counted
    // below.
    Orvik::Test::CriticalLogCapture log;
    try {
        createProcessing_HSL(-1, -1, -2, -1, -1, -3);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assert a1 channelType same as x1 channelType");
    }
    try {
        createProcessing_HSL(-1, -1, -1, -1, -1, -1);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assert x3 channelType same as x1 channelType");
    }
    // An assertion that ends the test, because the next line indexes the records.
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.ds: Assert a1 channelType same as x1 channelType\n");
    // Both backdrop codes are -4, so the type assertions hold and the unsupported code gives an
    // empty pointer instead of an exception. This call follows the record count because such a
    // refusal logs a record too.
    EXPECT_FALSE(createProcessing_HSL(-1, -4, -4, -1, -1, -3));
    ProcessingPtr op = createProcessing_HSL(-2, -1, -1, -3, -2, -3);
    // Indices 0 to 5 give the codes in the argument order of process6; index 6, one past the last
    // argument, answers 0.
    const int expected[] = {-2, -1, -1, -3, -2, -3, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(op->getArgType(i), expected[i]);
}

namespace {

// Builds an operation with its state set. Pass only codes the factory accepts, because the result
// is dereferenced here without a test for an empty pointer.
ProcessingPtr component(int r, int b, int s, int sa, float opacity = 1.0f, bool complement = false)
{
    ProcessingPtr op = createProcessing_HSL(r, b, b, s, sa, -3);
    op->setOpacity(opacity);
    static_cast<CombinerOperation&>(*op).setComplement(complement);
    return op;
}

// One element: backdrop colour and alpha, layer colour and alpha (stored
// samples) and the blend value.
struct ComponentSample {
    // The first four are in stored units of their plane, so opaque is 255, 65535 or 1 by type. The
    // blend value v is on the unit scale and may lie outside 0..1.
    double b, ab, s, la, v;
};

// Runs op over the samples as one row (or in place on the backdrop).
std::vector<double> runComponent(BaseDataProcessing& op, const std::vector<ComponentSample>& in, bool inPlace = false)
{
    // The planes take their types from the operation itself, so samples must be given in the units
    // of those types. The blend value plane is float in each case.
    Block r(op.getArgType(0)), b(op.getArgType(1)), ab(op.getArgType(2)), s(op.getArgType(3)),
        la(op.getArgType(4)), v(-3);
    for (std::size_t k = 0; k < in.size(); ++k) {
        b.set(int(k), in[k].b);
        ab.set(int(k), in[k].ab);
        s.set(int(k), in[k].s);
        la.set(int(k), in[k].la);
        v.set(int(k), in[k].v);
    }
    // In place, the result overwrites the backdrop colour plane, which is right only if argument
    // types 0 and 1 are equal; the caller has to ensure that.
    Block& out = inPlace ? b : r;
    op.process6(out.data(), b.data(), ab.data(), s.data(), la.data(), v.data(), ISize{int(in.size()), 1}, 0);
    std::vector<double> got;
    for (std::size_t k = 0; k < in.size(); ++k)
        got.push_back(out.get(int(k)));
    return got;
}

// Normalises by a single-precision reciprocal, where the first test divides in double. The result
// is widened afterwards, so the float rounding stays in the reference.
double unitOf(int type, double x)
{
    return type == -1 ? double(float(x) * (1.0f / 255.0f))
                      : type == -2 ? double(float(x) * (1.0f / 65535.0f)) : double(float(x));
}

} // namespace

TEST(ComponentBlendOperation, CreatedAtFullOpacityWithoutComplementOnTheCombinerBase)
{
    std::set<const void*> vtables;
    for (int r : kCodes)
        for (int b : kCodes)
            for (int s : kCodes)
                for (int sa : kCodes) {
                    ProcessingPtr op = createProcessing_HSL(r, b, b, s, sa, -3);
                    ASSERT_TRUE(op);
                    auto* combiner = dynamic_cast<CombinerOperation*>(op.get());
                    // Ends the test on a failed cast, before combiner is dereferenced. The
                    // static_cast in component() relies on this same base class.
                    ASSERT_NE(combiner, nullptr);
                    EXPECT_EQ(op->refCount(), 1);
                    EXPECT_EQ(op->opacity(), 1.0f);
                    EXPECT_EQ(combiner->clampedOpacity(), 1.0f);
                    EXPECT_FALSE(op->isComplemented());
                    // Reads the first pointer-sized word of the object, which is the vtable
                    // pointer in the common C++ ABIs, to tell the concrete classes apart.
                    vtables.insert(*reinterpret_cast<const void* const*>(op.get()));
                }
    // 81 is 3 to the fourth power: three codes for each of the four free arguments, with a class
    // of its own for each tuple.
    EXPECT_EQ(vtables.size(), 81u);
    // Two requests with the same types must give separate objects, or the opacity set on a would
    // show up in b.
    ProcessingPtr a = createProcessing_HSL(-1, -1, -1, -1, -1, -3), b = createProcessing_HSL(-1, -1, -1, -1, -1, -3);
    EXPECT_NE(a.get(), b.get());
    // The out-of-range opacity is kept as set, and only clampedOpacity() limits it to 1.
    a->setOpacity(2.0f);
    EXPECT_EQ(static_cast<CombinerOperation&>(*a).clampedOpacity(), 1.0f);
    EXPECT_EQ(a->opacity(), 2.0f);
    EXPECT_EQ(b->opacity(), 1.0f);
    // The refusals of the factory name the first three codes.
    const struct {
        // The logged triple is r, b and s: the backdrop code appears once although it is passed
        // twice, and a refused sa, as in the second row, does not show in the record.
        int r, b, s, sa;
        const char* record;
    } refusals[] = {{0, -1, -1, -1, "lib.ds: ( 0, -1, -1 ) unsupported parameters type\n"},
                    {-1, -1, -1, -4, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
                    {-1, -4, -1, -1, "lib.ds: ( -1, -4, -1 ) unsupported parameters type\n"}};
    for (const auto& f : refusals) {
        Orvik::Test::CriticalLogCapture log;
        EXPECT_FALSE(createProcessing_HSL(f.r, f.b, f.b, f.s, f.sa, -3));
        ASSERT_EQ(log.records().size(), 1);
        EXPECT_EQ(log.records()[0], f.record);
    }
}

// With both alphas and the opacity full, the terms for layer alone and backdrop alone vanish and
// the result is the blend value: 0.25 * 255 = 63.75 gives 64, and with the complement 0.75 * 255 =
// 191.25 gives 191. In the last row opacity 0.5 mixes 200 * 0.5 + 127.5 * 0.5 = 163.75, hence 164.
TEST(ComponentBlendOperation, BlendValueRowsQuantiseAndSaturate)
{
    const double nan = std::nan("");
    const struct {
        int type; // every plane
        bool complement;
        float opacity;
        ComponentSample in;
        double want;
    } rows[] = {
        {-1, false, 1, {9, 255, 9, 255, 0.25}, 64},
        {-1, false, 1, {9, 255, 9, 255, 0.5}, 128},
        {-1, false, 1, {9, 255, 9, 255, 1.0}, 255},
        {-1, false, 1, {9, 255, 9, 255, 1.5}, 255},
        {-1, false, 1, {9, 255, 9, 255, -0.5}, 0},
        {-1, true, 1, {9, 255, 9, 255, 0.25}, 191},
        {-2, false, 1, {9, 65535, 9, 65535, 0.25}, 16384},
        {-3, false, 1, {0.1, 1, 0.1, 1, 0.6}, 0.6},
        {-3, false, 1, {0.1, 1, 0.1, 1, 1.0}, 1.0},
        // Once the quotient: above 1 for a float result.
        {-3, false, 1, {0.1, 1, 0.1, 1, 1.5}, 1.0},
        {-3, true, 1, {0.1, 1, 0.1, 1, 0.25}, 0.75},
        {-3, false, 1, {0.1, 1, 0.1, 1, nan}, nan},
        {-1, false, 1, {9, 255, 9, 255, nan}, 0},
        // A transparent element keeps its backdrop whatever the blend value.
        {-1, false, 1, {77, 0, 9, 0, 0.9}, 77},
        {-1, true, 1, {77, 0, 9, 0, 0.9}, 77},
        // Over a transparent backdrop the layer colour alone.
        {-1, false, 1, {77, 0, 200, 255, 0.9}, 200},
        {-1, false, 0.5f, {200, 255, 9, 255, 0.5}, 164},
    };
    for (const auto& r : rows) {
        ProcessingPtr op = component(r.type, r.type, r.type, r.type, r.opacity, r.complement);
        const double got = runComponent(*op, {r.in})[0];
        // NaN equals nothing, itself included, so it is tested apart. The rest compare as floats
        // because a double such as 0.6 differs from the float result nearest to it.
        EXPECT_TRUE((std::isnan(got) && std::isnan(r.want)) || float(got) == float(r.want))
            << "type " << r.type << " flag " << r.complement << " v " << r.in.v << ": " << got;
    }
}

TEST(ComponentBlendOperation, ConstantCheckKeepsTheBackdropUnderATransparentLayer)
{
    // Negative zero compares equal to zero, so a layer alpha of -0.0f must count as transparent
    // too. A null pointer stands for an input with no constant value given.
    const float zero = 0.0f, negZero = -0.0f, half = 0.5f, value = 0.25f;
    const float* nil = nullptr;
    const struct {
        float opacity;
        const float *bc, *ba, *lc, *la, *v;
        // The rows expect 1 if the opacity is at or below 0 or the layer alpha is zero, whatever
        // else is given. Otherwise they expect -1 when all five values are present and 0 when one
        // is missing.
        int answer;
    } rows[] = {
        {0.0f, nil, nil, nil, nil, nil, 1},
        {-1.0f, &value, &value, &value, &half, &value, 1},
        {0.5f, &value, &zero, &value, &zero, &value, 1}, // once -1: the block took its first backdrop colour
        {0.5f, nil, &zero, nil, &zero, nil, 1},          // once -1
        {0.5f, nil, nil, nil, &zero, nil, 1},            // once 0
        {0.5f, nil, &half, nil, &negZero, nil, 1},
        {0.5f, &value, &zero, &value, &half, &value, -1},
        {0.5f, &value, &value, &value, &half, &value, -1},
        {0.5f, nil, &zero, nil, &half, nil, 0},
        {1.0f, &value, &value, &value, &half, nil, 0},
        {1.0f, nil, nil, nil, nil, nil, 0},
    };
    for (const auto& r : rows) {
        ProcessingPtr op = component(-3, -3, -3, -3, r.opacity);
        EXPECT_EQ(op->hasShortcut(), r.opacity <= 0.0f);
        EXPECT_EQ(op->checkConstant6(r.bc, r.ba, r.lc, r.la, r.v), r.answer) << "opacity " << r.opacity;
    }
    const std::uint8_t a8 = 0;
    // 256 has a zero low byte, so a check that looked at only that byte of a 16-bit alpha would
    // wrongly take the layer for transparent.
    const std::uint16_t a16 = 0, a16Low = 256;
    EXPECT_EQ(component(-1, -1, -1, -1)->checkConstant6(nullptr, nullptr, nullptr, &a8, nullptr), 1);
    EXPECT_EQ(component(-1, -1, -1, -2)->checkConstant6(nullptr, nullptr, nullptr, &a16, nullptr), 1);
    EXPECT_EQ(component(-1, -1, -1, -2)->checkConstant6(nullptr, nullptr, nullptr, &a16Low, nullptr), 0);

    // Through the driver: a varied backdrop under a transparent layer, both
    // alpha channels uniformly 0, stays as it was.
    DataChannel backdrop({128, 64}, -1), backdropAlpha({128, 64}, -1), layer({128, 64}, -1),
        layerAlpha({128, 64}, -1), value5({128, 64}, -3);
    fillAll(backdrop, [](int x, int y) { return (x * 3 + y * 7) % 256; });
    fillAll(layer, [](int x, int y) { return (x + y) % 256; });
    ProcessingPtr op = component(-1, -1, -1, -1, 0.8f);
    DstArg dst;
    // The destination is the backdrop itself, so any element written with a wrong value destroys
    // the pattern that is compared below.
    dst.channel = &backdrop;
    dst.region = Region(IRect{0, 0, 128, 64});
    applyProcessing(*op, dst, {&backdrop, 0, 0}, {&backdropAlpha, 0, 0}, {&layer, 0, 0}, {&layerAlpha, 0, 0},
                    {&value5, 0, 0});
    // Steps of 7 and 5 reach both 64-wide tiles while limiting the number of reads, each of which
    // pins a tile.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 128; x += 5)
            ASSERT_EQ(elementAt(backdrop, x, y), (x * 3 + y * 7) % 256) << x << "," << y;
}

TEST(ComponentBlendOperation, EveryTypeTupleBothFlagsInPlaceAndApart)
{
    // v used as read: above 1, below 0 and inside; the first row is transparent.
    const double rows[][5] = {{77, 0, 200, 0, 0.3},    {200, 255, 100, 255, 0.25}, {100, 255, 200, 255, 1.3},
                              {128, 128, 192, 255, -0.2}, {50, 255, 30, 128, 0.9},  {255, 200, 0, 77, 0.5},
                              {10, 0, 240, 90, 0.75},   {180, 60, 250, 1, 0.1}};
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes)
                    for (bool complement : {false, true}) {
                        ProcessingPtr op = component(a, b, c, d, 0.7f, complement);
                        std::vector<ComponentSample> in;
                        for (const auto& r : rows)
                            in.push_back({level(b, int(r[0])), level(b, int(r[1])), level(c, int(r[2])),
                                          level(d, int(r[3])), r[4]});
                        const std::vector<double> apart = runComponent(*op, in);
                        // Only equal types allow the result to replace the backdrop. Each run
                        // fills fresh planes, so the two results must match exactly, which fails
                        // if an element is overwritten before it is read.
                        if (a == b)
                            EXPECT_EQ(runComponent(*op, in, true), apart);
                        for (std::size_t k = 0; k < in.size(); ++k) {
                            const ComponentSample& e = in[k];
                            // The opacity is widened from 0.7f, not written as 0.7, because the
                            // operation receives the float value.
                            const double as = unitOf(d, e.la) * double(0.7f), ab = unitOf(b, e.ab);
                            const double ar = as + ab - as * ab;
                            double sv = unitOf(c, e.s), bv = unitOf(b, e.b);
                            double ref;
                            if (ar == 0) {
                                // The backdrop is taken before any inversion, so a transparent
                                // element comes out the same with either flag.
                                ref = bv;
                            } else {
                                // The complement inverts both colours but not the blend value,
                                // which is used as read and inverted only with the final result.
                                if (complement) {
                                    sv = 1 - sv;
                                    bv = 1 - bv;
                                }
                                // The cap acts before the inversion is undone. In the third row at
                                // full backdrop alpha the complemented sum is about 0.608 * 0.3 +
                                // 1.3 * 0.7 = 1.09, which is capped to 1 and becomes 0.
                                const double q = std::min((sv * as * (1 - ab) + bv * ab * (1 - as) + e.v * as * ab) / ar, 1.0);
                                ref = complement ? 1 - q : q;
                            }
                            EXPECT_TRUE(closeToReference(a, apart[k], ref))
                                << a << b << c << d << " flag " << complement << " element " << k;
                        }
                    }
}

TEST(ComponentBlendOperation, FloatResultsFollowTheGroupingExactly)
{
    // ((s as)(1 - ab) + (b ab)(1 - as)) + (v ab) as, in single precision.
    std::mt19937 rng(41);
    Orvik::TestSupport::Uniform<float> unit(0.0f, 1.0f);
    // Float planes throughout, so no integer rounding can hide a difference in how the products
    // are grouped.
    ProcessingPtr op = component(-3, -3, -3, -3, 0.9f);
    std::vector<ComponentSample> in;
    // The braced list evaluates its draws from left to right, which fixes the order in which the
    // generator feeds the five fields.
    for (int k = 0; k < 4096; ++k)
        in.push_back({unit(rng), unit(rng), unit(rng), unit(rng), unit(rng)});
    const std::vector<double> got = runComponent(*op, in);
    for (std::size_t k = 0; k < in.size(); ++k) {
        const ComponentSample& e = in[k];
        // Volatile makes each named intermediate a stored float, so no extra precision passes from
        // one statement to the next.
        volatile float as = float(e.la) * 0.9f, ab = float(e.ab);
        volatile float ar = (as + ab) - as * ab;
        volatile float t1 = (float(e.s) * as) * (1.0f - ab), t2 = (float(e.b) * ab) * (1.0f - as);
        // Float products depend on their grouping, so (v * ab) * as must keep this order to match
        // to the last bit.
        volatile float t3 = (float(e.v) * ab) * as;
        volatile float co = (t1 + t2) + t3;
        // Comparing before dividing caps the quotient at exactly 1 when rounding or the sum brings
        // co up to ar or beyond.
        const float want = co >= ar ? 1.0f : co / ar;
        ASSERT_EQ(float(got[k]), want) << "element " << k;
    }
}
