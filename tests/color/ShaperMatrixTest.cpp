/*
 * Checks the matrix and curve stages that take 16-bit RGB or gray to XYZ connection values and
 * back. Helpers make curves, identity stages and matrix-shaper profiles; the tests build stages
 * from a matrix and curves or from profile tags, then look at the flags or run triples through
 * eval. Device full scale is 0xFFFF while 1.0 on the connection side is 0x8000, so even an
 * identity stage rescales its values. The flags tell which steps were kept, which is how the tests
 * see that a matrix or curve set was dropped.
 */
#include "color/ShaperMatrix.h"

#include "color/Profile.h"
#include "color/ToneCurve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

using namespace Orvik::CMM;

namespace {

// Type 1 reads a single parameter, the exponent, so the address of one float is enough. An
// exponent of 1 gives the straight line that build can drop.
cToneCurve gammaCurve(float g, int n = 1024)
{
    cToneCurve c;
    c.BuildParametric(n, 1, &g);
    return c;
}

// A default sMatrix3 is the identity, so only the scaling for the direction is left in the stage.
sShaperMatrix identityStage(std::uint32_t dir)
{
    const cToneCurve lin[3] = {gammaCurve(1.0f), gammaCurve(1.0f), gammaCurve(1.0f)};
    return sShaperMatrix::build(sMatrix3(), lin, dir);
}

std::array<std::uint16_t, 3> run(const sShaperMatrix& s, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const std::uint16_t in[3] = {a, b, c};
    std::array<std::uint16_t, 3> out{};
    s.eval(in, out.data());
    return out;
}

// An RGB matrix-shaper profile with the given colorants and one curve.
cProfile rgbProfile(const sMatrix3& colorants, const cToneCurve& trc)
{
    cProfile p;
    p.deviceClass = makeSignature("mntr");
    const std::uint32_t xyz[3] = {makeSignature("rXYZ"), makeSignature("gXYZ"), makeSignature("bXYZ")};
    const std::uint32_t trcs[3] = {makeSignature("rTRC"), makeSignature("gTRC"), makeSignature("bTRC")};
    // Column c of the matrix becomes the XYZ tag of colorant c: red gets 0.4361, 0.2225, 0.0139.
    for (int c = 0; c < 3; ++c) {
        p.setTag(xyz[c], sCIEXYZ{colorants(0, c), colorants(1, c), colorants(2, c)});
        p.setTag(trcs[c], trc);
    }
    return p;
}

sMatrix3 srgbColorants()
{
    sMatrix3 m;
    // Row by row, X then Y then Z. The Y row adds up to 1.0 and the X row to 0.9643, the white
    // that the round-trip test expects.
    const float v[9] = {0.4361f, 0.3851f, 0.1431f, 0.2225f, 0.7169f, 0.0606f, 0.0139f, 0.0971f, 0.7141f};
    std::copy(v, v + 9, m.m);
    return m;
}

} // namespace

TEST(ShaperMatrixTest, IdentityStagesDropMatrixAndCurves)
{
    // Bit 0x8 marks an input stage and 0x10 an output stage; 0x1 stands for a kept matrix and 0x2
    // for a kept curve set. Hence 0xB below is input with both, and 0x1F is both directions with
    // the matrix and two curve sets.
    EXPECT_EQ(identityStage(sShaperMatrix::Input).flags, 0x8u);
    EXPECT_EQ(identityStage(sShaperMatrix::Output).flags, 0x10u);
    const cToneCurve g22[3] = {gammaCurve(2.2f), gammaCurve(2.2f), gammaCurve(2.2f)};
    EXPECT_EQ(sShaperMatrix::build(srgbColorants(), g22, sShaperMatrix::Input).flags, 0xBu);
    EXPECT_EQ(sShaperMatrix::buildSmelted(srgbColorants(), g22, g22).flags, 0x1Fu);
}

TEST(ShaperMatrixTest, InputIdentityMapsFullScaleToPcsOne)
{
    const sShaperMatrix s = identityStage(sShaperMatrix::Input);
    EXPECT_EQ(run(s, 0xFFFF, 0, 0x8000), (std::array<std::uint16_t, 3>{0x8000, 0, 0x4000}));
}

