// Levels tables and their look-ups against the textbook mapping evaluated
// in double precision: clip to the input range, raise to 1 / gamma, stretch
// to the output range.
#include "processing/LevelsLUT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Orvik::Document::LevelsParams;
using namespace Orvik::DataStorage;

namespace {

double levelsOf(const LevelsParams& p, double x, bool inverted)
{
    if (inverted)
        x = 1 - x;
    double c;
    if (x <= p.srcDark)
        c = p.dstDark;
    else if (x >= p.srcLight)
        c = p.dstLight;
    else
        c = std::clamp(p.dstDark + (p.dstLight - p.dstDark) *
                                       std::pow((x - p.srcDark) / (p.srcLight - p.srcDark), 1.0 / p.gamma),
                       0.0, 1.0);
    return inverted ? 1 - c : c;
}

// Input black and white, gamma both ways (and a whole 2), a narrowed and a
// reversed output.
const LevelsParams kParams[] = {
    {0.2f, 0.8f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 2.2f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.45f, 0.0f, 1.0f},
    {0.0f, 1.0f, 2.0f, 0.0f, 1.0f},
    {0.1f, 0.9f, 1.7f, 0.2f, 0.7f}, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {0.3f, 0.6f, 0.8f, 0.9f, 0.1f},
};

} // namespace

TEST(LevelsLUT, EightBitSamplesFollowTheMapping)
{
    for (const LevelsParams& p : kParams)
        for (bool inverted : {false, true}) {
            const LevelsLUT<unsigned char> t(p, inverted);
            for (int s = 0; s < 256; ++s) {
                const double scaled = levelsOf(p, s / 255.0, inverted) * 255 + 0.5;
                const double want = std::floor(scaled);
                // Single-precision table arithmetic may land a half on the other side.
                ASSERT_NEAR(t.lookup((unsigned char)s), want, 1.0)
                    << p.srcDark << " " << p.srcLight << " " << p.gamma << " inverted " << inverted << " at " << s;
                // Away from such a tie the entry is the rounded value itself.
                if (std::fabs(scaled - std::round(scaled)) > 1e-3)
                    ASSERT_EQ(t.lookup((unsigned char)s), want)
                        << p.srcDark << " " << p.srcLight << " " << p.gamma << " inverted " << inverted << " at " << s;
            }
        }
}

// 16-bit and float samples go through 2048 table nodes with linear
// interpolation between them (a 16-bit sample's place to 1/32 of a node); the
// reference interpolates the exact curve.
TEST(LevelsLUT, WideSamplesInterpolateTheMappingBetweenNodes)
{
    for (const LevelsParams& p : kParams)
        for (bool inverted : {false, true}) {
            const LevelsLUT<unsigned short> t16(p, inverted);
            const LevelsLUT<float> tf(p, inverted);
            auto between = [&](double pos) {
                const int j = std::min(int(pos), 2046);
                const double f = pos - j;
                return (1 - f) * levelsOf(p, j / 2047.0, inverted) + f * levelsOf(p, (j + 1) / 2047.0, inverted);
            };
            for (int s = 0; s <= 65535; s += 7) {
                const double place = std::floor(s * 65504.0 / 65535.0) / 32;
                ASSERT_NEAR(t16.lookup((unsigned short)s), between(place) * 65535, 1.5) << "16-bit at " << s;
                ASSERT_NEAR(tf.lookup(float(s / 65535.0)), between(s * 2047.0 / 65535.0), 2e-5) << "float at " << s;
            }
            EXPECT_FLOAT_EQ(tf.lookup(1.0f), float(levelsOf(p, 1.0, inverted)));
            EXPECT_FLOAT_EQ(tf.lookup(0.0f), float(levelsOf(p, 0.0, inverted)));
        }
}
