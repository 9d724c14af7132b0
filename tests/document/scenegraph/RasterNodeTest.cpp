// The raster node's own plane (masks, opacities, cancelling) and the anchor node.
#include "GraphHarness.h"
#include "NodeHarness.h"

#include "color/BuiltinProfiles.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "support/WideGamutProfile.h"
#include "processing/OperationFactories.h"
#include "storage/ColorHandles.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// Uniform planes make the expected result the same at each pixel of the layer, so the tests can
// probe a single point.
PlanePtr rasterPlane(ISize size, std::uint8_t colour, std::uint8_t alpha)
{
    return planeFrom(size, [&](int id, int, int) { return id == 13 ? alpha : colour; });
}

// A one-channel 8-bit mask of a single strength, where 255 would let everything through and 128
// about half.
ChannelPtr rasterMask(ISize size, std::uint8_t v)
{
    ChannelPtr m = ChannelPtr::make(size, int(DataStorage::kTypeUInt8));
    m.data()->fillRect({0, 0, size.width, size.height}, &v);
    return m;
}

} // namespace

TEST(RasterNode, AlphaTimesMaskTimesVectorMask)
{
    // The factors multiply as fractions of 255: 200 x 128 / 255 is about 100, and 100 x 100 / 255
    // about 39. The last field has a default, so only the row with an unrasterised vector mask
    // spells it out.
    struct Case {
        bool mask, vectorMask;
        bool maskOn, vectorMaskOn;
        int want;
        bool vectorMaskRasterised = true;
    } cases[] = {
        {true, true, true, true, 39},         // 200 x 128 x 100
        {true, false, true, false, 100},      // 200 x 128
        {false, true, false, true, 78},       // 200 x 100
        {true, true, false, false, 200},      // masks switched off in the blend channels
        {true, false, true, true, 100},       // a vector mask enabled but absent is left out
        {true, true, true, true, 100, false}, // a vector mask not yet rasterised hides nothing
    };
    for (const Case& c : cases) {
        Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 200), 0, 0));
        if (c.mask)
            layer.data()->SetMask(rasterMask({128, 128}, 128));
        // The path always gets a data holder, but its mask is filled in only when the case asks
        // for it. A holder without a mask is the "not yet rasterised" state, which must act like
        // full coverage rather than none.
        if (c.vectorMask) {
            DocPath::ptr_t path(new DocPath);
            path.data()->data = DocPath::DataPtr(new DocPath::sDataHolder);
            if (c.vectorMaskRasterised)
                path.data()->data.data()->mask = rasterMask({128, 128}, 100);
            layer.data()->SetVectorMask(path);
        }
        // Bits 14 and 17 of the blend channels switch the mask and the vector mask on. newRaster
        // sets both, so they are replaced here, before the node is prepared.
        std::uint32_t blend = kRgba | (c.maskOn ? 1u << 14 : 0u) | (c.vectorMaskOn ? 1u << 17 : 0u);
        layer.data()->SetBlendChannels(blend);
        NodeHarness g({1200, 800});
        cBaseNodeSG* n = g.addPrepared(layer.data());
        g.render(0);
        // The node's own plane already carries the product of alpha and masks, before anything is
        // blended into the composite.
        const DataChannel* alpha = n->levels.level(0).plane.getChannel(13);
        EXPECT_NEAR(sampleAt(*alpha, 10, 10), c.want, 1)
            << c.mask << c.vectorMask << c.maskOn << c.vectorMaskOn << c.vectorMaskRasterised;
        // Over a transparent backdrop at full opacity the composite takes over the node's alpha
        // unchanged. The colour below stays 90 whatever the alpha, so samples are not stored
        // multiplied by it.
        EXPECT_NEAR(sampleAt(*g.composite.level(0).plane.getChannel(13), 10, 10), c.want, 1);
        EXPECT_EQ(sampleAt(*g.composite.level(0).plane.getChannel(3), 10, 10), 90);
    }
}

TEST(RasterNode, OpacityAndFillOpacity)
{
    // Without effects the two opacities simply multiply: 0.5 x 0.5 x 255 is about 64.
    struct Case {
        float opacity, fill;
        int want;
    } cases[] = {{1, 1, 255}, {0.5f, 1, 128}, {1, 0.5f, 128}, {0.5f, 0.5f, 64}, {1, 0, 0}};
    for (const Case& c : cases) {
        Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 255), 0, 0));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetOpacity(c.opacity);
        comb.data()->SetFillOpacity(c.fill);
        layer.data()->SetCombiner(comb);
        NodeHarness g({1200, 800});
        g.add(layer.data());
        g.adoptAll();
        g.prepare();
        const IRect changed = g.render(0);
        EXPECT_NEAR(sampleAt(*g.composite.level(0).plane.getChannel(13), 5, 5), c.want, 1)
            << c.opacity << " " << c.fill;
        // The changed rectangle covers the layer even at fill opacity 0, where nothing visible is
        // drawn.
        EXPECT_EQ(changed, IRect(0, 0, 128, 128));
    }
}

