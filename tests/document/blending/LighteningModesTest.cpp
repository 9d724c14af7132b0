// Lighten, Screen, Color Dodge and Linear Dodge composited through the layer
// combiner on every colour model and element type, the ink swaps of the
// darkening modes that now compute their own values, and the Lab a and b
// channels by the Lab plus rule, against the double reference.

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

namespace lightening_modes_test {

// Composites the darkening and lightening modes and compares the pixels with a reference computed
// in double precision, where ruleOf decides per mode, colour model and channel which rule the
// reference applies. The CMYK model stores ink, so its modes use the opposite rule or the
// complements; the Lab a and b channels share one rule of their own. A second test needs no
// reference: it blends a neutral a/b layer and requires the backdrop's a and b to come back.
struct ColourModel {
    const char* name;
    std::vector<int> ids;
    bool cmyk;
};

// The rule a channel of a model takes in a mode, and whether it blends the
// complements.
struct Rule {
    Separable mode;
    bool complement;
};

Rule ruleOf(int code, const ColourModel& model, int id)
{
    // True for codes 10 to 13 and 20 to 23: 22 gives 22 % 10 = 2 and 22 / 10 = 2. Channel 9 is not
    // diverted and takes the ordinary rule below.
    const bool labPlus = code % 10 <= 3 && (code / 10 == 1 || code / 10 == 2);
    if (labPlus && (id == 10 || id == 11))
        return {Separable::PlusAb, false};
    switch (code) {
    case 10:
        // More ink is darker, so darkening keeps the larger ink value: of 0.3 and 0.8 the result
        // is 0.8, which is what Lighten picks on stored values. The other cases that swap on cmyk
        // follow the same reasoning.
        return {model.cmyk ? Separable::Lighten : Separable::Darken, false};
    case 11:
        return {model.cmyk ? Separable::Screen : Separable::Multiply, false};
    case 12:
        return {model.cmyk ? Separable::ColorDodge : Separable::ColorBurn, false};
    case 13:
        // The linear modes keep their rule and blend complements instead. Inks 0.3 and 0.4 become
        // 0.7 and 0.6, burn to 0.7 + 0.6 - 1 = 0.3, and turn back into 0.7 ink.
        return {Separable::LinearBurn, model.cmyk};
    case 20:
        return {model.cmyk ? Separable::Darken : Separable::Lighten, false};
    case 21:
        return {model.cmyk ? Separable::Multiply : Separable::Screen, false};
    case 22:
        return {model.cmyk ? Separable::ColorBurn : Separable::ColorDodge, false};
    // Serves code 23, the one code in the tests without a case; another mode added to the loop
    // would silently be judged as Plus unless it got its own case.
    default:
        return {Separable::Plus, model.cmyk};
    }
}

} // namespace lightening_modes_test

