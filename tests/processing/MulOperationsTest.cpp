// Multiply and inverted multiply over the 27 type combinations, their
// constant checks and the vector path's rounding.

#include "OperationHarness.h"

#include "processing/OperationFactories.h"
#include "processing/simd/OperationKernels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// Working type of the two sources, as the family's table lists it.
int workingType(int b, int c)
{
    // The order of tests sets the precedence: 16-bit over 8-bit over float. A float paired with an
    // 8-bit source is thus converted to 8 bits before the multiplication. The destination type has
    // no say.
    if (b == -2 || c == -2)
        return -2;
    if (b == -1 || c == -1)
        return -1;
    return -3;
}

// 128 x 64 (nominal levels) in working type w, stored into a.
double expectedProduct(int a, int w)
{
    // In 8 bits 128 * 64 / 255 is 32.1, stored as 32. In 16 bits the levels are 32896 and 16448,
    // and their product over 65535 is 8256.25, stored as 8256.
    const double inWorking = w == -1 ? 32 : w == -2 ? 8256 : double(float(128 / 255.0f) * float(64 / 255.0f));
    if (a == w)
        return inWorking;
    if (a == -3)
        return w == -1 ? double(32 * (1.0f / 255.0f)) : double(8256 * (1.0f / 65535.0f));
    // Every working type narrows to 32: (8256 + 127) / 257 is 32.6 before truncation, and the
    // float product times 255 is about 32.1.
    if (a == -1)
        return 32;
    // The working type is visible here: the 8-bit product is already rounded, so it widens to 32 *
    // 257 = 8224 instead of 8256.
    return w == -1 ? 32 * 257 : 8256;
}

} // namespace

TEST(MulOperations, EveryTypeCombinationOnBothPaths)
{
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes) {
                const double expected = expectedProduct(a, workingType(b, c));
                // Fifteen elements stay on the scalar loop and sixteen reach the kernel, so each
                // combination is checked on both.
                for (int width : {15, 16}) {
                    ProcessingPtr mul = createProcessing_mul(a, b, c);
                    ProcessingPtr inv = createProcessing_invert_mul(a, b, c);
                    ASSERT_TRUE(mul && inv);
                    const double got = runOnce(*mul, width, level(b, 128), level(c, 64));
                    // The complement of level 191 is level 64 in every type.
                    const double gotInv = runOnce(*inv, width, level(b, 128), level(c, 191));
                    if (a == -3) {
                        EXPECT_NEAR(got, expected, 1e-6) << a << b << c << " w" << width;
                        // The complement adds one more float rounding, hence the wider tolerance.
                        EXPECT_NEAR(gotInv, expected, 2e-6) << a << b << c << " w" << width;
                    } else {
                        EXPECT_EQ(got, expected) << a << b << c << " w" << width;
                        EXPECT_EQ(gotInv, expected) << a << b << c << " w" << width;
                    }
                }
            }
}

TEST(MulOperations, WorkedValues)
{
    // Some rows depend on when rounding happens. 65535 x 32768 gives 32768 in 16 bits, and (32768
    // + 127) / 257 truncates to 127. For 255 x 0.5 the float first becomes 128 in 8 bits, so the
    // product is 128.
    struct Case {
        int a, b, c;
        double v1, v2, expected;
    } cases[] = {
        {-1, -1, -1, 255, 255, 255}, {-1, -1, -1, 128, 128, 64},    {-1, -1, -1, 255, 1, 1},
        {-1, -1, -1, 1, 1, 0},       {-1, -1, -1, 200, 100, 78},    {-3, -1, -1, 255, 255, 1.0},
        {-2, -2, -2, 65535, 65535, 65535}, {-2, -2, -2, 32768, 32768, 16384}, {-2, -2, -2, 65535, 1, 1},
        {-2, -1, -1, 128, 128, 16448}, {-1, -2, -2, 65535, 32768, 127}, {-1, -1, -3, 255, 0.5, 128},
        {-2, -2, -2, 40003, 31624, 19303}, // the product is 32767 past a multiple of 65535
    };
    // Width 1 runs the scalar loop, width 16 the kernel.
    for (int width : {1, 16})
        for (const Case& k : cases) {
            ProcessingPtr op = createProcessing_mul(k.a, k.b, k.c);
            EXPECT_EQ(runOnce(*op, width, k.v1, k.v2), k.expected)
                << k.a << k.b << k.c << " " << k.v1 << "x" << k.v2 << " width " << width;
        }
    // The second value is complemented first: 255 with 128 gives 255 * 127 / 255 = 127, and a
    // second value of 0 leaves the first unchanged.
    struct InvCase {
        double v1, v2, expected;
    } inv[] = {{200, 0, 200}, {200, 255, 0}, {255, 128, 127}};
    ProcessingPtr op = createProcessing_invert_mul(-1, -1, -1);
    for (int width : {3, 16})
        for (const InvCase& k : inv)
            EXPECT_EQ(runOnce(*op, width, k.v1, k.v2), k.expected) << width;
}

