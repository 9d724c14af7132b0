// Mask to selection (union, subtraction, intersection) and the non-zero copy.

#include "ChannelHelpers.h"
#include "OperationHarness.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// Codes are -1 for 8-bit, -2 for 16-bit and -3 for float. Sixteen-bit beats everything, 8-bit
// replaces float, and float remains only if every code is float: {-3, -1} gives -1 and {-1, -2}
// gives -2.
int widest(std::initializer_list<int> codes)
{
    int w = -3;
    for (int c : codes)
        if (c == -2 || (c == -1 && w == -3))
            w = c;
    return w;
}

// Levels 128 and 128 combined in working type w, stored into a.
double expected(int mode, int a, int w)
{
    // union, subtraction, intersection in 8-bit, 16-bit and float.
    const double u8[] = {192, 64, 64};
    // Level 128 is 128 * 257 = 32896 in 16 bits. Its square over 65535 rounds to 16513, so the
    // union is 65792 - 16513 = 49279 and the subtraction 32896 - 16513 = 16383. In 8 bits the
    // product is 64, giving 192, 64 and 64.
    const double u16[] = {49279, 16383, 16513};
    const float s = 128 / 255.0f;
    const double f[] = {double((s + s) - s * s), double(s - s * s), double(s * s)};
    // Modes 0 and 1 both select the union entry.
    const int k = mode == 3 ? 2 : mode == 2 ? 1 : 0;
    const double v = w == -1 ? u8[k] : w == -2 ? u16[k] : f[k];
    if (a == w)
        return v;
    if (a == -3)
        return w == -1 ? double(float(v) * (1.0f / 255.0f)) : double(float(v) * (1.0f / 65535.0f));
    // Widening 8 bits multiplies by 257, so 192 becomes 49344. A float is scaled and rounded half
    // up.
    if (a == -2)
        return w == -1 ? v * 257 : std::floor(float(v) * 65535.0f + 0.5f);
    // Narrowing 16 bits adds 127 and divides by 257: 49279 gives 49406 / 257, which is 192 after
    // the floor.
    return w == -2 ? std::floor((v + 127) / 257) : std::floor(float(v) * 255.0f + 0.5f);
}

} // namespace

TEST(MaskSelectionOperations, EveryTypeCombinationAndMode)
{
    for (int mode : {0, 1, 2, 3})
        for (int a : kCodes)
            for (int b : kCodes)
                for (int c : kCodes) {
                    ProcessingPtr op = createProcessing_ApplyMaskToSelection(mode, a, b, c);
                    ASSERT_TRUE(op);
                    // Intersection ignores the destination when choosing its working type; the
                    // other modes include it. With 8-bit sources and a 16-bit destination,
                    // intersection computes 64 and stores 64 * 257 = 16448, while union works in
                    // 16 bits and gives 49279 rather than 49344.
                    const int w = mode == 3 ? widest({b, c}) : widest({a, b, c});
                    const double got = runOnce(*op, 16, level(b, 128), level(c, 128));
                    if (a == -3)
                        EXPECT_NEAR(got, expected(mode, a, w), 1e-6) << mode << ":" << a << b << c;
                    else
                        EXPECT_EQ(got, expected(mode, a, w)) << mode << ":" << a << b << c;
                }
}

TEST(MaskSelectionOperations, WorkedValues)
{
    // The fields are the mode, the destination type, the selection value, the mask value and the
    // stored result. Both sources are 8-bit in every row.
    struct Case {
        int mode, a;
        double s, m, result;
    } cases[] = {
        {1, -1, 128, 128, 192}, {1, -1, 255, 17, 255}, {1, -1, 0, 77, 77}, {0, -1, 128, 128, 192},
        {2, -1, 200, 255, 0},   {2, -1, 200, 0, 200},  {2, -1, 128, 128, 64}, {3, -1, 128, 128, 64},
        {1, -2, 128, 128, 49279}, {3, -2, 128, 128, 16448},
    };
    for (const Case& k : cases) {
        ProcessingPtr op = createProcessing_ApplyMaskToSelection(k.mode, k.a, -1, -1);
        EXPECT_EQ(runOnce(*op, 1, k.s, k.m), k.result) << k.mode << " " << k.s << "," << k.m;
    }
    // No such mode: nothing written.
    ProcessingPtr odd = createProcessing_ApplyMaskToSelection(7, -1, -1, -1);
    // For 200 and 200 the known modes would give 243, 43 or 157, so a zero shows that none of them
    // ran.
    EXPECT_EQ(runOnce(*odd, 1, 200, 200), 0);
}

