// The Normal blend and the alpha union on their vector paths: each member
// reaches the kernel of its own types in every tile case, the two paths
// differ only by the roundings they are known to part on, and the opacity
// reaches the uniform-alpha factor and the union's scaled case clamped.

#include "OperationHarness.h"

#include "processing/BlendOperation.h"
#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"
#include "processing/simd/BlendKernels.h"
#include "processing/simd/VectorKernels.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

// Named, not anonymous: test sources are compiled together in batches.
namespace NormalBlendVectorPathsTest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
constexpr float kK8 = 0.0039215689f;

template <class F> void forElementTypes(F f)
{
    f(u8{}, -1);
    f(u16{}, -2);
    f(float{}, -3);
}

BlendProcessing& state(ProcessingPtr& op)
{
    return static_cast<BlendProcessing&>(*op);
}


// The finest scale among integer codes (float only when all are float).
int workingOf(std::initializer_list<int> codes)
{
    int w = -3;
    for (int c : codes)
        w = c == -2 ? -2 : (c == -1 && w == -3) ? -1 : w;
    return w;
}

bool same(double x, double y)
{
    return x == y || (std::isnan(x) && std::isnan(y));
}

// Random in-range planes: levels for integers, any float in 0..1; a third
// of the backdrop alphas and a fifth of the layer alphas 0.
struct Inputs {
    Block b, ab, s, la;
    Inputs(int bt, int ct, int dt, std::mt19937& rng) : b(bt), ab(bt), s(ct), la(dt)
    {
        auto draw = [&](int type) {
            const double u = Orvik::TestSupport::Uniform<double>(0, 1)(rng);
            return type == -1 ? std::floor(u * 256) : type == -2 ? std::floor(u * 65536) : double(float(u));
        };
        for (int i = 0; i < 4096; ++i) {
            b.set(i, draw(bt));
            ab.set(i, i % 3 ? draw(bt) : 0.0);
            s.set(i, draw(ct));
            la.set(i, i % 5 ? draw(dt) : 0.0);
        }
    }
};

// Every member of the Normal blend, in every tile case, at level 1 writes
// what the kernel of its own types writes (the uniform and the opaque
// uniform cases from the first layer alpha, as the block function forms them).
TEST(NormalBlendVectorPaths, EachMemberReachesTheKernelOfItsOwnTypesInEveryTileCase)
{
    std::mt19937 rng(105);
    CpuLevelScope capable(1);
    forElementTypes([&](auto r, int a) {
        using R = decltype(r);
        forElementTypes([&](auto bt, int b) {
            using Bt = decltype(bt);
            forElementTypes([&](auto ct, int c) {
                using Ct = decltype(ct);
                forElementTypes([&](auto dt, int d) {
                    using Dt = decltype(dt);
                    using namespace Simd::Rules;
                    using W = WorkingType<Bt, Ct, Dt>;
                    using K = WorkingType<Bt, Ct>;
                    Inputs in(b, c, d, rng);
                    in.la.set(0, d == -3 ? 0.4 : d == -1 ? 102 : 26214);
                    const auto* pb = static_cast<const Bt*>(in.b.data());
                    const auto* pab = static_cast<const Bt*>(in.ab.data());
                    const auto* ps = static_cast<const Ct*>(in.s.data());
                    const auto* pla = static_cast<const Dt*>(in.la.data());
                    const float o = 0.6f;
                    for (int tileCase = 0; tileCase <= 5; ++tileCase) {
                        Block viaOperation(a), direct(a);
                        ProcessingPtr op = createProcessing_blend(a, b, b, c, d);
                        op->setOpacity(o);
                        state(op).setTileCase(tileCase);
                        op->process5(viaOperation.data(), in.b.data(), in.ab.data(), in.s.data(),
                                     in.la.data(), ISize{64, 64}, 0);
                        auto* out = static_cast<R*>(direct.data());
                        W ow;
                        if constexpr (isFloat<W>)
                            ow = o;
                        else
                            ow = floatToIntHalfUp<W>(o);
                        switch (tileCase) {
                        case 0:
                            Simd::blendOverKernel(64, 64, 16, o, out, pb, pab, ps, pla);
                            break;
                        case 1: {
                            float f;
                            if constexpr (isFloat<Dt>)
                                f = o * pla[0];
                            else
                                f = normalise(product<Dt>(floatToIntHalfUp<Dt>(o), pla[0]));
                            Simd::blendOverUniformKernel(64, 64, 16, f, out, pb, pab, ps, pla);
                            break;
                        }
                        case 2:
                            Simd::blendOverFullKernel(64, 64, 16, out, pb, pab, ps, pla);
                            break;
                        case 3:
                            Simd::lerpKernel(64, 64, 16, out, pb, ps, pla);
                            break;
                        case 4: {
                            const K k = convert<K, W>(product<W>(ow, convert<W, Dt>(pla[0])));
                            if constexpr (isFloat<K>)
                                Simd::lerpConstFloatKernel(64, 64, 16, k, out, pb, ps);
                            else
                                Simd::lerpConstKernel(64, 64, 16, k, out, pb, ps);
                            break;
                        }
                        default:
                            Simd::lerpScaledKernel(64, 64, 16, ow, out, pb, ps, pla);
                            break;
                        }
                        for (int i = 0; i < 4096; ++i)
                            ASSERT_TRUE(same(viaOperation.get(i), direct.get(i)))
                                << a << b << c << d << " case " << tileCase << " at " << i << ": "
                                << viaOperation.get(i) << " vs " << direct.get(i);
                    }
                });
            });
        });
    });
}