TEST(MulOperations, VectorPathRoundsTiesToEven)
{
    // 0.5 / 255 * 255 is 0.5: 1 on the scalar loop, 0 in the kernel.
    const float tie = 0.5f / 255.0f;
    // The checks below need an exact tie, so this confirms that float rounding of 0.5 / 255 did
    // not move the product off one half.
    ASSERT_EQ(tie * 255.0f, 0.5f);
    ProcessingPtr mul = createProcessing_mul(-1, -3, -3);
    EXPECT_EQ(runOnce(*mul, 15, tie, 1.0), 1);
    EXPECT_EQ(runOnce(*mul, 16, tie, 1.0), 0);
    {
        // Level 0 forces the scalar loop even at width 16. The braces end that setting before the
        // inverted checks, which need the kernel again.
        CpuLevelScope noVectors(0);
        EXPECT_EQ(runOnce(*mul, 16, tie, 1.0), 1);
    }
    // The inverted multiply complements a float before (scalar) or after (kernel) converting.
    ProcessingPtr inv = createProcessing_invert_mul(-1, -1, -3);
    // The scalar loop forms 1 - 0.5 = 0.5 and converts it to 128. The kernel converts 0.5 to 128
    // first and then takes 255 - 128 = 127.
    EXPECT_EQ(runOnce(*inv, 15, 255, 0.5), 128);
    EXPECT_EQ(runOnce(*inv, 16, 255, 0.5), 127);
}

TEST(MulOperations, ScalarLoopEqualsKernelForEveryEightBitPair)
{
    Block a(-1), b(-1), scalar(-1), kernel(-1);
    // The second source repeats 0 to 255, so with a constant first source the first 256 results
    // cover every pair for that value; the comparisons below stop there.
    for (int i = 0; i < 4096; ++i)
        b.set(i, i % 256);
    ProcessingPtr mul = createProcessing_mul(-1, -1, -1);
    ProcessingPtr inv = createProcessing_invert_mul(-1, -1, -1);
    // This holds for the whole test, keeping process3 on the scalar loop. The kernels are called
    // directly, so the setting does not redirect them.
    CpuLevelScope noVectors(0);
    for (int v = 0; v < 256; ++v) {
        a.setAll(v);
        const auto* pa = static_cast<const std::uint8_t*>(a.data());
        const auto* pb = static_cast<const std::uint8_t*>(b.data());
        mul->process3(scalar.data(), pa, pb, ISize{4096, 1}, 0);
        Simd::Plain::mul(4096, 1, 16, static_cast<std::uint8_t*>(kernel.data()), pa, pb);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(scalar.get(i), kernel.get(i)) << v << "x" << i;
        inv->process3(scalar.data(), pa, pb, ISize{4096, 1}, 0);
        Simd::Plain::invertMul(4096, 1, 16, static_cast<std::uint8_t*>(kernel.data()), pa, pb);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(scalar.get(i), kernel.get(i)) << v << " inv " << i;
    }
}

TEST(MulOperations, ConstantChecks)
{
    const float zero = 0.0f, negZero = -0.0f, full = 1.0f, half = 0.5f, nan = std::nanf("");
    ProcessingPtr mul = createProcessing_mul(-1, -3, -3);
    // A constant zero source is itself the product, so its number is returned even when the other
    // source varies. Negative zero qualifies; NaN does not, and two such constants give a fill.
    EXPECT_EQ(mul->checkConstant3(&zero, &half), 1);
    EXPECT_EQ(mul->checkConstant3(&negZero, nullptr), 1);
    EXPECT_EQ(mul->checkConstant3(nullptr, &zero), 2);
    EXPECT_EQ(mul->checkConstant3(&half, &half), kCheckFill);
    EXPECT_EQ(mul->checkConstant3(&nan, &half), kCheckFill);
    EXPECT_EQ(mul->checkConstant3(&half, nullptr), kCheckProcess);

    ProcessingPtr inv = createProcessing_invert_mul(-1, -3, -3);
    EXPECT_EQ(inv->checkConstant3(&zero, &half), 1);
    // A zero second source has complement 1, so the result is source 1 unchanged.
    EXPECT_EQ(inv->checkConstant3(nullptr, &zero), 1);
    // A full second source has complement 0, which makes the product zero whatever source 1 holds.
    // A fill is possible although source 1 is not constant.
    EXPECT_EQ(inv->checkConstant3(nullptr, &full), kCheckFill);
    EXPECT_EQ(inv->checkConstant3(&half, &half), kCheckFill);
    EXPECT_EQ(inv->checkConstant3(nullptr, &half), kCheckProcess);
}

TEST(MulOperations, OutOfRangeFloatsSaturate)
{
    ProcessingPtr mul = createProcessing_mul(-1, -3, -3);
    ProcessingPtr mul16 = createProcessing_mul(-2, -3, -3);
    // Both paths must clamp before converting to an integer: 4.0 scales to 1020 and 1e30 to about
    // 6.5e34, far beyond any 32-bit integer. NaN has to end as 0.
    for (int width : {1, 16}) {
        EXPECT_EQ(runOnce(*mul, width, 4.0, 1.0), 255);
        EXPECT_EQ(runOnce(*mul, width, -4.0, 1.0), 0);
        EXPECT_EQ(runOnce(*mul, width, std::nan(""), 1.0), 0);
        EXPECT_EQ(runOnce(*mul16, width, 1e30, 1.0), 65535);
        EXPECT_EQ(runOnce(*mul16, width, -1e30, 1.0), 0);
    }
}
