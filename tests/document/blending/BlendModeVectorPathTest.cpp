// Multiply, Darken and Color Burn composited through the layer combiner on
// the vector kernels (processor level 1) against the scalar loops (level 0),
// in every element type: the two differ only where the scaled ratio sits
// on a half (ties to even against half up) or just below one (the scalar
// loop's + 0.5 carries it over), by one step; the floating-point control
// word is left as it was.

#include "BlendReference.h"
#include "document/blending/LayerCombiner.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/SeparableRules.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <xmmintrin.h>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using namespace Orvik::Document::TestReference;

namespace BlendModeVectorPathTests {

namespace Rules = Orvik::DataStorage::Simd::Rules;

// The ratio co / ar of one element as both paths form it (single
// precision, the term's vector grouping), NaN where either is NaN.
template <class Term> float ratioOf(float b, float ab, float s, float as)
{
    const float p = as * ab, ar = (as + ab) - p;
    const float co = Term::template compose<true>(b, s, ab, as, p);
    return co / ar;
}

float ratioFor(int code, float b, float ab, float s, float as)
{
    return code == 10   ? ratioOf<Rules::DarkenTerm>(b, ab, s, as)
           : code == 11 ? ratioOf<Rules::MultiplyTerm>(b, ab, s, as)
                        : ratioOf<Rules::ColorBurnTerm>(b, ab, s, as);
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
    const int codes[] = {10, 11, 12}; // Darken, Multiply, Color Burn
    const std::vector<int> rgb = {2, 3, 4};
    std::mt19937 rng(103);
    const ISize size{128, 70};
    int predicted = 0;
    for (int code : codes)
        for (int type : {-1, -2, -3})
            for (float opacity : {1.0f, 0.6f}) {
                SCOPED_TRACE(testing::Message() << "mode " << code << " type " << type << " opacity " << opacity);
                const PixelPlane backdrop = rampAndRandomPlane(rgb, type, size, rng, 1);
                const PixelPlane layer = rampAndRandomPlane(rgb, type, size, rng, 3);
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
                            const float ratio = ratioFor(code, float(workingValue(backdrop, id, x, y)), ab,
                                                         float(workingValue(layer, id, x, y)), as);
                            const float scaled = ratio * float(fullValue(type));
                            const float below = std::floor(scaled);
                            // A half goes to even on the vector path, up on the
                            // scalar one; just below a half + 0.5f rounds up.
                            const bool half = scaled - below == 0.5f;
                            const bool carried = scaled - below < 0.5f && scaled + 0.5f >= below + 1.0f;
                            const bool expected = type != -3 && (half || carried) && s == below + 1 &&
                                                  v == std::nearbyint(scaled);
                            EXPECT_TRUE(expected) << "at " << x << "," << y << " channel " << id << ": vector " << v
                                                  << ", scalar " << s << ", scaled ratio " << scaled;
                            failures += !expected;
                            predicted += expected;
                        }
            }
    // The 8-bit ramps meet a few halves.
    EXPECT_GT(predicted, 0);
}

} // namespace BlendModeVectorPathTests