// In-range inputs, every member and tile case, level 1 against level 0:
// the scalar loop rounds halves up where the kernels round them to even
// (one step of the result, or of the working scale where an operand or the
// weight is converted to it), and with a float result it may keep a
// quotient a last place above 1 where the kernel stores exactly 1.
TEST(NormalBlendVectorPaths, LevelsDifferOnlyWhereTheRoundingsPart)
{
    std::mt19937 rng(7);
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes) {
                    Inputs in(b, c, d, rng);
                    for (int tileCase = 0; tileCase <= 5; ++tileCase) {
                        Block out[2] = {Block(a), Block(a)};
                        for (int lvl : {0, 1}) {
                            CpuLevelScope scope(lvl);
                            ProcessingPtr op = createProcessing_blend(a, b, b, c, d);
                            op->setOpacity(0.6f);
                            state(op).setTileCase(tileCase);
                            op->process5(out[lvl].data(), in.b.data(), in.ab.data(), in.s.data(),
                                         in.la.data(), ISize{64, 64}, 0);
                        }
                        // One step of the scale the rounding happened on, in result units.
                        const int scale = tileCase <= 2   ? a
                                          : tileCase == 5 ? workingOf({b, c, d})
                                                          : workingOf({b, c});
                        const double step = a == -3 ? (scale == -3 ? 0 : 1 / fullOf(scale)) + 1e-6
                                                    : (scale == -1 && a == -2 ? 257 : 1);
                        for (int i = 0; i < 4096; ++i) {
                            const double x = out[0].get(i), v = out[1].get(i);
                            if (same(x, v))
                                continue;
                            // A weight rounded up can move the mix either way.
                            const bool either = a == -3 || tileCase >= 3;
                            const bool roundedUp = either ? std::fabs(x - v) <= step : x > v && x - v <= step;
                            const bool aboveFull =
                                a == -3 && tileCase <= 2 && v == 1.0 && x > 1.0 && x < 1.000001;
                            ASSERT_TRUE(roundedUp || aboveFull)
                                << a << b << c << d << " case " << tileCase << " at " << i << ": scalar " << x
                                << " vector " << v;
                        }
                    }
                }
}

// An opacity above 1 forms the uniform-alpha factor from its clamped
// value: 1.5 with an 8-bit layer alpha of 128 is the factor 128/255, as at
// opacity 1 (its low 8 bits on the 255 scale would give about half that).
TEST(NormalBlendVectorPaths, UniformAlphaFactorComesFromTheClampedOpacity)
{
    for (int lvl : {0, 1}) {
        CpuLevelScope scope(lvl);
        Block out[2] = {Block(-1), Block(-1)};
        Block b(-1), ab(-1), s(-1), la(-1);
        for (int i = 0; i < 4096; ++i) {
            b.set(i, i % 256);
            ab.set(i, 128);
            s.set(i, 255 - i % 256);
            la.set(i, 128);
        }
        for (int k = 0; k < 2; ++k) {
            ProcessingPtr op = createProcessing_blend(-1, -1, -1, -1, -1);
            op->setOpacity(k == 0 ? 1.5f : 1.0f);
            state(op).setTileCase(1);
            op->process5(out[k].data(), b.data(), ab.data(), s.data(), la.data(), ISize{64, 64}, 0);
        }
        std::vector<u8> expected(4096);
        Simd::Plain::blendOverUniform(64, 64, 16, 128 * kK8, expected.data(),
                                      static_cast<const u8*>(b.data()), static_cast<const u8*>(ab.data()),
                                      static_cast<const u8*>(s.data()), static_cast<const u8*>(la.data()));
        for (int i = 0; i < 4096; ++i) {
            ASSERT_EQ(out[0].get(i), out[1].get(i)) << "level " << lvl << " at " << i;
            ASSERT_NEAR(out[0].get(i), expected[std::size_t(i)], lvl == 0 ? 1 : 0)
                << "level " << lvl << " at " << i;
        }
    }
}