TEST(RasterNode, CancelKeepsTheDirtyRecords)
{
    Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 255), 0, 0));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    // Both records are copied after prepare and before the cancelled pass, as the state that pass
    // must leave behind.
    const ChannelRegion before = n->levels.level(0).dirty;
    const ChannelRegion composite = g.composite.level(0).dirty;
    // Set before rendering starts, so the node meets the cancel word at once. The harness also
    // looks at it and subtracts the rendered area from the composite's record only while it is 0.
    g.cancel = 1;
    g.render(0);
    EXPECT_EQ(n->levels.level(0).dirty.channels(), before.channels());
    EXPECT_TRUE(sameArea(n->levels.level(0).dirty.region(13), before.region(13)));
    EXPECT_TRUE(sameArea(g.composite.level(0).dirty.region(13), composite.region(13)));
    // The harness clears the dirty area to transparent before the nodes draw, so 0 means the
    // cancelled node added nothing.
    EXPECT_EQ(sampleAt(*g.composite.level(0).plane.getChannel(13), 5, 5), 0);
    g.cancel = 0;
    // There is no new prepare: the second pass succeeds purely from the records the cancelled one
    // kept.
    g.render(0);
    EXPECT_TRUE(n->levels.level(0).dirty.region(13).clipped({0, 0, 128, 128}).isEmpty());
    EXPECT_EQ(sampleAt(*g.composite.level(0).plane.getChannel(13), 5, 5), 255);
}

TEST(RasterNode, DissolveTurnsTheLayerAlphaIntoItsMask)
{
    Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 180), 0, 0));
    LayerCombiner::ptr_t comb(new LayerCombiner);
    // Dissolve decides per pixel between nothing and full, so a uniform alpha of 180 must come out
    // as a pattern and not as 180.
    comb.data()->SetMode(LayerCombiner::kDissolve);
    layer.data()->SetCombiner(comb);
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    g.render(0);
    // Every element is 0 or full: full where 180 on the 16-bit scale reaches
    // the threshold of its place in its tile (seed 1).
    const DataChannel& a = *n->levels.level(0).plane.getChannel(13);
    int full = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Position within the 64 x 64 tile, row by row: for x = 70, y = 3 it is 3 * 64 + 6 =
            // 198, in tile column 1.
            const int pos = (y & 63) * 64 + (x & 63);
            const int tile = a.tileNumber(x >> 6, y >> 6);
            // 257 takes 0..255 exactly onto 0..65535, so 180 becomes 46260. The threshold depends
            // on the tile number as well as on the position in the tile.
            const bool want = 180 * 257 >= DataStorage::Detail::dissolveThreshold(pos, pos + 1, tile, 1);
            ASSERT_EQ(sampleAt(a, x, y), want ? 255 : 0) << x << "," << y;
            full += want;
        }
    // The loop only shows agreement with the threshold function. This checks its spread too: about
    // 70.6% of the pixels must be full for the dissolve to look like alpha 180.
    EXPECT_NEAR(full / (128.0 * 128.0), 180.0 / 255.0, 0.03);
}

TEST(AnchorNode, RestoresItsRectangleAtLevelTwo)
{
    NodeHarness g({1200, 800});
    auto* a = new cAnchorBgrSG;
    g.add(nullptr, a);
    g.adoptAll();
    // Level 2 is indexed directly below, so the test has to stop if the node has fewer than three
    // levels.
    ASSERT_GE(a->levels.levelCount(), 3);
    // The state is set by hand instead of through Prepare. On level 2 the edges are rounded
    // outward: 64 >> 2 = 16 and (130 + 3) >> 2 = 33.
    a->contentBounds = {64, 64, 130, 130};
    a->snapshotValid = true;
    // The snapshot current on that level.
    a->levels.level(2).dirty.clear();
    IRect changed;
    // The `true` makes the anchor the first node of the pass, the case in which it puts its
    // snapshot into the composite.
    a->Render(g.composite.level(2), g.composite.level(2).dirty, true, changed, g.cancel, g.aux, nullptr);
    EXPECT_EQ(changed, IRect(16, 16, 33, 33));
}

