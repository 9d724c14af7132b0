// Darken, Multiply, Color Burn, Lighten, Color Dodge, Overlay and Hard
// Light composited through the layer combiner on the vector kernels
// (processor level 1) against the scalar loops (level 0), in every element
// type: the two differ only where the scaled ratio sits on a half (ties to
// even against half up) or just below one (the scalar loop's + 0.5 carries
// it over), by one step, or where the two paths' terms part (hard light's
// and overlay's branch ties); the floating-point control word is left as
// it was. Difference, Exclusion, Subtract and Divide are checked over CMYK
// (complemented) as well.

#include "BlendReference.h"
#include "document/blending/LayerCombiner.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/SeparableRules.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <xmmintrin.h>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using namespace Orvik::Document::TestReference;

namespace BlendModeVectorPathTests {

namespace Rules = Orvik::DataStorage::Simd::Rules;

// The ratio co / ar of one element as the vector path (first) and the
// scalar loop (second) form it, NaN where either is NaN.
template <class Term> std::pair<float, float> ratiosOf(float b, float ab, float s, float as)
{
    const float p = as * ab, ar = (as + ab) - p;
    return {Term::template compose<true>(b, s, ab, as, p) / ar, Term::template compose<false>(b, s, ab, as, p) / ar};
}

std::pair<float, float> ratiosFor(int code, float b, float ab, float s, float as)
{
    switch (code) {
    case 10: return ratiosOf<Rules::DarkenTerm>(b, ab, s, as);
    case 11: return ratiosOf<Rules::MultiplyTerm>(b, ab, s, as);
    case 12: return ratiosOf<Rules::ColorBurnTerm>(b, ab, s, as);
    case 20: return ratiosOf<Rules::LightenTerm>(b, ab, s, as);
    case 22: return ratiosOf<Rules::ColorDodgeTerm>(b, ab, s, as);
    case 30: return ratiosOf<Rules::OverlayTerm>(b, ab, s, as);
    case 40: return ratiosOf<Rules::DifferenceTerm>(b, ab, s, as);
    case 41: return ratiosOf<Rules::ExclusionTerm>(b, ab, s, as);
    case 42: return ratiosOf<Rules::SubtractTerm>(b, ab, s, as);
    case 43: return ratiosOf<Rules::DivideTerm>(b, ab, s, as);
    default: return ratiosOf<Rules::HardLightTerm>(b, ab, s, as);
    }
}

bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Every seventh row of a float plane's colours, from `row` on, exactly one
// half: hard light's branch tie on the layer, overlay's on the backdrop.
void halvesOnSomeRows(PixelPlane& p, const std::vector<int>& ids, int row)
{
    for (int id : ids)
        DataStorage::TestHelpers::fillAll(*p.getWritableChannel(id), [&](int x, int y) {
            return y % 7 == row ? 0.5 : sampleOf(p, id, x, y);
        });
}

PixelPlane combined(int code, const PixelPlane& backdrop, const PixelPlane& layer, float opacity, int level)
{
    Simd::setCpuLevelOverride(level);
    PixelPlane result = backdrop;
    BufferMgr cache;
    const ISize size = backdrop.size();
    LayerCombiner::GetCombineFunction(code)(result, Region(IRect{0, 0, size.width, size.height}), setOf({2, 3, 4}),
                                            result, backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0},
                                            {0, 0}, opacity, cache);
    Simd::setCpuLevelOverride(-1);
    return result;
}

