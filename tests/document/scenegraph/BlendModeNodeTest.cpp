// Layer stacks rendered through the raster node in the separable and
// component modes, Dissolve and blend-if, against the reference composite.

#include "NodeHarness.h"

#include "document/LayerBlending.h"
#include "document/blending/BlendReference.h"
#include "document/blending/SeparableReference.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
namespace Ref = Orvik::Document::TestReference;

namespace {

// Channel 13 is alpha and stays 255, so the backdrop is opaque everywhere. The other channels are
// ramps that wrap at 256, shifted by id so that no two look alike: channel 2 at (10, 4) gives 10 *
// 5 + 4 * 5 + 2 * 40 = 150.
std::uint8_t bottomValue(int id, int x, int y)
{
    return id == 13 ? 255 : std::uint8_t((x * (id + 3) + y * 5 + id * 40) % 256);
}

// Alpha changes with the position here, unlike in the bottom layer, so one render covers
// transparent, partial and nearly opaque pixels. The integer division x / 3 holds it constant over
// three columns: (0, 0) to (2, 0) give 0, and (3, 0) gives 37.
std::uint8_t topValue(int id, int x, int y)
{
    if (id == 13)
        return std::uint8_t((x / 3 * 37 + y * 11) % 256);
    return std::uint8_t((x * 7 + y * (id + 1) * 3 + id * 90) % 256);
}

// A stack of an opaque bottom layer and a top layer set up by configure,
// rendered at level 0; returns the composite level plane.
template <class Configure> const DataStorage::PixelPlane& renderStack(NodeHarness& g, Configure configure)
{
    // Both layers cover the whole document from its corner, so layer and document coordinates are
    // the same and the value functions can be asked directly for any composite pixel.
    Layer::ptr_t bottom(newRaster(1, planeFrom({128, 96}, bottomValue), 0, 0));
    Layer::ptr_t top(newRaster(2, planeFrom({128, 96}, topValue), 0, 0));
    configure(*top.data());
    // The bottom layer goes in first. The order counts for the result, and the Dissolve test
    // relies on it to find the top layer's node at index 1.
    g.add(bottom.data());
    g.add(top.data());
    g.adoptAll();
    g.prepare();
    // What is returned refers to a plane held by g, so the caller must keep g alive for as long as
    // it reads pixels.
    g.render(0);
    // The layers must outlive the render only.
    return g.composite.level(0).plane;
}

// The channel is dereferenced without a check, so id must be one the plane holds. The sample is
// widened to double for the reference comparison.
double compositeAt(const DataStorage::PixelPlane& p, int id, int x, int y)
{
    return sampleAt(*p.getChannel(id), x, y);
}

} // namespace

TEST(BlendModeNodes, ComponentModesGiveTheReferenceComposite)
{
    // Pairs the mode number stored in a layer's combiner with the reference formula it must match.
    const struct {
        int code;
        Ref::Mode mode;
    } modes[] = {{14, Ref::Mode::DarkerColor}, {24, Ref::Mode::LighterColor}, {51, Ref::Mode::Hue},
                 {52, Ref::Mode::Saturation},  {53, Ref::Mode::Color},        {54, Ref::Mode::Luminosity}};
    for (const auto& m : modes) {
        // A new harness for each mode keeps the composite of one mode from reaching the next.
        NodeHarness g({128, 96});
        const DataStorage::PixelPlane& out = renderStack(g, [&](Layer& top) {
            LayerCombiner::ptr_t c(new LayerCombiner);
            c.data()->SetMode(m.code);
            c.data()->SetOpacity(0.8f);
            top.SetCombiner(c);
        });
        // The steps give 20 rows of 43 columns, 860 points a mode. Stepping x by 3 matches the
        // width of the top layer's alpha columns, so each of them is sampled once per row.
        for (int y = 0; y < 96; y += 5)
            for (int x = 0; x < 128; x += 3) {
                // These modes work on the three colour channels together, so b, l and v are filled
                // for the whole pixel before any channel is compared.
                double b[3], l[3], v[4];
                for (int k = 0; k < 3; ++k) {
                    b[k] = bottomValue(k + 2, x, y) / 255.0;
                    l[k] = topValue(k + 2, x, y) / 255.0;
                }
                // If the call sets this, the pixel's colour is not compared, but the alpha check
                // below still runs.
                bool ambiguous = false;
                Ref::blendValues(m.mode, Ref::Model::RGB, b, l, v, ambiguous);
                // The layer's opacity scales its alpha: a sample of 255 gives 0.8 and one of 51
                // gives 0.16.
                const double as = topValue(13, x, y) / 255.0 * 0.8;
                for (int k = 0; k < 3 && !ambiguous; ++k) {
                    // With no source alpha the expected colour is the backdrop itself, taken
                    // without going through the formula.
                    const double ref = as == 0 ? b[k] : Ref::sourceOver(l[k], as, b[k], 1.0, v[k]);
                    ASSERT_TRUE(Ref::matchesReference(-1, compositeAt(out, k + 2, x, y), ref, 0))
                        << "mode " << m.code << " at " << x << "," << y << " channel " << k + 2;
                }
                // Over an opaque backdrop the resulting alpha is as + (1 - as) = 1, whatever the
                // layer's own alpha is.
                ASSERT_EQ(compositeAt(out, 13, x, y), 255);
            }
    }
}

