// Group and clipping nodes rendered through the graph, against the same
// layers composited without them.
#include "GraphHarness.h"

#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

constexpr ISize kDoc{128, 96};

// Three overlapping half-transparent layers, fresh objects each call.
Layer::ptr_t bottomLayer()
{
    return solidLayer(1, {0, 0, 100, 90}, 200, 40, 10, 200);
}
Layer::ptr_t middleLayer()
{
    return solidLayer(2, {20, 10, 128, 70}, 10, 220, 90, 150);
}
Layer::ptr_t topLayer()
{
    return solidLayer(3, {50, 30, 110, 96}, 60, 70, 250, 100);
}

PixelPlane rendered(const DocumentData::ptr_t& doc)
{
    Document::Detail::cSceneGraph g(0, false);
    showDocument(g, doc);
    g.Validate(Document::Detail::SGValidateFullSync);
    EXPECT_EQ(g.GetRunState(), Document::Detail::cSceneGraph::Idle);
    return g.GetCompositePlane() ? *g.GetCompositePlane() : PixelPlane();
}

int worstDifference(const PixelPlane& a, const PixelPlane& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.a - q.a)});
            if (p.a && q.a)
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

} // namespace

TEST(GroupNode, PassThroughEqualsTheChildrenCompositedDirectly)
{
    const PixelPlane flat = rendered(documentOf(kDoc, {topLayer(), middleLayer(), bottomLayer()}));
    const PixelPlane grouped = rendered(
        documentOf(kDoc, {groupOf(9, LayerCombiner::kPassThrough, {topLayer(), middleLayer()}), bottomLayer()}));
    ASSERT_EQ(flat.size(), kDoc);
    EXPECT_EQ(worstDifference(flat, grouped), 0);
}

TEST(GroupNode, HalfOpacityGivesHalfway)
{
    const PixelPlane backdrop = rendered(documentOf(kDoc, {bottomLayer()}));
    const PixelPlane full = rendered(documentOf(kDoc, {topLayer(), middleLayer(), bottomLayer()}));
    for (int mode : {LayerCombiner::kPassThrough, LayerCombiner::kNormal}) {
        Layer::ptr_t group = groupOf(9, mode, {topLayer(), middleLayer()});
        setOpacity(*group.data(), 0.5f);
        const PixelPlane half = rendered(documentOf(kDoc, {group, bottomLayer()}));
        int worst = 0;
        for (int y = 0; y < kDoc.height; y += 3)
            for (int x = 0; x < kDoc.width; x += 3) {
                const Pixel b = pixelAt(backdrop, x, y), f = pixelAt(full, x, y), h = pixelAt(half, x, y);
                const double a = (b.a + f.a) / 2.0;
                worst = std::max(worst, int(std::abs(h.a - a) + 0.5));
                if (a < 8)
                    continue;
                const int bc[3] = {b.r, b.g, b.b}, fc[3] = {f.r, f.g, f.b}, hc[3] = {h.r, h.g, h.b};
                for (int k = 0; k < 3; ++k) {
                    const double want = (bc[k] * b.a + fc[k] * f.a) / 2.0 / a;
                    worst = std::max(worst, int(std::abs(hc[k] - want) + 0.5));
                }
            }
        EXPECT_LE(worst, 2) << "mode " << mode;
    }
}

TEST(ClippingNode, ClippedPixelsOutsideTheBaseAlphaAreDropped)
{
    for (float baseOpacity : {1.0f, 0.5f}) {
        Layer::ptr_t base = solidLayer(1, {0, 0, 64, 96}, 0, 0, 255, 255);
        setOpacity(*base.data(), baseOpacity);
        Layer::ptr_t over = solidLayer(2, {0, 0, 128, 96}, 255, 0, 0, 255);
        over.data()->SetFlags(over->GetFlags() | Layer::Clipped);
        const PixelPlane out = rendered(documentOf(kDoc, {over, base}));
        const int alpha = int(std::lround(255 * baseOpacity));
        const Pixel inside = pixelAt(out, 10, 10), outside = pixelAt(out, 100, 10);
        EXPECT_EQ(inside.r, 255) << baseOpacity;
        EXPECT_EQ(inside.b, 0) << baseOpacity;
        EXPECT_NEAR(inside.a, alpha, 1) << baseOpacity;
        EXPECT_EQ(outside.a, 0) << baseOpacity;
    }
}

TEST(GroupNode, ACancelledRenderKeepsBoundsAndDirtyAreas)
{
    const DocumentData::ptr_t doc =
        documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal, {topLayer(), middleLayer()}), bottomLayer()});
    NodeHarness h(kDoc);
    BuildSceneGraph visitor(h.nodes, doc->GetChannels());
    doc->Root().data()->Accept(visitor);
    h.adoptAll();
    h.prepare();
    cBaseNodeSG* group = h.nodes.back().data();
    ASSERT_EQ(group->kind, cBaseNodeSG::KindGroup);
    const ChannelRegion before = group->levels.level(0).dirty;
    ASSERT_FALSE(before.isEmpty());
    h.cancel.store(1);
    IRect bounds{0, 0, 8, 8};
    group->Render(h.composite.level(0), h.composite.level(0).dirty, false, bounds, h.cancel, h.aux, nullptr);
    EXPECT_EQ(bounds, (IRect{0, 0, 8, 8}));
    EXPECT_TRUE(sameArea(group->levels.level(0).dirty.totalRegion(), before.totalRegion()));
}
