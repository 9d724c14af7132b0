// Compositing by mode code without a combiner: the opaque backdrop alpha
// a destination without alpha gets, the alpha switch, Pass Through and the
// dissolved mask of Dissolve.

#include "BlendReference.h"
#include "document/blending/CombinePlanes.h"
#include "document/blending/LayerCombiner.h"
#include "processing/ChannelHelpers.h"
#include "processing/OperationFactories.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using DataStorage::TestHelpers::elementAt;
using DataStorage::TestHelpers::fillAll;
using Document::TestReference::fullValue;
using Document::TestReference::idSet;

namespace {

// Destination colours stand at 0.2 and layer colours at 0.8 of full scale, so a sample shows at
// once which side it came from. The layer has channels 2, 3, 4 and 13 whatever the destination
// has.
struct Planes {
    PixelPlane dest, layer;
    BufferMgr cache;
    Planes(std::initializer_list<int> destIds, int type, ISize size = {100, 100}, double layerAlpha = -1)
        : dest(idSet(destIds), type, size), layer(idSet({2, 3, 4, 13}), type, size)
    {
        const double f = fullValue(type);
        for (int id : destIds)
            fillAll(*dest.getWritableChannel(id), [&](int, int) { return id == 13 ? f : (type == -3 ? 0.2 : 0.2 * f); });
        // Rounded down for integer types so that the stored sample is a whole number, such as 204
        // in 8-bit, and can be compared exactly.
        for (int id : {2, 3, 4})
            fillAll(*layer.getWritableChannel(id), [&](int, int) { return type == -3 ? 0.8 : std::floor(0.8 * f); });
        // A negative layerAlpha selects a checkerboard of 8 x 8 squares: (0, 0) has alpha 0 and
        // (8, 0) full alpha. Tests probe x = 0 and x = 8 for that reason. Zero or more gives a
        // uniform alpha.
        fillAll(*layer.getWritableChannel(13), [&](int x, int y) {
            return layerAlpha >= 0 ? layerAlpha : ((x / 8 + y / 8) % 2 ? f : 0.0);
        });
    }
    // Both layer positions are (0, 0), so coordinates in the destination and in the layer agree
    // throughout.
    void run(const Region& r, ChannelSet channels, int mode, bool composeAlpha = true, float opacity = 1.0f,
             int seed = 0)
    {
        CombinePlanes(dest, r, channels, layer, layer.getChannel(13), {0, 0}, {0, 0}, mode, composeAlpha, opacity,
                      cache, seed);
    }
};

} // namespace

TEST(CombinePlanes, DestinationWithoutAlphaComposesOverAnOpaqueScratch)
{
    struct Case {
        int type;
        const char* key;
    } cases[] = {{-1, "CmbFn_Alpha_8bit"}, {-2, "CmbFn_Alpha_16bit"}, {-3, "CmbFn_Alpha_Float"}};
    for (const Case& c : cases) {
        Planes p({2, 3, 4}, c.type);
        // The rectangle starts left of the plane and ends inside a tile on both axes, so both
        // clipping and tile alignment show in the area filled with opaque alpha.
        p.run(Region(IRect{-10, 5, 70, 60}), idSet({2, 3, 4}), LayerCombiner::kNormal);
        ASSERT_TRUE(p.cache.hasPlane(c.key)) << c.key;
        // Asks with the same name, type, size and channels as the scratch already has, so its
        // samples are kept and can be inspected.
        PixelPlane* a = p.cache.GetPlane("CmbFn_Alpha", c.type, {100, 100}, idSet({13}), true);
        const DataChannel& ch = *a->getChannel(13);
        // Filled over the tile-aligned bounds (0, 0, 100, 64) only.
        EXPECT_EQ(elementAt(ch, 0, 0), fullValue(c.type));
        EXPECT_EQ(elementAt(ch, 99, 63), fullValue(c.type));
        EXPECT_EQ(elementAt(ch, 99, 64), 0);
        // Layer colour where its alpha is full, backdrop where it is 0.
        const double f = fullValue(c.type);
        EXPECT_EQ(elementAt(*p.dest.getChannel(2), 8, 5), c.type == -3 ? 0.8f : std::floor(0.8 * f));
        EXPECT_NEAR(elementAt(*p.dest.getChannel(2), 0, 5), 0.2 * f, f * 1e-6);
        // At (8, 70) the checkerboard is full (1 + 8 is odd), so the layer would show here if the
        // region's lower edge at 60 were ignored.
        EXPECT_NEAR(elementAt(*p.dest.getChannel(2), 8, 70), 0.2 * f, f * 1e-6); // outside the region
    }
}