TEST(BlendModeNodes, SeparableModesGiveTheReferenceComposite)
{
    const struct {
        int code;
        Ref::Separable mode;
    } modes[] = {{10, Ref::Separable::Darken},
                 {11, Ref::Separable::Multiply},
                 {12, Ref::Separable::ColorBurn},
                 {13, Ref::Separable::LinearBurn},
                 {20, Ref::Separable::Lighten},
                 {21, Ref::Separable::Screen},
                 {22, Ref::Separable::ColorDodge},
                 {23, Ref::Separable::Plus},
                 {30, Ref::Separable::Overlay},
                 {31, Ref::Separable::SoftLight},
                 {32, Ref::Separable::HardLight},
                 {33, Ref::Separable::LinearLight},
                 {34, Ref::Separable::VividLight},
                 {35, Ref::Separable::PinLight},
                 {36, Ref::Separable::HardMix},
                 {40, Ref::Separable::Difference},
                 {41, Ref::Separable::Exclusion},
                 {42, Ref::Separable::Subtract},
                 {43, Ref::Separable::Divide}};
    // Samples are scaled in single precision and only then widened. In a mode that jumps at a
    // threshold, such as HardMix, a tiny difference in the input could otherwise change the
    // expected value completely.
    const float k8 = 1.0f / 255.0f;
    for (const auto& m : modes) {
        NodeHarness g({128, 96});
        const DataStorage::PixelPlane& out = renderStack(g, [&](Layer& top) {
            LayerCombiner::ptr_t c(new LayerCombiner);
            c.data()->SetMode(m.code);
            c.data()->SetOpacity(0.8f);
            top.SetCombiner(c);
        });
        for (int y = 0; y < 96; y += 5)
            for (int x = 0; x < 128; x += 3) {
                const double as = double(float(topValue(13, x, y)) * k8 * 0.8f);
                for (int id : {2, 3, 4}) {
                    // Each channel depends on its own two samples alone here, so blending and
                    // compositing are one call per channel, with no pixel-wide arrays as in the
                    // component test.
                    const double ref = Ref::separableOver(m.mode, double(float(topValue(id, x, y)) * k8), as,
                                                          double(float(bottomValue(id, x, y)) * k8), 1.0);
                    ASSERT_TRUE(Ref::matchesReference(-1, compositeAt(out, id, x, y), ref, 0))
                        << "mode " << m.code << " at " << x << "," << y << " channel " << id;
                }
                ASSERT_EQ(compositeAt(out, 13, x, y), 255);
            }
    }
}

// A Lab stack in Darken: L darkens, and a layer of neutral a and b (128)
// leaves the backdrop's a and b as they were (the Lab plus rule).
TEST(BlendModeNodes, LabDarkenWithNeutralAbKeepsTheBackdropAb)
{
    // Only the two colour axes are fixed at 128. L (channel 9) and alpha (channel 13) still vary,
    // so the layer does darken and does have partial coverage.
    const auto top = [](int id, int x, int y) { return id == 10 || id == 11 ? std::uint8_t(128) : topValue(id, x, y); };
    NodeHarness g({128, 96}, kLaba);
    Layer::ptr_t bottomLayer(newRaster(1, planeFrom({128, 96}, bottomValue, kLaba), 0, 0, kLaba));
    Layer::ptr_t topLayer(newRaster(2, planeFrom({128, 96}, top, kLaba), 0, 0, kLaba));
    LayerCombiner::ptr_t c(new LayerCombiner);
    // This is the number paired with Darken in the table above. Opacity is left alone, which is
    // why the source alpha below has no 0.8 factor.
    c.data()->SetMode(10);
    topLayer.data()->SetCombiner(c);
    g.add(bottomLayer.data());
    g.add(topLayer.data());
    g.adoptAll();
    g.prepare();
    g.render(0);
    const DataStorage::PixelPlane& out = g.composite.level(0).plane;
    const float k8 = 1.0f / 255.0f;
    for (int y = 0; y < 96; y += 5)
        for (int x = 0; x < 128; x += 3) {
            const double as = double(float(topValue(13, x, y)) * k8);
            const double ref = Ref::separableOver(Ref::Separable::Darken, double(float(topValue(9, x, y)) * k8), as,
                                                  double(float(bottomValue(9, x, y)) * k8), 1.0);
            ASSERT_TRUE(Ref::matchesReference(-1, compositeAt(out, 9, x, y), ref, 0)) << x << "," << y;
            // These two channels are compared exactly, without a tolerance, even where the layer
            // is partly transparent.
            for (int id : {10, 11})
                ASSERT_EQ(compositeAt(out, id, x, y), bottomValue(id, x, y)) << "channel " << id << " at " << x << "," << y;
            ASSERT_EQ(compositeAt(out, 13, x, y), 255);
        }
}

