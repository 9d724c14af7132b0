// Darken, Multiply, Color Burn, Linear Burn, Difference, Exclusion, Subtract
// and Divide composited through the layer combiner on every colour model
// and element type, against the double reference.

#include "BlendReference.h"
#include "SeparableReference.h"
#include "document/blending/LayerCombiner.h"
#include "processing/ApplyProcessing.h"
#include "processing/CombinerOperations.h"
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

// Each case composites a generated layer over a copy of a generated backdrop, then works out the
// expected colour from the two untouched inputs. Most channels are held against the double
// formula; the a and b channels of Linear Burn are held against a direct run of the plus_ab
// processing.
TEST(SeparableModes, EveryModelAndTypeMatchesTheReference)
{
    // The codes do more than pick the combine function: the conditions below split the modes at
    // 40, so a new entry must fall on the right side of that limit.
    const struct {
        Separable mode;
        int code;
    } modes[] = {{Separable::Darken, 10},     {Separable::Multiply, 11},  {Separable::ColorBurn, 12},
                 {Separable::LinearBurn, 13}, {Separable::Difference, 40}, {Separable::Exclusion, 41},
                 {Separable::Subtract, 42},   {Separable::Divide, 43}};
    // Three-channel Lab is recognised below by its three ids with 9 in front, so the order
    // matters. Channel 9 alone does not match, which lets it run in every mode, Darken, Multiply
    // and Color Burn included.
    const struct {
        const char* name;
        std::vector<int> ids;
        bool cmyk;
    } models[] = {{"RGB", {2, 3, 4}, false},
                  {"Gray", {1}, false},
                  {"Lab L", {9}, false},
                  {"Lab", {9, 10, 11}, false},
                  {"CMYK", {5, 6, 7, 8}, true}};
    // One generator runs through all the cases, so adding or reordering cases changes the planes
    // of those that follow.
    std::mt19937 rng(66);
    const ISize size{80, 70};
    for (const auto& mode : modes)
        for (const auto& model : models) {
            // Over inks the darkening and lightening modes swap to ones not
            // built here; the others blend the complements.
            const bool complementing = mode.mode == Separable::LinearBurn || mode.code >= 40;
            if (model.cmyk && !complementing)
                continue;
            // The Lab a and b channels of the darkening modes go through plus_ab.
            const bool labAb = mode.code < 40;
            if (model.ids.size() == 3 && model.ids[0] == 9 && labAb && mode.mode != Separable::LinearBurn)
                continue;
            // 0.99999994 is the largest float below 1: it takes the path of a partial opacity
            // although the result should hardly differ from that at 1.
            for (int type : {-1, -2, -3})
                for (float opacity : {0.0f, 0.5f, 0.99999994f, 1.0f}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode.code << " " << model.name << " type " << type
                                                    << " opacity " << opacity);
                    const PixelPlane backdrop = rampAndRandomPlane(model.ids, type, size, rng, 1);
                    const PixelPlane layer = rampAndRandomPlane(model.ids, type, size, rng, 5);
                    // The combiner writes into this copy, so backdrop keeps the input values the
                    // reference needs afterwards.
                    PixelPlane result = backdrop;
                    BufferMgr cache;
                    // The result is also passed as the backdrop, so the blend runs in place. The
                    // backdrop alpha comes from the untouched plane, and the channel set holds
                    // colour ids only.
                    LayerCombiner::GetCombineFunction(mode.code)(result, Region(IRect{0, 0, 80, 70}), setOf(model.ids),
                                                                 result, backdrop.getChannel(13), layer,
                                                                 layer.getChannel(13), {0, 0}, {0, 0}, opacity, cache);
                    // Counted per channel but tested per pixel, so the last pixel may take the
                    // count past five.
                    int failures = 0;
                    for (int y = 0; y < size.height && failures < 5; ++y)
                        for (int x = 0; x < size.width && failures < 5; ++x) {
                            const double ab = workingValue(backdrop, 13, x, y);
                            // The layer alpha is multiplied by the opacity in single precision and
                            // widened afterwards, so the reference starts from the rounded float
                            // product.
                            const double as = double(float(workingValue(layer, 13, x, y)) * opacity);
                            for (int id : model.ids) {
                                const double got = sampleOf(result, id, x, y);
                                if ((id == 10 || id == 11) && labAb)
                                    continue; // against plus_ab below
                                // With alphas from 0 to 1 the union is 0 only when both are 0; a
                                // layer alpha of 0 over a backdrop alpha of 0.5 gives 0.5 and goes
                                // on to the formula.
                                if (as + ab - as * ab == 0) {
                                    // Over inks a float goes through its complement twice.
                                    EXPECT_NEAR(got, sampleOf(backdrop, id, x, y), type == -3 ? 1e-7 : 0);
                                    continue;
                                }
                                // The layer comes before the backdrop here. Over inks, Linear Burn
                                // of 0.3 over 0.4 with both alphas 1 blends the complements 0.7
                                // and 0.6 to 0.3, and the expected ink is 0.7.
                                const double ref = separableOver(mode.mode, workingValue(layer, id, x, y), as,
                                                                 workingValue(backdrop, id, x, y), ab, model.cmyk);
                                const auto ok = matchesReference(type, got, ref, 1e-6);
                                if (!ok) {
                                    ADD_FAILURE() << x << "," << y << " channel " << id << ": " << ok.message();
                                    ++failures;
                                }
                            }
                        }
                    // Only Linear Burn gets here, since the other modes below 40 have already
                    // skipped three-channel Lab.
                    if (model.ids.size() == 3 && model.ids[0] == 9 && labAb) {
                        // Linear Burn's a and b: exactly what plus_ab gives.
                        for (int id : {10, 11}) {
                            DataChannel expected(size, type);
                            ProcessingPtr ab = createProcessing_plus_ab(type, type, type, type, type);
                            // The processing applies the opacity itself, so the layer alpha is
                            // passed below without it.
                            ab->setOpacity(opacity);
                            DstArg dst;
                            dst.channel = &expected;
                            dst.region = Region(IRect{0, 0, 80, 70});
                            applyProcessing(*ab, dst, {backdrop.getChannel(id), 0, 0}, {backdrop.getChannel(13), 0, 0},
                                            {layer.getChannel(id), 0, 0}, {layer.getChannel(13), 0, 0});
                            for (int y = 0; y < size.height; y += 3)
                                for (int x = 0; x < size.width; x += 3)
                                    ASSERT_EQ(sampleOf(result, id, x, y), DataStorage::TestHelpers::elementAt(expected, x, y))
                                        << x << "," << y << " channel " << id;
                        }
                    }
                }
        }
}