TEST(AnchorNode, SavesThenStartsFromTheSnapshot)
{
    NodeHarness g({1200, 800});
    Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 255), 0, 0));
    g.add(layer.data());
    // Added after the layer, so the anchor sits above it. In the harness's render it is not the
    // first node, and so it saves what has been composited below it.
    auto* a = new cAnchorBgrSG;
    g.add(nullptr, a);
    g.adoptAll();
    g.prepare();
    g.render(0);
    // The anchor has no pixels of its own; its bounds are those of the area changed below it.
    EXPECT_EQ(a->contentBounds, IRect(0, 0, 128, 128));
    EXPECT_EQ(sampleAt(*a->levels.level(0).plane.getChannel(13), 5, 5), 255);

    // Nothing changed below: the next pass may start at the anchor.
    ChangeRecord below;
    // Prepare reports through this flag whether a pass may begin at the anchor. The harness also
    // sets it to false before each call.
    bool start = false;
    a->Prepare(below, true, false, start);
    EXPECT_TRUE(start);
    EXPECT_TRUE(a->snapshotValid);
    // Wipes the composite, so the opaque alpha checked at the end can come only from the snapshot.
    // The layer's node is not rendered again.
    g.composite.level(0).plane.fillRegion(Region(IRect{0, 0, 128, 128}), nullptr, g.format);
    IRect changed;
    a->Render(g.composite.level(0), ChannelRegion(Region(IRect{0, 0, 128, 128}), ChannelSet(kRgba)), true,
              changed, g.cancel, g.aux, nullptr);
    EXPECT_EQ(changed, IRect(0, 0, 128, 128));
    EXPECT_EQ(sampleAt(*g.composite.level(0).plane.getChannel(13), 5, 5), 255);

    // Pending changes of its own keep it from being a start.
    a->AddDirtyRect(ChannelSet(kRgba), {0, 0, 10, 10});
    // Reset, because the earlier call left it true and the check below needs to see the result of
    // this call alone.
    start = false;
    a->Prepare(below, true, false, start);
    EXPECT_FALSE(start);
    // Losing the start also invalidates the snapshot, so it has to be saved again before a pass
    // can begin here.
    EXPECT_FALSE(a->snapshotValid);
}

// A container passing a coverage channel gets the union of what its
// children covered, each at its composite strength.
TEST(RasterNode, CoverageAccumulatesTheCompositedAlpha)
{
    // At offset 64 the layer covers x from 64 to 192, while the coverage set below fills 0 to 128.
    // The overlap gives three zones to probe: layer alone, earlier coverage alone, and both.
    Layer::ptr_t layer(newRaster(1, rasterPlane({128, 128}, 90, 255), 64, 0));
    LayerCombiner::ptr_t comb(new LayerCombiner);
    comb.data()->SetOpacity(0.5f);
    layer.data()->SetCombiner(comb);
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    PlaneRegionList::Level& l = g.composite.level(0);
    // Same size as the composite level, since the probes and the layer share its coordinates.
    DataChannel coverage(l.plane.size(), DataStorage::kTypeUInt8);
    const std::uint8_t quarter = 64;
    coverage.fillRect({0, 0, 128, 128}, &quarter);
    IRect changed;
    n->Render(l, l.dirty, true, changed, g.cancel, g.aux, &coverage);
    EXPECT_NEAR(sampleAt(coverage, 150, 10), 128, 1); // 0.5 alone
    EXPECT_EQ(sampleAt(coverage, 10, 10), 64);        // untouched outside the layer
    // Union of two coverages, a + b - ab: 0.251 + 0.5 - 0.125 is about 0.625, or 160 of 255. Plain
    // addition would give 192.
    EXPECT_NEAR(sampleAt(coverage, 100, 10), 160, 1); // 0.25 united with 0.5
}