TEST(ShaperMatrixTest, OutputIdentityMapsPcsOneToFullScaleAndClamps)
{
    const sShaperMatrix s = identityStage(sShaperMatrix::Output);
    // 0x8000 is exactly 1.0; the two larger inputs lie above it and must clamp, not wrap.
    EXPECT_EQ(run(s, 0x8000, 0x9000, 0xFFFF), (std::array<std::uint16_t, 3>{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(run(s, 0, 0x4000, 0x7FFF)[1], 0x8000); // half scale stays half
}

TEST(ShaperMatrixTest, MatrixResultsBelowZeroClampToZero)
{
    sMatrix3 m;
    m(0, 0) = -1.0f;
    m(1, 1) = 3.0f;
    const cToneCurve lin[3] = {gammaCurve(1.0f), gammaCurve(1.0f), gammaCurve(1.0f)};
    // The untouched third diagonal element is still 1, so full scale gives -1.0, 3.0 and 1.0 in
    // the three channels.
    const sShaperMatrix in = sShaperMatrix::build(m, lin, sShaperMatrix::Input);
    ASSERT_EQ(in.flags, 0x9u);
    const auto out = run(in, 0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0xFFFF); // 3.0 exceeds the 1.15 range
    EXPECT_EQ(out[2], 0x8000);
}

TEST(ShaperMatrixTest, UnknownFlagCombinationThrows)
{
    // 0x6 names curve sets but no direction, so no evaluator fits it. The next check asks build
    // for both directions at once, which it refuses; combined stages come from buildSmelted.
    EXPECT_THROW(sShaperMatrix::select(0x6), std::logic_error);
    EXPECT_THROW(sShaperMatrix::build(sMatrix3(), nullptr, 0x18), std::invalid_argument);
}

TEST(ShaperMatrixTest, ProfileStagesRoundTripAndSmeltAgrees)
{
    const cProfile p = rgbProfile(srgbColorants(), gammaCurve(2.2f, 4096));
    const sShaperMatrix in = buildInputShaper(p), out = buildOutputShaper(p), smelted = buildSmeltedShaper(p, p);
    ASSERT_TRUE(in.isValid());
    ASSERT_TRUE(out.isValid());
    ASSERT_TRUE(smelted.isValid());
    EXPECT_EQ(smelted.flags & sShaperMatrix::HasMatrix, 0u); // M^-1 x M is the identity
    for (std::uint16_t v : {0, 0x1000, 0x4000, 0x8000, 0xC000, 0xFFFF}) {
        // The three channels differ so that a swap would show: 0x4000 gives 0x4000, 0xBFFF and
        // 0x2000.
        std::uint16_t rgb[3] = {v, std::uint16_t(0xFFFF - v), std::uint16_t(v / 2)}, pcs[3], back[3], direct[3];
        in.eval(rgb, pcs);
        out.eval(pcs, back);
        smelted.eval(rgb, direct);
        for (int c = 0; c < 3; ++c) {
            // The two-stage path rounds to 16 bits between the stages, and the inverse gamma
            // magnifies that error near black, hence the wider limit than for the smelted stage.
            EXPECT_NEAR(back[c], rgb[c], 96) << v << " channel " << c;
            EXPECT_NEAR(direct[c], rgb[c], 8) << v << " channel " << c;
        }
    }
    // White lands on the colorants' sum (D50) in 1.15.
    std::uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF}, xyz[3];
    in.eval(white, xyz);
    EXPECT_NEAR(xyz[0], 0.9643 * 32768, 4);
    EXPECT_NEAR(xyz[1], 1.0 * 32768, 4);
}

TEST(ShaperMatrixTest, MissingTagsOrSingularMatrixGiveEmptyStages)
{
    cProfile p = rgbProfile(srgbColorants(), gammaCurve(2.2f));
    p.removeTag(makeSignature("bTRC"));
    EXPECT_FALSE(buildInputShaper(p).isValid());
    sMatrix3 singular = srgbColorants();
    for (int r = 0; r < 3; ++r)
        singular(r, 2) = singular(r, 1);
    const cProfile q = rgbProfile(singular, gammaCurve(2.2f));
    EXPECT_TRUE(buildInputShaper(q).isValid());
    EXPECT_FALSE(buildOutputShaper(q).isValid());
}

TEST(ShaperMatrixTest, GrayStagesFollowTheIlluminant)
{
    cProfile p;
    p.colorSpace = makeSignature("GRAY");
    p.pcs = makeSignature("XYZ ");
    p.setTag(makeSignature("kTRC"), gammaCurve(1.0f));
    const sShaperMatrix in = buildInputShaper(p), out = buildOutputShaper(p);
    ASSERT_TRUE(in.isValid());
    ASSERT_TRUE(out.isValid());
    std::uint16_t g[3] = {0x8000, 0x8000, 0x8000}, xyz[3], back[3];
    // Half scale gray becomes half the illuminant: 0x4000 is 0.5 in 1.15, multiplied by each D50
    // component.
    in.eval(g, xyz);
    EXPECT_NEAR(xyz[0], kD50.X * 0x4000, 3);
    EXPECT_NEAR(xyz[1], kD50.Y * 0x4000, 3);
    EXPECT_NEAR(xyz[2], kD50.Z * 0x4000, 3);
    // Only the middle value, Y, decides the gray result: 0x4000 is half of 1.0 and gives 0x8000,
    // whatever X and Z hold.
    const std::uint16_t any[3] = {0x1234, 0x4000, 0x7000};
    out.eval(any, back);
    EXPECT_EQ(back[0], back[1]);
    EXPECT_EQ(back[1], back[2]);
    EXPECT_NEAR(back[0], 0x8000, 3);
}

// The matrix is dropped only when every element lies within 1e-5 of the
// identity, whichever element strays and in whichever direction.
TEST(ShaperMatrixTest, MatrixToleranceElementByElement)
{
    const cToneCurve lin[3] = {gammaCurve(1.0f), gammaCurve(1.0f), gammaCurve(1.0f)};
    for (int i = 0; i < 9; ++i)
        for (const float error : {0.9e-5f, -0.9e-5f, 1.1e-5f, -1.1e-5f}) {
            sMatrix3 m;
            // On the diagonal the sum rounds to float steps of about 1.2e-7, too small to carry
            // 0.9e-5 or 1.1e-5 across the limit.
            m.m[i] += error;
            const bool outside = std::fabs(error) > 1e-5f;
            EXPECT_EQ(sShaperMatrix::build(m, lin, sShaperMatrix::Input).flags, outside ? 0x9u : 0x8u)
                << "element " << i << " off by " << error;
        }
}

// A curve set is dropped only when every entry of all three curves lies
// within 3 of the straight line; a stray entry in any curve keeps it.
TEST(ShaperMatrixTest, CurveToleranceCurveByCurve)
{
    for (int curve = 0; curve < 3; ++curve)
        for (const int error : {3, -3, 4, -4}) {
            cToneCurve c[3];
            for (cToneCurve& t : c) {
                t.table.resize(256);
                // 257 spreads 0..255 exactly over 0..65535, since 255 * 257 = 65535.
                for (int j = 0; j < 256; ++j)
                    t.table[std::size_t(j)] = std::uint16_t(j * 257);
            }
            // Entry 100 of the straight line is 25700, so 25703 still counts as straight and 25704
            // does not.
            c[curve].table[100] = std::uint16_t(100 * 257 + error);
            const bool outside = std::abs(error) > 3;
            EXPECT_EQ(sShaperMatrix::build(sMatrix3(), c, sShaperMatrix::Output).flags,
                      outside ? 0x12u : 0x10u)
                << "curve " << curve << " off by " << error;
        }
}

// With an illuminant whose Y is not 1, gray maps to Y relative to it both ways.
TEST(ShaperMatrixTest, GrayStagesScaleByTheIlluminantY)
{
    cProfile p;
    p.colorSpace = makeSignature("GRAY");
    p.pcs = makeSignature("XYZ ");
    p.illuminant = sCIEXYZ{0.9642f, 0.8f, 0.8249f};
    p.setTag(makeSignature("kTRC"), gammaCurve(1.0f));
    const sShaperMatrix in = buildInputShaper(p), out = buildOutputShaper(p);
    ASSERT_TRUE(in.isValid());
    ASSERT_TRUE(out.isValid());
    const auto xyz = run(in, 0x8000, 0x8000, 0x8000);
    EXPECT_NEAR(xyz[0], 0.9642 * 0x4000, 3);
    EXPECT_NEAR(xyz[1], 0.8 * 0x4000, 3);
    EXPECT_NEAR(xyz[2], 0.8249 * 0x4000, 3);
    // PCS Y equal to the illuminant's is full scale; half of it half scale.
    EXPECT_NEAR(run(out, 0x1000, 0x6666, 0x7000)[0], 0xFFFF, 3);
    // 0x6666 is 0.8 * 32768 and 0x3333 half of that; divided by the illuminant's Y they give 1.0
    // and 0.5.
    EXPECT_NEAR(run(out, 0x7000, 0x3333, 0x1000)[2], 0x8000, 3);
}
