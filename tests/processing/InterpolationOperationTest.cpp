// Two-way interpolation: the tile cases, their worked values, the constant
// check's shortcuts and the vector path against the scalar loop.

#include "MultiSourceHarness.h"

#include "processing/OperationFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// Classifies the piece by the constant check (uniform pointers as given),
// then processes a row of width elements of (a, b, w).
double runCase(BaseDataProcessing& op, int width, double a, double b, double w, bool uniformWeight)
{
    // Each block takes its element type from the operation, so a caller gives values in the units
    // of the quadruple it built.
    Block ba(op.getArgType(1)), bb(op.getArgType(2)), bw(op.getArgType(3)), d(op.getArgType(0));
    ba.setAll(a);
    bb.setAll(b);
    bw.setAll(w);
    // Must come before process4, because it selects the tile case. The colours are passed as null,
    // so the check cannot answer with a fill, and the weight pointer alone separates the uniform
    // case from the general one.
    EXPECT_EQ(op.checkConstant4(nullptr, nullptr, uniformWeight ? bw.data() : nullptr), kCheckProcess);
    op.process4(d.data(), ba.data(), bb.data(), bw.data(), ISize{width, 1}, 0);
    // Only the first element is read. The width decides whether it is computed in a 16-element
    // step or in the scalar loop.
    return d.get(0);
}

} // namespace

TEST(InterpolationOperation, WorkedValues)
{
    struct Case {
        int a, b, c, d;
        float opacity;
        double x, y, w;
        bool uniformWeight;
        double expected;
    };
    const float k255 = 1.0f / 255.0f;
    // Opacity is scaled and rounded to the weight's range, so 0.5 is stored as 128 and 0.3 as 77.
    // In the second row t = 128 x 128 / 255 rounds to 64, and (10 x 191 + 250 x 64 + 127) / 255 =
    // 70 in integer division. The row with float sources and a varying 8-bit weight expects a
    // whole number of 255ths, as its mix is done in 8 bits.
    const Case cases[] = {
        {-1, -1, -1, -1, 1.0f, 10, 250, 128, false, 130},   // full opacity
        {-1, -1, -1, -1, 0.5f, 10, 250, 128, false, 70},    // general, t = 64
        {-1, -1, -1, -1, 0.5f, 10, 250, 128, true, 70},     // uniform weight
        {-1, -1, -1, -2, 1.0f, 10, 250, 32768, false, 130}, // weight reduced to 127
        {-1, -1, -1, -2, 0.5f, 10, 250, 32768, false, 70},  // mixed in 16 bits
        {-2, -2, -2, -2, 1.0f, 1000, 60000, 30000, false, 28008},
        {-3, -3, -3, -3, 1.0f, 0.25, 0.75, 0.5, false, 0.5},
        {-3, -3, -3, -1, 0.5f, 0.1, 0.9, 128, false, double(77 * k255)},
        {-1, -1, -1, -1, 0.3f, 0, 255, 255, true, 77},       // k = stored opacity
        {-2, -2, -2, -2, 0.3f, 0, 65535, 65535, true, 19661},
    };
    for (int width : {1, 16}) {
        for (const Case& c : cases) {
            ProcessingPtr op = createProcessing_ipol3(c.a, c.b, c.c, c.d);
            op->setOpacity(c.opacity);
            EXPECT_NEAR(runCase(*op, width, c.x, c.y, c.w, c.uniformWeight), c.expected, 1e-6)
                << c.a << c.b << c.c << c.d << " opacity " << c.opacity << " width " << width;
        }
        // Float inputs under a uniform 8-bit weight mix in float with t = 64/255.
        ProcessingPtr op = createProcessing_ipol3(-3, -3, -3, -1);
        op->setOpacity(0.5f);
        const float t = 64 * k255;
        // The result is about 0.3008, while the table row with the same inputs and a weight not
        // marked uniform expects 77 / 255, about 0.3020. The two cases must not be merged.
        EXPECT_FLOAT_EQ(float(runCase(*op, width, 0.1, 0.9, 128, true)), (1.0f - t) * 0.1f + t * 0.9f);
    }
}