TEST(LighteningModes, EveryModelAndTypeMatchesTheReference)
{
    using namespace lightening_modes_test;
    const ColourModel models[] = {{"RGB", {2, 3, 4}, false},
                                  {"Gray", {1}, false},
                                  {"Lab", {9, 10, 11}, false},
                                  {"CMYK", {5, 6, 7, 8}, true}};
    std::mt19937 rng(67);
    const ISize size{80, 70};
    for (int code : {10, 11, 12, 13, 20, 21, 22, 23})
        for (const ColourModel& model : models) {
            // The darkening modes outside ink and Lab are Blend families I's.
            if (code < 20 && !model.cmyk && model.ids[0] != 9)
                continue;
            for (int type : {-1, -2, -3})
                for (float opacity : {0.5f, 1.0f}) {
                    SCOPED_TRACE(testing::Message() << "mode " << code << " " << model.name << " type "
                                                    << type << " opacity " << opacity);
                    const PixelPlane backdrop = rampAndRandomPlane(model.ids, type, size, rng, 1);
                    const PixelPlane layer = rampAndRandomPlane(model.ids, type, size, rng, 5);
                    PixelPlane result = backdrop;
                    BufferMgr cache;
                    LayerCombiner::GetCombineFunction(code)(
                        result, Region(IRect{0, 0, 80, 70}), setOf(model.ids), result,
                        backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0}, opacity, cache);
                    // Caps the report: both pixel loops stop once five mismatches are counted,
                    // though the channels of the current pixel are finished first.
                    int failures = 0;
                    for (int y = 0; y < size.height && failures < 5; ++y)
                        for (int x = 0; x < size.width && failures < 5; ++x) {
                            const double ab = workingValue(backdrop, 13, x, y);
                            const double as = double(float(workingValue(layer, 13, x, y)) * opacity);
                            for (int id : model.ids) {
                                const double got = sampleOf(result, id, x, y);
                                if (as + ab - as * ab == 0) {
                                    EXPECT_NEAR(got, sampleOf(backdrop, id, x, y), type == -3 ? 1e-7 : 0);
                                    continue;
                                }
                                const Rule rule = ruleOf(code, model, id);
                                const double ref =
                                    separableOver(rule.mode, workingValue(layer, id, x, y), as,
                                                  workingValue(backdrop, id, x, y), ab, rule.complement);
                                const auto ok = matchesReference(type, got, ref, 1e-6);
                                if (!ok) {
                                    ADD_FAILURE()
                                        << x << "," << y << " channel " << id << ": " << ok.message();
                                    ++failures;
                                }
                            }
                        }
                }
        }
}

// A neutral a/b layer (128/255 in every depth) leaves the backdrop's a and b
// in every mode that takes the Lab plus rule; the rule about 0.5 once moved
// them a step on every composite.
TEST(LighteningModes, NeutralLabLayerLeavesTheBackdrop)
{
    const ISize size{64, 64};
    for (int code : {10, 11, 12, 13, 20, 21, 22, 23})
        for (int type : {-1, -2, -3}) {
            // The same fraction at each depth: 32896 is 128 * 257 and 65535 is 255 * 257, so both
            // are 128/255. The float form is computed in single precision to match a stored float.
            const double neutral = type == -1 ? 128 : type == -2 ? 32896 : double(128.0f * (1.0f / 255.0f));
            // 0x2E00 has bits 9, 10, 11 and 13 set, the channels filled below.
            PixelPlane backdrop(ChannelSet(0x2E00u), type, size), layer(ChannelSet(0x2E00u), type, size);
            const double full = fullValue(type);
            for (int id : {9, 10, 11, 13}) {
                DataStorage::TestHelpers::fillAll(*backdrop.getWritableChannel(id), [&](int x, int y) {
                    if (id == 13)
                        return full;
                    // 7 shares no factor with 64, so the 64 pixels of a row take all 64 steps from
                    // 0 to 1, both ends included; integer types round to the nearest level.
                    const double u = double((x * 7 + y * 3 + id) % 64) / 63.0;
                    return type == -3 ? double(float(u)) : std::floor(u * full + 0.5);
                });
                DataStorage::TestHelpers::fillAll(*layer.getWritableChannel(id), [&](int, int) {
                    return id == 9 ? std::floor(full / 2) : id == 13 ? full : neutral;
                });
            }
            PixelPlane result = backdrop;
            BufferMgr cache;
            LayerCombiner::GetCombineFunction(code)(result, Region(IRect{0, 0, 64, 64}), ChannelSet(0x2E00u),
                                                    result, backdrop.getChannel(13), layer,
                                                    layer.getChannel(13), {0, 0}, {0, 0}, 1.0f, cache);
            // Both alphas are full, so the blended value reaches the result undiluted and a drift
            // of one level shows. Channel 9 is left out because it takes the mode's ordinary rule
            // and need not keep the backdrop.
            for (int id : {10, 11})
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        ASSERT_NEAR(sampleOf(result, id, x, y), sampleOf(backdrop, id, x, y),
                                    type == -3 ? 1e-6 : 0)
                            << "mode " << code << " type " << type << " channel " << id << " at " << x << ","
                            << y;
        }
}
