/*
 * Checks tone curves held as 16-bit tables: building them from parametric forms, evaluating,
 * reversing, resampling, joining and limiting their slope. Results are held against closed
 * formulas and against Little CMS given the same type and parameters. A negative type is the
 * inverse of the positive one. A built curve also keeps its type, parameters and a checksum;
 * Reverse can use the exact inverse form only while these still describe the table, and otherwise
 * works from the table itself.
 */
#include "color/ToneCurve.h"

#include "support/LogCapture.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

using namespace Orvik::CMM;

namespace {

// In order: the exponent, the scale and offset of the power segment, the slope of the linear
// segment, and the input where the power segment takes over.
const float kSrgb[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};

cToneCurve parametric(int count, int type, const float* p)
{
    cToneCurve c;
    c.BuildParametric(count, type, p);
    return c;
}

} // namespace

TEST(ToneCurve, ParametricFormsAgainstClosedForms)
{
    const float g18 = 1.8f;
    const cToneCurve gamma = parametric(100000, 1, &g18);
    // The requested 100000 entries are cut to 65530, and the ends still reach 0 and 65535.
    ASSERT_EQ(gamma.table.size(), 65530u);
    EXPECT_EQ(gamma.table.front(), 0);
    EXPECT_EQ(gamma.table.back(), 65535);

    const float one = 1.0f;
    const cToneCurve lin = parametric(257, 1, &one);
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(lin.table[std::size_t(i)], int(i * 65535.0 / 256 + 0.5)) << i;

    const cToneCurve srgb = parametric(1024, 4, kSrgb);
    for (int i = 0; i < 1024; ++i) {
        const double x = i / 1023.0;
        const double y = x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        EXPECT_NEAR(srgb.table[std::size_t(i)], y * 65535.0, 1.0) << i;
    }

    // Every form and its inverse, forward then inverse table within +-2.
    const float p2[3] = {2.2f, 0.9f, 0.1f};
    const float p3[4] = {2.0f, 0.95f, 0.05f, 0.02f};
    // With both trailing offsets zero the last form describes the same curve as type 4.
    const float p5[7] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f, 0.0f, 0.0f};
    struct Case {
        int type;
        const float* p;
    } cases[] = {{1, &g18}, {2, p2}, {3, p3}, {4, kSrgb}, {5, p5}};
    for (const Case& c : cases) {
        const cToneCurve fwd = parametric(4096, c.type, c.p);
        const cToneCurve inv = fwd.Reverse();
        EXPECT_EQ(inv.type, -c.type);
        // The margin of 64 at each end keeps v - 64 and v + 64 inside 16 bits for the slope
        // estimates.
        for (int v = 64; v < 65536 - 64; v += 97) {
            const int y = fwd.eval(std::uint16_t(v));
            // Where the forward curve is steep enough to carry v through
            // 16 bits, the inverse brings it back; where it is flat, the
            // forward curve of the inverse brings y back.
            const double slope = (fwd.eval(std::uint16_t(v + 64)) - fwd.eval(std::uint16_t(v - 64))) / 128.0;
            // Below a slope of 1 several inputs share one output, so no inverse could tell them
            // apart.
            if (slope >= 1.0 && slope <= 64.0) {
                EXPECT_NEAR(inv.eval(std::uint16_t(y)), v, 2) << c.type << " at " << v;
            }
            const int x = inv.eval(std::uint16_t(v));
            const double islope = (inv.eval(std::uint16_t(v + 64)) - inv.eval(std::uint16_t(v - 64))) / 128.0;
            if (islope >= 1.0 && islope <= 64.0) {
                EXPECT_NEAR(fwd.eval(std::uint16_t(x)), v, 2) << c.type << " inverse at " << v;
            }
        }
    }
}