TEST(BlendModeVectorPath, DiffersFromTheScalarLoopsOnlyWherePredicted)
{
    // Darken, Multiply, Color Burn, Lighten, Color Dodge, Overlay, Hard Light
    const int codes[] = {10, 11, 12, 20, 22, 30, 32};
    const std::vector<int> rgb = {2, 3, 4};
    std::mt19937 rng(103);
    const ISize size{128, 70};
    int predicted = 0, partedSeen = 0;
    for (int code : codes)
        for (int type : {-1, -2, -3})
            for (float opacity : {1.0f, 0.6f}) {
                SCOPED_TRACE(testing::Message() << "mode " << code << " type " << type << " opacity " << opacity);
                PixelPlane backdrop = rampAndRandomPlane(rgb, type, size, rng, 1);
                PixelPlane layer = rampAndRandomPlane(rgb, type, size, rng, 3);
                if (type == -3) {
                    halvesOnSomeRows(backdrop, rgb, 5);
                    halvesOnSomeRows(layer, rgb, 3);
                }
                const unsigned csr = _mm_getcsr() & ~0x3Fu;
                const PixelPlane vector = combined(code, backdrop, layer, opacity, 1);
                EXPECT_EQ(_mm_getcsr() & ~0x3Fu, csr);
                const PixelPlane scalar = combined(code, backdrop, layer, opacity, 0);
                int failures = 0;
                for (int y = 0; y < size.height && failures < 5; ++y)
                    for (int x = 0; x < size.width && failures < 5; ++x)
                        for (int id : rgb) {
                            const double v = sampleOf(vector, id, x, y), s = sampleOf(scalar, id, x, y);
                            if (v == s)
                                continue;
                            const float ab = float(workingValue(backdrop, 13, x, y));
                            const float as = float(workingValue(layer, 13, x, y)) * opacity;
                            const auto [ratio, scalarRatio] =
                                ratiosFor(code, float(workingValue(backdrop, id, x, y)), ab,
                                          float(workingValue(layer, id, x, y)), as);
                            const float scaled = ratio * float(fullValue(type));
                            const float below = std::floor(scaled);
                            // A half goes to even on the vector path, up on the
                            // scalar one; just below a half + 0.5f rounds up.
                            const bool half = scaled - below == 0.5f;
                            const bool carried = scaled - below < 0.5f && scaled + 0.5f >= below + 1.0f;
                            // Where the terms part the results are a step apart at most.
                            const bool parted = !sameFloat(ratio, scalarRatio);
                            const bool expected =
                                parted ? type == -3 || std::fabs(v - s) <= 1
                                       : type != -3 && (half || carried) && s == below + 1 &&
                                             v == std::nearbyint(scaled);
                            EXPECT_TRUE(expected) << "at " << x << "," << y << " channel " << id << ": vector " << v
                                                  << ", scalar " << s << ", scaled ratio " << scaled;
                            failures += !expected;
                            partedSeen += expected && parted;
                            predicted += expected;
                        }
            }
    // The 8-bit ramps meet a few halves.
    EXPECT_GT(predicted, 0);
    // The halves meet the branch ties.
    EXPECT_GT(partedSeen, 0);
}

// The colour as the terms see it: complemented in its own type over CMYK.
float termColour(const PixelPlane& p, int id, int x, int y, bool complement)
{
    if (!complement)
        return float(workingValue(p, id, x, y));
    const double v = sampleOf(p, id, x, y);
    const int type = p.getChannelType(id);
    return type == -1   ? float(255.0 - v) * (1.0f / 255.0f)
           : type == -2 ? float(65535.0 - v) * (1.0f / 65535.0f)
                        : 1.0f - float(v);
}

PixelPlane combinedOver(int code, const PixelPlane& backdrop, const PixelPlane& layer, const std::vector<int>& ids,
                        float opacity, int level)
{
    Simd::setCpuLevelOverride(level);
    PixelPlane result = backdrop;
    BufferMgr cache;
    const ISize size = backdrop.size();
    LayerCombiner::GetCombineFunction(code)(result, Region(IRect{0, 0, size.width, size.height}), setOf(ids), result,
                                            backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0},
                                            opacity, cache);
    Simd::setCpuLevelOverride(-1);
    return result;
}