TEST(InterpolationOperation, ConstantCheckShortcuts)
{
    ProcessingPtr op = createProcessing_ipol3(-1, -1, -1, -1);
    const std::uint8_t zero = 0, full = 255, half = 128, a = 10, b = 250;
    // Answers 1 and 2 are the argument numbers of the source to copy, so the colours may stay
    // unknown when the weight is 0 or full.
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, &zero), 1);
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, &full), 2);
    EXPECT_EQ(op->checkConstant4(&a, &b, &half), kCheckFill);
    // The fill computes one element with the uniform-weight formula.
    std::uint8_t out = 0;
    op->process4(&out, &a, &b, &half, ISize{1, 1}, 0);
    // (10 x 127 + 250 x 128 + 127) / 255 is 33397 / 255, which integer division cuts to 130.
    EXPECT_EQ(out, 130);
    op->setOpacity(0.5f);
    // Asked again because the opacity changed. A full weight is no longer a copy of source 2, as
    // only half of it counts.
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, &full), kCheckProcess); // k = stored opacity
    std::uint8_t mixed = 0;
    op->process4(&mixed, &a, &b, &full, ISize{1, 1}, 0);
    EXPECT_EQ(mixed, (10 * 127 + 250 * 128 + 127) / 255);
    op->setOpacity(0.0f);
    EXPECT_TRUE(op->hasShortcut());
    // At opacity 0 source 1 is the answer even when nothing is known to be uniform.
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, nullptr), 1);
    op->setOpacity(std::nanf(""));
    // A NaN opacity acts as 0. Otherwise a uniform half weight with unknown colours would need
    // processing.
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, &half), 1);
}

TEST(InterpolationOperation, VectorPathMatchesScalarLoop)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> level(0, 65535);
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes) {
                    Block bx(b), by(c), bw(d), vec(a), sca(a);
                    // Draws from the full 16-bit range and fits the value to the code: the
                    // remainder modulo 256 for -1, the value itself for -2, and a fraction from 0
                    // to 1 for -3.
                    auto value = [&](int type) {
                        const int v = level(rng);
                        return type == -1 ? v % 256 : type == -2 ? v : v / 65535.0;
                    };
                    for (int i = 0; i < 4096; ++i) {
                        bx.set(i, value(b));
                        by.set(i, value(c));
                        bw.set(i, value(d));
                    }
                    // Floats converted to integers may differ by one unit (ties to even).
                    const bool floatsRounded = (b == -3 || c == -3 || d == -3) || a != -3;
                    // Case 0 is a partial opacity with a varying weight, case 1 is full opacity,
                    // and case 2 passes a weight pointer to select the uniform-weight formula.
                    for (int tileCase = 0; tileCase < 3; ++tileCase) {
                        for (Block* out : {&vec, &sca}) {
                            // The level is set before the operation is built, and a new operation
                            // is made for each path so that no state carries over between them.
                            CpuLevelScope cpu(out == &vec ? 1 : 0);
                            ProcessingPtr op = createProcessing_ipol3(a, b, c, d);
                            op->setOpacity(tileCase == 1 ? 1.0f : 0.6f);
                            // The return value is not used. The call is made so that process4 runs
                            // the intended tile case, and both paths make it with the same
                            // arguments.
                            op->checkConstant4(nullptr, nullptr, tileCase == 2 ? bw.data() : nullptr);
                            op->process4(out->data(), bx.data(), by.data(), bw.data(), ISize{4096, 1}, 0);
                        }
                        // For a float destination the tolerance is one 255th when a source or the
                        // weight is float, since the mix may then go through 8-bit values, and
                        // 1e-6 otherwise.
                        const double unit = a == -3 ? (floatsRounded ? 1.0 / 255 + 1e-6 : 1e-6) : floatsRounded ? 1 : 0;
                        for (int i = 0; i < 4096; ++i)
                            ASSERT_NEAR(vec.get(i), sca.get(i), unit)
                                << a << b << c << d << " case " << tileCase << " at " << i;
                    }
                }
}

TEST(InterpolationOperation, OpacityJustAboveOneSaturates)
{
    // 1.00001 acts as full opacity: t = w, and a full weight takes source 2.
    for (int d : {-1, -2}) {
        ProcessingPtr over = createProcessing_ipol3(-1, -1, -1, d);
        over->setOpacity(1.00001f);
        EXPECT_TRUE(over->hasShortcut());
        const double full = d == -1 ? 255 : 65535;
        // hasShortcut() is true at full opacity, yet without a known weight there is nothing to
        // copy, so the check still asks for processing.
        EXPECT_EQ(over->checkConstant4(nullptr, nullptr, nullptr), kCheckProcess);
        for (int width : {1, 16}) {
            // 32896 is 128 x 257, the 16-bit equivalent of 128, so both weight types must give the
            // same 130.
            EXPECT_EQ(runCase(*over, width, 10, 250, d == -1 ? 128 : 32896, false), 130) << d << " " << width;
            EXPECT_EQ(runCase(*over, width, 10, 250, full, false), 250) << d << " " << width;
        }
    }
}