TEST(BlendModeNodes, DissolveShowsWholeLayerPixelsOrTheBackdrop)
{
    NodeHarness g({128, 96});
    const DataStorage::PixelPlane& out = renderStack(g, [](Layer& top) {
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetMode(LayerCombiner::kDissolve);
        top.SetCombiner(c);
    });
    // The top layer was added second, so its node is at index 1. Channel 13 of its rendered level
    // tells which pixels Dissolve kept, and the composite is checked against that choice, not
    // against a predicted pattern.
    const DataChannel& mask = *g.nodes[1].data()->levels.level(0).plane.getChannel(13);
    int shown = 0, covered = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool full = sampleAt(mask, x, y) == 255;
            // A kept pixel is fully opaque and a dropped one fully clear. Anything between would
            // mean ordinary alpha blending.
            ASSERT_TRUE(full || sampleAt(mask, x, y) == 0);
            for (int id : {2, 3, 4})
                ASSERT_EQ(compositeAt(out, id, x, y), full ? topValue(id, x, y) : bottomValue(id, x, y))
                    << x << "," << y;
            shown += full;
            covered += topValue(13, x, y);
        }
    // The share of shown pixels should follow the mean alpha. With a mean of 128, about 6168 of
    // the 12288 pixels would be expected, and the bound of 0.03 allows some 369 either way.
    EXPECT_NEAR(double(shown) / (128 * 96), covered / 255.0 / (128 * 96), 0.03);
}

TEST(BlendModeNodes, BlendIfFadesTheLayerByItsOwnAndTheUnderlyingKey)
{
    NodeHarness g({128, 96});
    const DataStorage::PixelPlane& out = renderStack(g, [](Layer& top) {
        LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
        // Each set reads as fade-in start, fade-in end, fade-out start and fade-out end. The
        // layer's own key hides it below 40 and shows it fully from 90. The underlying key shows
        // it fully up to 150 and hides it above 200.
        const std::uint8_t own[4] = {40, 90, 255, 255}, under[4] = {0, 0, 150, 200};
        std::copy(own, own + 4, f.data()->thisLayer);
        std::copy(under, under + 4, f.data()->underlying);
        top.SetCombinerFilter(f);
    });
    // Scales the alpha v by where the key k falls in the range r, in whole numbers as 8-bit
    // samples. With r = {40, 90, 255, 255}, k = 65 and v = 200, the weight is 25 * 255 / 50 = 127
    // and the result is (127 * 200 + 127) / 255 = 100.
    auto weigh = [](int k, const int r[4], int v) {
        if (k < r[0] || k > r[3])
            return 0;
        // The test r[0] < r[1] also prevents a division by zero when the two marks coincide and
        // there is no ramp. The upper ramp is guarded in the same way.
        if (r[0] < r[1] && k <= r[1])
            return ((k - r[0]) * 255 / (r[1] - r[0]) * v + 127) / 255;
        if (r[2] < r[3] && k >= r[2])
            return ((255 - (k - r[2]) * 255 / (r[3] - r[2])) * v + 127) / 255;
        return v;
    };
    const int own[4] = {40, 90, 255, 255}, under[4] = {0, 0, 150, 200};
    for (int y = 0; y < 96; y += 3)
        for (int x = 0; x < 128; x += 2) {
            // The weights add up to 1000, so a grey keeps its value. Red 100, green 200 and blue
            // 50 give 153000 / 1000 = 153.
            auto key = [&](auto value) { return (299 * value(2, x, y) + 587 * value(3, x, y) + 114 * value(4, x, y)) / 1000; };
            // The layer's own key is applied first and the underlying key to that result. Each
            // step rounds to a whole alpha, so exchanging them could shift the result slightly.
            const int a = weigh(key(bottomValue), under, weigh(key(topValue), own, topValue(13, x, y)));
            for (int id : {2, 3, 4}) {
                const double as = a / 255.0;
                const double ref = (topValue(id, x, y) / 255.0) * as + (bottomValue(id, x, y) / 255.0) * (1 - as);
                ASSERT_TRUE(Ref::matchesReference(-1, compositeAt(out, id, x, y), ref, 0)) << x << "," << y << " id " << id;
            }
        }
}