// Difference, Exclusion, Subtract and Divide over RGB and over CMYK, whose
// inks they blend as complements: the stored values differ only at the
// rounding classes above, read through the complement over CMYK, and
// where a NaN layer colour makes the ratio a NaN: full on the vector path,
// a NaN (0 in integers) on the scalar one.
TEST(BlendModeVectorPath, DifferenceExclusionSubtractAndDivideOverRgbAndCmyk)
{
    const int codes[] = {40, 41, 42, 43};
    const std::vector<int> rgb = {2, 3, 4}, cmyk = {5, 6, 7, 8};
    std::mt19937 rng(108);
    const ISize size{128, 70};
    int predicted = 0, predictedOverCmyk = 0, nanSeen = 0;
    for (int code : codes)
        for (const std::vector<int>* ids : {&rgb, &cmyk})
            for (int type : {-1, -2, -3})
                for (float opacity : {1.0f, 0.6f}) {
                    const bool complement = ids == &cmyk;
                    SCOPED_TRACE(testing::Message() << "mode " << code << " type " << type << " opacity " << opacity
                                                    << (complement ? " CMYK" : " RGB"));
                    const PixelPlane backdrop = rampAndRandomPlane(*ids, type, size, rng, 1);
                    PixelPlane layer = rampAndRandomPlane(*ids, type, size, rng, 3);
                    if (type == -3)
                        for (int id : *ids)
                            DataStorage::TestHelpers::fillAll(*layer.getWritableChannel(id), [&](int x, int y) {
                                return y % 11 == 6 ? std::nan("") : sampleOf(layer, id, x, y);
                            });
                    const unsigned csr = _mm_getcsr() & ~0x3Fu;
                    const PixelPlane vector = combinedOver(code, backdrop, layer, *ids, opacity, 1);
                    EXPECT_EQ(_mm_getcsr() & ~0x3Fu, csr);
                    const PixelPlane scalar = combinedOver(code, backdrop, layer, *ids, opacity, 0);
                    const double full = fullValue(type);
                    int failures = 0;
                    for (int y = 0; y < size.height && failures < 5; ++y)
                        for (int x = 0; x < size.width && failures < 5; ++x)
                            for (int id : *ids) {
                                double v = sampleOf(vector, id, x, y), s = sampleOf(scalar, id, x, y);
                                if (v == s)
                                    continue;
                                if (complement) {
                                    v = full - v;
                                    s = full - s;
                                }
                                const float ab = float(workingValue(backdrop, 13, x, y));
                                const float as = float(workingValue(layer, 13, x, y)) * opacity;
                                const auto [ratio, scalarRatio] =
                                    ratiosFor(code, termColour(backdrop, id, x, y, complement), ab,
                                              termColour(layer, id, x, y, complement), as);
                                const float scaled = ratio * float(full);
                                const float below = std::floor(scaled);
                                const bool half = scaled - below == 0.5f;
                                const bool carried = scaled - below < 0.5f && scaled + 0.5f >= below + 1.0f;
                                const bool parted = !sameFloat(ratio, scalarRatio);
                                const bool expected =
                                    std::isnan(ratio) ? v == full && (std::isnan(s) || s == 0)
                                    : parted          ? type == -3 || std::fabs(v - s) <= 1
                                             : type != -3 && (half || carried) && s == below + 1 &&
                                                   v == std::nearbyint(scaled);
                                EXPECT_TRUE(expected) << "at " << x << "," << y << " channel " << id << ": vector "
                                                      << v << ", scalar " << s << ", scaled ratio " << scaled;
                                failures += !expected;
                                nanSeen += expected && std::isnan(ratio);
                                predicted += expected;
                                predictedOverCmyk += expected && complement;
                            }
                }
    // The 8-bit ramps meet a few halves, over CMYK too.
    EXPECT_GT(predicted, 0);
    EXPECT_GT(predictedOverCmyk, 0);
    EXPECT_GT(nanSeen, 0);
}

// Linear Dodge and Screen on RGB and on CMYK backdrops (Linear Dodge there
// blends the complements, Screen runs multiply and Multiply runs screen),
// vector kernels against the scalar loops. Float planes carry rows below 0,
// above 1 and NaN. A difference must be an integer rounding at a half or
// just below one (one step), a NaN ratio (the vector path takes 1, the
// scalar loop divides), or a float element where the two paths' terms part
// (plus's floor at 0 for a negative sum).
namespace {

struct DodgeScreenCase {
    int code;
    bool cmyk;
};

PixelPlane combinedOn(int code, const std::vector<int>& ids, const PixelPlane& backdrop, const PixelPlane& layer,
                      float opacity, int level)
{
    Simd::setCpuLevelOverride(level);
    PixelPlane result = backdrop;
    BufferMgr cache;
    const ISize size = backdrop.size();
    LayerCombiner::GetCombineFunction(code)(result, Region(IRect{0, 0, size.width, size.height}), setOf(ids), result,
                                            backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0},
                                            opacity, cache);
    Simd::setCpuLevelOverride(-1);
    return result;
}

// The colour as the operation reads it, complemented in its own type.
float colourRead(const PixelPlane& p, int id, int x, int y, bool complement)
{
    const int type = p.getChannelType(id);
    const double v = sampleOf(p, id, x, y);
    if (!complement)
        return float(workingValue(p, id, x, y));
    return type == -3 ? 1.0f - float(v) : float(fullValue(type) - v) * (type == -1 ? 1.0f / 255.0f : 1.0f / 65535.0f);
}

