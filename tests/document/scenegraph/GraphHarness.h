#pragma once
// Drives a whole scene graph over a small document: documents built from
// layer lists, a settable view, and pixel reads of the rendered composite.

#include "NodeHarness.h"

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/scenegraph/SceneViewport.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace Orvik::Document::TestSupport {

// The image window's view as the graph sees it.
struct FakeViewport : SceneViewport {
    double scale = 1.0;
    DRect visible;
    double GetScale() const override { return scale; }
    DRect VisibleImageRect() const override { return visible; }
};

// An RGBA 8-bit document whose root holds the layers, the first on top.
inline DocumentData::ptr_t documentOf(ISize size, std::initializer_list<Layer::ptr_t> topFirst)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetChannels(DataStorage::ChannelSet(kRgba));
    doc.data()->SetElementType(DataStorage::kTypeUInt8);
    doc.data()->SetSize(size.width, size.height);
    auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
    for (const Layer::ptr_t& l : topFirst)
        root->ChildrenForEdit().push_back(l);
    return doc;
}

// A group holding the layers, the first on top, with a combiner of mode.
inline Layer::ptr_t groupOf(std::uint32_t id, int mode, std::initializer_list<Layer::ptr_t> topFirst)
{
    auto* g = new LayerGroup;
    g->SetId(id);
    g->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetMode(mode);
    g->SetCombiner(c);
    for (const Layer::ptr_t& l : topFirst)
        g->ChildrenForEdit().push_back(l);
    return Layer::ptr_t(g);
}

// A raster layer of a uniform colour over rect (document coordinates).
inline Layer::ptr_t solidLayer(std::uint32_t id, const IRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a)
{
    PlanePtr p = planeFrom(ISize{rect.width(), rect.height()}, [&](int ch, int, int) {
        return ch == 2 ? r : ch == 3 ? g : ch == 4 ? b : a;
    });
    return Layer::ptr_t(newRaster(id, p, rect.left, rect.top));
}

inline void setOpacity(Layer& l, float opacity, float fill = 1.0f)
{
    LayerCombiner::ptr_t c(new LayerCombiner(*l.GetCombiner()));
    c.data()->SetOpacity(opacity);
    c.data()->SetFillOpacity(fill);
    l.SetCombiner(c);
}

inline ActiveLayers activeOf(std::uint32_t id)
{
    ActiveLayers a;
    if (id)
        a.ids.push_back(id);
    return a;
}

// Brings the graph up to date with the document (a rebuild).
inline int showDocument(Document::Detail::cSceneGraph& g, const DocumentData::ptr_t& doc, std::uint32_t current = 0,
                        int mode = 1)
{
    return g.UpdateFromDocument(doc, 0, activeOf(current), mode);
}

// Brings every level of g's composite up to date with the layers, as a
// view zoomed to each level in turn would; each step shows a new document
// of the same layers. An idle graph whose view shows level 0 renders
// nothing coarser, so the levels are rendered from the coarsest down (after
// level 0 when finestFirst, as a new graph shows level 0 before any other).
inline void showEveryLevel(Document::Detail::cSceneGraph& g, ISize size, const std::vector<Layer::ptr_t>& topFirst,
                           bool finestFirst)
{
    auto doc = [&] {
        DocumentData::ptr_t d = documentOf(size, {});
        static_cast<LayerGroup*>(d.data()->RootForEdit().data())->ChildrenForEdit() = topFirst;
        return d;
    };
    FakeViewport view;
    view.visible = DRect{0, 0, double(size.width), double(size.height)};
    g.SetViewport(&view);
    showDocument(g, doc());
    const int n = g.Composite().levelCount();
    if (finestFirst) {
        view.scale = 1.0;
        g.Validate(Document::Detail::SGValidateViewSync);
        if (n > 1)
            showDocument(g, doc());
    }
    for (int i = n - 1; i >= (finestFirst ? 1 : 0); --i) {
        view.scale = std::ldexp(1.0, -i);
        g.Validate(Document::Detail::SGValidateViewSync);
    }
    g.SetViewport(nullptr);
}

} // namespace Orvik::Document::TestSupport