TEST(CombinePlanes, OwnAlphaAlphaSwitchAndPassThrough)
{
    // A destination with colour and alpha uses its own alpha: no scratch.
    Planes own({2, 3, 4, 13}, -1);
    fillAll(*own.dest.getWritableChannel(13), [](int, int) { return 100.0; });
    own.run(Region(IRect{0, 0, 32, 32}), idSet({2, 3, 4, 13}), LayerCombiner::kNormal);
    EXPECT_FALSE(own.cache.hasPlane("CmbFn_Alpha_8bit"));
    // Union of the alphas: full layer alpha over 100 gives 255, while layer alpha 0 leaves 100.
    EXPECT_EQ(elementAt(*own.dest.getChannel(13), 8, 0), 255);
    EXPECT_EQ(elementAt(*own.dest.getChannel(13), 0, 0), 100);

    // An alpha-only destination takes the scratch.
    Planes alphaOnly({13}, -1);
    alphaOnly.run(Region(IRect{0, 0, 32, 32}), idSet({13}), LayerCombiner::kNormal);
    EXPECT_TRUE(alphaOnly.cache.hasPlane("CmbFn_Alpha_8bit"));

    // composeAlpha false leaves the destination's alpha as it was.
    Planes keep({2, 3, 4, 13}, -1);
    fillAll(*keep.dest.getWritableChannel(13), [](int, int) { return 100.0; });
    // Channel 13 is in the set, so only the composeAlpha switch can hold the alpha at 100. The
    // colour check after it makes sure the layer was composited at all.
    keep.run(Region(IRect{0, 0, 32, 32}), idSet({2, 3, 4, 13}), LayerCombiner::kNormal, false);
    EXPECT_EQ(elementAt(*keep.dest.getChannel(13), 8, 0), 100);
    EXPECT_NE(elementAt(*keep.dest.getChannel(2), 8, 0), std::floor(0.2 * 255));

    // Pass Through changes nothing.
    Planes pass({2, 3, 4, 13}, -2);
    // Read at (8, 0), where the layer's alpha is full and Normal would have written the layer's
    // colour.
    pass.run(Region(IRect{0, 0, 32, 32}), idSet({2, 3, 4, 13}), LayerCombiner::kPassThrough);
    EXPECT_EQ(elementAt(*pass.dest.getChannel(2), 8, 0), std::floor(0.2 * 65535));
}

TEST(CombinePlanes, DissolveShowsTheLayerThroughItsMask)
{
    for (int type : {-1, -2, -3}) {
        const double f = fullValue(type);
        // Full strength, seed 0: the mask is full where the alpha is full and 0 where it is 0.
        Planes p({2, 3, 4, 13}, type);
        p.run(Region(IRect{0, 0, 100, 100}), idSet({2, 3, 4, 13}), LayerCombiner::kDissolve);
        // Fetched with the arguments that match the existing mask plane, so the samples written
        // during the composite survive. The steps of 7 and 3 still cross both tile boundaries and
        // both kinds of square.
        PixelPlane* m = p.cache.GetPlane("CmbFn_dissAlpha", type, {100, 100}, idSet({13}), true);
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 100; x += 3)
                ASSERT_EQ(elementAt(*m->getChannel(13), x, y), elementAt(*p.layer.getChannel(13), x, y));

        // Opacity 0: the mask is 0 and the layer does not show.
        Planes none({2, 3, 4, 13}, type);
        // (8, 0) has full layer alpha, so the 0 in the mask there comes from the opacity alone.
        none.run(Region(IRect{0, 0, 100, 100}), idSet({2, 3, 4, 13}), LayerCombiner::kDissolve, true, 0.0f);
        m = none.cache.GetPlane("CmbFn_dissAlpha", type, {100, 100}, idSet({13}), true);
        EXPECT_EQ(elementAt(*m->getChannel(13), 8, 0), 0);
        EXPECT_NEAR(elementAt(*none.dest.getChannel(2), 8, 0), 0.2 * f, f * 1e-6);

        // Half alpha at full strength: every shown pixel takes the layer colour wholly.
        Planes half({2, 3, 4, 13}, type, {100, 100}, f / 2);
        // The set leaves out 13, so only colours are written. Each pixel has to equal the layer or
        // the backdrop, with no blend between them.
        half.run(Region(IRect{0, 0, 100, 100}), idSet({2, 3, 4}), LayerCombiner::kDissolve);
        int shown = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const double v = elementAt(*half.dest.getChannel(3), x, y);
                // The layer match is held to a tight 1e-6 of full scale and the backdrop to 1e-2;
                // with the colours 0.6 apart the two cannot be confused.
                const bool layerShows = std::fabs(v - elementAt(*half.layer.getChannel(3), x, y)) < f * 1e-6;
                ASSERT_TRUE(layerShows || std::fabs(v - 0.2 * f) < f * 1e-2) << x << "," << y;
                shown += layerShows;
            }
        // Half alpha should let about half of the 10000 pixels through; 4500 to 5500 pass.
        EXPECT_NEAR(shown / 10000.0, 0.5, 0.05);
    }
}

TEST(CombinePlanes, DissolveMaskIsZeroBeyondTheLayerAlpha)
{
    Planes p({2, 3, 4, 13}, -1, {100, 100}, 255);
    // The 40 x 40 layer takes the place of the one in p, which serves here only for its
    // destination and cache.
    PixelPlane smallLayer(idSet({2, 3, 4, 13}), -1, {40, 40});
    for (int id : {2, 3, 4, 13})
        fillAll(*smallLayer.getWritableChannel(id), [](int, int) { return 255.0; });
    PixelPlane* m = p.cache.GetPlane("CmbFn_dissAlpha", -1, {100, 100}, idSet({13}), true);
    // Filled with 9 beforehand, so a 0 found later was written by the call and is not just a
    // cleared plane.
    fillAll(*m->getWritableChannel(13), [](int, int) { return 9.0; });
    CombinePlanesWithAlphas(p.dest, Region(IRect{0, 0, 100, 100}), idSet({2, 3, 4, 13}), p.dest,
                            p.dest.getChannel(13), smallLayer, smallLayer.getChannel(13), m->getWritableChannel(13),
                            {0, 0}, {0, 0}, LayerCombiner::kDissolve, true, 1.0f, p.cache, 0);
    EXPECT_EQ(elementAt(*m->getChannel(13), 10, 10), 255);
    // (60, 10) lies outside the layer but in the same tile; (10, 90) lies in a tile row the layer
    // does not reach. Both kinds of gap have to be zeroed.
    EXPECT_EQ(elementAt(*m->getChannel(13), 60, 10), 0);
    EXPECT_EQ(elementAt(*m->getChannel(13), 10, 90), 0);
}