// Every parametric form and its inverse, with parameters that reach each
// branch (offsets below zero, a linear segment that does not meet the
// power segment, both offsets of the last form), sampled as the reference
// engine evaluates the same form.
TEST(ToneCurve, ParametricFormsAsTheReferenceEvaluatesThem)
{
    const std::vector<double> forms[] = {
        {2.2},
        {2.2, 1.2, -0.1},
        {2.0, 1.1, -0.1, 0.05},
        {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045},
        {2.2, 0.9, 0.1, 0.5, 0.2},
        {2.2, 0.9, 0.05, 0.3, 0.1, 0.05, 0.0332276},
    };
    for (const std::vector<double>& p : forms) {
        // The parameter count picks the form: 1, 3, 4, 5 and 7 values stand for types 1 to 5.
        const int type = p.size() == 1 ? 1 : p.size() == 3 ? 2 : p.size() == 4 ? 3 : p.size() == 5 ? 4 : 5;
        float pf[7] = {};
        for (std::size_t i = 0; i < p.size(); ++i)
            pf[i] = float(p[i]);
        for (const int t : {type, -type}) {
            const cToneCurve ours = parametric(4096, t, pf);
            cmsToneCurve* ref = cmsBuildParametricToneCurve(nullptr, t, p.data());
            ASSERT_TRUE(ref) << t;
            for (int i = 0; i < 4096; ++i) {
                const float y = cmsEvalToneCurveFloat(ref, float(i) / 4095.0f);
                // The float evaluation can leave 0..1, which a 16-bit table cannot hold, so the
                // reference is clamped before scaling.
                const double want = std::min(1.0, std::max(0.0, double(y))) * 65535.0;
                ASSERT_NEAR(ours.table[std::size_t(i)], want, 1.0) << "type " << t << " at " << i;
            }
            cmsFreeToneCurve(ref);
        }
    }
}

TEST(ToneCurve, ReverseTakesTheNumericPathOnceTheTableChanged)
{
    const float p5[7] = {2.4f, 0.9f, 0.1f, 0.08f, 0.04f, 0.01f, 0.0f};
    cToneCurve c = parametric(4096, 5, p5);
    // Untouched, the curve reverses to exactly what building type -5 from the same parameters
    // gives, type and checksum included.
    EXPECT_EQ(c.Reverse(), parametric(4096, -5, p5));
    // One entry off by one is enough to break the checksum, so the parameters no longer speak for
    // the table. The reverse is then a plain table: type 0, checksum 0.
    c.table[2000] += 1;
    const cToneCurve r = c.Reverse(1024);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.checksum, 0u);
    ASSERT_EQ(r.table.size(), 1024u);
    EXPECT_NEAR(c.eval(r.eval(30000)), 30000, 3);
}

TEST(ToneCurve, ResampleJoinAndTests)
{
    const float g = 2.2f;
    cToneCurve c = parametric(4096, 1, &g);
    const cToneCurve before = c;
    // Asking for the present size must change nothing; a real resample below drops the type
    // because the new table is only interpolated.
    c.Resample(4096);
    EXPECT_EQ(c, before);
    c.Resample(256);
    EXPECT_EQ(c.type, 0);
    EXPECT_EQ(c.table.size(), 256u);
    EXPECT_NEAR(c.table[128], before.eval(128 * 257), 1);

    // A curve joined with itself should cancel out to the straight line. Gamma 2.2 is nearly flat
    // at black, so the ends get about one table step of tolerance and the middle only 8.
    const cToneCurve joined = JoinCurves(before, before);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(joined.table[std::size_t(i)], i * 257, 260) << i;
    EXPECT_NEAR(joined.table[128], 128 * 257, 8);

    // One sample is the curve at 0.
    cToneCurve rising;
    rising.table = {1000, 60000};
    EXPECT_EQ(rising.ToSamples(1), std::vector<float>{1000.0f});

    cToneCurve empty;
    EXPECT_FALSE(empty.HasFullRange());
    EXPECT_TRUE(empty.IsMonotonic());
    EXPECT_TRUE(before.HasFullRange());
    // The entries after the tenth are smaller than 65535, so the curve now falls once.
    c.table[10] = 65535;
    EXPECT_FALSE(c.IsMonotonic());
    cToneCurve dip;
    dip.table = {0, 65535, 100, 65535}; // one step down, still above the entry before
    EXPECT_FALSE(dip.IsMonotonic());
}

