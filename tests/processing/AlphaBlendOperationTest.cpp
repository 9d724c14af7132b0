// Alpha union: tile cases, constant checks, opacity clamping and the two paths.

#include "ChannelHelpers.h"
#include "OperationHarness.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "processing/simd/OperationKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// These tests pin the union a + b·o − a·b·o, where a and b are the sources on a 0 to 1 scale and o
// is the opacity. The helper builds an operation from three type codes, destination first, and
// sets its opacity. checkConstant3 then picks a case which the next process3 consumes, so tests
// that depend on a case repeat the check before each run. Expected values come from the formula,
// from hand-worked numbers, or from the portable kernel called directly. Wherever scalar and
// vector paths are compared, a rounding gap of one step or a different tie rule is allowed for.
ProcessingPtr alphaBlend(int a, int b, int c, float opacity)
{
    ProcessingPtr op = createProcessing_alpha_blend(a, b, c);
    op->setOpacity(opacity);
    return op;
}

double maxOf(int type)
{
    // The value that stands for 1.0 in a destination of this type; the codes are 8-bit, 16-bit
    // and, for the rest, float.
    return type == -1 ? 255 : type == -2 ? 65535 : 1;
}

} // namespace

TEST(AlphaBlendOperation, EveryTypeCombinationIsTheUnion)
{
    // Full opacity has vector and scalar forms of its own.
    for (float o : {0.5f, 1.0f})
        for (int a : kCodes)
            for (int b : kCodes)
                for (int c : kCodes)
                    for (int width : {15, 16}) {
                        ProcessingPtr op = alphaBlend(a, b, c, o);
                        // The tile check picks the case, as the drivers do.
                        ASSERT_EQ(op->checkConstant3(nullptr, nullptr), kCheckProcess);
                        const double got = runOnce(*op, width, level(b, 128), level(c, 64));
                        // At opacity 0.5, x = 0.50196 and y = 0.12549, so the union is 0.56446, or
                        // 143.94 in 8 bits. Opacity scales source 2 alone.
                        const double x = 128 / 255.0, y = 64 / 255.0 * o;
                        const double exact = (x + y - x * y) * maxOf(a);
                        // Integer destinations are compared with the rounded value and may be one
                        // step off; a float destination has no rounding, so its bound is 1e-6.
                        EXPECT_NEAR(got, a == -3 ? exact : std::round(exact), a == -3 ? 1e-6 : 1.0)
                            << a << b << c << " w" << width << " o" << o;
                    }
}

TEST(AlphaBlendOperation, WorkedValues)
{
    // Width 3 runs the scalar loop, width 16 the kernel.
    for (int width : {3, 16}) {
        // 128 + 32 − 128·32/255 = 143.94, which rounds to 144.
        EXPECT_EQ(runOnce(*alphaBlend(-1, -1, -1, 0.5f), width, 128, 64), 144) << width;
        // 200 + 100 − 200·100/255 = 221.57, which rounds to 222.
        EXPECT_EQ(runOnce(*alphaBlend(-1, -1, -1, 1.0f), width, 200, 100), 222) << width;
        EXPECT_EQ(runOnce(*alphaBlend(-1, -1, -1, 1.0f), width, 0, 255), 255) << width;
        EXPECT_EQ(runOnce(*alphaBlend(-2, -2, -2, 0.5f), width, 32768, 16384), 36864) << width;
        // The same sources as the line before, narrowed at the end: 36863.94 / 257 = 143.44, so
        // 143.
        EXPECT_EQ(runOnce(*alphaBlend(-1, -2, -2, 0.5f), width, 32768, 16384), 143) << width;
        EXPECT_FLOAT_EQ(float(runOnce(*alphaBlend(-3, -3, -3, 0.5f), width, 0.5, 0.25)), 0.5625f) << width;
    }

    // Full opacity: the check picks the formula without opacity.
    ProcessingPtr full = alphaBlend(-1, -1, -1, 1.0f);
    EXPECT_EQ(full->checkConstant3(nullptr, nullptr), kCheckProcess);
    // 128 + 64 − 128·64/255 = 159.87, hence 160.
    EXPECT_EQ(runOnce(*full, 3, 128, 64), 160);
}