// The union's scaled case at an opacity of 2 unites with the clamped
// opacity: 0 with 255 gives 255 on either path (the opacity as set would
// wrap to 254), and 0 with 128 gives 128.
TEST(NormalBlendVectorPaths, UnionScaledCaseTakesTheClampedOpacity)
{
    for (int a : kCodes)
        for (int lvl : {0, 1}) {
            CpuLevelScope scope(lvl);
            for (double bv : {255.0, 128.0}) {
                ProcessingPtr op = createProcessing_alpha_blend(a, -1, -1);
                op->setOpacity(2.0f);
                const u8 uniform = u8(bv);
                ASSERT_EQ(op->checkConstant3(nullptr, &uniform), bv == 255 ? 2 : kCheckProcess);
                if (bv == 255)
                    continue;
                Block d(a), s1(-1), s2(-1);
                for (int i = 0; i < 4096; ++i)
                    s1.set(i, i % 2 ? 0 : 255);
                s2.setAll(bv);
                op->process3(d.data(), s1.data(), s2.data(), ISize{64, 64}, 0);
                EXPECT_NEAR(d.get(0), fullOf(a), a == -3 ? 1e-6 : 0) << a << " level " << lvl;
                EXPECT_NEAR(d.get(1), bv / 255 * fullOf(a), a == -3 ? 1e-6 : 0) << a << " level " << lvl;
            }
        }
}

// Every alpha-union member in its opacity, scaled and empty-first-source
// cases at level 1 writes what its kernel writes.
TEST(NormalBlendVectorPaths, EachUnionMemberReachesItsKernels)
{
    std::mt19937 rng(27);
    CpuLevelScope capable(1);
    const float o = 0.45f;
    forElementTypes([&](auto r, int a) {
        using R = decltype(r);
        forElementTypes([&](auto x, int b) {
            using X = decltype(x);
            forElementTypes([&](auto y, int c) {
                using Y = decltype(y);
                Inputs in(b, c, c, rng);
                const auto* pa = static_cast<const X*>(in.b.data());
                const auto* pb = static_cast<const Y*>(in.s.data());
                // Case 0 (general), then case 4 (first source uniformly 0).
                for (int tileCase : {0, 4}) {
                    ProcessingPtr op = createProcessing_alpha_blend(a, b, c);
                    op->setOpacity(o);
                    Block zero(b), viaOperation(a), direct(a);
                    const void* first = in.b.data();
                    if (tileCase == 4) {
                        const X z = X(0);
                        ASSERT_EQ(op->checkConstant3(&z, nullptr), kCheckProcess);
                        first = zero.data();
                    } else {
                        ASSERT_EQ(op->checkConstant3(nullptr, nullptr), kCheckProcess);
                    }
                    op->process3(viaOperation.data(), first, in.s.data(), ISize{64, 64}, 0);
                    auto* out = static_cast<R*>(direct.data());
                    if (tileCase == 4)
                        Simd::alphaBlendScaledKernel(64, 64, 16, o, out, pb);
                    else
                        Simd::alphaBlendKernel(64, 64, 16, o, out, pa, pb);
                    for (int i = 0; i < 4096; ++i)
                        ASSERT_TRUE(same(viaOperation.get(i), direct.get(i)))
                            << a << b << c << " case " << tileCase << " at " << i;
                }
            });
        });
    });
}

// Soft light's root arm of a negative backdrop colour (reached with a
// negative backdrop alpha, float planes only) is a NaN colour: the vector
// path stores full there, as any NaN ratio, where the scalar loop stores
// the NaN quotient (0 in an 8-bit result).
TEST(NormalBlendVectorPaths, SoftLightRootOfANegativeBackdropIsFullOnTheVectorPath)
{
    for (int a : {-3, -1}) {
        double got[2];
        for (int lvl : {0, 1}) {
            CpuLevelScope scope(lvl);
            ProcessingPtr op = createProcessing_soft_light(a, -3, -3, -3, -3);
            op->setOpacity(1.0f);
            Block r(a), b(-3), ab(-3), s(-3), la(-3);
            b.setAll(-0.5);
            ab.setAll(-0.5);
            s.setAll(0.75);
            la.setAll(1.0);
            op->process5(r.data(), b.data(), ab.data(), s.data(), la.data(), ISize{16, 1}, 0);
            got[lvl] = r.get(0);
        }
        EXPECT_EQ(got[1], fullOf(a)) << a;
        if (a == -3)
            EXPECT_TRUE(std::isnan(got[0]));
        else
            EXPECT_EQ(got[0], 0);
    }
}

} // namespace NormalBlendVectorPathsTest