TEST(ToneCurve, LimitSlope)
{
    const float g = 3.0f;
    cToneCurve c = parametric(4096, 1, &g);
    c.LimitSlope(); // k = 81: entries 0..80 on the line to entry 81
    // Entry 81 is (81 / 4095)^3 * 65535, about 0.507, stored as 1. The line therefore has step
    // 1/81: entries up to 40 round to 0 and 41 to 80 to 1.
    const float step = c.table[81] / 81.0f;
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(c.table[std::size_t(i)], int(i * step + 0.5f)) << i;

    cToneCurve small = parametric(49, 1, &g);
    const cToneCurve copy = small;
    // A table of 49 entries is too short for a linear start, so nothing changes, not even the
    // type.
    small.LimitSlope();
    EXPECT_EQ(small, copy);
}

TEST(ToneCurve, ChecksumFollowsTheContents)
{
    const float g = 2.2f;
    cToneCurve c = parametric(4096, 1, &g);
    EXPECT_TRUE(c.checksumValid());
    EXPECT_NE(c.checksum, 0u);
    // The table is untouched here, so this shows that the checksum covers the parameters too.
    c.params[0] = 2.3f;
    EXPECT_FALSE(c.checksumValid());
    // The CRC step shifts message bits in at the bottom, no reflection.
    const std::uint8_t one = 0x01, zero = 0;
    EXPECT_EQ(CurveCRC(0, &one, 1), 1u);
    // Bit 24 is carried out on the eighth shift, which leaves exactly the polynomial.
    EXPECT_EQ(CurveCRC(0x01000000u, &zero, 1), 0x04C11DB7u);
    // Against the division bit by bit.
    const std::uint8_t data[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0xFF, 0x80};
    std::uint32_t reg = 0xFFFFFFFFu;
    for (std::uint8_t byte : data)
        for (int bit = 7; bit >= 0; --bit) {
            // The top bit has to be read before the shift discards it.
            const bool carry = reg & 0x80000000u;
            reg = (reg << 1) | ((byte >> bit) & 1u);
            if (carry)
                reg ^= 0x04C11DB7u;
        }
    EXPECT_EQ(CurveCRC(0xFFFFFFFFu, data, sizeof data), reg);
}

TEST(ToneCurve, UnsupportedTypeThrowsInsteadOfEndingTheProcess)
{
    Orvik::Test::CriticalLogCapture log;
    const float p[7] = {};
    // 0 and 6 lie on either side of the supported types 1 to 5, and -6 does the same for the
    // inverses.
    for (int t : {0, 6, -6}) {
        cToneCurve c;
        EXPECT_THROW(c.BuildParametric(16, t, p), std::invalid_argument) << t;
    }
    EXPECT_EQ(log.records().value(1), "lib.cmm: Unsupported parametric curve type=5\n");
}

TEST(ToneCurve, BuildersOfFixedSets)
{
    cToneCurve lab[3];
    BuildLabPrelinearization(lab);
    ASSERT_EQ(lab[0].table.size(), 257u);
    EXPECT_EQ(lab[0].table[255], 255 * 257);
    // 256 * 257 = 65792 would not fit in 16 bits, so the last entry repeats 65535.
    EXPECT_EQ(lab[0].table[256], 65535);
    EXPECT_EQ(lab[1].eval(12345), 12345);

    cToneCurve xyz[3];
    const float one = 1.0f;
    // With a straight neutral curve the tables follow lightness alone: entry 2048 of 4096 is about
    // L* 50, and ((50 + 16) / 116)^3 = 0.1842.
    BuildNeutralXYZCurves(parametric(256, 1, &one), xyz);
    ASSERT_EQ(xyz[1].table.size(), 4096u);
    EXPECT_EQ(xyz[1].table.front(), 0);
    EXPECT_EQ(xyz[0].table.back(), 65535);
    EXPECT_EQ(xyz[1].table.back(), 65535);
    EXPECT_NEAR(xyz[1].table[2048], 0.1845 * 65535, 80); // L* 50 -> Y 0.1842
}