TEST(AlphaBlendOperation, ConstantChecks)
{
    const std::uint8_t zero = 0, full = 255, mid = 100, s2v = 200;
    ProcessingPtr op = alphaBlend(-1, -1, -1, 0.0f);
    EXPECT_TRUE(op->hasShortcut());
    // The result 1 means "take source 1": at opacity 0 source 2 adds nothing, so no pixel values
    // are needed to decide.
    EXPECT_EQ(op->checkConstant3(nullptr, nullptr), 1);

    op = alphaBlend(-1, -1, -1, 0.7f);
    EXPECT_FALSE(op->hasShortcut());
    EXPECT_EQ(op->checkConstant3(nullptr, &zero), 1);
    // Both rules match here and the one for an empty source 1 wins: the result is source 2, since
    // zero scaled by 0.7 is still zero.
    EXPECT_EQ(op->checkConstant3(&zero, &zero), 2);
    // A full source 1 absorbs source 2, as 1 + y − y = 1.
    EXPECT_EQ(op->checkConstant3(&full, nullptr), 1);

    op = alphaBlend(-1, -1, -1, 1.0f);
    EXPECT_TRUE(op->hasShortcut());
    EXPECT_EQ(op->checkConstant3(nullptr, &full), 2);
    EXPECT_EQ(op->checkConstant3(&zero, &s2v), 2); // k = 255 keeps the value

    op = alphaBlend(-1, -1, -1, 0.999f);
    // Just below full opacity a full source 2 no longer hides source 1, so the pixels have to be
    // computed.
    EXPECT_EQ(op->checkConstant3(nullptr, &full), kCheckProcess);
    op->process3(nullptr, nullptr, nullptr, ISize{0, 0}, 0); // consumes the case
    EXPECT_EQ(op->checkConstant3(&mid, &full), kCheckFill);
    op->process3(nullptr, nullptr, nullptr, ISize{0, 0}, 0);
    // 0.999 · 255 = 254.745 rounds to 255, so scaling leaves source 2 as it is and its tile can be
    // taken.
    EXPECT_EQ(op->checkConstant3(&zero, &full), 2);

    // A float source 1 of 1.5 is not full.
    const float big = 1.5f;
    ProcessingPtr f = alphaBlend(-3, -3, -3, 1.0f);
    // With x = 1.5 the union is 1.5 − 0.5y, which still depends on source 2, so source 1 can't be
    // taken.
    EXPECT_EQ(f->checkConstant3(&big, nullptr), kCheckProcess);
}

TEST(AlphaBlendOperation, UniformSourcesFillWithTheScaledValue)
{
    // Source 1 is left unwritten and reads as uniform zero, so the union is just source 2 times
    // the opacity.
    DataChannel s1({128, 64}, -1), s2({128, 64}, -1), dst({128, 64}, -1), dst16({128, 64}, -2);
    const std::uint8_t v = 200;
    s2.fillRect(s2.rect(), &v);
    DstArg d;
    d.channel = &dst;
    d.region = Region(IRect{0, 0, 128, 64});
    ProcessingPtr op = alphaBlend(-1, -1, -1, 0.5f);
    applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_TRUE(dst.isTileUniform(0));
    // The two tiles get one shared record, not two equal copies.
    EXPECT_EQ(dst.tileRecord(0), dst.tileRecord(1));
    EXPECT_EQ(elementAt(dst, 3, 3), 100);

    d.channel = &dst16;
    ProcessingPtr op16 = alphaBlend(-2, -1, -1, 0.5f);
    applyProcessing(*op16, d, {&s1, 0, 0}, {&s2, 0, 0});
    // 200 at half opacity is 100, and 100 · 257 = 25700 in 16 bits.
    EXPECT_EQ(elementAt(dst16, 3, 3), 25700);

    // 16-bit source 2 of 40000 at half opacity into 8 bits.
    ProcessingPtr narrow = alphaBlend(-1, -1, -2, 0.5f);
    const std::uint8_t z = 0;
    const std::uint16_t v2 = 40000;
    ASSERT_EQ(narrow->checkConstant3(&z, &v2), kCheckFill);
    // 40000 · 0.5 = 20000, and 20000 / 257 = 77.8, so 78.
    EXPECT_EQ(runOnce(*narrow, 1, 0, 40000), 78);

    // Opacity 0: the destination is source 1.
    DataChannel pattern({128, 64}, -1), out({128, 64}, -1);
    fillAll(pattern, [](int x, int y) { return (x + y) % 256; });
    d.channel = &out;
    ProcessingPtr none = alphaBlend(-1, -1, -1, 0.0f);
    applyProcessing(*none, d, {&pattern, 0, 0}, {&s2, 0, 0});
    // Equal records show that the tile was shared instead of copied.
    EXPECT_EQ(out.tileRecord(1), pattern.tileRecord(1));
}