// Each pointer gives the constant value of a source, and null means the source varies. A result of
// 1 or 2 names the source that already equals the output, kCheckFill means one computed value
// covers it, and kCheckProcess means the elements must be visited.
TEST(MaskSelectionOperations, ConstantChecksByMode)
{
    const std::uint8_t zero = 0, full = 255, mid = 90;
    ProcessingPtr uni = createProcessing_ApplyMaskToSelection(1, -1, -1, -1);
    // Full selection satisfies 255 + m - m = 255 for any mask, so the mask need not be constant.
    EXPECT_EQ(uni->checkConstant3(&full, nullptr), 1);
    EXPECT_EQ(uni->checkConstant3(nullptr, &full), 2);
    EXPECT_EQ(uni->checkConstant3(&mid, &mid), kCheckFill);
    EXPECT_EQ(uni->checkConstant3(nullptr, &mid), kCheckProcess);

    ProcessingPtr sub = createProcessing_ApplyMaskToSelection(2, -1, -1, -1);
    // The check has no shortcut for a zero mask in subtraction, although the result would equal
    // the selection.
    EXPECT_EQ(sub->checkConstant3(nullptr, &zero), kCheckProcess);
    EXPECT_EQ(sub->checkConstant3(&zero, nullptr), 1);
    EXPECT_EQ(sub->checkConstant3(&mid, &full), kCheckFill);
    EXPECT_EQ(sub->checkConstant3(&mid, nullptr), kCheckProcess);

    ProcessingPtr inter = createProcessing_ApplyMaskToSelection(3, -1, -1, -1);
    // A zero on either side makes the intersection zero, so the zero source itself can serve as
    // the result.
    EXPECT_EQ(inter->checkConstant3(&zero, &mid), 1);
    EXPECT_EQ(inter->checkConstant3(nullptr, &zero), 2);
    EXPECT_EQ(inter->checkConstant3(&mid, &mid), kCheckFill);
}

// Blocks narrower than a tile and many rows tall (a rectangle off the tile
// grid): every element is what the operation gives its pair alone.
TEST(MaskSelectionOperations, PartialBlocksMatchElementByElement)
{
    const int levels[] = {0, 40, 128, 200, 255};
    // Together the two formulas produce all 25 level pairs in any 5 by 5 patch, since (x + y, 3x +
    // 2y) is a one-to-one mapping modulo 5.
    auto sel = [](int x, int y) { return (x + y) % 5; };
    auto msk = [](int x, int y) { return (3 * x + 2 * y) % 5; };
    DataChannel a({100, 80}, -1), b({100, 80}, -1);
    fillAll(a, [&](int x, int y) { return double(levels[sel(x, y)]); });
    fillAll(b, [&](int x, int y) { return double(levels[msk(x, y)]); });
    const IRect r{3, 5, 50, 40};
    for (int mode : {1, 2, 3, -1}) {
        SCOPED_TRACE(mode);
        ProcessingPtr op = mode < 0 ? createProcessing_copy_not_zero(-1, -1, -1)
                                    : createProcessing_ApplyMaskToSelection(mode, -1, -1, -1);
        // Each pair alone; the copy leaves 7 where the mask is zero.
        double alone[5][5];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // A single-element call gives the reference for each pair. The destination starts
                // at 7 to match the prefilled channel below, which matters for the copy because it
                // leaves some elements untouched.
                Block d(-1), s1(-1), s2(-1);
                d.setAll(7);
                s1.setAll(levels[i]);
                s2.setAll(levels[j]);
                op->process3(d.data(), s1.data(), s2.data(), ISize{1, 1}, 0);
                alone[i][j] = d.get(0);
            }
        DataChannel out({100, 80}, -1);
        const std::uint8_t seven = 7;
        out.fillRect(out.rect(), &seven);
        applyProcessing(*op, dstArg(out, r), {&a, 0, 0}, {&b, 0, 0});
        // The whole channel is scanned, not just the rectangle, so a write outside it would show
        // as a changed 7.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(elementAt(out, x, y), r.contains(x, y) ? alone[sel(x, y)][msk(x, y)] : 7.0)
                    << x << "," << y;
    }
}

