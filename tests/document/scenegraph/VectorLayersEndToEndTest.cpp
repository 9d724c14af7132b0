// A document holding shapes layers rendered by the graph: the composite
// shows the layers' own planes at their offsets, and a 15 degree transform
// gives what a layer rendered fresh at the new parameters gives.
#include "GraphHarness.h"

#include "document/layers/ShapesLayer.h"
#include "storage/VPath.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace sge = Orvik::Document::Detail;

namespace {

constexpr ISize kVectorDoc{256, 192};

// Builds a shapes layer from a 90 x 40 path with a stroke of width 2. The stroke has to be set
// before the offset is computed, and the offset before the bounds.
ShapesLayer::ptr_t ellipseLayer(std::uint32_t id, DPoint position, float angle, QColor colour)
{
    ShapesLayer::ptr_t layer = ShapesLayer::ptr_t::make();
    ShapesLayer* l = layer.data();
    l->SetId(id);
    l->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    ShapesLayer::sDataHolder* d = l->shapeData.detach();
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    p.data()->setRect(DRect{0, 0, 90, 40});
    paths.data()->paths().push_back(p);
    d->paths = paths;
    d->params.angle = angle;
    d->position = position;
    d->fill.color = DataStorage::ColorExchange(colour);
    d->stroke.mode = 1;
    d->stroke.width = 2;
    d->stroke.join = Qt::RoundJoin;
    d->Normalize(*l, XFormUtils::sXForm());
    // Set again after Normalize, so the layer ends at the requested position whatever Normalize
    // stored there.
    d->position = position;
    // The plane starts outside the path by the stroke's extent. If that extent were 1, position 80
    // would give offset 79.
    l->SetOffset(position.x - d->StrokeExtent(), position.y - d->StrokeExtent());
    d->Render(kVectorDoc, nullptr, nullptr);
    l->CalcBounds(nullptr);
    return layer;
}

// Layer::ptr_t takes a non-const pointer while get() yields a const one here, hence the cast.
Layer::ptr_t asLayer(const ShapesLayer::ptr_t& l)
{
    return Layer::ptr_t(const_cast<ShapesLayer*>(l.get()));
}

// A new graph for each call keeps compared composites independent, and it must be idle before its
// plane is read.
PixelPlane renderedComposite(const DocumentData::ptr_t& doc)
{
    cSceneGraph g(0, false);
    showDocument(g, doc);
    g.Validate(sge::SGValidateFullSync);
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Idle);
    return g.Composite().level(0).plane;
}

} // namespace

TEST(VectorLayersEndToEnd, ShapesLayersComposite)
{
    const ShapesLayer::ptr_t red = ellipseLayer(1, DPoint{20.5, 30.25}, 0, QColor(220, 20, 20));
    const ShapesLayer::ptr_t blue = ellipseLayer(2, DPoint{80, 60}, 0, QColor(20, 20, 220));
    const PixelPlane out = renderedComposite(documentOf(kVectorDoc, {asLayer(blue), asLayer(red)}));
    // Red spans x 20.5 to 110.5 and blue starts at x 80, so (40, 45) shows red alone.
    const Pixel inRed = pixelAt(out, 40, 45);
    EXPECT_EQ(inRed.r, 220);
    EXPECT_EQ(inRed.a, 255);
    const Pixel inBlue = pixelAt(out, 100, 65); // blue lies on top where both are
    EXPECT_EQ(inBlue.b, 220);
    EXPECT_EQ(pixelAt(out, 5, 5).a, 0);
    // Blue ends near x 170 and y 100, so this point is clear of both layers.
    EXPECT_EQ(pixelAt(out, 250, 180).a, 0);
}

TEST(VectorLayersEndToEnd, ATransformedLayerEqualsAFreshRenderAtItsParameters)
{
    ShapesLayer::ptr_t layer = ellipseLayer(1, DPoint{60, 50}, 0, QColor(30, 160, 90));
    XFormUtils::sXForm current;
    layer->GetTransform(current);
    // The layer's extent in document coordinates, used as the frame of the 15 degree edit.
    const DRect box = current.MapRect(DRect{0, 0, current.size.x, current.size.y});
    XFormUtils::sXForm edit;
    edit.SetParams({15.f, 1, 1, 0, 0, 0, 0});
    edit.SetGeometry(DPoint{box.left, box.top}, DPoint{box.width(), box.height()});
    const ShapesLayer::ptr_t source = layer;
    layer.detach()->ApplyTransform(source.get(), edit, kVectorDoc, nullptr, 0, nullptr);
    layer.data()->CalcBounds(nullptr);

    // Built from the values the transformed layer stores, so the test compares its pixels with its
    // own parameters.
    const ShapesLayer::ptr_t fresh =
        ellipseLayer(1, layer->shapeData->position, layer->shapeData->params.angle, QColor(30, 160, 90));
    EXPECT_EQ(layer->GetOffset().x, fresh->GetOffset().x);
    const PixelPlane a = renderedComposite(documentOf(kVectorDoc, {asLayer(layer)}));
    const PixelPlane b = renderedComposite(documentOf(kVectorDoc, {asLayer(fresh)}));
    int differing = 0, covered = 0;
    const PlanePixels pa(a), pb(b);
    for (int y = 0; y < kVectorDoc.height; ++y)
        for (int x = 0; x < kVectorDoc.width; ++x) {
            const Pixel p = pa.at(x, y), q = pb.at(x, y);
            covered += p.a > 0;
            // Green is the strongest channel of this colour, so it is compared along with alpha,
            // with one step allowed for rounding.
            differing += std::abs(p.a - q.a) > 1 || std::abs(p.g - q.g) > 1;
        }
    EXPECT_EQ(differing, 0);
    // The path covers 90 x 40 = 3600 pixels and turning keeps that area, so 3000 shows the shape
    // was really drawn.
    EXPECT_GT(covered, 3000);
}