TEST(AlphaBlendOperation, OpacityIsClampedToTheUnitRange)
{
    ProcessingPtr high = alphaBlend(-1, -1, -1, 2.0f);
    EXPECT_TRUE(high->hasShortcut());
    // The getter returns the number as it was set; the clamp acts where the opacity is used.
    EXPECT_EQ(high->opacity(), 2.0f);
    // Equal to full opacity. An unclamped 2.0 would give 128 + 128 − 128·128/255 = 191.7, or 192.
    EXPECT_EQ(runOnce(*high, 3, 128, 64), 160);
    EXPECT_EQ(runOnce(*high, 16, 128, 64), 160);
    ProcessingPtr low = alphaBlend(-1, -1, -1, -1.0f);
    EXPECT_EQ(low->checkConstant3(nullptr, nullptr), 1);
    EXPECT_EQ(runOnce(*low, 3, 128, 64), 128);
    ProcessingPtr nan = alphaBlend(-1, -1, -1, std::nanf(""));
    // NaN is treated as opacity 0, so source 1 is taken.
    EXPECT_EQ(nan->checkConstant3(nullptr, nullptr), 1);
}

TEST(AlphaBlendOperation, SourceTwoScaledTieDiffersByPath)
{
    // An opacity whose product with 255 is exactly 126.5.
    float o = 126.5f / 255.0f;
    // The division may land a step beside the tie, so this walks to neighbouring floats, up if the
    // product is too small and down if too large, until it is exactly 126.5.
    while (o * 255.0f != 126.5f)
        o = std::nextafter(o, o * 255.0f < 126.5f ? 1.0f : 0.0f);
    ProcessingPtr op = alphaBlend(-1, -1, -1, o);
    const std::uint8_t zero = 0;
    ASSERT_EQ(op->checkConstant3(&zero, nullptr), kCheckProcess);
    // Width 15 runs the scalar loop, which rounds the half up.
    EXPECT_EQ(runOnce(*op, 15, 0, 255), 127);
    // The run above used up the chosen case, so it is picked again; width 16 then takes the
    // kernel, which rounds 126.5 to the even 126.
    ASSERT_EQ(op->checkConstant3(&zero, nullptr), kCheckProcess);
    EXPECT_EQ(runOnce(*op, 16, 0, 255), 126);
}