// Eight-bit layer pixels in a document of another sample type or profile
// are converted into the graph's levels, at the layer's place, tile-aligned
// or not.
TEST(RasterNode, EightBitPixelsInADocumentOfAnotherTypeOrProfile)
{
    DataStorage::registerColorServices();
    auto* profiles = DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(profiles);
    const auto profileOf = [&](const char* name) {
        const CMM::cProfile::ptr_t p = profiles->getProfile(QString::fromLatin1(name));
        return DataStorage::ProfileRef(const_cast<CMM::cProfile*>(p.get()));
    };
    const DataStorage::ProfileRef srgb = profileOf("*sRGB");
    // A linear wide-gamut RGB profile for the document.
    const CMM::cProfile::ptr_t wideProfile = OrvikTest::wideGamutLinearProfile();
    const DataStorage::ProfileRef other(const_cast<CMM::cProfile*>(wideProfile.get()));
    ASSERT_TRUE(srgb && other);
    // Offset {5, 3} is off the 64-pixel tile grid and {64, 0} is on it, so pixels arrive both
    // across tile borders and tile by tile. The last row changes type and profile together.
    struct Case {
        int type;
        IPoint at;
        bool otherProfile;
    } cases[] = {{DataStorage::kTypeUInt16, {5, 3}, false}, {DataStorage::kTypeUInt16, {64, 0}, false},
                 {DataStorage::kTypeFloat, {5, 3}, false},  {DataStorage::kTypeUInt8, {5, 3}, true},
                 {DataStorage::kTypeUInt8, {64, 0}, true},  {DataStorage::kTypeUInt16, {5, 3}, true}};
    const std::uint8_t colour[3] = {100, 40, 250};
    for (const Case& c : cases) {
        const ISize docSize{128, 96};
        Layer::ptr_t layer =
            solidLayer(1, {c.at.x, c.at.y, c.at.x + 40, c.at.y + 30}, colour[0], colour[1], colour[2], 255);
        // The profile is set on the layer's plane, separately from the document's, as the
        // difference between the two is what calls for a conversion.
        static_cast<RasterLayer*>(layer.data())->PlaneForEdit().data()->setProfile(srgb);
        DocumentData::ptr_t doc = documentOf(docSize, {layer});
        doc.data()->SetElementType(c.type);
        doc.data()->SetProfile(c.otherProfile ? other : srgb);
        // The colour expected, as a fraction of full scale, from the colour engine's own conversion.
        double want[3];
        {
            // 0x1C is bits 2 to 4, the colour channels without alpha. Converting to float keeps
            // the expected values free of rounding to the document's type.
            const DataStorage::PixelFormat from(DataStorage::ChannelSet(0x1C), DataStorage::kTypeUInt8);
            const DataStorage::PixelFormat to(DataStorage::ChannelSet(0x1C), DataStorage::kTypeFloat);
            const DataStorage::TransformRef x =
                DataStorage::getColorXForm(from, srgb.get(), to, (c.otherProfile ? other : srgb).get());
            // Starts as the plain fractions, such as 100 / 255 = 0.392, which stand as the
            // expectation if no transform is returned.
            float converted[3] = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f};
            if (x)
                x->convert(colour, converted, 1);
            for (int k = 0; k < 3; ++k)
                want[k] = converted[k];
        }
        // If the profiles gave nearly the same blue, a graph that skipped the conversion would
        // pass. The required gap of 0.05 is more than ten times the widest tolerance used below.
        if (c.otherProfile)
            ASSERT_GT(std::abs(want[2] - colour[2] / 255.0), 0.05) << "the profiles must differ";
        Document::Detail::cSceneGraph g(0, false);
        showDocument(g, doc);
        g.Validate(Document::Detail::SGValidateFullSync);
        ASSERT_TRUE(g.GetCompositePlane());
        const PixelPlane& out = *g.GetCompositePlane();
        // The reads below choose their buffer by the case's type, so a composite of another type
        // has to end the test here.
        ASSERT_EQ(out.defaultType(), c.type);
        // The sample of channel id at x, y as a fraction of full scale.
        const auto unit = [&](int id, int x, int y) {
            const DataChannel& ch = *out.getChannel(id);
            if (c.type == DataStorage::kTypeFloat) {
                float v = -1;
                ch.isUniform({x, y, x + 1, y + 1}, &v);
                return double(v);
            }
            if (c.type == DataStorage::kTypeUInt8) {
                std::uint8_t v = 0;
                ch.isUniform({x, y, x + 1, y + 1}, &v);
                return v / 255.0;
            }
            std::uint16_t v = 0;
            ch.isUniform({x, y, x + 1, y + 1}, &v);
            return v / 65535.0;
        };
        // Eight-bit output may be off by one step, with a little slack. A profile conversion in a
        // finer type gets 2e-3, and a mere change of type 1e-4, which is several 16-bit steps.
        const double tolerance = c.type == DataStorage::kTypeUInt8 ? 1.01 / 255
                                 : c.otherProfile                  ? 2e-3
                                                                   : 1e-4;
        // Offsets from the layer's top left corner. The layer is 40 x 30, so (39, 29) is its last
        // pixel, and the others lie just beyond its left, top, right and bottom edges.
        const struct {
            int dx, dy;
            bool inside;
        } probes[] = {{0, 0, true},   {39, 29, true},  {-1, 0, false},
                      {0, -1, false}, {40, 10, false}, {10, 30, false}};
        for (const auto& p : probes) {
            const int x = c.at.x + p.dx, y = c.at.y + p.dy;
            // With the layer at {64, 0} the probe above it would be at y = -1, outside the plane.
            if (x < 0 || y < 0)
                continue;
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << " at " << c.at.x << "," << c.at.y << " other profile "
                         << c.otherProfile << " probe " << x << "," << y);
            // The tight tolerance holds for 8-bit documents too, because full and zero alpha are
            // exact in each type.
            EXPECT_NEAR(unit(13, x, y), p.inside ? 1.0 : 0.0, 1e-4);
            // Colour is compared only where the layer has pixels; outside it alpha 0 is the whole
            // expectation.
            if (p.inside)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(unit(2 + k, x, y), want[k], tolerance) << "channel " << 2 + k;
        }
    }
}