TEST(CopyNotZeroOperation, EveryTypeCombination)
{
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes) {
                ProcessingPtr op = createProcessing_copy_not_zero(a, b, c);
                ASSERT_TRUE(op);
                Block d(a), s(b), m(c);
                d.setAll(level(a, 9));
                s.setAll(level(b, 200));
                // Element 0 of the mask keeps the block's initial zero, so one call covers both
                // the kept and the copied case. Level 1 checks that the smallest 8-bit step still
                // counts as non-zero in each mask type.
                m.set(1, level(c, 1));
                op->process3(d.data(), s.data(), m.data(), ISize{2, 1}, 0);
                EXPECT_EQ(d.get(0), level(a, 9)) << a << b << c;
                if (a == -3)
                    EXPECT_NEAR(d.get(1), level(a, 200), 1e-6) << a << b << c;
                else
                    EXPECT_EQ(d.get(1), level(a, 200)) << a << b << c;
            }
}

TEST(CopyNotZeroOperation, WorkedValuesAndFloatMasks)
{
    // Narrowing follows (v + 127) / 257: 129 gives 256 / 257 = 0 and 130 gives 257 / 257 = 1. The
    // float 0.5 scales to 127.5 and rounds up to 128.
    EXPECT_EQ(runOnce(*createProcessing_copy_not_zero(-1, -2, -1), 1, 65535, 1), 255);
    EXPECT_EQ(runOnce(*createProcessing_copy_not_zero(-1, -2, -1), 1, 129, 1), 0);
    EXPECT_EQ(runOnce(*createProcessing_copy_not_zero(-1, -2, -1), 1, 130, 1), 1);
    EXPECT_EQ(runOnce(*createProcessing_copy_not_zero(-1, -3, -1), 1, 0.5, 1), 128);
    EXPECT_EQ(runOnce(*createProcessing_copy_not_zero(-2, -1, -1), 1, 255, 1), 65535);

    ProcessingPtr f = createProcessing_copy_not_zero(-3, -3, -3);
    EXPECT_EQ(runOnce(*f, 1, 0.25, -0.0), 0.0); // -0.0 is zero: untouched
    // NaN compares unequal to zero, so as a mask value it lets the source through.
    EXPECT_EQ(runOnce(*f, 1, 0.25, std::nan("")), 0.25);
    // The bits of a NaN are copied.
    Block d(-3), s(-3), m(-3);
    // A NaN does not compare equal even to itself, so the bits go in and out through memcpy and
    // are compared as an integer.
    const std::uint32_t payload = 0x7FC01234u;
    std::memcpy(s.data(), &payload, 4);
    m.setAll(1.0);
    f->process3(d.data(), s.data(), m.data(), ISize{1, 1}, 0);
    std::uint32_t out;
    std::memcpy(&out, d.data(), 4);
    EXPECT_EQ(out, payload);

    const float zero = 0.0f, nan = std::nanf("");
    EXPECT_EQ(f->checkConstant3(nullptr, nullptr), kCheckProcess);
    // A constant zero mask keeps the destination whatever the source holds. A constant NaN mask
    // counts as non-zero and takes source 1.
    EXPECT_EQ(f->checkConstant3(nullptr, &zero), kCheckKeep);
    EXPECT_EQ(f->checkConstant3(&zero, &nan), 1);
}

TEST(CopyNotZeroOperation, UniformMaskTilesKeepOrTake)
{
    DataChannel dst({128, 64}, -1), src({128, 64}, -1), mask({128, 64}, -1);
    fillAll(dst, [](int, int) { return 5; });
    fillAll(src, [](int x, int y) { return (x * y) % 250 + 1; });
    const std::uint8_t one = 1;
    // The mask is zero on the left half and one on the right, so each tile is uniform in the mask
    // while the source varies.
    mask.fillRect({64, 0, 128, 64}, &one);
    DstArg d;
    d.channel = &dst;
    d.region = Region(IRect{0, 0, 128, 64});
    applyProcessing(*createProcessing_copy_not_zero(-1, -1, -1), d, {&src, 0, 0}, {&mask, 0, 0});
    // The source holds 100 % 250 + 1 = 101 at this point, so 5 proves the destination was kept.
    // The right tile must end with the very record of the source tile, a stronger condition than
    // equal elements.
    EXPECT_EQ(elementAt(dst, 10, 10), 5);
    EXPECT_EQ(dst.tileRecord(1), src.tileRecord(1));
}