// Rows of a float plane's colours replaced: `value` where y % 9 == row.
void floatRows(PixelPlane& p, const std::vector<int>& ids, int row, double value)
{
    for (int id : ids)
        DataStorage::TestHelpers::fillAll(*p.getWritableChannel(id), [&](int x, int y) {
            return y % 9 == row ? value : sampleOf(p, id, x, y);
        });
}

} // namespace

TEST(BlendModeVectorPath, LinearDodgeAndScreenDifferOnlyWherePredicted)
{
    const DodgeScreenCase cases[] = {{23, false}, {23, true}, {21, false}, {21, true}, {11, true}};
    const std::vector<int> rgb = {2, 3, 4}, cmyk = {5, 6, 7, 8};
    std::mt19937 rng(107);
    const ISize size{128, 70};
    int halves = 0, parted = 0, nans = 0;
    for (const DodgeScreenCase& c : cases)
        for (int type : {-1, -2, -3})
            for (float opacity : {1.0f, 0.6f}) {
                SCOPED_TRACE(testing::Message() << "mode " << c.code << (c.cmyk ? " CMYK" : " RGB") << " type "
                                                << type << " opacity " << opacity);
                const std::vector<int>& ids = c.cmyk ? cmyk : rgb;
                PixelPlane backdrop = rampAndRandomPlane(ids, type, size, rng, 1);
                PixelPlane layer = rampAndRandomPlane(ids, type, size, rng, 3);
                if (type == -3) {
                    floatRows(backdrop, ids, 2, -0.25);
                    floatRows(layer, ids, 6, 1.5);
                    floatRows(layer, ids, 7, std::nan(""));
                }
                const unsigned csr = _mm_getcsr() & ~0x3Fu;
                const PixelPlane vector = combinedOn(c.code, ids, backdrop, layer, opacity, 1);
                EXPECT_EQ(_mm_getcsr() & ~0x3Fu, csr);
                const PixelPlane scalar = combinedOn(c.code, ids, backdrop, layer, opacity, 0);
                // What runs: plus with complements on CMYK, screen and multiply swapped there.
                const bool complement = c.code == 23 && c.cmyk;
                const int term = c.code == 23 ? 0 : (c.code == 21) != c.cmyk ? 1 : 2;
                const double full = fullValue(type);
                int failures = 0;
                for (int y = 0; y < size.height && failures < 5; ++y)
                    for (int x = 0; x < size.width && failures < 5; ++x)
                        for (int id : ids) {
                            const double v = sampleOf(vector, id, x, y), s = sampleOf(scalar, id, x, y);
                            if (v == s || (std::isnan(v) && std::isnan(s)))
                                continue;
                            const float ab = float(workingValue(backdrop, 13, x, y));
                            const float as = float(workingValue(layer, 13, x, y)) * opacity;
                            const float b = colourRead(backdrop, id, x, y, complement);
                            const float l = colourRead(layer, id, x, y, complement);
                            const auto [ratio, scalarRatio] =
                                term == 0   ? ratiosOf<Rules::PlusTerm>(b, ab, l, as)
                                : term == 1 ? ratiosOf<Rules::ScreenTerm>(b, ab, l, as)
                                            : ratiosOf<Rules::MultiplyTerm>(b, ab, l, as);
                            // Compare before the output complement.
                            const double vo = complement ? full - v : v, so = complement ? full - s : s;
                            const float scaled = ratio * float(full);
                            const float below = std::floor(scaled);
                            const bool half = scaled - below == 0.5f;
                            const bool carried = scaled - below < 0.5f && scaled + 0.5f >= below + 1.0f;
                            bool expected;
                            if (std::isnan(ratio) || std::isnan(scalarRatio)) {
                                expected = type == -3;
                                nans += expected;
                            } else if (!sameFloat(ratio, scalarRatio)) {
                                expected = type == -3 && term == 0;
                                parted += expected;
                            } else {
                                expected = type != -3 && (half || carried) && so == below + 1 &&
                                           vo == std::nearbyint(scaled);
                                halves += expected;
                            }
                            EXPECT_TRUE(expected) << "at " << x << "," << y << " channel " << id << ": vector " << v
                                                  << ", scalar " << s << ", scaled ratio " << scaled;
                            failures += !expected;
                        }
            }
    // Each predicted class shows up.
    EXPECT_GT(halves, 0);
    EXPECT_GT(parted, 0);
    EXPECT_GT(nans, 0);
}

} // namespace BlendModeVectorPathTests