TEST(AlphaBlendOperation, ScalarLoopAgreesWithKernelForEveryEightBitPair)
{
    Block a(-1), b(-1), scalar(-1), kernel(-1);
    // Source 2 cycles through 0..255, so the first 256 elements pair the current v with each
    // possible value.
    for (int i = 0; i < 4096; ++i)
        b.set(i, i % 256);
    const auto* pb = static_cast<const std::uint8_t*>(b.data());
    ProcessingPtr half = alphaBlend(-1, -1, -1, 0.5f);
    ProcessingPtr full = alphaBlend(-1, -1, -1, 1.0f);
    // Keeps process3 on its scalar loop; the kernel is called by name below and isn't affected.
    CpuLevelScope noVectors(0);
    for (int v = 0; v < 256; ++v) {
        a.setAll(v);
        const auto* pa = static_cast<const std::uint8_t*>(a.data());
        half->process3(scalar.data(), pa, pb, ISize{4096, 1}, 0);
        Simd::Plain::alphaBlend(4096, 1, 16, 0.5f, static_cast<std::uint8_t*>(kernel.data()), pa, pb);
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR(scalar.get(i), kernel.get(i), 1.0) << v << "," << i;
        // Needed inside the loop, because process3 uses up the case that selects the full-opacity
        // formula.
        full->checkConstant3(nullptr, nullptr);
        full->process3(scalar.data(), pa, pb, ISize{4096, 1}, 0);
        Simd::Plain::alphaBlend(4096, 1, 16, static_cast<std::uint8_t*>(kernel.data()), pa, pb);
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR(scalar.get(i), kernel.get(i), 1.0) << v << "," << i;
    }
}

TEST(AlphaBlendOperation, VectorPathGivesThePortableFormOverOpacitiesTileEdgesAndOddSizes)
{
    // Random 8-bit sources over three tiles by three, with one uniform tile
    // in source 1; regions that start and end inside tiles. Blocks whose
    // width is a multiple of 16 take the vector path and give the portable
    // form's values (ties to even); the others take the loop, as without
    // vectors (halves up).
    DataChannel s1({192, 192}, -1), s2({192, 192}, -1);
    std::mt19937 rng(59);
    fillAll(s1, [&](int, int) { return double(rng() % 256); });
    fillAll(s2, [&](int, int) { return double(rng() % 256); });
    const std::uint8_t gray = 100;
    s1.fillRect(IRect{64, 64, 128, 128}, &gray);
    const Elements source1(s1), source2(s2);
    // The last region gives block widths 16, 64 and 17 in its three tiles, so both paths run
    // within one call.
    const IRect regions[] = {{0, 0, 192, 192}, {5, 3, 186, 190}, {17, 64, 18, 129}, {48, 1, 145, 2}};
    const float opacities[] = {0.0f, 1e-7f, 1.0f / 255.0f, 0.25f, 0.3f, 0.5f, 0.6f, 254.0f / 255.0f, 0.99999994f, 1.0f};
    for (const IRect& r : regions)
        for (float o : opacities)
            for (bool avx2 : {true, false}) {
                DataChannel vec({192, 192}, -1), loop({192, 192}, -1);
                for (DataChannel* out : {&vec, &loop}) {
                    CpuLevelScope cpu(out == &vec ? 1 : 0);
                    Avx2Scope wide(avx2);
                    ProcessingPtr op = alphaBlend(-1, -1, -1, o);
                    DstArg d = dstArg(*out, r);
                    applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
                }
                const Elements vecAt(vec), loopAt(loop);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) {
                        // Rounds x down to its tile's first column: 70 gives 64. The width is then
                        // the part of that tile inside the region, which decides the path.
                        const int tileLeft = x & ~63;
                        const int width = std::min(r.right, tileLeft + 64) - std::max(r.left, tileLeft);
                        double expected = loopAt(x, y);
                        if (width > 1 && width % 16 == 0) {
                            std::uint8_t a[16], b[16], portable[16];
                            // Sixteen copies of one pixel pair let the portable kernel run at its
                            // vector width; element 0 is then the expected value.
                            std::fill(a, a + 16, std::uint8_t(source1(x, y)));
                            std::fill(b, b + 16, std::uint8_t(source2(x, y)));
                            Simd::Plain::alphaBlend(16, 1, 16, o, portable, a, b);
                            expected = portable[0];
                        }
                        ASSERT_EQ(vecAt(x, y), expected)
                            << "opacity " << o << " at " << x << "," << y << " region " << r.left << ","
                            << r.top << " avx2 " << avx2;
                    }
            }
}
