// Overlay, Soft Light, Hard Light, Vivid Light, Linear Light, Pin Light and
// Hard Mix composited through the layer combiner on every colour model and
// element type (stored values, no ink swap), against the double reference.

#include "BlendReference.h"
#include "SeparableReference.h"
#include "document/blending/LayerCombiner.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using namespace Orvik::Document::TestReference;

namespace light_modes_test {

// Runs each light mode over planes of ramps and random values, then recomputes the pixels in
// double precision from the untouched backdrop and layer and compares. modeOf ties the combiner's
// mode code to the reference rule, so the code picks both the function under test and its expected
// result. The generator is shared by the combinations, so each gets planes of its own while the
// fixed seed keeps a run repeatable.
Separable modeOf(int code)
{
    // Indexed by code - 30 with no bounds check, so codes must stay within 30 to 36 and the order
    // here matters: Linear Light is 33 and Vivid Light 34.
    constexpr Separable kModes[] = {Separable::Overlay,     Separable::SoftLight,  Separable::HardLight,
                                    Separable::LinearLight, Separable::VividLight, Separable::PinLight,
                                    Separable::HardMix};
    return kModes[code - 30];
}

} // namespace light_modes_test

TEST(LightModes, EveryModelAndTypeMatchesTheReference)
{
    using namespace light_modes_test;
    const std::vector<int> models[] = {{2, 3, 4}, {1}, {9, 10, 11}, {5, 6, 7, 8}};
    std::mt19937 rng(69);
    const ISize size{80, 70};
    for (int code = 30; code <= 36; ++code)
        for (const std::vector<int>& ids : models)
            for (int type : {-1, -2, -3})
                for (float opacity : {0.5f, 1.0f}) {
                    SCOPED_TRACE(testing::Message() << "mode " << code << " channel " << ids[0] << " type " << type
                                                    << " opacity " << opacity);
                    const PixelPlane backdrop = rampAndRandomPlane(ids, type, size, rng, 1);
                    const PixelPlane layer = rampAndRandomPlane(ids, type, size, rng, 5);
                    // The plane result serves as both destination and backdrop of the call, so the
                    // original is kept apart for the reference to read.
                    PixelPlane result = backdrop;
                    BufferMgr cache;
                    LayerCombiner::GetCombineFunction(code)(
                        result, Region(IRect{0, 0, 80, 70}), setOf(ids), result, backdrop.getChannel(13), layer,
                        layer.getChannel(13), {0, 0}, {0, 0}, opacity, cache);
                    int failures = 0;
                    for (int y = 0; y < size.height && failures < 5; ++y)
                        for (int x = 0; x < size.width && failures < 5; ++x) {
                            const double ab = workingValue(backdrop, 13, x, y);
                            // Rounded to single precision before widening, so the reference starts
                            // from a float product of alpha and opacity.
                            const double as = double(float(workingValue(layer, 13, x, y)) * opacity);
                            for (int id : ids) {
                                const double got = sampleOf(result, id, x, y);
                                // The union of the two alphas, such as 0.75 for 0.5 and 0.5. At
                                // zero nothing covers the pixel and there is no colour to compute,
                                // so the stored backdrop must survive: exactly for types -1 and
                                // -2, within 1e-7 for -3.
                                if (as + ab - as * ab == 0) {
                                    EXPECT_NEAR(got, sampleOf(backdrop, id, x, y), type == -3 ? 1e-7 : 0);
                                    continue;
                                }
                                const double s = workingValue(layer, id, x, y), b = workingValue(backdrop, id, x, y);
                                // Hard mix's tie line follows the single-precision test (tested apart).
                                if (code == 36 && std::fabs(s + b - 1) < 1e-6)
                                    continue;
                                const double ref = separableOver(modeOf(code), s, as, b, ab);
                                const auto ok = matchesReference(type, got, ref, 1e-6);
                                if (!ok) {
                                    ADD_FAILURE() << x << "," << y << " channel " << id << ": " << ok.message();
                                    ++failures;
                                }
                            }
                        }
                }
}
